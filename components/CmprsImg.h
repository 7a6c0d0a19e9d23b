// TCompressedImage: a picture whose bitmap a window description stores
// compressed (CompressedData). It has no press behaviour of its own.
#pragma once

#include "Image.h"
#include "MemoryStream.h"

#include <memory>

class TCompressedImage : public TImage {
public:
    explicit TCompressedImage(TComponent* owner) : TImage(owner) {}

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
