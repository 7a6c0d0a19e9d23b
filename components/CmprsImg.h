// TCompressedImage: a picture whose bitmap a window description stores
// compressed (CompressedData). It has no press behaviour of its own.
#pragma once

#include "Image.h"
#include "StoredCompressed.h"

class TCompressedImage : public TStoredCompressed<TImage> {
public:
    explicit TCompressedImage(TComponent* owner) : TStoredCompressed(owner) {}

    static const TClass& StaticClass();
    const TClass& ClassType() const override { return StaticClass(); }
};
