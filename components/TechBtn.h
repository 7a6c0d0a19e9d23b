// TTechButton: a picture button. A left press hides it, and while the button
// is held it hides whenever the pointer is over it and shows whenever the
// pointer is away; OnMouseUp fires only for a left release over it that ends
// a press. OnMouseEnter and OnMouseLeave tell when the pointer enters and
// leaves it.
#pragma once

#include "Image.h"
#include "PressTracked.h"

using TMouseEnterEvent = TNotifyEvent;
using TMouseLeaveEvent = TNotifyEvent;

class TTechButton : public TPressTracked<TImage> {
public:
    explicit TTechButton(TComponent* owner) : TPressTracked(owner) {}

    static const TClass& StaticClass();
    const TClass& ClassType() const override { return StaticClass(); }

    void PointerEntered(TControl* control) override;
    void PointerLeft(TControl* control) override;

    void DoMouseEnter(TObject* sender);
    void DoMouseLeave(TObject* sender);

    TMouseEnterEvent OnMouseEnter;
    TMouseLeaveEvent OnMouseLeave;
};
