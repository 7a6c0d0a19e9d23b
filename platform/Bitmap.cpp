/*
 * Keeps a bitmap in the layout of a BMP file: header fields, the raw bytes between headers and
 * pixels, and padded pixel rows. LoadFromStream and SaveToStream carry that state over almost
 * unchanged, SetSize builds a fresh one, and ScanLine and Pixel turn coordinates into addresses
 * and colours. The depth, compression_ and tableBytes_ must agree, because the table bytes hold
 * palette entries up to 8 bits but colour masks for masked 16- and 32-bit pixels. Code that writes
 * through ScanLine has to call Changed itself.
 */
#include "Bitmap.h"

#include "Bytes.h"
#include "ClassBuilder.h"
#include "Stream.h"

#include <bit>
#include <limits>

namespace {

constexpr std::size_t fileHeaderSize = 14;
constexpr std::size_t infoHeaderSize = 40;
constexpr std::size_t headersSize = fileHeaderSize + infoHeaderSize;
constexpr std::uint32_t plainPixels = 0; // BI_RGB
constexpr std::uint32_t bitMasks = 3;    // BI_BITFIELDS

[[noreturn]] void invalidBitmap() {
    throw EInvalidGraphic("Bitmap image is not valid");
}

// Rows are padded to whole 32-bit units: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
// units, so 16 bytes. The 64-bit arithmetic keeps the largest 32-bit width at 32 bits per pixel
// from overflowing.
std::uint64_t bytesPerRow(std::uint64_t width, std::uint16_t bitCount) {
    return (width * bitCount + 31) / 32 * 4;
}

// Indexes by the enum's value, so the order here must match TPixelFormat.
int bitCountOf(TPixelFormat format) {
    constexpr int bitCounts[] = {1, 4, 8, 16, 24, 32};
    return bitCounts[format];
}

// One colour channel of a 16- or 32-bit pixel, scaled to 8 bits.
std::uint8_t channel(std::uint32_t pixel, std::uint32_t mask) {
    // A zero mask would make the shift 32 and the divisor zero.
    if (mask == 0)
        return 0;
    const int shift = std::countr_zero(mask);
    const std::uint32_t maximum = mask >> shift;
    // With mask 0x7C00 the shift is 10 and the maximum 31, so a stored 16 becomes 16 * 255 / 31 =
    // 131.
    return static_cast<std::uint8_t>(((pixel & mask) >> shift) * 255 / maximum);
}

} // namespace

const TClass& TBitmap::StaticClass() {
    static const TClass bitmapClass =
        TClassBuilder<TBitmap>("TBitmap", TGraphic::StaticClass()).Build();
    return bitmapClass;
}

TPixelFormat TBitmap::PixelFormat() const {
    switch (bitCount_) {
    case 1:
        return pf1bit;
    case 4:
        return pf4bit;
    case 8:
        return pf8bit;
    case 16:
        return pf16bit;
    case 32:
        return pf32bit;
    default:
        return pf24bit;
    }
}

void TBitmap::SetSize(int width, int height, TPixelFormat format) {
    // Checked before clear, so a refused size leaves the bitmap as it was.
    if (width < 0 || height < 0)
        throw EInvalidGraphic("Invalid bitmap size");
    // Also resets topDown_ and compression_, so the new rows are stored bottom-up and 16-bit
    // pixels are read with the default masks.
    clear();
    width_ = width;
    height_ = height;
    bitCount_ = static_cast<std::uint16_t>(bitCountOf(format));
    if (bitCount_ <= 8) {
        const int entries = 1 << bitCount_;
        std::vector<TRGBQuad> grey(static_cast<std::size_t>(entries));
        for (int i = 0; i < entries; ++i) {
            // Spreads the levels evenly from black to white: 4 bits give steps of 17, 1 bit gives
            // just 0 and 255.
            const auto level = static_cast<std::uint8_t>(i * 255 / (entries - 1));
            grey[static_cast<std::size_t>(i)] = {level, level, level, 0};
        }
        // The private setter does not notify, so Changed runs once, after the pixels match the new
        // size.
        setColorTable(grey);
    }
    pixels_.assign(BytesPerRow() * static_cast<std::size_t>(height_), '\0');
    sizeImage_ = static_cast<std::uint32_t>(pixels_.size());
    Changed();
}

