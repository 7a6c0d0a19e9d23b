#include "AccessibleControl.h"

#include "ControlWidget.h"
#include "EventEntry.h"
#include "Form.h"
#include "MouseTracker.h"
#include "NativeWidget.h"
#include "QtBridge.h"
#include "WinControl.h"

#include <QAccessible>
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <optional>
#include <unordered_map>

namespace {

// The interfaces made for graphic controls, which have no widget for Qt to
// keep one with; Qt owns them once registered.
std::unordered_map<const TControl*, QAccessible::Id>& graphicInterfaces() {
    static std::unordered_map<const TControl*, QAccessible::Id> interfaces;
    return interfaces;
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
        if (!control->Visible() || beneath)
            continue;
        if (control->AccessibleRole() != arNone)
            children.push_back(control);
        else if (const auto* windowed = dynamic_cast<const TWinControl*>(control))
            collectChildren(*windowed, children);
    }
}

// The widget a control is drawn on: its own, or its parent's.
QWidget* hostWidget(const TControl& control) {
    if (const auto* windowed = dynamic_cast<const TWinControl*>(&control))
        return windowed->Widget().get();
    return control.Parent() ? control.Parent()->Widget().get() : nullptr;
}

} // namespace

bool AccessibleControl::exposed(const TControl& control) {
    if (dynamic_cast<const TForm*>(&control))
        return true;
    if (control.AccessibleRole() == arNone)
        return false;
    for (const TControl* parent = control.Parent(); parent; parent = parent->Parent())
        if (!parent->Visible())
            return false;
    return control.Parent() != nullptr;
}

QAccessibleInterface* AccessibleControl::of(TControl* control) {
    if (!control || !exposed(*control))
        return nullptr;
    if (const auto* windowed = dynamic_cast<const TWinControl*>(control))
        return QAccessible::queryAccessibleInterface(windowed->Widget().get());
    auto& interfaces = graphicInterfaces();
    if (const auto found = interfaces.find(control); found != interfaces.end())
        return QAccessible::accessibleInterface(found->second);
    auto* made = new AccessibleControl(*control);
    interfaces[control] = QAccessible::registerAccessibleInterface(made);
    return made;
}

void AccessibleControl::forgetGraphic(const TControl* control) {
    auto& interfaces = graphicInterfaces();
    const auto found = interfaces.find(control);
    if (found == interfaces.end())
        return;
    if (auto* made =
            static_cast<AccessibleControl*>(QAccessible::accessibleInterface(found->second)))
        made->control_ = nullptr;
    QAccessible::deleteAccessibleInterface(found->second);
    interfaces.erase(found);
}

QObject* AccessibleControl::object() const {
    if (const auto* windowed = dynamic_cast<const TWinControl*>(control_))
        return windowed->Widget().get();
    return nullptr;
}

// In full screen a form's widget lies in the full-screen window.
QWindow* AccessibleControl::window() const {
    const TForm* form = control_ ? control_->ParentForm() : nullptr;
    return form ? form->Widget()->window()->windowHandle() : nullptr;
}

QAccessibleInterface* AccessibleControl::focusChild() const {
    const TForm* form = dynamic_cast<const TForm*>(control_);
    return form ? of(form->KeyFocus()) : nullptr;
}

QAccessibleInterface* AccessibleControl::childAt(int x, int y) const {
    for (QAccessibleInterface* child : children())
        if (child->rect().contains(x, y))
            return child;
    return nullptr;
}

QAccessibleInterface* AccessibleControl::parent() const {
    if (!control_)
        return nullptr;
    if (const auto* form = dynamic_cast<const TForm*>(control_)) {
        // In full screen: the full-screen window.
        if (QWidget* host = form->Widget()->parentWidget())
            return QAccessible::queryAccessibleInterface(host);
        return QAccessible::queryAccessibleInterface(qApp);
    }
    for (TControl* parent = control_->Parent(); parent; parent = parent->Parent())
        if (exposed(*parent))
            return of(parent);
    return nullptr;
}

QAccessibleInterface* AccessibleControl::child(int index) const {
    const std::vector<QAccessibleInterface*> all = children();
    if (index < 0 || index >= static_cast<int>(all.size()))
        return nullptr;
    return all[static_cast<std::size_t>(index)];
}

int AccessibleControl::childCount() const {
    return static_cast<int>(children().size());
}

int AccessibleControl::indexOfChild(const QAccessibleInterface* child) const {
    const std::vector<QAccessibleInterface*> all = children();
    const auto found = std::find(all.begin(), all.end(), child);
    return found == all.end() ? -1 : static_cast<int>(found - all.begin());
}

QString AccessibleControl::text(QAccessible::Text kind) const {
    if (!control_ || kind != QAccessible::Name)
        return {};
    if (!control_->AccessibleName().empty())
        return toQString(control_->AccessibleName());
    if (dynamic_cast<const TForm*>(control_) || control_->AccessibleRole() == arStaticText)
        return toQString(control_->Caption());
    return {};
}

