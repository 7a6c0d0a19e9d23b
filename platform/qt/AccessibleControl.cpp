#include "AccessibleControl.h"

#include "Accessibility.h"
#include "Form.h"
#include "QtBridge.h"
#include "WidgetWindow.h"
#include "WindowEvents.h"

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

// The widget a control is drawn on: its own, or its parent's.
QWidget* hostWidget(const TControl& control) {
    if (const auto* windowed = dynamic_cast<const TWinControl*>(&control))
        return &WidgetWindow::WidgetOf(*windowed);
    return control.Parent() ? &WidgetWindow::WidgetOf(*control.Parent()) : nullptr;
}

} // namespace

QAccessibleInterface* AccessibleControl::of(TControl* control) {
    if (!control || !Accessibility::Exposed(*control))
        return nullptr;
    return told(control);
}

QAccessibleInterface* AccessibleControl::told(TControl* control) {
    if (!control || Accessibility::RoleOf(*control) == Accessibility::Role::None)
        return nullptr;
    if (const auto* windowed = dynamic_cast<const TWinControl*>(control))
        return QAccessible::queryAccessibleInterface(&WidgetWindow::WidgetOf(*windowed));
    auto& interfaces = graphicInterfaces();
    if (const auto found = interfaces.find(control); found != interfaces.end())
        return QAccessible::accessibleInterface(found->second);
    auto* made = new AccessibleControl(*control);
    interfaces[control] = QAccessible::registerAccessibleInterface(made);
    return made;
}

// The entry has to go with the control: a new control at the same address would otherwise find the
// old one's interface. control_ is cleared before the deletion, so that a query arriving meanwhile
// finds no control. A control that never had an interface has no entry, and nothing happens.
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

bool AccessibleControl::isValid() const {
    return control_ && Accessibility::RoleOf(*control_) != Accessibility::Role::None;
}

// Null for a graphic control, which has no QObject of its own; Qt then knows the interface by its
// registered id alone.
QObject* AccessibleControl::object() const {
    if (const auto* windowed = dynamic_cast<const TWinControl*>(control_))
        return &WidgetWindow::WidgetOf(*windowed);
    return nullptr;
}

// In full screen a form's widget lies in the full-screen window.
QWindow* AccessibleControl::window() const {
    const TForm* form = control_ ? control_->ParentForm() : nullptr;
    return form ? WidgetWindow::WidgetOf(*form).window()->windowHandle() : nullptr;
}

QAccessibleInterface* AccessibleControl::focusChild() const {
    return control_ ? of(Accessibility::FocusChild(*control_)) : nullptr;
}

// Where children overlap, the first in the order of children() wins, so controls come before plain
// widgets.
QAccessibleInterface* AccessibleControl::childAt(int x, int y) const {
    for (QAccessibleInterface* child : children())
        if (child->rect().contains(x, y))
            return child;
    return nullptr;
}

QAccessibleInterface* AccessibleControl::parent() const {
    if (!control_)
        return nullptr;
    // A form is the root of the controls' tree, so its parent is a widget around it or, failing
    // that, the application.
    if (const auto* form = dynamic_cast<const TForm*>(control_)) {
        // In full screen: the full-screen window.
        if (QWidget* host = WidgetWindow::WidgetOf(*form).parentWidget())
            return QAccessible::queryAccessibleInterface(host);
        return QAccessible::queryAccessibleInterface(qApp);
    }
    return of(Accessibility::Parent(*control_));
}

QAccessibleInterface* AccessibleControl::child(int index) const {
    const std::vector<QAccessibleInterface*> all = children();
    // The list may have changed since the caller asked for the count, so an index out of range
    // gets null: with three children, -1 and 3 both do.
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
    if (!control_)
        return {};
    if (kind == QAccessible::Name)
        return toQString(Accessibility::Name(*control_));
    if (kind == QAccessible::Description)
        return toQString(Accessibility::Description(*control_));
    return {};
}

QRect AccessibleControl::rect() const {
    QWidget* host = control_ ? hostWidget(*control_) : nullptr;
    if (!host)
        return {};
    // A graphic control lies at its place in the host, which may be any
    // int: on the screen it lies there from the host's corner, its edges
    // stopping at the ends of int.
    const bool windowed = dynamic_cast<const TWinControl*>(control_) != nullptr;
    const QPoint origin = host->mapToGlobal(QPoint(0, 0));
    const TPoint place = windowed ? TPoint{} : TPoint{control_->Left(), control_->Top()};
    return toQRect(Bounds(ClampedToInt(static_cast<long long>(origin.x()) + place.X),
                          ClampedToInt(static_cast<long long>(origin.y()) + place.Y),
                          control_->Width(), control_->Height()));
}

QAccessible::Role AccessibleControl::role() const {
    if (!control_)
        return QAccessible::NoRole;
    switch (Accessibility::RoleOf(*control_)) {
    case Accessibility::Role::Window:
        return QAccessible::Window;
    case Accessibility::Role::Button:
        return QAccessible::Button;
    case Accessibility::Role::Graphic:
        return QAccessible::Graphic;
    case Accessibility::Role::StaticText:
        return QAccessible::StaticText;
    case Accessibility::Role::Text:
        return QAccessible::EditableText;
    case Accessibility::Role::None:
        break;
    }
    return QAccessible::NoRole;
}

