// TCmprsBtn: a picture button whose bitmap a window description stores
// compressed (CompressedData). It presses like TTechButton, without the enter
// and leave events.
#pragma once

#include "Image.h"
#include "PressTracked.h"
#include "StoredCompressed.h"

class TCmprsBtn : public TStoredCompressed<TPressTracked<TImage>> {
public:
    explicit TCmprsBtn(TComponent* owner) : TStoredCompressed(owner) {}

    static const TClass& StaticClass();
    const TClass& ClassType() const override { return StaticClass(); }
};
