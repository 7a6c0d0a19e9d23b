// TPicture: holds at most one graphic, of any kind, owned by the picture.
//
// Assigning a graphic or another picture copies the graphic. Every change (a
// graphic assigned, replaced or cleared, or the held graphic's content
// changed) is told to OnChange, with the picture as Sender; this is how the
// control that owns the picture repaints and resizes.
//
// In a window description the picture stores itself as the binary value
// "Data": one byte with the length of the graphic's class name, the class name,
// and the graphic's saved file. No graphic, no value.
#pragma once

#include "Event.h"
#include "Graphic.h"
#include "Persistent.h"

#include <memory>

class TBitmap;

class TPicture : public TPersistent {
public:
    TPicture() = default;
    ~TPicture() override;

    static const TClass& StaticClass();
    const TClass& ClassType() const override { return StaticClass(); }

    // The held graphic, or null.
    TGraphic* Graphic() const { return graphic_.get(); }
    // Holds a copy of `graphic` (a new object of its class), or nothing for null.
    void SetGraphic(const TGraphic* graphic);
    // The held bitmap (a TBitmap or a subclass); a picture holding another
    // kind of graphic, or none, first gets a new empty TBitmap in its place.
    TBitmap& Bitmap();
    int Width() const { return graphic_ ? graphic_->Width() : 0; }
    int Height() const { return graphic_ ? graphic_->Height() : 0; }

    // Copies a picture's graphic, or a graphic; null-safe. Other sources throw
    // EConvertError.
    void Assign(const TPersistent& source) override;
    void DefineProperties(TFiler& filer) override;

    TNotifyEvent OnChange;

private:
    void hold(std::unique_ptr<TGraphic> graphic);
    void changed();
    void readData(TStream& stream);
    void writeData(TStream& stream) const;

    std::unique_ptr<TGraphic> graphic_;
};