QAccessible::State AccessibleControl::state() const {
    QAccessible::State state;
    if (!control_) {
        // Tells a client still holding this interface that the control is gone.
        state.invalid = true;
        return state;
    }
    const Accessibility::State told = Accessibility::StateOf(*control_);
    state.invisible = told.Invisible;
    state.disabled = told.Disabled;
    state.focusable = told.Focusable;
    state.focused = told.Focused;
    state.readOnly = told.ReadOnly;
    state.multiLine = told.MultiLine;
    if (const auto* form = dynamic_cast<const TForm*>(control_))
        state.active = form->Frame().Active();
    return state;
}

// The casts matter: each interface is a separate base class, and its address within the object may
// differ from `this`, which a void pointer could not correct afterwards.
void* AccessibleControl::interface_cast(QAccessible::InterfaceType type) {
    if (!control_)
        return nullptr;
    if (type == QAccessible::ActionInterface && Accessibility::Pressable(*control_))
        return static_cast<QAccessibleActionInterface*>(this);
    if (type == QAccessible::TextInterface && Accessibility::HasText(*control_))
        return static_cast<QAccessibleTextInterface*>(this);
    return nullptr;
}

QStringList AccessibleControl::actionNames() const {
    return {pressAction()};
}

// Pressed from the event loop, not from inside the screen reader's call: the
// press may ask a question in a modal box.
void AccessibleControl::doAction(const QString& actionName) {
    if (!control_ || actionName != pressAction())
        return;
    // The id is captured rather than `this`, because the control and its interface may be
    // destroyed before the timer fires. The lookup then finds nothing and the press is dropped.
    const QAccessible::Id id = QAccessible::uniqueId(this);
    QTimer::singleShot(0, qApp, [id] {
        auto* self = dynamic_cast<AccessibleControl*>(QAccessible::accessibleInterface(id));
        if (self && self->control_)
            WindowEvents::ScreenReaderPress(*self->control_);
    });
}

// No selection is reported, whatever the index: both offsets are zero.
void AccessibleControl::selection(int, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = 0;
}

QString AccessibleControl::text(int startOffset, int endOffset) const {
    // The end offset is exclusive while mid() takes a length: for "abcdef", offsets 2 and 5 give
    // mid(2, 3), "cde".
    return content().mid(startOffset, endOffset - startOffset);
}

// A character lies in its line's band of the control, the lines sharing its
// height evenly: enough for a review of the screen to find each line where
// it shows and in order.
QRect AccessibleControl::characterRect(int offset) const {
    const QString text = content();
    if (offset < 0 || offset >= text.size())
        return {};
    const QStringList lines = text.split(QLatin1Char('\n'));
    const int count = static_cast<int>(lines.size()) - (text.endsWith(QLatin1Char('\n')) ? 1 : 0);
    const int line = static_cast<int>(text.left(offset).count(QLatin1Char('\n')));
    const QRect box = rect();
    const int top = box.top() + box.height() * line / std::max(count, 1);
    const int bottom = box.top() + box.height() * (line + 1) / std::max(count, 1);
    return {box.left(), top, box.width(), std::max(bottom - top, 1)};
}

// Counts QString's UTF-16 units, the same units text() takes as offsets, so 0 to this count covers
// the whole content.
int AccessibleControl::characterCount() const {
    return static_cast<int>(content().size());
}

// The text has no attributes: one run over all of it. A screen reader splits
// a line by the runs in it (by language), and reads an empty run as no text.
QString AccessibleControl::attributes(int offset, int* startOffset, int* endOffset) const {
    const int count = characterCount();
    const bool within = offset >= 0 && offset <= count;
    *startOffset = within ? 0 : -1;
    *endOffset = within ? count : -1;
    return {};
}

// The controls that show under this one. Qt's widgets inside a control (a
// text box's editor, which never takes the focus) are not shown: the
// control is the text.
std::vector<QAccessibleInterface*> AccessibleControl::children() const {
    std::vector<QAccessibleInterface*> all;
    if (!control_)
        return all;
    for (TControl* control : Accessibility::Children(*control_))
        if (QAccessibleInterface* child = of(control))
            all.push_back(child);
    std::vector<QAccessible::Id> ids;
    for (QAccessibleInterface* child : all)
        ids.push_back(QAccessible::uniqueId(child));
    seenChildren_ = std::move(ids);
    return all;
}

std::vector<QAccessible::Id> AccessibleControl::childIds() const {
    const std::optional<std::vector<QAccessible::Id>> seen = seenChildren_;
    children();
    std::vector<QAccessible::Id> now = *seenChildren_;
    seenChildren_ = seen;
    return now;
}

// Empty once the control is forgotten, which is why text() and characterCount() need no check of
// their own.
QString AccessibleControl::content() const {
    return control_ ? toQString(control_->AccessibleText()) : QString();
}
