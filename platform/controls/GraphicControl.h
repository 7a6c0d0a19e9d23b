// TGraphicControl: a control without a window of its own (TImage, TLabel).
// Its parent paints it, in creation order beneath the parent's windowed
// children, and routes the mouse to it.
#pragma once

#include "Control.h"

class TGraphicControl : public TControl {
public:
    explicit TGraphicControl(TComponent* owner) : TControl(owner) {}

    static const TClass& StaticClass();
    const TClass& ClassType() const override { return StaticClass(); }
};
