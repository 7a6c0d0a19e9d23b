#include "CmprsImg.h"

#include "ClassBuilder.h"
#include "CompressedPicture.h"

const TClass& TCompressedImage::StaticClass() {
    static const TClass compressedImageClass =
        TClassBuilder<TCompressedImage>("TCompressedImage", TImage::StaticClass()).Build();
    return compressedImageClass;
}

void TCompressedImage::DefineProperties(TFiler& filer) {
    TImage::DefineProperties(filer);
    DefineCompressedData(filer, FCompressedStream);
}

void TCompressedImage::ReadState(TReader& reader) {
    ReadCompressedState(*this, reader, FCompressedStream);
}

void TCompressedImage::WriteState(TWriter& writer) {
    WriteCompressedState(*this, writer, FCompressedStream);
}
