#include "Accessibility.h"

#include "Form.h"
#include "WinControl.h"
#include "WindowSystem.h"

#include <optional>
#include <unordered_map>

namespace Accessibility {

namespace {

bool contains(const TRect& outer, const TRect& inner) {
    return outer.Left <= inner.Left && outer.Top <= inner.Top && outer.Right >= inner.Right &&
           outer.Bottom >= inner.Bottom;
}

// Whether control `index` of `parent` lies wholly under a visible windowed
// sibling: one made after it, or any for a graphic control, which is painted
// beneath them all (the page under the open buy panel).
bool hiddenBySibling(const TWinControl& parent, int index) {
    const TControl* control = parent.Controls(index);
    const bool graphic = dynamic_cast<const TWinControl*>(control) == nullptr;
    for (int i = 0; i < parent.ControlCount(); ++i) {
        const TControl* sibling = parent.Controls(i);
        if (i != index && (graphic || i > index) && sibling->Visible() &&
            dynamic_cast<const TWinControl*>(sibling) &&
            contains(sibling->BoundsRect(), control->BoundsRect()))
            return true;
    }
    return false;
}

// The visible controls under `parent` that show to a screen reader, in
// creation order; a windowed control without a role gives its own. Windowed
// children lie above the graphic ones and later ones above earlier ones, so
// one that covers the whole parent (the opening picture) hides all before it.
void collectChildren(const TWinControl& parent, std::vector<TControl*>& children) {
    const TRect client = parent.ClientRect();
    std::optional<int> cover;
    for (int i = 0; i < parent.ControlCount(); ++i) {
        const TControl* control = parent.Controls(i);
        const TRect bounds = control->BoundsRect();
        if (control->Visible() && dynamic_cast<const TWinControl*>(control) && bounds.Left <= 0 &&
            bounds.Top <= 0 && bounds.Right >= client.Right && bounds.Bottom >= client.Bottom)
            cover = i;
    }
    for (int i = cover.value_or(0); i < parent.ControlCount(); ++i) {
        TControl* control = parent.Controls(i);
        const bool beneath = cover && !dynamic_cast<const TWinControl*>(control);
        if (!control->Visible() || beneath || hiddenBySibling(parent, i))
            continue;
        if (control->AccessibleRole() != arNone)
            children.push_back(control);
        else if (const auto* windowed = dynamic_cast<const TWinControl*>(control))
            collectChildren(*windowed, children);
    }
}

bool isWindow(const TControl& control) {
    return dynamic_cast<const TForm*>(&control) != nullptr;
}

// Told to the window system when a screen reader listens and sees it.
void tell(TControl& control, AccessibleChange change) {
    if (!WindowSystem::Running())
        return;
    WindowSystem& windows = WindowSystem::Current();
    if (windows.ScreenReaderListens() && Exposed(control))
        windows.TellScreenReader(control, change);
}

// A window's sentence and the object that carries it.
struct Announcement {
    TControl* carrier;
    std::string text;
};

std::unordered_map<const TForm*, Announcement>& announcements() {
    static std::unordered_map<const TForm*, Announcement> held;
    return held;
}

// The window's sentence leaves its carrier, which is told so: a screen reader
// that kept the description would say it again with the carrier.
void withdraw(const TForm& window) {
    auto& held = announcements();
    const auto found = held.find(&window);
    if (found == held.end())
        return;
    TControl* carrier = found->second.carrier;
    held.erase(found);
    tell(*carrier, AccessibleChange::Description);
}

bool overlap(const TRect& a, const TRect& b) {
    // Edges that only touch don't overlap: for 0 to 10 and 10 to 20 the test 10 < 10 fails.
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

} // namespace

bool Exposed(const TControl& control) {
    if (isWindow(control))
        return true;
    if (control.AccessibleRole() == arNone)
        return false;
    // The parents' Visible is asked, not the control's own: a control just hidden is still
    // exposed, so VisibilityChanged can tell of it.
    for (const TControl* parent = control.Parent(); parent; parent = parent->Parent())
        if (!parent->Visible())
            return false;
    return control.Parent() != nullptr;
}

const TWinControl* ShowingChildren(const TControl& control) {
    if (isWindow(control) && !control.Visible())
        return nullptr;
    return dynamic_cast<const TWinControl*>(&control);
}

std::vector<TControl*> Children(const TControl& control) {
    std::vector<TControl*> children;
    if (const TWinControl* windowed = ShowingChildren(control))
        collectChildren(*windowed, children);
    return children;
}

TControl* Parent(const TControl& control) {
    if (isWindow(control))
        return nullptr;
    // Containers without a role are passed over; a window is exposed even when hidden, so the
    // climb goes no higher than that.
    for (TControl* parent = control.Parent(); parent; parent = parent->Parent())
        if (Exposed(*parent))
            return parent;
    return nullptr;
}

std::string Name(const TControl& control) {
    if (!control.AccessibleName().empty())
        return control.AccessibleName();
    if (isWindow(control) || control.AccessibleRole() == arStaticText)
        return control.Caption();
    return {};
}

Role RoleOf(const TControl& control) {
    if (isWindow(control))
        return Role::Window;
    switch (control.AccessibleRole()) {
    case arButton:
        return Role::Button;
    case arGraphic:
        return Role::Graphic;
    case arStaticText:
        return Role::StaticText;
    case arText:
        return Role::Text;
    case arNone:
        break;
    }
    return Role::None;
}

State StateOf(const TControl& control) {
    State state;
    state.Invisible = !control.Showing();
    // For a window the other flags keep their default, false.
    if (isWindow(control))
        return state;
    state.Disabled = control.Covered();
    state.Focusable = control.TabStop();
    const TForm* form = control.ParentForm();
    state.Focused = form && form->KeyFocus() == &control;
    state.ReadOnly = HasText(control);
    state.MultiLine = control.AccessibleRole() == arText;
    return state;
}

TControl* FocusChild(const TControl& window) {
    const auto* form = dynamic_cast<const TForm*>(&window);
    TControl* focused = form ? form->KeyFocus() : nullptr;
    // A focused control that isn't exposed gives null, not its nearest exposed parent.
    return focused && Exposed(*focused) ? focused : nullptr;
}

bool Pressable(const TControl& control) {
    return control.AccessibleRole() == arButton;
}

bool HasText(const TControl& control) {
    return control.AccessibleRole() == arText || control.AccessibleRole() == arStaticText;
}

void NameChanged(TControl& control) {
    tell(control, AccessibleChange::Name);
}

// A text box's new text is not told: a screen reader takes the change of a
// text beside its focus for a move of the focus into it, away from what
// Enter acts on, and reads a text when it is asked to.
void TextChanged(TControl& control) {
    if (control.AccessibleRole() != arStaticText)
        return;
    // A counter's caption is its name.
    if (control.AccessibleName().empty())
        NameChanged(control);
    tell(control, AccessibleChange::Text);
}

// A window or panel shown or hidden shows or hides what lies in it too, which
// a screen reader that has seen those controls is told: without it, it keeps
// them as they were (a page picture seen while its window was hidden stays
// invisible to a review of the screen).
void tellShowing(TControl& control) {
    tell(control, AccessibleChange::Visibility);
    for (TControl* child : Children(control))
        tellShowing(*child);
}

std::vector<TControl*> ShownIn(const TControl& control) {
    std::vector<TControl*> shown;
    // A window that hides goes from the screen reader's view whole.
    if (isWindow(control) || !control.Showing())
        return shown;
    for (TControl* child : Children(control)) {
        shown.push_back(child);
        const std::vector<TControl*> within = ShownIn(*child);
        shown.insert(shown.end(), within.begin(), within.end());
    }
    return shown;
}

void Gone(const std::vector<TControl*>& controls) {
    if (controls.empty() || !WindowSystem::Running())
        return;
    WindowSystem& windows = WindowSystem::Current();
    if (!windows.ScreenReaderListens())
        return;
    for (TControl* control : controls)
        windows.TellScreenReader(*control, AccessibleChange::Visibility);
}

void VisibilityChanged(TControl& control) {
    tellShowing(control);
    // What shows under the nearest control above that shows changes with it,
    // and so may what shows beside it (a page under a panel).
    if (!isWindow(control)) {
        TControl* above = control.Parent();
        while (above && !Exposed(*above))
            above = above->Parent();
        if (above)
            tell(*above, AccessibleChange::Children);
    }
    // A look shown or hidden over a button makes it unavailable or available.
    const TWinControl* parent = control.Parent();
    if (!parent || dynamic_cast<TWinControl*>(&control))
        return;
    for (int i = 0; i < parent->ControlCount(); ++i)
        if (TControl* sibling = parent->Controls(i);
            sibling != &control && overlap(sibling->BoundsRect(), control.BoundsRect()))
            tell(*sibling, AccessibleChange::Availability);
}

void FocusChanged(TControl& control) {
    if (const TForm* window = control.ParentForm())
        withdraw(*window);
    tell(control, AccessibleChange::Focus);
}

void Forget(TControl& control) {
    auto& held = announcements();
    if (const auto* window = dynamic_cast<const TForm*>(&control))
        held.erase(window);
    for (auto it = held.begin(); it != held.end();)
        it = it->second.carrier == &control ? held.erase(it) : std::next(it);
    if (WindowSystem::Running())
        WindowSystem::Current().ForgetControl(control);
}

void Announce(TForm& window, const std::string& text) {
    TControl* focused = FocusChild(window);
    TControl* carrier = focused ? focused : &window;
    if (const auto found = announcements().find(&window);
        found != announcements().end() && found->second.carrier != carrier)
        withdraw(window);
    announcements()[&window] = Announcement{carrier, text};
    tell(*carrier, AccessibleChange::Description);
    // An active window's sentence is heard as it is told; kept, it would be
    // heard again with its carrier (a screen reader reads the description
    // of what it presents). A screen reader that asks for the text later
    // finds it until the focus moves.
    if (window.Frame().Active() && WindowSystem::Current().ScreenReaderGetsTextWithChange())
        withdraw(window);
}

void PressedWhileCovered(TControl& control) {
    TForm* window = control.ParentForm();
    if (window && !control.AccessibleUnavailable().empty())
        Announce(*window, control.AccessibleUnavailable());
}

std::string Description(const TControl& control) {
    const TForm* window = control.ParentForm();
    if (!window)
        return {};
    const auto found = announcements().find(window);
    return found != announcements().end() && found->second.carrier == &control ? found->second.text
                                                                               : std::string();
}

void WindowActivated(TForm& window, bool active) {
    if (!active) {
        withdraw(window);
        return;
    }
    if (TControl* focused = FocusChild(window))
        tell(*focused, AccessibleChange::Focus);
}

} // namespace Accessibility
