// TLabel: a graphic control that shows its caption, broken into lines only at
// its CR LF line breaks (no word wrap), aligned left, right or centred, on its
// background colour (unless transparent), clipped at its bounds.
#pragma once

#include "Canvas.h"
#include "GraphicControl.h"

class TLabel : public TGraphicControl {
public:
    explicit TLabel(TComponent* owner);

    static const TClass& StaticClass();
    const TClass& ClassType() const override { return StaticClass(); }

    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment alignment);
    // On, the label takes the size of its text whenever the caption or font
    // changes. While its window description is loading it measures nothing:
    // it takes its text's size once loading has ended, so a label stored
    // with AutoSize off keeps its stored size.
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool autoSize);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool transparent);

    void Paint(TCanvas& canvas) override;
    void Loaded() override;

protected:
    void AppearanceChanged() override;

private:
    void adjustSize();

    TAlignment alignment_ = taLeftJustify;
    bool autoSize_ = true;
    bool transparent_ = false;
};