QRect AccessibleControl::rect() const {
    QWidget* host = control_ ? hostWidget(*control_) : nullptr;
    if (!host)
        return {};
    const bool windowed = dynamic_cast<const TWinControl*>(control_) != nullptr;
    const QPoint topLeft =
        host->mapToGlobal(windowed ? QPoint(0, 0) : QPoint(control_->Left(), control_->Top()));
    return {topLeft, QSize(control_->Width(), control_->Height())};
}

QAccessible::Role AccessibleControl::role() const {
    if (!control_)
        return QAccessible::NoRole;
    if (dynamic_cast<const TForm*>(control_))
        return QAccessible::Window;
    switch (control_->AccessibleRole()) {
    case arButton:
        return QAccessible::Button;
    case arGraphic:
        return QAccessible::Graphic;
    case arStaticText:
        return QAccessible::StaticText;
    case arText:
        return QAccessible::EditableText;
    case arNone:
        break;
    }
    return QAccessible::NoRole;
}

QAccessible::State AccessibleControl::state() const {
    QAccessible::State state;
    if (!control_) {
        state.invalid = true;
        return state;
    }
    if (const auto* form = dynamic_cast<const TForm*>(control_)) {
        state.invisible = !form->Showing();
        state.active = form->Widget()->isActiveWindow();
        return state;
    }
    state.invisible = !control_->Showing();
    // A disabled look laid over it takes its clicks and keys.
    state.disabled = control_->Covered();
    state.focusable = control_->TabStop();
    const TForm* form = control_->ParentForm();
    state.focused = form && form->KeyFocus() == control_;
    if (control_->AccessibleRole() == arText || control_->AccessibleRole() == arStaticText) {
        state.readOnly = true;
        state.multiLine = control_->AccessibleRole() == arText;
    }
    return state;
}

void* AccessibleControl::interface_cast(QAccessible::InterfaceType type) {
    if (!control_)
        return nullptr;
    const TAccessibleRole kind = control_->AccessibleRole();
    if (type == QAccessible::ActionInterface && kind == arButton)
        return static_cast<QAccessibleActionInterface*>(this);
    if (type == QAccessible::TextInterface && (kind == arText || kind == arStaticText))
        return static_cast<QAccessibleTextInterface*>(this);
    return nullptr;
}

QStringList AccessibleControl::actionNames() const {
    return {pressAction()};
}

// Pressed from the event loop, not from inside the screen reader's call: the
// press may ask a question in a modal box. Like a click, it reaches no window
// behind an open box, nor one whose control the mouse holds.
void AccessibleControl::doAction(const QString& actionName) {
    if (!control_ || actionName != pressAction())
        return;
    const QAccessible::Id id = QAccessible::uniqueId(this);
    QTimer::singleShot(0, qApp, [id] {
        auto* self = dynamic_cast<AccessibleControl*>(QAccessible::accessibleInterface(id));
        if (!self || !self->control_ || QApplication::activeModalWidget() ||
            MouseTracker::instance().capture())
            return;
        EnterFromEventLoop([self] { self->control_->ClickAtCentre(); });
    });
}

void AccessibleControl::selection(int, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = 0;
}

QString AccessibleControl::text(int startOffset, int endOffset) const {
    return content().mid(startOffset, endOffset - startOffset);
}

int AccessibleControl::characterCount() const {
    return static_cast<int>(content().size());
}

QString AccessibleControl::attributes(int offset, int* startOffset, int* endOffset) const {
    *startOffset = offset;
    *endOffset = offset;
    return {};
}

// The controls that show under this one; then the widgets of no control
// inside its own (a text box's editor, which takes the focus on a click), as
// Qt describes them. A hidden window has none.
std::vector<QAccessibleInterface*> AccessibleControl::children() const {
    std::vector<QAccessibleInterface*> all;
    const auto* windowed = dynamic_cast<const TWinControl*>(control_);
    if (!windowed || (dynamic_cast<const TForm*>(windowed) && !windowed->Visible()))
        return all;
    std::vector<TControl*> controls;
    collectChildren(*windowed, controls);
    for (TControl* control : controls)
        if (QAccessibleInterface* child = of(control))
            all.push_back(child);
    for (QObject* object : windowed->Widget()->children())
        if (auto* widget = qobject_cast<QWidget*>(object);
            widget && !widget->isWindow() && !ControlWidget::boundTo(widget) &&
            widget->isVisibleTo(windowed->Widget().get()))
            if (QAccessibleInterface* child = QAccessible::queryAccessibleInterface(widget))
                all.push_back(child);
    return all;
}

QString AccessibleControl::content() const {
    return control_ ? toQString(control_->AccessibleText()) : QString();
}
