#include "TechBtn.h"

#include "ClassBuilder.h"

const TClass& TTechButton::StaticClass() {
    static const TClass techButtonClass =
        TClassBuilder<TTechButton>("TTechButton", TImage::StaticClass())
            .Event("OnMouseEnter", &TTechButton::OnMouseEnter)
            .Event("OnMouseLeave", &TTechButton::OnMouseLeave)
            .Build();
    return techButtonClass;
}

void TTechButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TImage::MouseDown(button, shift, x, y);
    press_.MouseDown(*this, button);
}

void TTechButton::MouseMove(TShiftState shift, int x, int y) {
    TImage::MouseMove(shift, x, y);
    press_.MouseMove(*this, x, y);
}

// OnMouseUp fires by the press rules only, not for every release.
void TTechButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    press_.MouseUp(*this, button, shift, x, y, OnMouseUp);
}

void TTechButton::PointerEntered(TControl* control) {
    TImage::PointerEntered(control);
    if (control == this && !ControlStyle().Contains(csNoStdEvents))
        DoMouseEnter(this);
}

void TTechButton::PointerLeft(TControl* control) {
    TImage::PointerLeft(control);
    if (control == this && !ControlStyle().Contains(csNoStdEvents))
        DoMouseLeave(this);
}

void TTechButton::DoMouseEnter(TObject* sender) {
    if (OnMouseEnter)
        OnMouseEnter(sender);
}

void TTechButton::DoMouseLeave(TObject* sender) {
    if (OnMouseLeave)
        OnMouseLeave(sender);
}
