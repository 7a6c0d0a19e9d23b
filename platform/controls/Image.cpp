/*
 * Draws a picture and keeps the control's size in step with it. Changes arrive through the
 * picture's OnChange, connected in the constructor, and lead to PictureChanged, which adjusts the
 * size and repaints. Switching AutoSize on adjusts the size at once.
 */
#include "Image.h"

#include "Canvas.h"
#include "ClassBuilder.h"

TImage::TImage(TComponent* owner) : TGraphicControl(owner) {
    SetBounds(0, 0, 105, 105);
    picture_.OnChange = TNotifyEvent([this](TObject* sender) { PictureChanged(sender); });
}

const TClass& TImage::StaticClass() {
    static const TClass imageClass =
        TClassBuilder<TImage>("TImage", TGraphicControl::StaticClass())
            .Boolean("AutoSize", &TImage::AutoSize, &TImage::SetAutoSize, false)
            .Object("Picture", &TImage::Picture)
            .Boolean("Stretch", &TImage::Stretch, &TImage::SetStretch, false)
            .Build();
    return imageClass;
}

void TImage::SetAutoSize(bool autoSize) {
    autoSize_ = autoSize;
    adjustSize();
}

void TImage::SetStretch(bool stretch) {
    if (stretch == stretch_)
        return;
    stretch_ = stretch;
    Invalidate();
}

void TImage::Paint(TCanvas& canvas) {
    const TGraphic* graphic = picture_.Graphic();
    if (!graphic)
        return;
    if (stretch_)
        canvas.StretchDraw(ClientRect(), *graphic);
    else
        canvas.Draw(0, 0, *graphic);
}

void TImage::PictureChanged(TObject*) {
    adjustSize();
    Invalidate();
}

void TImage::adjustSize() {
    // A 32 by 16 picture turns the initial 105 by 105 into 32 by 16, with the top-left corner
    // kept. A zero width or height leaves the bounds alone.
    if (autoSize_ && picture_.Width() > 0 && picture_.Height() > 0)
        SetBounds(Left(), Top(), picture_.Width(), picture_.Height());
}
