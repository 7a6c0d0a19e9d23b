#include "CompressedBitmap.h"

#include "Bitmap.h"
#include "Bytes.h"
#include "MemoryStream.h"
#include "ZLibStream.h"

namespace {

constexpr std::size_t fileHeaderSize = 14;
constexpr std::size_t infoHeaderSize = 40;
constexpr std::size_t bitCountOffset = 14; // in the info header
constexpr std::size_t inflateStep = 4096;

std::uint8_t* bytesOf(TMemoryStream& stream) {
    return reinterpret_cast<std::uint8_t*>(stream.Bytes().data());
}

} // namespace

int StrideForBitCount(std::uint16_t bitCount) {
    const auto bytesPerPixel = static_cast<std::uint8_t>(bitCount / 8);
    if (bytesPerPixel == 0)
        return 1;
    return bytesPerPixel <= 4 ? bytesPerPixel : 0;
}

void DeltaFilter(std::uint8_t* bytes, std::size_t size, int n) {
    const auto distance = static_cast<std::size_t>(n);
    if (n <= 0 || size <= distance)
        return;
    for (std::size_t i = size - 1; i >= distance; --i)
        bytes[i] = static_cast<std::uint8_t>(bytes[i] - bytes[i - distance]);
}

void InverseDeltaFilter(std::uint8_t* bytes, std::size_t size, int n) {
    const auto distance = static_cast<std::size_t>(n);
    if (n <= 0 || size <= distance)
        return;
    for (std::size_t i = distance; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(bytes[i] + bytes[i - distance]);
}

void CompressBitmap(TGraphic& graphic, TStream& dest) {
    TMemoryStream file;
    graphic.SaveToStream(file);

    std::uint8_t stride = 0;
    if (graphic.InheritsFrom(TBitmap::StaticClass())) {
        std::uint8_t fileHeader[fileHeaderSize];
        std::uint8_t infoHeader[infoHeaderSize];
        file.SetPosition(0);
        file.ReadBuffer(fileHeader, sizeof fileHeader);
        file.ReadBuffer(infoHeader, sizeof infoHeader);
        stride =
            static_cast<std::uint8_t>(StrideForBitCount(loadLE16(infoHeader + bitCountOffset)));
        DeltaFilter(bytesOf(file), file.Bytes().size(), stride);
    }

    TCompressionStream compressor(dest);
    compressor.WriteBuffer(&stride, 1);
    compressor.WriteBuffer(file.Bytes().data(), file.Bytes().size());
    compressor.Finish();
}

void DecompressBitmap(TGraphic& graphic, TStream& source) {
    TDecompressionStream decompressor(source);
    std::uint8_t stride = 0;
    decompressor.ReadBuffer(&stride, 1);

    TMemoryStream file;
    char buffer[inflateStep];
    while (const std::size_t read = decompressor.Read(buffer, sizeof buffer))
        file.WriteBuffer(buffer, read);
    InverseDeltaFilter(bytesOf(file), file.Bytes().size(), stride);

    file.SetPosition(0);
    graphic.LoadFromStream(file);
}

void WriteCompressedValue(TStream& value, TMemoryStream& held) {
    std::uint8_t length[4];
    storeLE32(static_cast<std::uint32_t>(held.Bytes().size()), length);
    value.WriteBuffer(length, sizeof length);
    value.WriteBuffer(held.Bytes().data(), held.Bytes().size());
}

std::unique_ptr<TMemoryStream> ReadCompressedValue(TStream& value) {
    std::uint8_t lengthBytes[4];
    if (value.Read(lengthBytes, sizeof lengthBytes) != sizeof lengthBytes)
        return nullptr;
    const auto length = static_cast<std::int32_t>(loadLE32(lengthBytes));
    if (length <= 0)
        return nullptr;
    if (length > value.Size() - value.Position())
        throw EReadError("Stream read error");
    auto held = std::make_unique<TMemoryStream>();
    held->CopyFrom(value, length);
    return held;
}