std::vector<TRGBQuad> TBitmap::ColorTable() const {
    std::vector<TRGBQuad> colors;
    if (bitCount_ > 8)
        return colors;
    // A loaded table may be shorter than the depth allows, or longer because it includes any gap
    // before the pixels; both limits apply.
    const std::size_t entries = std::min<std::size_t>(tableBytes_.size() / 4, 1u << bitCount_);
    for (std::size_t i = 0; i < entries; ++i) {
        const auto* entry = reinterpret_cast<const std::uint8_t*>(tableBytes_.data() + 4 * i);
        colors.push_back({entry[0], entry[1], entry[2], entry[3]});
    }
    return colors;
}

void TBitmap::SetColorTable(const std::vector<TRGBQuad>& colors) {
    setColorTable(colors);
    Changed();
}

void TBitmap::setColorTable(const std::vector<TRGBQuad>& colors) {
    // Testing the depth first also keeps the shift below 32 bits.
    if (bitCount_ > 8 || colors.size() > (1u << bitCount_))
        throw EInvalidGraphic("Invalid colour table for a " + std::to_string(bitCount_) +
                              "-bit bitmap");
    tableBytes_.clear();
    for (const TRGBQuad& color : colors)
        tableBytes_ += {static_cast<char>(color.Blue), static_cast<char>(color.Green),
                        static_cast<char>(color.Red), static_cast<char>(color.Reserved)};
    // A full table is recorded as 0, which LoadFromStream reads back as 1 << bitCount entries; 10
    // colours at 4 bits are recorded as 10.
    colorsUsed_ =
        colors.size() == (1u << bitCount_) ? 0 : static_cast<std::uint32_t>(colors.size());
}

std::size_t TBitmap::BytesPerRow() const {
    return static_cast<std::size_t>(bytesPerRow(static_cast<std::uint64_t>(width_), bitCount_));
}

std::uint8_t* TBitmap::ScanLine(int y) {
    return const_cast<std::uint8_t*>(static_cast<const TBitmap*>(this)->ScanLine(y));
}

const std::uint8_t* TBitmap::ScanLine(int y) const {
    if (y < 0 || y >= height_)
        throw EInvalidGraphic("Scan line index out of range");
    // Bottom-up storage puts the last row first: with height 3, y = 0 is stored row 2.
    const auto row = static_cast<std::size_t>(topDown_ ? y : height_ - 1 - y);
    return reinterpret_cast<const std::uint8_t*>(pixels_.data()) + row * BytesPerRow();
}

