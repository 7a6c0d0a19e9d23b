/*
 * Publishes the button's two pointer events and fires them from the pointer notifications, after
 * the base class has handled each one.
 */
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

void TTechButton::PointerEntered(TControl* control) {
    TImage::PointerEntered(control);
    // The notification names the control it concerns; one about another control reaches the base
    // but fires no event here.
    if (control == this)
        DoMouseEnter(this);
}

void TTechButton::PointerLeft(TControl* control) {
    TImage::PointerLeft(control);
    if (control == this)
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
