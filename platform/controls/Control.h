// TControl: a visible component with bounds inside a parent windowed control.
//
// The mouse reaches a control through the virtual MouseDown, MouseMove and
// MouseUp (x and y in the control's pixels), which fire OnMouseDown,
// OnMouseMove and OnMouseUp; a left release inside the client rectangle after
// a left press on the control fires OnClick first. From a press to the
// release the pressed control holds the pointer: it gets every move and the
// release, also while it is hidden and when the pointer is outside it or its
// window. When the event queue runs empty the platform works out which
// visible control is under the pointer and tells the previous one
// PointerLeft and the new one PointerEntered; while a press is in progress
// only the pressed control is told.
#pragma once

#include "Colors.h"
#include "Component.h"
#include "Event.h"
#include "Font.h"
#include "Set.h"
#include "Types.h"

#include <string>

class TCanvas;
class TForm;
class TWinControl;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum TMouseButton { mbLeft, mbRight, mbMiddle };
enum TShiftStateFlag { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftStateFlag>;

// What a control is to a screen reader. A window is a window to it; any
// other control with no role is not shown, a windowed one's children being
// shown in its place.
enum TAccessibleRole {
    arNone,
    arButton,     // acted on with a click or a key
    arGraphic,    // a picture
    arStaticText, // a text that changes only with what it reports (a counter)
    arText,       // a text to read, which the reader cannot change
};

using TCursor = int;
inline constexpr TCursor crDefault = 0;
inline constexpr TCursor crArrow = -2;
inline constexpr TCursor crCross = -3;
inline constexpr TCursor crIBeam = -4;
inline constexpr TCursor crHourGlass = -11;
inline constexpr TCursor crHandPoint = -21;
const std::vector<std::pair<std::string, std::int32_t>>& CursorNames();

using TMouseEvent = TEvent<TObject* /*Sender*/, TMouseButton, TShiftState, int /*X*/, int /*Y*/>;
using TMouseMoveEvent = TEvent<TObject* /*Sender*/, TShiftState, int /*X*/, int /*Y*/>;

class TControl : public TComponent {
public:
    explicit TControl(TComponent* owner);
    ~TControl() override;

    static const TClass& StaticClass();
    const TClass& ClassType() const override { return StaticClass(); }

    int Left() const { return bounds_.Left; }
    int Top() const { return bounds_.Top; }
    int Width() const { return bounds_.Width(); }
    int Height() const { return bounds_.Height(); }
    void SetLeft(int left) { SetBounds(left, Top(), Width(), Height()); }
    void SetTop(int top) { SetBounds(Left(), top, Width(), Height()); }
    void SetWidth(int width) { SetBounds(Left(), Top(), width, Height()); }
    void SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }
    virtual void SetBounds(int left, int top, int width, int height);
    TRect BoundsRect() const { return bounds_; }
    TRect ClientRect() const { return {0, 0, Width(), Height()}; }

    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible, and so are all its parents (a form: shown).
    virtual bool Showing() const;

    TWinControl* Parent() const { return parent_; }
    void SetParent(TWinControl* parent);

    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor cursor);
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    TFont& Font() { return font_; }
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    TAlign Align() const { return align_; }
    void SetAlign(TAlign align);

    // The name and role a screen reader gives the control (the name in code
    // page 932).
    const std::string& AccessibleName() const { return accessibleName_; }
    void SetAccessibleName(const std::string& name);
    TAccessibleRole AccessibleRole() const { return accessibleRole_; }
    void SetAccessibleRole(TAccessibleRole role);
    // What a screen reader hears when a key or a screen reader presses the
    // control while it is covered (an arrow at its end, whose press does
    // nothing), in code page 932; empty for nothing.
    const std::string& AccessibleUnavailable() const { return accessibleUnavailable_; }
    void SetAccessibleUnavailable(const std::string& text) { accessibleUnavailable_ = text; }
    // The text a screen reader reads for a text role: the caption, or what a
    // text box holds.
    virtual std::string AccessibleText() const { return Caption(); }

    // Whether the keyboard's focus stops at the control, and in which order
    // among the others of its window (lower first; equal ones in creation
    // order).
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool tabStop) { tabStop_ = tabStop; }
    int TabOrder() const { return tabOrder_; }
    void SetTabOrder(int order) { tabOrder_ = order; }
    // Showing, but covered at its centre by a sibling that is no stop of the
    // keyboard itself (a disabled look laid over a button): a click there
    // reaches the cover, so neither a click nor a key reaches the control.
    bool Covered() const;
    // The window the control lies in, if any.
    TForm* ParentForm() const;

    // Repaints the control at the next paint of its window.
    virtual void Invalidate();
    // Repaints the control now.
    virtual void Repaint();

    // Mouse input, in the control's pixels; overrides call these first.
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual void Click();
    // What a left click at the control's centre does, for the keyboard and
    // screen readers: the press, the click and the release, unless the
    // control is not showing or is covered; covered, its AccessibleUnavailable
    // is announced instead.
    void ClickAtCentre();
    // The pointer-entered and pointer-left notifications. The default passes
    // them on to the parent, naming `control` (this control when it is the
    // one the pointer entered or left).
    virtual void PointerEntered(TControl* control);
    virtual void PointerLeft(TControl* control);

    // Paints the control; the canvas is the one of its window's current paint.
    virtual void Paint(TCanvas& canvas);

    bool HasParent() const override { return true; }
    void SetParentComponent(TComponent* parent) override;

    TNotifyEvent OnClick;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;

protected:
    // Takes bounds that the window system has already given the control.
    void StoreBounds(const TRect& bounds) { bounds_ = bounds; }
    // The bounds, visibility or parent changed: the window system follows.
    virtual void BoundsChanged(const TRect& previous);
    virtual void VisibleChanged();
    virtual void ParentChanged(TWinControl* previous);
    virtual void AppearanceChanged() { Invalidate(); }

private:
    TRect bounds_;
    bool visible_ = true;
    TWinControl* parent_ = nullptr;
    TCursor cursor_ = crDefault;
    TColor color_ = clBtnFace;
    TFont font_;
    std::string caption_;
    TAlign align_ = alNone;
    std::string accessibleName_;
    TAccessibleRole accessibleRole_ = arNone;
    std::string accessibleUnavailable_;
    bool tabStop_ = false;
    int tabOrder_ = 0;
};
