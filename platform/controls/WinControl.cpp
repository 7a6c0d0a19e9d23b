#include "WinControl.h"

#include "Canvas.h"
#include "ClassBuilder.h"
#include "ControlWidget.h"
#include "Form.h"
#include "NativeWidget.h"

TWinControl::TWinControl(TComponent* owner)
    : TWinControl(owner, std::make_unique<NativeWidget>(std::make_unique<ControlWidget>())) {}

TWinControl::TWinControl(TComponent* owner, std::unique_ptr<NativeWidget> widget)
    : TControl(owner), widget_(std::move(widget)) {
    ControlWidget::bind(widget_->get(), this);
}

TWinControl::~TWinControl() {
    // Children that outlive this control keep their widgets: take them out
    // before Qt would delete them with ours.
    while (!controls_.empty())
        controls_.back()->SetParent(nullptr);
}

const TClass& TWinControl::StaticClass() {
    static const TClass winControlClass =
        TClassBuilder<TWinControl>("TWinControl", TControl::StaticClass()).Build();
    return winControlClass;
}

TControl* TWinControl::ControlAtPos(TPoint point) const {
    for (auto control = controls_.rbegin(); control != controls_.rend(); ++control)
        if (!dynamic_cast<TWinControl*>(*control) && (*control)->Visible() &&
            (*control)->BoundsRect().Contains(point))
            return *control;
    return const_cast<TWinControl*>(this);
}

void TWinControl::Invalidate() {
    widget_->invalidate();
}

void TWinControl::Repaint() {
    widget_->repaint();
}

void TWinControl::InvalidateRect(const TRect& rect) {
    widget_->invalidate(rect);
}

void TWinControl::RepaintRect(const TRect& rect) {
    widget_->repaint(rect);
}

bool TWinControl::Showing() const {
    return widget_->visible();
}

void TWinControl::PaintWidget(TCanvas& canvas, const TRect& dirty) {
    canvas.Font().Assign(Font());
    EraseBackground(canvas);
    Paint(canvas);
    for (TControl* control : controls_) {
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
    if (const TForm* form = ParentForm();
        form && form->FocusMarkShown() && form->KeyFocus()->Parent() == this)
        PaintFocusMark(canvas, FocusMarkRect(*form->KeyFocus()));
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
    widget_->setGeometry(BoundsRect());
    AlignControls();
}

void TWinControl::AlignControls() {
    const TRect area = AlignRect();
    for (TControl* control : controls_)
        if (control->Align() == alClient)
            control->SetBounds(area.Left, area.Top, area.Width(), area.Height());
}

void TWinControl::VisibleChanged() {
    widget_->setVisible(Visible());
}

void TWinControl::ParentChanged(TWinControl*) {
    const bool visible = Visible();
    widget_->setParent(Parent() ? &Parent()->Widget() : nullptr);
    widget_->setGeometry(BoundsRect());
    widget_->setVisible(visible && Parent());
}

void TWinControl::insertControl(TControl* control) {
    controls_.push_back(control);
}

void TWinControl::removeControl(TControl* control) {
    std::erase(controls_, control);
}
