#include "ScreenReader.h"

#include "Accessibility.h"
#include "AccessibleControl.h"
#include "WidgetWindow.h"

#include <QAccessible>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QVariantMap>
#include <QWidget>
#include <algorithm>

namespace {

// A window's or windowed control's widget answers for its control; other
// widgets are left to Qt. Qt keeps the answer for the widget's life, so it
// is the control's whether or not it shows to a screen reader when first
// asked: one without a role answers as an invalid object, which Qt tells
// nothing of, rather than as a nameless widget of Qt's own in the tree.
QAccessibleInterface* interfaceFor(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    TWinControl* control = widget ? WidgetWindow::BoundTo(widget) : nullptr;
    return control ? new AccessibleControl(*control) : nullptr;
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

// An event of the accessibility bus's object events sent as the bus's other
// toolkits send it, on Qt's own connection to that bus, from the path Qt
// gives the object; for what Qt 6.4 sends wrongly or not at all.
void sendObjectEvent(QAccessibleInterface* changed, const QString& member, const QString& detail,
                     int detail1, const QVariant& data) {
    QDBusConnection bus(QStringLiteral("a11y"));
    if (!bus.isConnected())
        return;
    QDBusMessage signal =
        QDBusMessage::createSignal(QStringLiteral("/org/a11y/atspi/accessible/") +
                                       QString::number(QAccessible::uniqueId(changed)),
                                   QStringLiteral("org.a11y.atspi.Event.Object"), member);
    signal << detail << detail1 << 0 << QVariant::fromValue(QDBusVariant(data)) << QVariantMap();
    bus.send(signal);
}

// Qt 6.4 sends a change of description with the object in place of the new
// text, which a screen reader cannot speak (Orca fails on it).
void tellDescription(QAccessibleInterface* changed) {
    sendObjectEvent(changed, QStringLiteral("PropertyChange"),
                    QStringLiteral("accessible-description"), 0,
                    changed->text(QAccessible::Description));
}

// Qt 6.4 tells a control shown or hidden as "showing" only; a screen reader
// that keeps its states then holds it for not visible, and a review of the
// screen passes over it.
void tellVisibility(QAccessibleInterface* changed) {
    QAccessible::State visibility;
    visibility.invisible = true;
    tellState(changed, visibility);
    sendObjectEvent(changed, QStringLiteral("StateChanged"), QStringLiteral("visible"),
                    changed->state().invisible ? 0 : 1, 0);
}

// A screen reader keeps the children it has seen, and Qt tells it of a
// change only as widgets are made or destroyed: the children that went or
// came since it last saw them are told as gone or made.
void tellChildren(QAccessibleInterface* parent) {
    auto* told = dynamic_cast<AccessibleControl*>(parent);
    if (!told || !told->seenChildren())
        return;
    const std::vector<QAccessible::Id> seen = *told->seenChildren();
    const std::vector<QAccessible::Id> now = told->childIds();
    const auto among = [](const std::vector<QAccessible::Id>& ids, QAccessible::Id id) {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    };
    for (QAccessible::Id id : seen)
        if (QAccessibleInterface* gone = QAccessible::accessibleInterface(id);
            gone && gone->isValid() && !among(now, id)) {
            QAccessibleEvent event(gone, QAccessible::ObjectDestroyed);
            QAccessible::updateAccessibility(&event);
        }
    told->seenChildren() = now;
    for (QAccessible::Id id : now)
        if (!among(seen, id)) {
            QAccessibleEvent event(QAccessible::accessibleInterface(id),
                                   QAccessible::ObjectCreated);
            QAccessible::updateAccessibility(&event);
        }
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
    QAccessibleInterface* changed = AccessibleControl::told(&control);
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
    case AccessibleChange::Visibility:
        tellVisibility(changed);
        break;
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
    case AccessibleChange::Description:
        tellDescription(changed);
        break;
    case AccessibleChange::Children:
        tellChildren(changed);
        break;
    }
}

void Forget(TControl& control) {
    AccessibleControl::forgetGraphic(&control);
}

} // namespace ScreenReader
