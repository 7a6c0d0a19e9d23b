// TIcon: an icon file (.ico) held as it is: saved and loaded byte for byte. It
// is the picture kind besides TBitmap that the picture objects carry
// unchanged, for instance as ordinary picture data in a window description.
#pragma once

#include "Graphic.h"

#include <string>

class TIcon : public TGraphic {
public:
    TIcon() = default;

    static const TClass& StaticClass();
    const TClass& ClassType() const override { return StaticClass(); }

    bool Empty() const override { return bytes_.empty(); }
    // The size of the icon's first image.
    int Width() const override;
    int Height() const override;

    void SaveToStream(TStream& stream) const override;
    // Takes the bytes when they begin with an icon directory whose entries are
    // all present; otherwise EInvalidGraphic ("Icon image is not valid").
    void LoadFromStream(TStream& stream) override;
    void Assign(const TPersistent& source) override;

private:
    std::string bytes_;
};
