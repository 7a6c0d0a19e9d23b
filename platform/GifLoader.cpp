#include "GifLoader.h"

#include "Bitmap.h"
#include "Exception.h"
#include "FileSystem.h"

#include <algorithm>
#include <cstring>
#include <gif_lib.h>
#include <memory>
#include <vector>

namespace {

// The most pixels one byte of LZW data can give: at least two codes' bits
// per byte and at most 4096 pixels per code, rounded up generously.
constexpr std::uint64_t maxPixelsPerByte = 16384;

struct MemoryInput {
    const GifByteType* data;
    std::size_t size;
    std::size_t position = 0;
};

int readInput(GifFileType* gif, GifByteType* buffer, int length) {
    auto& input = *static_cast<MemoryInput*>(gif->UserData);
    const std::size_t count =
        std::min(static_cast<std::size_t>(std::max(length, 0)), input.size - input.position);
    std::memcpy(buffer, input.data + input.position, count);
    input.position += count;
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

// The rows in the order an image stores them: all of them, or the four
// passes of an interlaced image.
std::vector<int> storedRowOrder(int height, bool interlaced) {
    std::vector<int> rows;
    rows.reserve(static_cast<std::size_t>(height));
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

// Decodes the image whose descriptor giflib has just read; false when it
// cannot be decoded.
bool decodeImage(GifFileType& gif, const MemoryInput& input, TBitmap& bitmap) {
    const GifImageDesc& image = gif.Image;
    if (image.Width <= 0 || image.Height <= 0)
        return false;
    // giflib has read the minimum code size, the byte before the position.
    if (input.position == 0 || input.data[input.position - 1] == 0)
        return false;
    const auto pixels =
        static_cast<std::uint64_t>(image.Width) * static_cast<std::uint64_t>(image.Height);
    if (pixels > (input.size - input.position) * maxPixelsPerByte)
        return false;

    const auto stride = static_cast<std::size_t>(image.Width);
    std::vector<GifPixelType> decoded(static_cast<std::size_t>(pixels));
    for (const int y : storedRowOrder(image.Height, image.Interlace))
        if (DGifGetLine(&gif, decoded.data() + static_cast<std::size_t>(y) * stride, image.Width) ==
            GIF_ERROR)
            return false;

    // Drawn at its offset within a bitmap of its own size: each row is the
    // image's row y - top from column left on, the rest background.
    const int width = image.Width;
    const int height = image.Height;
    const auto background = static_cast<std::uint8_t>(gif.SBackGroundColor);
    const auto left = static_cast<std::size_t>(std::clamp(image.Left, 0, width));
    bitmap.SetSize(width, height, pf8bit);
    bitmap.SetColorTable(colorTable(image.ColorMap ? image.ColorMap : gif.SColorMap));
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = bitmap.ScanLine(y);
        const int sourceY = y - image.Top;
        if (sourceY < 0) {
            std::fill_n(row, stride, background);
            continue;
        }
        std::fill_n(row, left, background);
        std::copy_n(decoded.data() + static_cast<std::size_t>(sourceY) * stride, stride - left,
                    row + left);
    }
    bitmap.Changed();
    return true;
}

bool loadFirstImage(std::string_view bytes, TBitmap& bitmap) {
    if (bytes.size() < 3 || bytes.substr(0, 3) != "GIF")
        return false;
    MemoryInput input{reinterpret_cast<const GifByteType*>(bytes.data()), bytes.size()};
    int error = 0;
    const GifHandle gif(DGifOpen(&input, readInput, &error));
    if (!gif)
        return false;
    for (;;) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &record) == GIF_ERROR)
            return false;
        switch (record) {
        case IMAGE_DESC_RECORD_TYPE:
            return DGifGetImageDesc(gif.get()) != GIF_ERROR && decodeImage(*gif, input, bitmap);
        case EXTENSION_RECORD_TYPE: {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif.get(), &code, &block) == GIF_ERROR)
                return false;
            while (block)
                if (DGifGetExtensionNext(gif.get(), &block) == GIF_ERROR)
                    return false;
            break;
        }
        default: // the trailer, or anything else: no image
            return false;
        }
    }
}

} // namespace

// The bitmap is changed only once the image has decoded in full.
void LoadGifBytes(std::string_view bytes, TBitmap& bitmap) {
    if (!loadFirstImage(bytes, bitmap))
        bitmap.SetSize(0, 0, pf8bit);
}

void LoadGifFile(const std::string& path, TBitmap& bitmap) {
    const FileContents file = ReadWholeFile(path);
    if (file.Status == FileStatus::Unreadable)
        throw EFOpenError(path);
    LoadGifBytes(file.Bytes, bitmap);
}
