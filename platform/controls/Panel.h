// TPanel: a windowed control with a background colour, a one-pixel bevel
// and a centred caption.
#pragma once

#include "WinControl.h"

enum TBevelCut { bvNone, bvLowered, bvRaised };

class TPanel : public TWinControl {
public:
    explicit TPanel(TComponent* owner);

    static const TClass& StaticClass();
    const TClass& ClassType() const override { return StaticClass(); }

    TBevelCut BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(TBevelCut bevel);

    // The panel face: colour, bevel, caption.
    void Paint(TCanvas& canvas) override;
    // Inside the bevel.
    TRect AlignRect() const override;

private:
    TBevelCut bevelOuter_ = bvRaised;
};
