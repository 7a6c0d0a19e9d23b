// TTechPanel: a panel that shows its own picture at its top-left corner,
// loads the first image of a GIF file through GifFileName, can take the size
// of its picture (AutoSize), can hide itself while pressed (DoVisibleChange),
// and fires OnMouseUp only for a left release over it that ends a left press.
//
// A panel whose picture is no bitmap paints as an ordinary panel; with
// Drawing off it paints nothing at all. It never erases its background, so
// what its picture does not cover keeps what was there.
#pragma once

#include "Panel.h"
#include "Picture.h"
#include "PressTracked.h"

#include <string>

class TTechPanel : public TPressTracked<TPanel> {
public:
    explicit TTechPanel(TComponent* owner);

    static const TClass& StaticClass();
    const TClass& ClassType() const override { return StaticClass(); }

    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value);
    // The path last assigned, also when loading it failed. Assigning loads the
    // file's first image into Picture (anew each time); an empty path keeps
    // the picture. A missing file or one that is no GIF gives an empty
    // picture without a message; a file that cannot be opened raises
    // EFOpenError and leaves Picture unchanged.
    const std::string& GifFileName() const { return FGifFileName; }
    void SetGifFileName(const std::string& value);
    bool DoVisibleChange() const { return FDoVisibleChange; }
    void SetDoVisibleChange(bool value) { FDoVisibleChange = value; }
    bool Drawing() const { return FDrawing; }
    void SetDrawing(bool value) { FDrawing = value; }
    TPicture& Picture() { return FPicture; }
    // Takes a copy of `source`'s graphic (sharing its pixels), paints at once
    // and applies AutoSize.
    void SetPicture(const TPicture& source);

    void Paint(TCanvas& canvas) override;

protected:
    // Hidden while pressed only as DoVisibleChange says.
    TPressHiding PressHiding() const override {
        return FDoVisibleChange ? TPressHiding::EveryMove : TPressHiding::Never;
    }
    // The erase-background request is answered without erasing.
    void EraseBackground(TCanvas&) override {}
    void PictureChanged(TObject* sender);

private:
    void applyAutoSize();

    bool FAutoSize = false;
    std::string FGifFileName;
    bool FDoVisibleChange = true;
    bool FDrawing = true;
    TPicture FPicture;
};
