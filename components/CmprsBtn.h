// TCmprsBtn: a picture button whose bitmap a window description stores
// compressed (CompressedData). It presses like TTechButton, without the enter
// and leave events.
#pragma once

#include "Image.h"
#include "MemoryStream.h"
#include "PressTracking.h"

#include <memory>

class TCmprsBtn : public TImage {
public:
    explicit TCmprsBtn(TComponent* owner) : TImage(owner) {}

    static const TClass& StaticClass();
    const TClass& ClassType() const override { return StaticClass(); }

    void DefineProperties(TFiler& filer) override;
    void ReadState(TReader& reader) override;
    void WriteState(TWriter& writer) override;

    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

    const TButtonPress& Press() const { return press_; }
    // The compressed bytes; held only while the control is read or written.
    const TMemoryStream* CompressedStream() const { return FCompressedStream.get(); }

private:
    TButtonPress press_;
    std::unique_ptr<TMemoryStream> FCompressedStream;
};
