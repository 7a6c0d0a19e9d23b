/*
 * Holds a picture in the same parts as a BMP file, so loading and saving are mostly a matter of
 * moving fields between dib_ and a header. SetSize, LoadFromStream and Assign replace the content,
 * and ScanLine and Pixel find their bytes through rowBytes. The rows sit behind a shared pointer:
 * copying a bitmap copies the pointer, and the non-const ScanLine separates the rows before
 * handing out a writable address. Operations that replace content or colours call Changed last,
 * once dib_ is consistent; a caller writing through ScanLine does so itself.
 */
#include "Bitmap.h"

#include "BmpLayout.h"
#include "Bytes.h"
#include "ClassBuilder.h"
#include "Stream.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace {

[[noreturn]] void invalidBitmap() {
    throw EInvalidGraphic("Bitmap image is not valid");
}

// Rounds the row's bits up to whole 32-bit units: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32
// = 3 units, so 12 bytes. The 64-bit width keeps the product from overflowing for any width a file
// can declare.
std::uint64_t bytesPerRow(std::uint64_t width, std::uint16_t bitCount) {
    return (width * bitCount + 31) / 32 * 4;
}

int bitCountOf(TPixelFormat format) {
    // Indexed by the enumerator's value, so the order must stay that of TPixelFormat.
    constexpr int bitCounts[] = {1, 4, 8, 16, 24, 32};
    return bitCounts[format];
}

std::size_t& livePixelBytes() {
    static std::size_t bytes = 0;
    return bytes;
}

// One colour channel of a 16- or 32-bit pixel, scaled to 8 bits.
std::uint8_t channel(std::uint32_t pixel, std::uint32_t mask) {
    // An empty mask would give a shift of 32 and a division by zero below.
    if (mask == 0)
        return 0;
    // Moves the field down to bit 0 and stretches its range to 0..255. For mask 0x7C00 the shift
    // is 10 and the maximum 31, so a field of 16 becomes 16 * 255 / 31 = 131.
    const int shift = std::countr_zero(mask);
    const std::uint32_t maximum = mask >> shift;
    return static_cast<std::uint8_t>(((pixel & mask) >> shift) * 255 / maximum);
}

} // namespace

TBitmap::Rows::Rows(std::string bytes) : bytes_(std::move(bytes)) {
    // Counts the member, since the parameter has already been moved from. The destructor subtracts
    // the same size, which holds because the bytes never change length.
    livePixelBytes() += bytes_.size();
}

TBitmap::Rows::~Rows() {
    livePixelBytes() -= bytes_.size();
}

std::size_t TBitmap::LivePixelBytes() {
    return livePixelBytes();
}

const TClass& TBitmap::StaticClass() {
    static const TClass bitmapClass =
        TClassBuilder<TBitmap>("TBitmap", TGraphic::StaticClass()).Build();
    return bitmapClass;
}

