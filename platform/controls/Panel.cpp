/*
 * Fills the panel, draws its bevel and caption, and keeps aligned children inside the bevel, whose
 * width of one pixel AlignRect and Paint both count on.
 */
#include "Panel.h"

#include "Canvas.h"
#include "ClassBuilder.h"

TPanel::TPanel(TComponent* owner) : TWinControl(owner) {
    SetBounds(0, 0, 185, 41);
}

const TClass& TPanel::StaticClass() {
    static const TClass panelClass =
        TClassBuilder<TPanel>("TPanel", TWinControl::StaticClass())
            .Enum("BevelOuter", &TPanel::BevelOuter, &TPanel::SetBevelOuter,
                  {"bvNone", "bvLowered", "bvRaised"}, bvRaised)
            .Build();
    return panelClass;
}

// The align rectangle depends on the bevel, so the children are placed again before the repaint.
void TPanel::SetBevelOuter(TBevelCut bevel) {
    bevelOuter_ = bevel;
    AlignControls();
    Invalidate();
}

TRect TPanel::AlignRect() const {
    // At 185 by 41 with a bevel, the result runs from 1,1 to 184,40, which is 183 by 39 pixels.
    const int bevel = bevelOuter_ == bvNone ? 0 : 1;
    return {bevel, bevel, Width() - bevel, Height() - bevel};
}

void TPanel::Paint(TCanvas& canvas) {
    const int right = Width() - 1;
    const int bottom = Height() - 1;
    canvas.FillRect(ClientRect(), Color());
    if (bevelOuter_ != bvNone) {
        const TColor light = bevelOuter_ == bvRaised ? clBtnHighlight : clBtnShadow;
        const TColor dark = bevelOuter_ == bvRaised ? clBtnShadow : clBtnHighlight;
        // Lines leave out their end point, hence the + 1 to reach the last pixel. The dark lines
        // come last and take the top-right and bottom-left corners.
        canvas.Line(0, bottom, 0, 0, light);
        canvas.Line(0, 0, right + 1, 0, light);
        canvas.Line(right, 0, right, bottom + 1, dark);
        canvas.Line(0, bottom, right, bottom, dark);
    }
    if (!Caption().empty())
        canvas.TextRect(ClientRect(), Caption(),
                        {.Alignment = taCenter, .CentredVertically = true, .SingleLine = false});
}
