#include "CmprsBtn.h"

#include "ClassBuilder.h"
#include "CompressedPicture.h"

const TClass& TCmprsBtn::StaticClass() {
    static const TClass cmprsBtnClass =
        TClassBuilder<TCmprsBtn>("TCmprsBtn", TImage::StaticClass()).Build();
    return cmprsBtnClass;
}

void TCmprsBtn::DefineProperties(TFiler& filer) {
    TImage::DefineProperties(filer);
    DefineCompressedData(filer, FCompressedStream);
}

void TCmprsBtn::ReadState(TReader& reader) {
    ReadCompressedState(*this, reader, FCompressedStream);
}

void TCmprsBtn::WriteState(TWriter& writer) {
    WriteCompressedState(*this, writer, FCompressedStream);
}