TPixelFormat TBitmap::PixelFormat() const {
    switch (dib_.bitCount) {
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

void TBitmap::SetSize(int width, int height, TPixelFormat format, TRowOrder order) {
    if (width < 0 || height < 0)
        throw EInvalidGraphic("Invalid bitmap size");
    // Lets go of the old rows before the new ones are allocated, so unshared rows do not add to
    // the peak. It also resets the compression, so masks from a loaded file do not carry over.
    clear();
    dib_.width = width;
    dib_.height = height;
    dib_.topDown = order == TRowOrder::TopDown;
    dib_.bitCount = static_cast<std::uint16_t>(bitCountOf(format));
    if (dib_.bitCount <= 8) {
        const int entries = 1 << dib_.bitCount;
        std::vector<TRGBQuad> grey(static_cast<std::size_t>(entries));
        for (int i = 0; i < entries; ++i) {
            // Spreads the levels evenly from black to white: with 16 entries the step is 17, with
            // 2 entries the levels are 0 and 255.
            const auto level = static_cast<std::uint8_t>(i * 255 / (entries - 1));
            grey[static_cast<std::size_t>(i)] = {level, level, level, 0};
        }
        // The private form is used because the rows do not exist yet; Changed must wait until the
        // end.
        setColorTable(grey);
    }
    const std::size_t size = BytesPerRow() * static_cast<std::size_t>(dib_.height);
    dib_.rows = std::make_shared<Rows>(std::string(size, '\0'));
    dib_.sizeImage = static_cast<std::uint32_t>(size);
    Changed();
}

std::vector<TRGBQuad> TBitmap::ColorTable() const {
    std::vector<TRGBQuad> colors;
    if (dib_.bitCount > 8)
        return colors;
    // Extra bytes between the table and the pixels of a loaded file are also kept in tableBytes,
    // so the count is capped by the format: 12 bytes in a 1-bit bitmap still give 2 entries.
    const std::size_t entries =
        std::min<std::size_t>(dib_.tableBytes.size() / BmpColorEntrySize, 1u << dib_.bitCount);
    for (std::size_t i = 0; i < entries; ++i) {
        const auto* entry =
            reinterpret_cast<const std::uint8_t*>(dib_.tableBytes.data() + BmpColorEntrySize * i);
        colors.push_back({entry[0], entry[1], entry[2], entry[3]});
    }
    return colors;
}

void TBitmap::SetColorTable(const std::vector<TRGBQuad>& colors) {
    setColorTable(colors);
    Changed();
}

void TBitmap::setColorTable(const std::vector<TRGBQuad>& colors) {
    if (dib_.bitCount > 8 || colors.size() > (1u << dib_.bitCount))
        throw EInvalidGraphic("Invalid colour table for a " + std::to_string(dib_.bitCount) +
                              "-bit bitmap");
    // Reached only after the checks, so a refused table leaves the bitmap as it was.
    dib_.displayForm.reset();
    dib_.tableBytes.clear();
    for (const TRGBQuad& color : colors)
        dib_.tableBytes += {static_cast<char>(color.Blue), static_cast<char>(color.Green),
                            static_cast<char>(color.Red), static_cast<char>(color.Reserved)};
    // A full table is stored as 0, the BMP convention for the largest count: in a 4-bit bitmap 16
    // colours give 0, while 10 give 10.
    dib_.colorsUsed =
        colors.size() == (1u << dib_.bitCount) ? 0 : static_cast<std::uint32_t>(colors.size());
}

std::uint64_t TBitmap::PixelBytes(int width, int height, TPixelFormat format) {
    // Negative sizes count as 0; cast to unsigned directly, they would become enormous.
    return bytesPerRow(static_cast<std::uint64_t>(std::max(width, 0)),
                       static_cast<std::uint16_t>(bitCountOf(format))) *
           static_cast<std::uint64_t>(std::max(height, 0));
}

std::size_t TBitmap::BytesPerRow() const {
    return static_cast<std::size_t>(
        bytesPerRow(static_cast<std::uint64_t>(dib_.width), dib_.bitCount));
}

std::uint8_t* TBitmap::ScanLine(int y) {
    const auto* self = static_cast<const TBitmap*>(this);
    dib_.displayForm.reset(); // the caller may write the row
    // A row out of range skips the copy, since the const ScanLine below throws for it anyway.
    if (dib_.rows.use_count() > 1 && y >= 0 && y < dib_.height)
        dib_.rows = std::make_shared<Rows>(rowBytes()); // a copy shares them: take our own
    return const_cast<std::uint8_t*>(self->ScanLine(y));
}

const std::uint8_t* TBitmap::ScanLine(int y) const {
    if (y < 0 || y >= dib_.height)
        throw EInvalidGraphic("Scan line index out of range");
    // Bottom-up rows are counted from the other end: with a height of 10, row 0 is stored as row
    // 9.
    const auto row = static_cast<std::size_t>(dib_.topDown ? y : dib_.height - 1 - y);
    return reinterpret_cast<const std::uint8_t*>(rowBytes().data()) + row * BytesPerRow();
}

TRGBQuad TBitmap::Pixel(int x, int y) const {
    const std::uint8_t* row = ScanLine(y);
    const auto column = static_cast<std::size_t>(x);
    if (dib_.bitCount <= 8) {
        // The leftmost pixel sits in the highest bits of a byte. At 4 bits, column 2 starts at bit
        // 8 and is shifted down by 4, the high half of byte 1; column 3 starts at bit 12 and needs
        // no shift.
        const std::size_t bit = column * dib_.bitCount;
        const unsigned index =
            (row[bit / 8] >> (8 - dib_.bitCount - bit % 8)) & ((1u << dib_.bitCount) - 1);
        const auto* entry = reinterpret_cast<const std::uint8_t*>(dib_.tableBytes.data()) +
                            BmpColorEntrySize * index;
        // A table may hold fewer colours than the format allows; an index past its end reads as
        // black.
        return BmpColorEntrySize * (index + 1) <= dib_.tableBytes.size()
                   ? TRGBQuad{entry[0], entry[1], entry[2], 0}
                   : TRGBQuad{};
    }
    if (dib_.bitCount == 24)
        return {row[3 * column], row[3 * column + 1], row[3 * column + 2], 0};
    const bool masked =
        dib_.compression == BmpBitFields && dib_.tableBytes.size() >= BmpBitMasksSize;
    const auto* masks = reinterpret_cast<const std::uint8_t*>(dib_.tableBytes.data());
    const std::uint32_t pixel =
        dib_.bitCount == 16 ? loadLE16(row + 2 * column) : loadLE32(row + 4 * column);
    // Stored masks come in the order red, green, blue. Without them 16-bit pixels are split 5-5-5
    // and 32-bit pixels by whole bytes. The result below is listed blue first, as TRGBQuad is laid
    // out.
    const std::uint32_t red = masked ? loadLE32(masks) : dib_.bitCount == 16 ? 0x7C00 : 0xFF0000;
    const std::uint32_t green = masked                ? loadLE32(masks + 4)
                                : dib_.bitCount == 16 ? 0x03E0
                                                      : 0xFF00;
    const std::uint32_t blue = masked ? loadLE32(masks + 8) : dib_.bitCount == 16 ? 0x001F : 0xFF;
    return {channel(pixel, blue), channel(pixel, green), channel(pixel, red), 0};
}

void TBitmap::SaveToStream(TStream& stream) const {
    // An empty bitmap writes nothing, and LoadFromStream turns an empty stream back into an empty
    // bitmap.
    if (Empty())
        return;
    std::uint8_t header[BmpHeadersSize] = {'B', 'M'};
    // The pixels follow whatever lies in tableBytes: a full 8-bit table takes 1024 bytes, so they
    // start at 54 + 1024 = 1078.
    const std::size_t offset = BmpHeadersSize + dib_.tableBytes.size();
    storeLE32(static_cast<std::uint32_t>(offset + rowBytes().size()), header + BmpFileSizeOffset);
    storeLE32(static_cast<std::uint32_t>(offset), header + BmpPixelOffsetOffset);
    storeLE32(BmpInfoHeaderSize, header + BmpInfoSizeOffset);
    storeLE32(static_cast<std::uint32_t>(dib_.width), header + BmpWidthOffset);
    storeLE32(static_cast<std::uint32_t>(dib_.topDown ? -dib_.height : dib_.height),
              header + BmpHeightOffset);
    storeLE16(1, header + BmpPlanesOffset);
    storeLE16(dib_.bitCount, header + BmpBitCountOffset);
    storeLE32(dib_.compression, header + BmpCompressionOffset);
    // Written as stored rather than recomputed, so a loaded file keeps the value it came with.
    storeLE32(dib_.sizeImage, header + BmpImageSizeOffset);
    storeLE32(static_cast<std::uint32_t>(dib_.xPelsPerMeter), header + BmpXPelsPerMeterOffset);
    storeLE32(static_cast<std::uint32_t>(dib_.yPelsPerMeter), header + BmpYPelsPerMeterOffset);
    storeLE32(dib_.colorsUsed, header + BmpColorsUsedOffset);
    storeLE32(dib_.colorsImportant, header + BmpColorsImportantOffset);
    stream.WriteBuffer(header, sizeof header);
    stream.WriteBuffer(dib_.tableBytes.data(), dib_.tableBytes.size());
    stream.WriteBuffer(rowBytes().data(), rowBytes().size());
}

void TBitmap::LoadFromStream(TStream& stream) {
    // Measured from the current position, so the picture may start partway through a stream; the
    // offsets in its header count from there.
    const std::int64_t available = stream.Size() - stream.Position();
    if (available <= 0) {
        clear();
        Changed();
        return;
    }
    if (available < static_cast<std::int64_t>(BmpHeadersSize))
        invalidBitmap();
    std::uint8_t header[BmpHeadersSize];
    stream.ReadBuffer(header, sizeof header);
    const std::uint32_t offset = loadLE32(header + BmpPixelOffsetOffset);
    const auto width = static_cast<std::int32_t>(loadLE32(header + BmpWidthOffset));
    const auto height = static_cast<std::int32_t>(loadLE32(header + BmpHeightOffset));
    const std::uint16_t bitCount = loadLE16(header + BmpBitCountOffset);
    const std::uint32_t compression = loadLE32(header + BmpCompressionOffset);
    const std::uint32_t colorsUsed = loadLE32(header + BmpColorsUsedOffset);

    // The lowest 32-bit height is refused because negating it further down would overflow.
    if (header[0] != 'B' || header[1] != 'M' ||
        loadLE32(header + BmpInfoSizeOffset) != BmpInfoHeaderSize ||
        loadLE16(header + BmpPlanesOffset) != 1 || width <= 0 || height == 0 ||
        height == std::numeric_limits<std::int32_t>::min())
        invalidBitmap();
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 &&
        bitCount != 32)
        invalidBitmap();
    const bool masked = compression == BmpBitFields && (bitCount == 16 || bitCount == 32);
    if (compression != BmpPlainPixels && !masked)
        invalidBitmap();
    // Both bounds matter later: the lower keeps tableSize from wrapping below zero, the upper does
    // the same for the space left for pixels.
    if (offset < BmpHeadersSize || offset > static_cast<std::uint64_t>(available))
        invalidBitmap();
    const std::uint64_t tableSize = offset - BmpHeadersSize;
    if (bitCount <= 8) {
        // A count of 0 stands for a full table, so an 8-bit file with 0 here needs at least 1024
        // bytes before its pixels.
        const std::uint64_t entries = colorsUsed != 0 ? colorsUsed : 1u << bitCount;
        if (entries > (1u << bitCount) || tableSize < BmpColorEntrySize * entries)
            invalidBitmap();
    }
    if (masked && tableSize < BmpBitMasksSize)
        invalidBitmap();
    const std::uint64_t rows = static_cast<std::uint64_t>(height < 0 ? -height : height);
    // Cannot overflow: a row is under 2^33 bytes and there are fewer than 2^31 rows.
    const std::uint64_t pixelBytes =
        bytesPerRow(static_cast<std::uint64_t>(width), bitCount) * rows;
    if (pixelBytes > static_cast<std::uint64_t>(available) - offset)
        invalidBitmap();

    // Takes everything up to the pixels, including bytes beyond the colours, so saving can put it
    // all back. Until both reads are done dib_ is untouched, and a failure leaves the old picture
    // in place.
    std::string table = stream.ReadBytes(tableSize);
    std::string pixels = stream.ReadBytes(pixelBytes);

    dib_.width = width;
    dib_.height = static_cast<int>(rows);
    dib_.topDown = height < 0;
    dib_.bitCount = bitCount;
    dib_.compression = compression;
    dib_.sizeImage = loadLE32(header + BmpImageSizeOffset);
    dib_.xPelsPerMeter = static_cast<std::int32_t>(loadLE32(header + BmpXPelsPerMeterOffset));
    dib_.yPelsPerMeter = static_cast<std::int32_t>(loadLE32(header + BmpYPelsPerMeterOffset));
    dib_.colorsUsed = colorsUsed;
    dib_.colorsImportant = loadLE32(header + BmpColorsImportantOffset);
    dib_.tableBytes = std::move(table);
    dib_.rows = std::make_shared<Rows>(std::move(pixels));
    dib_.displayForm.reset();
    Changed();
}

void TBitmap::Assign(const TPersistent& source) {
    const auto* bitmap = dynamic_cast<const TBitmap*>(&source);
    if (!bitmap) {
        TGraphic::Assign(source);
        return;
    }
    // Copying the struct raises the use count of the rows, which is how ScanLine later knows to
    // make its own.
    dib_ = bitmap->dib_;
    Changed();
}

const std::string& TBitmap::rowBytes() const {
    // Stands in when there are no rows; it is static because a reference to it is returned.
    static const std::string none;
    return dib_.rows ? dib_.rows->Bytes() : none;
}

void TBitmap::clear() {
    // The bit count survives, so an emptied bitmap still reports its former PixelFormat. Calling
    // Changed is left to the callers.
    const std::uint16_t bitCount = dib_.bitCount;
    dib_ = Dib{};
    dib_.bitCount = bitCount;
}
