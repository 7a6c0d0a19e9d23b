/*
 * Passes a control's bitmap through a compressed value while the control's state is read or
 * written. `held` links the two sides: the callbacks defined here exchange it with the filer's
 * stream, while the state functions decode it after the inherited read or fill it before the
 * inherited write. Both state functions begin by emptying `held` and, on success, leave it empty.
 */
#include "CompressedPicture.h"

#include "Bitmap.h"
#include "CompressedBitmap.h"
#include "Filer.h"
#include "Image.h"
#include "MemoryStream.h"
#include "Reader.h"
#include "Writer.h"

void DefineCompressedData(TFiler& filer, std::unique_ptr<TMemoryStream>& held) {
    filer.DefineBinaryProperty(
        "CompressedData",
        [&held](TStream& value) {
            if (auto stream = ReadCompressedValue(value))
                held = std::move(stream);
        },
        [&held](TStream& value) { WriteCompressedValue(value, *held); }, held != nullptr);
}

void ReadCompressedState(TImage& control, TReader& reader, std::unique_ptr<TMemoryStream>& held) {
    // A stream left by an earlier failed read would otherwise be decoded again, since a value
    // without a picture leaves `held` as it was.
    held.reset();
    control.TImage::ReadState(reader);
    if (held) {
        TBitmap& bitmap = control.Picture().Bitmap();
        held->SetPosition(0);
        DecompressBitmap(bitmap, *held);
    }
    held.reset();
}

namespace {

// Puts the saved bitmap back into the picture when it goes, however the
// storing ends.
class PictureRestorer {
public:
    PictureRestorer(TPicture& picture, TMemoryStream& backup)
        : picture_(picture), backup_(backup) {}
    ~PictureRestorer() {
        TBitmap& bitmap = picture_.Bitmap();
        backup_.SetPosition(0);
        bitmap.LoadFromStream(backup_);
    }
    PictureRestorer(const PictureRestorer&) = delete;
    PictureRestorer& operator=(const PictureRestorer&) = delete;

private:
    TPicture& picture_;
    TMemoryStream& backup_;
};

} // namespace

void WriteCompressedState(TImage& control, TWriter& writer, std::unique_ptr<TMemoryStream>& held) {
    held.reset();
    TPicture& picture = control.Picture();
    TGraphic* graphic = picture.Graphic();
    if (!graphic || graphic->ClassName() != "TBitmap") {
        control.TImage::WriteState(writer);
        return;
    }
    TMemoryStream backup;
    graphic->SaveToStream(backup);
    held = std::make_unique<TMemoryStream>();
    CompressBitmap(*graphic, *held);
    {
        // Set up before the graphic is taken away, so that a write that throws also puts the
        // bitmap back.
        const PictureRestorer restorer(picture, backup);
        picture.SetGraphic(nullptr); // so that no ordinary picture data is written
        control.TImage::WriteState(writer);
    }
    held.reset();
}