// The caller keeps x within the width; ScanLine checks y.
TRGBQuad TBitmap::Pixel(int x, int y) const {
    const std::uint8_t* row = ScanLine(y);
    const auto column = static_cast<std::size_t>(x);
    if (bitCount_ <= 8) {
        const std::size_t bit = column * bitCount_;
        // The leftmost pixel sits in the highest bits. At 4 bits, x = 2 starts at bit 8 and takes
        // the high half of byte 1 (shift 4), while x = 3 takes the low half (shift 0).
        const unsigned index =
            (row[bit / 8] >> (8 - bitCount_ - bit % 8)) & ((1u << bitCount_) - 1);
        const auto* entry = reinterpret_cast<const std::uint8_t*>(tableBytes_.data()) + 4 * index;
        // An index past a short table gives a default TRGBQuad instead of reading beyond it.
        return 4 * index + 4 <= tableBytes_.size() ? TRGBQuad{entry[0], entry[1], entry[2], 0}
                                                   : TRGBQuad{};
    }
    if (bitCount_ == 24)
        return {row[3 * column], row[3 * column + 1], row[3 * column + 2], 0};
    const bool masked = compression_ == bitMasks && tableBytes_.size() >= 12;
    const auto* masks = reinterpret_cast<const std::uint8_t*>(tableBytes_.data());
    const std::uint32_t pixel =
        bitCount_ == 16 ? loadLE16(row + 2 * column) : loadLE32(row + 4 * column);
    // Stored masks come in the order red, green, blue. Without them 16-bit pixels have 5 bits per
    // channel and 32-bit ones 8.
    const std::uint32_t red = masked ? loadLE32(masks) : bitCount_ == 16 ? 0x7C00 : 0xFF0000;
    const std::uint32_t green = masked ? loadLE32(masks + 4) : bitCount_ == 16 ? 0x03E0 : 0xFF00;
    const std::uint32_t blue = masked ? loadLE32(masks + 8) : bitCount_ == 16 ? 0x001F : 0xFF;
    return {channel(pixel, blue), channel(pixel, green), channel(pixel, red), 0};
}

// An empty bitmap writes nothing, which LoadFromStream turns back into an empty one when the
// stream ends there.
void TBitmap::SaveToStream(TStream& stream) const {
    if (Empty())
        return;
    std::uint8_t header[headersSize] = {'B', 'M'};
    // Pixels follow the table directly: a full 8-bit palette puts them at 54 + 1024 = 1078.
    const std::size_t offset = headersSize + tableBytes_.size();
    storeLE32(static_cast<std::uint32_t>(offset + pixels_.size()), header + 2);
    storeLE32(static_cast<std::uint32_t>(offset), header + 10);
    storeLE32(infoHeaderSize, header + 14);
    storeLE32(static_cast<std::uint32_t>(width_), header + 18);
    storeLE32(static_cast<std::uint32_t>(topDown_ ? -height_ : height_), header + 22);
    storeLE16(1, header + 26);
    storeLE16(bitCount_, header + 28);
    storeLE32(compression_, header + 30);
    storeLE32(sizeImage_, header + 34);
    storeLE32(static_cast<std::uint32_t>(xPelsPerMeter_), header + 38);
    storeLE32(static_cast<std::uint32_t>(yPelsPerMeter_), header + 42);
    storeLE32(colorsUsed_, header + 46);
    storeLE32(colorsImportant_, header + 50);
    stream.WriteBuffer(header, sizeof header);
    stream.WriteBuffer(tableBytes_.data(), tableBytes_.size());
    stream.WriteBuffer(pixels_.data(), pixels_.size());
}

