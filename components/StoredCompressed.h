// TStoredCompressed: an image control on `Base` (TImage or one built on it)
// whose bitmap a window description stores compressed, as the value
// CompressedData (see CompressedPicture.h).
#pragma once

#include "CompressedPicture.h"
#include "MemoryStream.h"

#include <memory>

class TFiler;
class TReader;
class TWriter;

template <class Base>
class TStoredCompressed : public Base {
public:
    using Base::Base;

    void DefineProperties(TFiler& filer) override {
        Base::DefineProperties(filer);
        DefineCompressedData(filer, FCompressedStream);
    }
    void ReadState(TReader& reader) override {
        ReadCompressedState(*this, reader, FCompressedStream);
    }
    void WriteState(TWriter& writer) override {
        WriteCompressedState(*this, writer, FCompressedStream);
    }

    // The compressed bytes; held only while the control is read or written.
    const TMemoryStream* CompressedStream() const { return FCompressedStream.get(); }

private:
    std::unique_ptr<TMemoryStream> FCompressedStream;
};
