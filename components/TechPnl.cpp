/*
 * Shows a picture on a panel, painting a bitmap in place of the panel's own drawing. The
 * constructor hooks the picture's change event, so a new picture, whether assigned or loaded from
 * a GIF file, leads to PictureChanged, which repaints and then fits the size.
 */
#include "TechPnl.h"

#include "Bitmap.h"
#include "Canvas.h"
#include "ClassBuilder.h"
#include "GifLoader.h"

TTechPanel::TTechPanel(TComponent* owner) : TPressTracked(owner) {
    FPicture.OnChange = TNotifyEvent([this](TObject* sender) { PictureChanged(sender); });
}

const TClass& TTechPanel::StaticClass() {
    static const TClass techPanelClass =
        TClassBuilder<TTechPanel>("TTechPanel", TPanel::StaticClass())
            .Boolean("AutoSize", &TTechPanel::AutoSize, &TTechPanel::SetAutoSize)
            .String("GifFileName", &TTechPanel::GifFileName, &TTechPanel::SetGifFileName)
            .Boolean("DoVisibleChange", &TTechPanel::DoVisibleChange,
                     &TTechPanel::SetDoVisibleChange, true)
            .Boolean("Drawing", &TTechPanel::Drawing, &TTechPanel::SetDrawing, true)
            .Object("Picture", &TTechPanel::Picture)
            .Build();
    return techPanelClass;
}

void TTechPanel::SetAutoSize(bool value) {
    FAutoSize = value;
    applyAutoSize();
}

void TTechPanel::SetGifFileName(const std::string& value) {
    FGifFileName = value;
    // An empty name clears only the property; the picture already shown stays.
    if (FGifFileName.empty())
        return;
    // Loading into a separate picture keeps the current one if the load throws, and the panel sees
    // one finished change.
    TPicture loaded;
    LoadGifFile(FGifFileName, loaded.Bitmap());
    SetPicture(loaded);
}

// The picture's change paints the panel at once and applies AutoSize.
void TTechPanel::SetPicture(const TPicture& source) {
    FPicture.Assign(source);
}

void TTechPanel::Paint(TCanvas& canvas) {
    if (!FDrawing)
        return;
    // With no graphic the cast gives null too, so an empty picture or another kind of graphic
    // leaves the panel's own painting.
    if (const auto* bitmap = dynamic_cast<const TBitmap*>(FPicture.Graphic())) {
        canvas.Draw(0, 0, *bitmap);
        return;
    }
    TPanel::Paint(canvas);
}

void TTechPanel::PictureChanged(TObject*) {
    Repaint();
    applyAutoSize();
}

// Width first, then height, each only when it differs.
void TTechPanel::applyAutoSize() {
    const TGraphic* graphic = FPicture.Graphic();
    // Turning AutoSize off therefore keeps the present size.
    if (!FAutoSize || !graphic)
        return;
    if (graphic->Width() != Width())
        SetWidth(graphic->Width());
    if (graphic->Height() != Height())
        SetHeight(graphic->Height());
}
