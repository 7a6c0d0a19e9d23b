// TImage: a graphic control that shows its own Picture: at the top-left
// corner at its own size, clipped to the control, or scaled to fill it with
// Stretch. With AutoSize the control takes the picture's width and height
// whenever the picture changes and both are above 0.
#pragma once

#include "GraphicControl.h"
#include "Picture.h"

class TImage : public TGraphicControl {
public:
    explicit TImage(TComponent* owner);

    static const TClass& StaticClass();
    const TClass& ClassType() const override { return StaticClass(); }

    TPicture& Picture() { return picture_; }
    // Copies the graphic of `picture` (none for none).
    void SetPicture(const TPicture& picture) { picture_.Assign(picture); }
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool autoSize);
    bool Stretch() const { return stretch_; }
    void SetStretch(bool stretch);

    void Paint(TCanvas& canvas) override;

protected:
    // The picture changed: repaint, and take its size with AutoSize.
    virtual void PictureChanged(TObject* sender);

private:
    void adjustSize();

    TPicture picture_;
    bool autoSize_ = false;
    bool stretch_ = false;
};
