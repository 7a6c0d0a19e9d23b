/*
 * Turns changes in controls into Qt accessibility events. Install registers a factory through
 * which Qt gets an AccessibleControl for a bound, exposed widget; Tell looks up the control's
 * interface and sends the event that fits the change. Text events also depend on the text last
 * told, which is kept through the AccessibleControl.
 */
#include "ScreenReader.h"

#include "Accessibility.h"
#include "AccessibleControl.h"
#include "WidgetWindow.h"

#include <QAccessible>
#include <QWidget>

namespace {

// A window's or windowed control's widget answers for its control; other
// widgets are left to Qt.
QAccessibleInterface* interfaceFor(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    TWinControl* control = widget ? WidgetWindow::BoundTo(widget) : nullptr;
    if (!control || !Accessibility::Exposed(*control))
        return nullptr;
    return new AccessibleControl(*control);
}

// `what` marks the flags that changed, not their new values, which a reader asks the interface
// for. So one event serves both hiding and showing.
void tellState(QAccessibleInterface* changed, QAccessible::State what) {
    QAccessibleStateChangeEvent event(changed, what);
    QAccessible::updateAccessibility(&event);
}

void tellText(QAccessibleInterface* changed) {
    auto* told = dynamic_cast<AccessibleControl*>(changed);
    if (!told)
        return;
    const QString text =
        changed->textInterface()->text(0, changed->textInterface()->characterCount());
    // The event needs the old text, so it is built before toldText is overwritten. With "1" told
    // and "2" now, it reports "1" replaced by "2" at offset 0.
    QAccessibleTextUpdateEvent event(changed, 0, told->toldText(), text);
    told->toldText() = text;
    QAccessible::updateAccessibility(&event);
}

} // namespace

namespace ScreenReader {

void Install() {
    static bool installed = false;
    if (!installed)
        QAccessible::installFactory(interfaceFor);
    installed = true;
}

bool Listens() {
    return QAccessible::isActive();
}

void Tell(TControl& control, AccessibleChange change) {
    QAccessibleInterface* changed = AccessibleControl::of(&control);
    // Without an interface the change is dropped, not kept for later.
    if (!changed)
        return;
    switch (change) {
    case AccessibleChange::Name: {
        QAccessibleEvent event(changed, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
        break;
    }
    case AccessibleChange::Text:
        tellText(changed);
        break;
    case AccessibleChange::Visibility: {
        QAccessible::State visibility;
        visibility.invisible = true;
        tellState(changed, visibility);
        break;
    }
    case AccessibleChange::Availability: {
        QAccessible::State availability;
        availability.disabled = true;
        tellState(changed, availability);
        break;
    }
    case AccessibleChange::Focus: {
        QAccessibleEvent event(changed, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
        break;
    }
    }
}

void Forget(TControl& control) {
    AccessibleControl::forgetGraphic(&control);
}

} // namespace ScreenReader
