/*
 * Keeps the state that controls share, such as bounds, parent, caption and visibility, and turns
 * changes of it into repaints and notices to the screen reader. Setters such as SetBounds and
 * SetVisible drop a value that changes nothing, store a new one, then call a change hook. The
 * hooks here ask the parent to repaint the control's rectangle, so a control without a parent just
 * keeps the value. Visibility, the owning form and pointer notices are likewise found or passed on
 * by climbing the parent links.
 */
#include "Control.h"

#include "Accessibility.h"
#include "ClassBuilder.h"
#include "Form.h"
#include "MouseTracker.h"
#include "WinControl.h"

#include <algorithm>

const std::vector<std::pair<std::string, std::int32_t>>& CursorNames() {
    static const std::vector<std::pair<std::string, std::int32_t>> names = {
        {"crDefault", crDefault}, {"crArrow", crArrow},         {"crCross", crCross},
        {"crIBeam", crIBeam},     {"crHourGlass", crHourGlass}, {"crHandPoint", crHandPoint},
    };
    return names;
}

TControl::TControl(TComponent* owner) : TComponent(owner) {
    font_.OnChange = TNotifyEvent([this](TObject*) { AppearanceChanged(); });
}

// The form is looked up through parent_, so it must be told before removeControl takes the control
// out of its parent.
TControl::~TControl() {
    MouseTracker::Instance().Forget(this);
    Accessibility::Forget(*this);
    if (TForm* form = ParentForm())
        form->ControlLeaving(this);
    if (parent_)
        parent_->removeControl(this);
}

