/*
 * Packs a graphic into a compressed stream and restores it. The compressed data begins with one
 * stride byte, followed by the graphic's file; for a bitmap, each byte of the file is first
 * replaced by its difference from the byte one pixel earlier. DecompressBitmap reads the stride
 * back and undoes this, so the two filters must stay exact inverses. The last two functions store
 * such data behind a length.
 */
#include "CompressedBitmap.h"

#include "Bitmap.h"
#include "BmpLayout.h"
#include "Bytes.h"
#include "MemoryStream.h"
#include "ZLibStream.h"

#include <utility>

namespace {

constexpr std::size_t inflateStep = 4096;

std::uint8_t* bytesOf(TMemoryStream& stream) {
    return reinterpret_cast<std::uint8_t*>(stream.Bytes().data());
}

// The filters keep the last n original (forward) or restored (inverse) bytes
// in registers, one per lane, instead of reloading the byte just stored. The
// lanes are a parameter pack, so that each group of n bytes is written out
// in full and every lane is a register of its own.
template <std::size_t... Lane>
void deltaFilter(std::uint8_t* bytes, std::size_t size, std::index_sequence<Lane...>) {
    constexpr std::size_t n = sizeof...(Lane);
    std::uint8_t previous[n] = {bytes[Lane]...};
    std::size_t i = n;
    const auto step = [&](std::size_t at, std::size_t lane) {
        const std::uint8_t original = bytes[at];
        bytes[at] = static_cast<std::uint8_t>(original - previous[lane]);
        previous[lane] = original;
    };
    for (; i + n <= size; i += n)
        (step(i + Lane, Lane), ...);
    // Fewer than n bytes are left, and they take the lanes from 0 on.
    for (std::size_t lane = 0; i < size; ++i, ++lane)
        step(i, lane);
}

template <std::size_t... Lane>
void inverseDeltaFilter(std::uint8_t* bytes, std::size_t size, std::index_sequence<Lane...>) {
    constexpr std::size_t n = sizeof...(Lane);
    std::uint8_t sum[n] = {bytes[Lane]...};
    std::size_t i = n;
    const auto step = [&](std::size_t at, std::size_t lane) {
        sum[lane] = static_cast<std::uint8_t>(sum[lane] + bytes[at]);
        bytes[at] = sum[lane];
    };
    for (; i + n <= size; i += n)
        (step(i + Lane, Lane), ...);
    for (std::size_t lane = 0; i < size; ++i, ++lane)
        step(i, lane);
}

} // namespace

// 24 bits give 3; depths under 8 bits give 1; more than 4 bytes a pixel gives 0, which means
// unfiltered.
int StrideForBitCount(std::uint16_t bitCount) {
    const auto bytesPerPixel = static_cast<std::uint8_t>(bitCount / 8);
    if (bytesPerPixel == 0)
        return 1;
    return bytesPerPixel <= 4 ? bytesPerPixel : 0;
}

void DeltaFilter(std::uint8_t* bytes, std::size_t size, int n) {
    if (n <= 0 || size <= static_cast<std::size_t>(n))
        return;
    switch (n) {
    case 1:
        return deltaFilter(bytes, size, std::make_index_sequence<1>());
    case 2:
        return deltaFilter(bytes, size, std::make_index_sequence<2>());
    case 3:
        return deltaFilter(bytes, size, std::make_index_sequence<3>());
    case 4:
        return deltaFilter(bytes, size, std::make_index_sequence<4>());
    }
    // Stored values never have a larger stride, but a damaged one may.
    for (std::size_t i = size - 1; i >= static_cast<std::size_t>(n); --i)
        bytes[i] = static_cast<std::uint8_t>(bytes[i] - bytes[i - static_cast<std::size_t>(n)]);
}

void InverseDeltaFilter(std::uint8_t* bytes, std::size_t size, int n) {
    if (n <= 0 || size <= static_cast<std::size_t>(n))
        return;
    switch (n) {
    case 1:
        return inverseDeltaFilter(bytes, size, std::make_index_sequence<1>());
    case 2:
        return inverseDeltaFilter(bytes, size, std::make_index_sequence<2>());
    case 3:
        return inverseDeltaFilter(bytes, size, std::make_index_sequence<3>());
    case 4:
        return inverseDeltaFilter(bytes, size, std::make_index_sequence<4>());
    }
    // Runs forwards, because bytes[i - n] must already be restored.
    for (std::size_t i = static_cast<std::size_t>(n); i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(bytes[i] + bytes[i - static_cast<std::size_t>(n)]);
}

void CompressBitmap(TGraphic& graphic, TStream& dest) {
    TMemoryStream file;
    graphic.SaveToStream(file);

    // Stays 0 for graphics that are not bitmaps, whose files are stored unfiltered.
    std::uint8_t stride = 0;
    if (graphic.InheritsFrom(TBitmap::StaticClass())) {
        std::uint8_t headers[BmpHeadersSize];
        file.SetPosition(0);
        file.ReadBuffer(headers, sizeof headers);
        // Read before filtering, which changes the header bytes as well.
        stride =
            static_cast<std::uint8_t>(StrideForBitCount(loadLE16(headers + BmpBitCountOffset)));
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
    // The whole file has to be in memory by now. A stride of 0 leaves it untouched.
    InverseDeltaFilter(bytesOf(file), file.Bytes().size(), stride);

    file.SetPosition(0);
    graphic.LoadFromStream(file);
}

void WriteCompressedValue(TStream& value, TMemoryStream& held) {
    // The length comes first, low byte first: 300 is stored as 2C 01 00 00.
    std::uint8_t length[4];
    storeLE32(static_cast<std::uint32_t>(held.Bytes().size()), length);
    value.WriteBuffer(length, sizeof length);
    value.WriteBuffer(held.Bytes().data(), held.Bytes().size());
}

// Null means no value: the length is cut short, zero or negative. Otherwise the caller owns the
// stream.
std::unique_ptr<TMemoryStream> ReadCompressedValue(TStream& value) {
    std::uint8_t lengthBytes[4];
    if (value.Read(lengthBytes, sizeof lengthBytes) != sizeof lengthBytes)
        return nullptr;
    const auto length = static_cast<std::int32_t>(loadLE32(lengthBytes));
    if (length <= 0)
        return nullptr;
    // Checked before the copy, so a damaged length cannot ask for more than the stream still
    // holds.
    if (length > value.Size() - value.Position())
        throw EReadError("Stream read error");
    auto held = std::make_unique<TMemoryStream>();
    held->CopyFrom(value, length);
    return held;
}
