// TTechButton: a picture button. A left press hides it, and while the button
// is held it hides whenever the pointer is over it and shows whenever the
// pointer is away; OnMouseUp fires only for a left release over it that ends
// a press. OnMouseEnter and OnMouseLeave tell when the pointer enters and
// leaves it.
#pragma once

#include "Image.h"
#include "PressTracking.h"

using TMouseEnterEvent = TNotifyEvent;
using TMouseLeaveEvent = TNotifyEvent;

class TTechButton : public TImage {
public:
    explicit TTechButton(TComponent* owner) : TImage(owner) {}

    static const TClass& StaticClass();
    const TClass& ClassType() const override { return StaticClass(); }

    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void PointerEntered(TControl* control) override;
    void PointerLeft(TControl* control) override;

    void DoMouseEnter(TObject* sender);
    void DoMouseLeave(TObject* sender);

    // The press state, for those who need to know (FPressed, FInMouseUp,
    // FHidden).
    const TButtonPress& Press() const { return press_; }

    TMouseEnterEvent OnMouseEnter;
    TMouseLeaveEvent OnMouseLeave;

private:
    TButtonPress press_;
};
