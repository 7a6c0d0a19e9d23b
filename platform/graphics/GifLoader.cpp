#include "GifLoader.h"

#include "Bitmap.h"
#include "Exception.h"
#include "FileSystem.h"

#include <algorithm>
#include <cstring>
#include <gif_lib.h>
#include <memory>
#include <optional>
#include <vector>

namespace {

// The most pixels one byte of LZW data can give: at least two codes' bits
// per byte and at most 4096 pixels per code, rounded up generously.
constexpr std::uint64_t maxPixelsPerByte = 16384;

// The program stays under 256 MiB whatever its data folder holds. About
// 50 MiB of that is the program itself (Qt, fonts, windows; 30 MiB measured
// offscreen), painting converts what one window repaints (under 2 MiB; a
// smooth stretch of the sample picture, at most 1 Mi pixels, up to 8 MiB with
// Qt's scaled copy), and a load holds the file's bytes while it decodes. The
// rest is shared out so:
// - a first image has at most 40 Mi pixels, one byte each: an A4 page
//   scanned at 600 dpi (4960 × 7016, 33.2 Mi) still shows;
// - a file is read up to 64 MiB: at an encoder's worst, one 12-bit code a
//   pixel, 40 Mi pixels take 60 MiB, and a length byte per 255 adds 0.3 MiB;
// - the rows of all bitmaps alive stay within 96 MiB: two pictures at the
//   limit (a page and the one replacing it, both alive while the new one
//   decodes) and 16 MiB for all other pictures of the screens, which at
//   their normal sizes take under 1 MiB together. Copies share their rows,
//   so a picture handed from panel to button to sample counts once.
// Peak: 50 + 8 + 64 + 96 = 218 MiB.
constexpr std::uint64_t maxImagePixels = std::uint64_t{40} << 20;
constexpr std::uint64_t maxLiveBitmapBytes = std::uint64_t{96} << 20;

struct MemoryInput {
    const GifByteType* data;
    std::size_t size;
    std::size_t position = 0;
    // Set once giflib asks for bytes beyond the end, or an image is found
    // larger than the bytes left could hold: the file is cut short. giflib
    // fails on every short read, so this tells why a read stopped.
    bool cutShort = false;
};

int readInput(GifFileType* gif, GifByteType* buffer, int length) {
    auto& input = *static_cast<MemoryInput*>(gif->UserData);
    const auto wanted = static_cast<std::size_t>(std::max(length, 0));
    const std::size_t count = std::min(wanted, input.size - input.position);
    std::memcpy(buffer, input.data + input.position, count);
    input.position += count;
    input.cutShort = input.cutShort || count < wanted;
    return static_cast<int>(count);
}

struct GifCloser {
    void operator()(GifFileType* gif) const {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};
using GifHandle = std::unique_ptr<GifFileType, GifCloser>;

std::vector<TRGBQuad> colorTable(const ColorMapObject* map) {
    std::vector<TRGBQuad> table(256); // beyond the file's table: black
    if (!map) {
        for (int i = 0; i < 256; ++i)
            table[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i),
                                                  static_cast<std::uint8_t>(i),
                                                  static_cast<std::uint8_t>(i), 0};
        return table;
    }
    for (int i = 0; i < std::min(map->ColorCount, 256); ++i) {
        const GifColorType& color = map->Colors[i];
        table[static_cast<std::size_t>(i)] = {color.Blue, color.Green, color.Red, 0};
    }
    return table;
}

// Decodes the image whose descriptor giflib has just read; false when it
// cannot be decoded or is too large to hold.
bool decodeImage(GifFileType& gif, MemoryInput& input, TBitmap& bitmap) {
    const GifImageDesc& image = gif.Image;
    if (image.Width <= 0 || image.Height <= 0)
        return false;
    // giflib has read the minimum code size, the byte before the position.
    if (input.position == 0 || input.data[input.position - 1] == 0)
        return false;
    const int width = image.Width;
    const int height = image.Height;
    const auto pixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    if (pixels > maxImagePixels)
        return false;
    if (pixels > (input.size - input.position) * maxPixelsPerByte) {
        input.cutShort = true;
        return false;
    }
    if (TBitmap::LivePixelBytes() + TBitmap::PixelBytes(width, height, pf8bit) > maxLiveBitmapBytes)
        return false;

    // Decoded straight into the rows of a bitmap of its own, which `bitmap`
    // then shares: the pixels exist once. Its rows lie top first, as the
    // screen takes them, so that painting can use them where they are. The
    // image is drawn at its offset:
    // row y is the image's row y - top from column left on, the rest
    // background; image rows below the bottom are decoded and dropped.
    TBitmap decoded;
    decoded.SetSize(width, height, pf8bit, TRowOrder::TopDown);
    decoded.SetColorTable(colorTable(image.ColorMap ? image.ColorMap : gif.SColorMap));
    const auto stride = static_cast<std::size_t>(width);
    const auto background = static_cast<std::uint8_t>(gif.SBackGroundColor);
    const auto left = static_cast<std::size_t>(std::clamp(image.Left, 0, width));
    const int top = std::clamp(image.Top, 0, height);
    for (int y = 0; y < top; ++y)
        std::fill_n(decoded.ScanLine(y), stride, background);
    std::vector<GifPixelType> dropped;
    for (const int sourceY : gifStoredRowOrder(height, image.Interlace)) {
        const int y = sourceY + top;
        if (y >= height)
            dropped.resize(stride);
        GifPixelType* row = y < height ? decoded.ScanLine(y) : dropped.data();
        if (DGifGetLine(&gif, row, width) == GIF_ERROR)
            return false;
        if (y < height && left > 0) {
            std::memmove(row + left, row, stride - left);
            std::fill_n(row, left, background);
        }
    }
    bitmap.Assign(decoded);
    return true;
}

// Reads the sub-blocks that follow `block` up to the empty one that ends
// them; false when they are cut short.
bool skipBlocks(GifFileType& gif, GifByteType* block, int (*next)(GifFileType*, GifByteType**)) {
    while (block)
        if (next(&gif, &block) == GIF_ERROR)
            return false;
    return true;
}

// Reads the extension whose introducer giflib has just read, whatever its
// label; false when it is broken or cut short. `transparent` follows the
// graphic control extensions: the index the next image would take.
bool readExtension(GifFileType& gif, std::optional<int>& transparent) {
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(&gif, &code, &block) == GIF_ERROR)
        return false;
    GraphicsControlBlock control{};
    if (code == GRAPHICS_EXT_FUNC_CODE && block &&
        DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK)
        transparent = control.TransparentColor == NO_TRANSPARENT_COLOR
                          ? std::nullopt
                          : std::optional<int>(control.TransparentColor);
    else if (code == PLAINTEXT_EXT_FUNC_CODE) // a graphic the control before it was for
        transparent.reset();
    return skipBlocks(gif, block, DGifGetExtensionNext);
}

