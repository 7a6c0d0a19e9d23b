// One control to Qt's accessibility: its role, name, place and state, its
// children as a screen reader walks them, a press for a button and the text
// of a text, as the controls' accessibility rules decide them.
#pragma once

#include <QAccessible>
#include <optional>
#include <vector>

class TControl;
class TForm;

class AccessibleControl : public QAccessibleInterface,
                          public QAccessibleActionInterface,
                          public QAccessibleTextInterface {
public:
    explicit AccessibleControl(TControl& control) : control_(&control) {}

    // The interface of `control` (made when needed), or null for a control
    // that does not show to a screen reader.
    static QAccessibleInterface* of(TControl* control);
    // The interface of `control`, a control with a role, whether or not it
    // shows now (one told gone), or null.
    static QAccessibleInterface* told(TControl* control);
    // A graphic control is going away: so is the interface made for it.
    static void forgetGraphic(const TControl* control);
    TControl* control() const { return control_; }
    // The text last told to a screen reader, to tell what changed.
    QString& toldText() { return toldText_; }
    // The children as a screen reader last saw them (none until it asked),
    // and as they are now.
    std::optional<std::vector<QAccessible::Id>>& seenChildren() const { return seenChildren_; }
    std::vector<QAccessible::Id> childIds() const;

    // A control without a role is no object of the tree.
    bool isValid() const override;
    QObject* object() const override;
    QWindow* window() const override;
    QAccessibleInterface* focusChild() const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QString text(QAccessible::Text kind) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    // A button's press.
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    // A text's text, read only, with neither caret nor selection.
    void selection(int, int* startOffset, int* endOffset) const override;
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

private:
    std::vector<QAccessibleInterface*> children() const;
    QString content() const;

    TControl* control_;
    QString toldText_;
    mutable std::optional<std::vector<QAccessible::Id>> seenChildren_;
};
