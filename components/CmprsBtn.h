// TCmprsBtn: a picture button whose bitmap a window description stores
// compressed (CompressedData). It presses like TTechButton, without the enter
// and leave events.
#pragma once

#include "Image.h"
#include "MemoryStream.h"
#include "PressTracked.h"

#include <memory>

class TCmprsBtn : public TPressTracked<TImage> {
public:
    explicit TCmprsBtn(TComponent* owner) : TPressTracked(owner) {}

    static const TClass& StaticClass();
    const TClass& ClassType() const override { return StaticClass(); }

    void DefineProperties(TFiler& filer) override;
    void ReadState(TReader& reader) override;
    void WriteState(TWriter& writer) override;

    // The compressed bytes; held only while the control is read or written.
    const TMemoryStream* CompressedStream() const { return FCompressedStream.get(); }

private:
    std::unique_ptr<TMemoryStream> FCompressedStream;
};
