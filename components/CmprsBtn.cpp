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

void TCmprsBtn::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TImage::MouseDown(button, shift, x, y);
    press_.MouseDown(*this, button);
}

void TCmprsBtn::MouseMove(TShiftState shift, int x, int y) {
    TImage::MouseMove(shift, x, y);
    press_.MouseMove(*this, x, y);
}

void TCmprsBtn::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    press_.MouseUp(*this, button, shift, x, y, OnMouseUp);
}
