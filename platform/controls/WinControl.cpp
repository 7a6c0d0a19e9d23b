/*
 * Keeps a control's native window in step with its bounds, visibility and parent, and paints the
 * children that have no window. Changes arrive through the BoundsChanged, VisibleChanged and
 * ParentChanged hooks, which pass them on to window_. The order of controls_ decides both painting
 * and hit testing: PaintWindow walks it forwards, ControlAtPos backwards.
 */
#include "WinControl.h"

#include "Canvas.h"
#include "ClassBuilder.h"
#include "FocusMark.h"
#include "Form.h"
#include "WindowSystem.h"

TWinControl::TWinControl(TComponent* owner)
    : TControl(owner), window_(WindowSystem::Current().CreateWindow(*this)) {}

// Leaves window_ null. Methods such as Invalidate and BoundsChanged use it without a check, so
// SetWindow must come before them.
TWinControl::TWinControl(TComponent* owner, WindowGivenLater) : TControl(owner) {}

void TWinControl::SetWindow(std::unique_ptr<NativeWindow> window) {
    window_ = std::move(window);
}

// The loop relies on SetParent(nullptr) taking the child out of controls_. window_ is destroyed
// after this body, when no child is left in it.
TWinControl::~TWinControl() {
    // Children that outlive this control keep their windows: take them out
    // before the window system would destroy them with ours.
    while (!controls_.empty())
        controls_.back()->SetParent(nullptr);
}

const TClass& TWinControl::StaticClass() {
    static const TClass winControlClass =
        TClassBuilder<TWinControl>("TWinControl", TControl::StaticClass()).Build();
    return winControlClass;
}

TControl* TWinControl::ControlAtPos(TPoint point) const {
    // Last in the list is topmost, so the first hit wins. Windowed children are passed over: mouse
    // events in their windows come with them as the receiver.
    for (auto control = controls_.rbegin(); control != controls_.rend(); ++control)
        if (!dynamic_cast<TWinControl*>(*control) && (*control)->Visible() &&
            (*control)->BoundsRect().Contains(point))
            return *control;
    return const_cast<TWinControl*>(this);
}

void TWinControl::Invalidate() {
    window_->Invalidate(std::nullopt);
}

void TWinControl::Repaint() {
    window_->Repaint(std::nullopt);
}

void TWinControl::InvalidateRect(const TRect& rect) {
    window_->Invalidate(rect);
}

void TWinControl::RepaintRect(const TRect& rect) {
    window_->Repaint(rect);
}

bool TWinControl::Showing() const {
    return window_->Visible();
}

void TWinControl::PaintWindow(TCanvas& canvas, const TRect& dirty) {
    canvas.Font().Assign(Font());
    EraseBackground(canvas);
    Paint(canvas);
    for (TControl* control : controls_) {
        // Right and Bottom lie just outside a rectangle, so a child spanning 0 to 10 is skipped
        // when dirty starts at 10. Only children are filtered this way; the background and Paint
        // are run for the whole control.
        const TRect bounds = control->BoundsRect();
        if (dynamic_cast<TWinControl*>(control) || !control->Visible() ||
            bounds.Right <= dirty.Left || bounds.Left >= dirty.Right ||
            bounds.Bottom <= dirty.Top || bounds.Top >= dirty.Bottom)
            continue;
        canvas.PaintWithin(bounds, [control](TCanvas& childCanvas) {
            childCanvas.Font().Assign(control->Font());
            control->Paint(childCanvas);
        });
    }
    // Painted last to lie over the graphic children, and only by the direct parent of the control
    // with the focus.
    if (const TForm* form = ParentForm();
        form && form->FocusMarkShown() && form->KeyFocus()->Parent() == this)
        FocusMark::Paint(canvas, FocusMark::Ring(*form->KeyFocus()));
}

void TWinControl::GetChildren(const std::function<void(TComponent&)>& proc, TComponent* root) {
    for (TControl* control : controls_)
        if (control->Owner() == root)
            proc(*control);
    // A window also stores the components it owns that have no parent.
    if (root == this)
        for (int i = 0; i < ComponentCount(); ++i)
            if (!Components(i)->HasParent())
                proc(*Components(i));
}

void TWinControl::EraseBackground(TCanvas& canvas) {
    canvas.FillRect(ClientRect(), Color());
}

void TWinControl::BoundsChanged(const TRect&) {
    window_->SetBounds(BoundsRect());
    AlignControls();
}

void TWinControl::AlignControls() {
    const TRect area = AlignRect();
    // Each alClient child gets the same rectangle, so several of them overlap. A windowed child
    // aligns its own children in turn through BoundsChanged.
    for (TControl* control : controls_)
        if (control->Align() == alClient)
            control->SetBounds(area.Left, area.Top, area.Width(), area.Height());
}

void TWinControl::VisibleChanged() {
    window_->SetVisible(Visible());
}

void TWinControl::ParentChanged(TWinControl*) {
    const bool visible = Visible();
    window_->SetParent(Parent() ? &Parent()->Window() : nullptr);
    window_->SetBounds(BoundsRect());
    // Without a parent the native window has become a top-level one, so it is hidden rather than
    // left to appear by itself.
    window_->SetVisible(visible && Parent());
}

void TWinControl::insertControl(TControl* control) {
    controls_.push_back(control);
}

// Drops the pointer without deleting the control, which this list does not own.
void TWinControl::removeControl(TControl* control) {
    std::erase(controls_, control);
}