// Everything is checked and read into locals before the first field changes, so a failed load
// keeps the old image, though the stream may have moved. Offsets count from the stream's position
// at the call, not from its start.
void TBitmap::LoadFromStream(TStream& stream) {
    const std::int64_t available = stream.Size() - stream.Position();
    if (available <= 0) {
        clear();
        Changed();
        return;
    }
    if (available < static_cast<std::int64_t>(headersSize))
        invalidBitmap();
    std::uint8_t header[headersSize];
    stream.ReadBuffer(header, sizeof header);
    const std::uint32_t offset = loadLE32(header + 10);
    const auto width = static_cast<std::int32_t>(loadLE32(header + 18));
    const auto height = static_cast<std::int32_t>(loadLE32(header + 22));
    const std::uint16_t bitCount = loadLE16(header + 28);
    const std::uint32_t compression = loadLE32(header + 30);
    const std::uint32_t colorsUsed = loadLE32(header + 46);

    // A negative height marks top-down rows. The smallest 32-bit value is refused because negating
    // it below would overflow.
    if (header[0] != 'B' || header[1] != 'M' || loadLE32(header + 14) != infoHeaderSize ||
        loadLE16(header + 26) != 1 || width <= 0 || height == 0 ||
        height == std::numeric_limits<std::int32_t>::min())
        invalidBitmap();
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 &&
        bitCount != 32)
        invalidBitmap();
    const bool masked = compression == bitMasks && (bitCount == 16 || bitCount == 32);
    if (compression != plainPixels && !masked)
        invalidBitmap();
    // These bounds keep both later subtractions, offset - headersSize and available - offset, from
    // wrapping around.
    if (offset < headersSize || offset > static_cast<std::uint64_t>(available))
        invalidBitmap();
    const std::uint64_t tableSize = offset - headersSize;
    if (bitCount <= 8) {
        // Zero means a full palette: 8 bits then need 256 entries, or 1024 bytes.
        const std::uint64_t entries = colorsUsed != 0 ? colorsUsed : 1u << bitCount;
        if (entries > (1u << bitCount) || tableSize < 4 * entries)
            invalidBitmap();
    }
    if (masked && tableSize < 12)
        invalidBitmap();
    const std::uint64_t rows = static_cast<std::uint64_t>(height < 0 ? -height : height);
    const std::uint64_t pixelBytes =
        bytesPerRow(static_cast<std::uint64_t>(width), bitCount) * rows;
    // Comes before the allocation, so a header claiming huge dimensions cannot reserve more than
    // the stream still holds.
    if (pixelBytes > static_cast<std::uint64_t>(available) - offset)
        invalidBitmap();

    // Takes all bytes up to the pixels, even beyond the palette or masks, so that saving yields
    // the same pixel offset.
    std::string table(tableSize, '\0');
    stream.ReadBuffer(table.data(), table.size());
    std::string pixels(pixelBytes, '\0');
    stream.ReadBuffer(pixels.data(), pixels.size());

    width_ = width;
    height_ = static_cast<int>(rows);
    topDown_ = height < 0;
    bitCount_ = bitCount;
    compression_ = compression;
    sizeImage_ = loadLE32(header + 34);
    xPelsPerMeter_ = static_cast<std::int32_t>(loadLE32(header + 38));
    yPelsPerMeter_ = static_cast<std::int32_t>(loadLE32(header + 42));
    colorsUsed_ = colorsUsed;
    colorsImportant_ = loadLE32(header + 50);
    tableBytes_ = std::move(table);
    pixels_ = std::move(pixels);
    Changed();
}

void TBitmap::Assign(const TPersistent& source) {
    const auto* bitmap = dynamic_cast<const TBitmap*>(&source);
    if (!bitmap) {
        TGraphic::Assign(source);
        return;
    }
    // Self-assignment changes nothing and so sends no notification.
    if (bitmap == this)
        return;
    width_ = bitmap->width_;
    height_ = bitmap->height_;
    topDown_ = bitmap->topDown_;
    bitCount_ = bitmap->bitCount_;
    compression_ = bitmap->compression_;
    sizeImage_ = bitmap->sizeImage_;
    xPelsPerMeter_ = bitmap->xPelsPerMeter_;
    yPelsPerMeter_ = bitmap->yPelsPerMeter_;
    colorsUsed_ = bitmap->colorsUsed_;
    colorsImportant_ = bitmap->colorsImportant_;
    tableBytes_ = bitmap->tableBytes_;
    pixels_ = bitmap->pixels_;
    Changed();
}

// Empties the image but keeps its depth, so PixelFormat still answers as before. Callers send
// Changed themselves once their new state is complete.
void TBitmap::clear() {
    const std::uint16_t bitCount = bitCount_;
    width_ = height_ = 0;
    topDown_ = false;
    compression_ = sizeImage_ = colorsUsed_ = colorsImportant_ = 0;
    xPelsPerMeter_ = yPelsPerMeter_ = 0;
    tableBytes_.clear();
    pixels_.clear();
    bitCount_ = bitCount;
}
