/*
 * Ties a picture to its graphic through one handler: hold() unhooks the old graphic, hooks the new
 * one and reports the change. SetGraphic, Bitmap and readData each finish the new graphic before
 * passing it to hold(), so an exception on the way leaves the picture as it was.
 */
#include "Picture.h"

#include "Bitmap.h"
#include "Class.h"
#include "ClassBuilder.h"
#include "Filer.h"
#include "Stream.h"

TPicture::~TPicture() {
    // The handler captures this picture, so it is removed before the members go.
    if (graphic_)
        graphic_->OnChange = {};
}

const TClass& TPicture::StaticClass() {
    static const TClass pictureClass =
        TClassBuilder<TPicture>("TPicture", TPersistent::StaticClass()).Build();
    return pictureClass;
}

void TPicture::SetGraphic(const TGraphic* graphic) {
    if (!graphic) {
        hold(nullptr);
        return;
    }
    // The copy is made before hold() drops the old graphic, so the picture's own graphic may be
    // passed in.
    std::unique_ptr<TGraphic> copy(static_cast<TGraphic*>(graphic->ClassType().Create(nullptr)));
    copy->Assign(*graphic);
    hold(std::move(copy));
}

TBitmap& TPicture::Bitmap() {
    if (!graphic_ || !graphic_->InheritsFrom(TBitmap::StaticClass()))
        hold(std::make_unique<TBitmap>());
    return static_cast<TBitmap&>(*graphic_);
}

void TPicture::Assign(const TPersistent& source) {
    if (const auto* picture = dynamic_cast<const TPicture*>(&source))
        SetGraphic(picture->Graphic());
    else if (const auto* graphic = dynamic_cast<const TGraphic*>(&source))
        SetGraphic(graphic);
    else
        TPersistent::Assign(source);
}

void TPicture::DefineProperties(TFiler& filer) {
    TPersistent::DefineProperties(filer);
    // The last argument is false without a graphic; writeData uses graphic_ unchecked and relies
    // on that.
    filer.DefineBinaryProperty(
        "Data", [this](TStream& stream) { readData(stream); },
        [this](TStream& stream) { writeData(stream); }, graphic_ != nullptr);
}

void TPicture::hold(std::unique_ptr<TGraphic> graphic) {
    if (graphic_)
        graphic_->OnChange = {};
    graphic_ = std::move(graphic);
    // Hooked only now, when the graphic is already filled, so filling it is not reported; the call
    // below reports the exchange.
    if (graphic_)
        graphic_->OnChange = TNotifyEvent([this](TObject*) { changed(); });
    changed();
}

void TPicture::changed() {
    if (OnChange)
        OnChange(this);
}

void TPicture::readData(TStream& stream) {
    std::uint8_t length = 0;
    stream.ReadBuffer(&length, 1);
    const std::string className = stream.ReadBytes(length);
    const TClass* cls = FindClass(className);
    if (!cls || !cls->InheritsFrom(TGraphic::StaticClass()))
        throw EReadError("Picture.Data: unknown graphic class " + className);
    std::unique_ptr<TGraphic> graphic(static_cast<TGraphic*>(cls->Create(nullptr)));
    graphic->LoadFromStream(stream);
    hold(std::move(graphic));
}

void TPicture::writeData(TStream& stream) const {
    const std::string& className = graphic_->ClassName();
    // A TIcon gives 5, followed by its five letters; the single byte limits a class name to 255.
    const auto length = static_cast<std::uint8_t>(className.size());
    stream.WriteBuffer(&length, 1);
    stream.WriteBuffer(className.data(), length);
    graphic_->SaveToStream(stream);
}