// Where the records up to the first image led.
struct FirstImage {
    bool described = false; // its descriptor was read in full
    int width = 0, height = 0;
    std::optional<int> transparentIndex;
    bool decoded = false;
};

// giflib reading `input`, or null when it holds no GIF that giflib opens.
GifHandle openGif(MemoryInput& input) {
    if (input.size < 3 || std::memcmp(input.data, "GIF", 3) != 0)
        return nullptr;
    int error = 0;
    return GifHandle(DGifOpen(&input, readInput, &error));
}

MemoryInput memoryInput(std::string_view bytes) {
    return {reinterpret_cast<const GifByteType*>(bytes.data()), bytes.size()};
}

// Reads the records up to the first image and decodes it into `bitmap`;
// extensions before it are skipped, known or not.
FirstImage readFirstImage(GifFileType& gif, MemoryInput& input, TBitmap& bitmap) {
    FirstImage first;
    for (;;) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(&gif, &record) == GIF_ERROR)
            return first;
        if (record == EXTENSION_RECORD_TYPE) {
            if (!readExtension(gif, first.transparentIndex))
                return first;
            continue;
        }
        // The trailer, or anything else: no image.
        if (record != IMAGE_DESC_RECORD_TYPE || DGifGetImageDesc(&gif) == GIF_ERROR)
            return first;
        first.described = true;
        first.width = gif.Image.Width;
        first.height = gif.Image.Height;
        first.decoded = decodeImage(gif, input, bitmap);
        return first;
    }
}

// Counts the images from the one giflib has just read in full to the
// trailer, the first broken record or GifCountedImagesMax, skipping their
// data undecoded.
int countImages(GifFileType& gif) {
    int count = 1;
    std::optional<int> transparent; // the later images' own, not wanted
    while (count < GifCountedImagesMax) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(&gif, &record) == GIF_ERROR)
            break;
        if (record == EXTENSION_RECORD_TYPE) {
            if (!readExtension(gif, transparent))
                break;
            continue;
        }
        if (record != IMAGE_DESC_RECORD_TYPE || DGifGetImageDesc(&gif) == GIF_ERROR)
            break;
        ++count;
        int codeSize = 0;
        GifByteType* block = nullptr;
        if (DGifGetCode(&gif, &codeSize, &block) == GIF_ERROR ||
            !skipBlocks(gif, block, DGifGetCodeNext))
            break;
    }
    return count;
}

} // namespace

// The bitmap is changed only once the image has decoded in full.
void LoadGifBytes(std::string_view bytes, TBitmap& bitmap) {
    MemoryInput input = memoryInput(bytes);
    const GifHandle gif = openGif(input);
    if (!gif || !readFirstImage(*gif, input, bitmap).decoded)
        bitmap.SetSize(0, 0, pf8bit);
}

GifFacts InspectGif(std::string_view bytes) {
    GifFacts facts;
    MemoryInput input = memoryInput(bytes);
    const GifHandle gif = openGif(input);
    facts.IsGif = gif != nullptr;
    if (gif) {
        TBitmap bitmap;
        const FirstImage first = readFirstImage(*gif, input, bitmap);
        facts.FirstImageDecodes = first.decoded;
        facts.Width = first.width;
        facts.Height = first.height;
        facts.TransparentIndex = first.transparentIndex;
        facts.ImageCount = first.decoded ? countImages(*gif) : first.described ? 1 : 0;
    }
    // Once the first image has decoded, a file cut later is not cut short.
    facts.CutShort = !facts.FirstImageDecodes && input.cutShort;
    return facts;
}

void LoadGifFile(const std::string& path, TBitmap& bitmap) {
    const FileContents file = ReadFileHead(path, GifReadLimit);
    if (file.Status == FileStatus::Unreadable)
        throw EFOpenError(path);
    LoadGifBytes(file.Bytes, bitmap);
}

std::vector<int> gifStoredRowOrder(int height, bool interlaced) {
    std::vector<int> rows;
    rows.reserve(static_cast<std::size_t>(std::max(height, 0)));
    if (!interlaced) {
        for (int y = 0; y < height; ++y)
            rows.push_back(y);
        return rows;
    }
    constexpr int start[] = {0, 4, 2, 1};
    constexpr int step[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = start[pass]; y < height; y += step[pass])
            rows.push_back(y);
    return rows;
}