const TClass& TControl::StaticClass() {
    static const TClass controlClass =
        TClassBuilder<TControl>("TControl", TComponent::StaticClass())
            .Integer("Left", &TControl::Left, &TControl::SetLeft)
            .Integer("Top", &TControl::Top, &TControl::SetTop)
            .Integer("Width", &TControl::Width, &TControl::SetWidth)
            .Integer("Height", &TControl::Height, &TControl::SetHeight)
            .Enum("Align", &TControl::Align, &TControl::SetAlign,
                  {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"}, alNone)
            .String("Caption", &TControl::Caption, &TControl::SetCaption)
            .NamedInteger("Color", &TControl::Color, &TControl::SetColor, ColorNames(), clBtnFace)
            .NamedInteger("Cursor", &TControl::Cursor, &TControl::SetCursor, CursorNames(),
                          crDefault)
            .Object("Font", &TControl::Font)
            .Boolean("Visible", &TControl::Visible, &TControl::SetVisible, true)
            .String("AccessibleName", &TControl::AccessibleName, &TControl::SetAccessibleName)
            .Enum("AccessibleRole", &TControl::AccessibleRole, &TControl::SetAccessibleRole,
                  {"arNone", "arButton", "arGraphic", "arStaticText", "arText"}, arNone)
            .Boolean("TabStop", &TControl::TabStop, &TControl::SetTabStop, false)
            .Integer("TabOrder", &TControl::TabOrder, &TControl::SetTabOrder, 0)
            .Event("OnClick", &TControl::OnClick)
            .Event("OnMouseDown", &TControl::OnMouseDown)
            .Event("OnMouseMove", &TControl::OnMouseMove)
            .Event("OnMouseUp", &TControl::OnMouseUp)
            .Build();
    return controlClass;
}

// Negative sizes become 0 before the comparison: after a width of -5 is stored as 0, a call with
// -8 and the rest unchanged does nothing. The new bounds are stored before BoundsChanged runs,
// which gets the old ones to repaint both places.
void TControl::SetBounds(int left, int top, int width, int height) {
    const TRect bounds = Bounds(left, top, std::max(width, 0), std::max(height, 0));
    if (bounds == bounds_)
        return;
    const TRect previous = bounds_;
    bounds_ = bounds;
    BoundsChanged(previous);
}

void TControl::SetVisible(bool visible) {
    if (visible == visible_)
        return;
    // What showed in it goes with it, and is told of as it goes.
    const std::vector<TControl*> shown =
        visible ? std::vector<TControl*>() : Accessibility::ShownIn(*this);
    // ShownIn gives nothing for a control that is not showing, so the list had to be taken before
    // this line. Gone runs last, when the listed controls already count as invisible.
    visible_ = visible;
    VisibleChanged();
    Accessibility::VisibilityChanged(*this);
    Accessibility::Gone(shown);
}

// Without a parent the answer is false, even when visible_ is true.
bool TControl::Showing() const {
    return visible_ && parent_ && parent_->Showing();
}

void TControl::SetParent(TWinControl* parent) {
    if (parent == parent_)
        return;
    TWinControl* previous = parent_;
    // ParentForm climbs parent_, so the old form can be reached only before the link changes
    // below. It is told even when the new parent lies in the same form.
    if (TForm* form = ParentForm())
        form->ControlLeaving(this);
    if (previous)
        previous->removeControl(this);
    parent_ = parent;
    if (parent_)
        parent_->insertControl(this);
    ParentChanged(previous);
}

void TControl::SetCursor(TCursor cursor) {
    cursor_ = cursor;
}

void TControl::SetColor(TColor color) {
    if (color == color_)
        return;
    color_ = color;
    AppearanceChanged();
}

void TControl::SetCaption(const std::string& caption) {
    if (caption == caption_)
        return;
    caption_ = caption;
    AppearanceChanged();
    Accessibility::TextChanged(*this);
}

void TControl::SetAccessibleName(const std::string& name) {
    if (name == accessibleName_)
        return;
    accessibleName_ = name;
    Accessibility::NameChanged(*this);
}

void TControl::SetAccessibleRole(TAccessibleRole role) {
    accessibleRole_ = role;
}

// Tests a single point, the control's centre in the parent's coordinates: Left 10 and Width 25
// give x = 10 + 12 = 22. A cover that misses the centre does not count, and a windowed control is
// never covered.
bool TControl::Covered() const {
    if (!Showing() || dynamic_cast<const TWinControl*>(this))
        return false;
    const TRect bounds = BoundsRect();
    const TControl* top =
        parent_->ControlAtPos({bounds.Left + bounds.Width() / 2, bounds.Top + bounds.Height() / 2});
    // Another control on top counts as a cover only if it is not a tab stop; one that takes the
    // keyboard itself does not.
    return top != this && top != parent_ && !top->TabStop();
}

// Climbs to the topmost control, which may be this one, so a form gives itself. Null when the top
// is not a form.
TForm* TControl::ParentForm() const {
    const TControl* control = this;
    while (control->parent_)
        control = control->parent_;
    return const_cast<TForm*>(dynamic_cast<const TForm*>(control));
}

// Has the parent lay out its controls even when the value is unchanged.
void TControl::SetAlign(TAlign align) {
    align_ = align;
    if (parent_)
        parent_->AlignControls();
}

void TControl::Invalidate() {
    if (parent_)
        parent_->InvalidateRect(bounds_);
}

void TControl::Repaint() {
    if (parent_)
        parent_->RepaintRect(bounds_);
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (OnMouseDown)
        OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y) {
    if (OnMouseMove)
        OnMouseMove(this, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (OnMouseUp)
        OnMouseUp(this, button, shift, x, y);
}

void TControl::Click() {
    if (OnClick)
        OnClick(this);
}

// Plays a whole left click without the pointer, in the control's own coordinates. Click comes
// between down and up, and the up carries an empty shift state because the button is no longer
// held. A covered control gets none of the three.
void TControl::ClickAtCentre() {
    if (!Showing())
        return;
    if (Covered()) {
        Accessibility::PressedWhileCovered(*this);
        return;
    }
    const int x = Width() / 2;
    const int y = Height() / 2;
    MouseDown(mbLeft, {ssLeft}, x, y);
    Click();
    MouseUp(mbLeft, {}, x, y);
}

// Passes the same `control` upward, so whoever handles it higher up still learns which one the
// pointer entered.
void TControl::PointerEntered(TControl* control) {
    if (parent_)
        parent_->PointerEntered(control);
}

void TControl::PointerLeft(TControl* control) {
    if (parent_)
        parent_->PointerLeft(control);
}

void TControl::Paint(TCanvas&) {}

// A parent that is not a windowed control casts to null, which leaves this control without a
// parent.
void TControl::SetParentComponent(TComponent* parent) {
    SetParent(dynamic_cast<TWinControl*>(parent));
}

// A control painted by its parent: the parent repaints where it was and
// where it is now.
void TControl::BoundsChanged(const TRect& previous) {
    if (!parent_)
        return;
    parent_->InvalidateRect(previous);
    parent_->InvalidateRect(bounds_);
}

// Serves hiding as well as showing, since Invalidate does not look at visible_.
void TControl::VisibleChanged() {
    Invalidate();
}

// parent_ is already the new parent here, so the old one has to be repainted through `previous`.
// The bounds are the same numbers in both.
void TControl::ParentChanged(TWinControl* previous) {
    if (previous)
        previous->InvalidateRect(bounds_);
    Invalidate();
}
