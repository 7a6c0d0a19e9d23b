/*
 * Turns changes in a control into Qt accessibility events, and supplies the factory through which
 * Qt gets interfaces for widgets bound to controls. The change functions fetch the interface
 * through listened(), which yields null when accessibility is inactive or the control is not
 * exposed, and send their event at once. textChanged() also relies on state kept in the interface,
 * the text last told, so that its event can carry both old and new text.
 */
#include "Accessibility.h"

#include "AccessibleControl.h"
#include "ControlWidget.h"
#include "WinControl.h"

#include <QAccessible>
#include <QWidget>

namespace {

// A window's or windowed control's widget answers for its control; other
// widgets are left to Qt.
QAccessibleInterface* interfaceFor(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    TWinControl* control = widget ? ControlWidget::boundTo(widget) : nullptr;
    if (!control || !AccessibleControl::exposed(*control))
        return nullptr;
    // Qt registers what a factory returns and owns it from then on, so nothing here deletes it.
    return new AccessibleControl(*control);
}

// The interface of `control` when a screen reader listens and sees it.
QAccessibleInterface* listened(TControl& control) {
    if (!QAccessible::isActive() || !AccessibleControl::exposed(control))
        return nullptr;
    return AccessibleControl::of(&control);
}

// `what` marks the state bits that changed, not their new values; a listener reads those from the
// interface's state().
void tellState(QAccessibleInterface* changed, QAccessible::State what) {
    QAccessibleStateChangeEvent event(changed, what);
    QAccessible::updateAccessibility(&event);
}

} // namespace

namespace Accessibility {

void install() {
    static bool installed = false;
    if (!installed)
        QAccessible::installFactory(interfaceFor);
    installed = true;
}

void nameChanged(TControl& control) {
    if (QAccessibleInterface* changed = listened(control)) {
        QAccessibleEvent event(changed, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void textChanged(TControl& control) {
    QAccessibleInterface* changed = listened(control);
    if (!changed)
        return;
    const TAccessibleRole role = control.AccessibleRole();
    // A counter's caption is its name.
    if (role == arStaticText && control.AccessibleName().empty())
        nameChanged(control);
    auto* told = dynamic_cast<AccessibleControl*>(changed);
    if (!told || (role != arText && role != arStaticText))
        return;
    const QString text =
        changed->textInterface()->text(0, changed->textInterface()->characterCount());
    // The whole text counts as replaced from position 0. The event takes the old text before the
    // next line overwrites it; in the other order both would be equal.
    QAccessibleTextUpdateEvent event(changed, 0, told->toldText(), text);
    told->toldText() = text;
    QAccessible::updateAccessibility(&event);
}

void visibilityChanged(TControl& control) {
    if (!QAccessible::isActive())
        return;
    QAccessible::State visibility;
    visibility.invisible = true;
    if (QAccessibleInterface* changed = listened(control))
        tellState(changed, visibility);
    // A look shown or hidden over a button makes it unavailable or available.
    const TWinControl* parent = control.Parent();
    // The pass over the siblings is for graphic controls with a parent; a windowed control stops
    // after its own event.
    if (!parent || dynamic_cast<TWinControl*>(&control))
        return;
    QAccessible::State availability;
    availability.disabled = true;
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl* sibling = parent->Controls(i);
        const TRect a = sibling->BoundsRect();
        const TRect b = control.BoundsRect();
        // Edges that only touch do not count: with a spanning 0 to 50 and b 50 to 80, b.Left <
        // a.Right is 50 < 50, which fails.
        const bool overlaps =
            a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
        if (sibling != &control && overlaps)
            if (QAccessibleInterface* changed = listened(*sibling))
                tellState(changed, availability);
    }
}

void focusChanged(TControl& control) {
    if (QAccessibleInterface* focused = listened(control)) {
        QAccessibleEvent event(focused, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }
}

void forget(TControl* control) {
    AccessibleControl::forgetGraphic(control);
}

} // namespace Accessibility
