#include "PictureReading.h"

#include "LosslessWebp.h"
#include "PictureMaking.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <array>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <gif_lib.h>
#include <memory>
#include <png.h>
#include <string_view>
#include <vector>
#include <webp/decode.h>

namespace {

struct TFileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using TFile = std::unique_ptr<std::FILE, TFileCloser>;

TFile openFile(const std::string& path) {
    TFile file(std::fopen(path.c_str(), "rb"));
    if (!file)
        throw TPictureError("ファイルを開けません");
    return file;
}

// Source pixels (RGBA) over the background where they are not opaque.
void blend(const std::uint8_t* rgba, std::size_t count, TRgb background, std::uint8_t* rgb) {
    const std::uint8_t back[3] = {background.Red, background.Green, background.Blue};
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned alpha = rgba[i * 4 + 3];
        for (std::size_t c = 0; c < 3; ++c)
            rgb[i * 3 + c] = static_cast<std::uint8_t>(
                (rgba[i * 4 + c] * alpha + back[c] * (255 - alpha) + 127) / 255);
    }
}

// Rows of RGBA, each blended and given to the sink whole.
class TRowsOut {
public:
    TRowsOut(const TPictureSink& sink, TRgb background, int width)
        : sink_(sink), background_(background), rgb_(static_cast<std::size_t>(width) * 3) {}
    void row(int y, const std::uint8_t* rgba, int first = 0, int step = 1, int count = -1) {
        const int n = count < 0 ? static_cast<int>(rgb_.size() / 3) : count;
        blend(rgba, static_cast<std::size_t>(n), background_, rgb_.data());
        sink_.Pixels(y, first, step, n, rgb_.data());
    }

private:
    const TPictureSink& sink_;
    TRgb background_;
    std::vector<std::uint8_t> rgb_;
};

// How much smaller than the picture a decoder that scales may make it: twice
// the size the box needs, so that the last step is still a mean of pixels;
// 1 where that is no smaller.
double reduction(int pictureWidth, int pictureHeight, int width, int height, TFit fit) {
    const double sx = double(width) / pictureWidth, sy = double(height) / pictureHeight;
    const double scale = fit == TFit::Cover ? std::max(sx, sy) : std::min(sx, sy);
    return scale < 0.5 ? 2 * scale : 1;
}

int reduced(int size, double reduction) {
    return std::max(1, static_cast<int>(std::ceil(size * reduction)));
}

// Refuses a picture of more than 2^20 pixels a side: a row of it would be
// too large to hold.
void tooLarge(const char* format, long long width, long long height) {
    if (width > (1 << 20) || height > (1 << 20))
        throw TPictureError(std::string(format) + " の大きさが " + std::to_string(width) + " × " +
                            std::to_string(height) + " とあり、読める大きさを超えます");
}

// PNG -------------------------------------------------------------------

struct TPngReader {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~TPngReader() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

void pngError(png_structp png, png_const_charp) {
    std::longjmp(png_jmpbuf(png), 1);
}
void pngWarning(png_structp, png_const_charp) {}

// An interlaced PNG is read pass by pass, each pass's pixels given where
// they belong, so that the picture is never held whole. Nothing with a
// destructor is made between setjmp and the end.
void readPng(std::FILE* file, TRgb background, const TPictureSink& sink) {
    TPngReader reader;
    reader.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
    if (reader.png == nullptr || (reader.info = png_create_info_struct(reader.png)) == nullptr)
        throw TPictureError("PNG を読む準備ができません");
    std::vector<std::uint8_t> row;
    std::unique_ptr<TRowsOut> out;
    if (setjmp(png_jmpbuf(reader.png)) != 0)
        throw BrokenPicture("PNG");
    png_init_io(reader.png, file);
    // libpng's own limit would fail as a broken file would: the size is
    // checked here instead, to say what is wrong.
    png_set_user_limits(reader.png, 0x7fffffff, 0x7fffffff);
    png_read_info(reader.png, reader.info);
    tooLarge("PNG", png_get_image_width(reader.png, reader.info),
             png_get_image_height(reader.png, reader.info));
    const bool interlaced = png_get_interlace_type(reader.png, reader.info) != PNG_INTERLACE_NONE;
    png_set_strip_16(reader.png);
    png_set_packing(reader.png);
    png_set_palette_to_rgb(reader.png);
    png_set_expand_gray_1_2_4_to_8(reader.png);
    png_set_tRNS_to_alpha(reader.png);
    png_set_gray_to_rgb(reader.png);
    png_set_add_alpha(reader.png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(reader.png, reader.info);
    const png_uint_32 width = png_get_image_width(reader.png, reader.info);
    const png_uint_32 height = png_get_image_height(reader.png, reader.info);
    sink.Size(static_cast<int>(width), static_cast<int>(height));
    row.resize(static_cast<std::size_t>(width) * 4);
    out = std::make_unique<TRowsOut>(sink, background, static_cast<int>(width));
    if (!interlaced) {
        for (png_uint_32 y = 0; y < height; ++y) {
            png_read_row(reader.png, row.data(), nullptr);
            out->row(static_cast<int>(y), row.data());
        }
        return;
    }
    // Without libpng's own interlace handling each of the seven passes comes
    // as a small picture of its own, every step-th pixel from a start; libpng
    // skips the passes that hold no pixels.
    struct TPass {
        png_uint_32 Row, RowStep, Column, ColumnStep;
    };
    for (const TPass& pass :
         {TPass{0, 8, 0, 8}, TPass{0, 8, 4, 8}, TPass{4, 8, 0, 4}, TPass{0, 4, 2, 4},
          TPass{2, 4, 0, 2}, TPass{0, 2, 1, 2}, TPass{1, 2, 0, 1}}) {
        const auto held = [](png_uint_32 size, png_uint_32 start, png_uint_32 step) {
            return size > start ? (size - start + step - 1) / step : 0;
        };
        const png_uint_32 columns = held(width, pass.Column, pass.ColumnStep);
        const png_uint_32 rows = held(height, pass.Row, pass.RowStep);
        if (columns == 0 || rows == 0)
            continue;
        for (png_uint_32 r = 0; r < rows; ++r) {
            png_read_row(reader.png, row.data(), nullptr);
            out->row(static_cast<int>(pass.Row + r * pass.RowStep), row.data(),
                     static_cast<int>(pass.Column), static_cast<int>(pass.ColumnStep),
                     static_cast<int>(columns));
        }
    }
}

// BMP -------------------------------------------------------------------

std::uint32_t le(const std::uint8_t* bytes, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | bytes[i];
    return value;
}

// One channel of a pixel by its mask, in 8 bits.
struct TChannel {
    std::uint32_t Mask = 0;
    int Shift = 0;
    std::uint32_t Largest = 0;
    explicit TChannel(std::uint32_t mask) : Mask(mask) {
        if (mask != 0) {
            while (!(mask >> Shift & 1))
                ++Shift;
            Largest = mask >> Shift;
        }
    }
    std::uint8_t operator()(std::uint32_t pixel, std::uint8_t absent) const {
        if (Mask == 0)
            return absent;
        // In 64 bits: a mask of more than 24 bits times 255 passes 32.
        return static_cast<std::uint8_t>(std::uint64_t{(pixel & Mask) >> Shift} * 255u / Largest);
    }
};

// A BMP without compression, its rows from the file's order (bottom up
// unless its height is negative); false for a kind left to Qt (run-length
// compressed, an unusual header).
bool readBmp(std::FILE* file, TRgb background, const TPictureSink& sink) {
    std::array<std::uint8_t, 14 + 124 + 16> head{};
    if (std::fread(head.data(), 1, 18, file) != 18)
        throw BrokenPicture("BMP");
    const std::uint32_t offset = le(&head[10], 4), headerSize = le(&head[14], 4);
    if (headerSize != 12 && headerSize != 40 && headerSize != 52 && headerSize != 56 &&
        headerSize != 108 && headerSize != 124)
        return false;
    if (std::fread(&head[18], 1, headerSize - 4, file) != headerSize - 4)
        throw BrokenPicture("BMP");
    const std::uint8_t* info = &head[14];
    long long width, height;
    std::uint32_t bits, compression = 0, colours = 0;
    if (headerSize == 12) {
        width = le(info + 4, 2);
        height = le(info + 6, 2);
        bits = le(info + 10, 2);
    } else {
        width = static_cast<std::int32_t>(le(info + 4, 4));
        height = static_cast<std::int32_t>(le(info + 8, 4));
        bits = le(info + 14, 2);
        compression = le(info + 16, 4);
        colours = le(info + 32, 4);
    }
    const bool topDown = height < 0;
    height = std::llabs(height);
    enum { Rgb = 0, BitFields = 3, AlphaBitFields = 6 };
    std::uint32_t masks[4] = {};
    if (compression == Rgb) {
        if (bits == 16) {
            masks[0] = 0x7C00, masks[1] = 0x3E0, masks[2] = 0x1F;
        } else if (bits == 24 || bits == 32) {
            masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
        }
    } else if (compression == BitFields || compression == AlphaBitFields) {
        if (bits != 16 && bits != 32)
            throw BrokenPicture("BMP");
        // Masks after a short header; within a longer one (the alpha
        // mask from 56 bytes on).
        const std::uint32_t count = compression == AlphaBitFields ? 4 : 3;
        if (headerSize == 40 && std::fread(&head[14 + 40], 1, 4 * count, file) != 4 * count)
            throw BrokenPicture("BMP");
        const std::uint32_t held = headerSize == 40 ? count : headerSize == 52 ? 3 : 4;
        for (std::uint32_t i = 0; i < held; ++i)
            masks[i] = le(info + 40 + 4 * i, 4);
    } else {
        return false;
    }
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        throw BrokenPicture("BMP");
    if (width <= 0 || height == 0)
        throw TPictureError("BMP の大きさが " + std::to_string(width) + " × " +
                            std::to_string(height) + " とあり、画像になりません");
    tooLarge("BMP", width, height);
    std::vector<std::array<std::uint8_t, 3>> palette;
    if (bits <= 8) {
        const std::uint32_t most = 1u << bits;
        const std::uint32_t entries = colours == 0 || colours > most ? most : colours;
        const std::size_t size = headerSize == 12 ? 3 : 4;
        std::vector<std::uint8_t> bytes(entries * size);
        if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size())
            throw BrokenPicture("BMP");
        // An index beyond the palette shows black.
        palette.assign(most, {0, 0, 0});
        for (std::uint32_t i = 0; i < entries; ++i)
            palette[i] = {bytes[i * size + 2], bytes[i * size + 1], bytes[i * size]};
    }
    if (std::fseek(file, static_cast<long>(offset), SEEK_SET) != 0)
        throw BrokenPicture("BMP");
    sink.Size(static_cast<int>(width), static_cast<int>(height));
    const TChannel red(masks[0]), green(masks[1]), blue(masks[2]), alpha(masks[3]);
    const std::size_t rowBytes = (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
    std::vector<std::uint8_t> row(rowBytes), rgba(static_cast<std::size_t>(width) * 4);
    TRowsOut out(sink, background, static_cast<int>(width));
    for (long long r = 0; r < height; ++r) {
        if (std::fread(row.data(), 1, rowBytes, file) != rowBytes)
            throw BrokenPicture("BMP");
        for (std::size_t x = 0; x < static_cast<std::size_t>(width); ++x) {
            std::uint8_t* pixel = &rgba[x * 4];
            if (bits <= 8) {
                const std::size_t at = x * bits;
                const unsigned index =
                    unsigned{row[at / 8]} >> (8 - bits - at % 8) & ((1u << bits) - 1);
                std::copy(palette[index].begin(), palette[index].end(), pixel);
                pixel[3] = 255;
            } else {
                const std::uint32_t value = le(&row[x * bits / 8], static_cast<int>(bits / 8));
                pixel[0] = red(value, 0);
                pixel[1] = green(value, 0);
                pixel[2] = blue(value, 0);
                pixel[3] = alpha(value, 255);
            }
        }
        out.row(static_cast<int>(topDown ? r : height - 1 - r), rgba.data());
    }
    return true;
}

// GIF -------------------------------------------------------------------

struct TGifCloser {
    void operator()(GifFileType* gif) const { DGifCloseFile(gif, nullptr); }
};

// The first image of a GIF, a row at a time (an interlaced one in its
// order); its transparent colour shows the manifest's background.
void readGif(const std::string& path, TRgb background, const TPictureSink& sink) {
    int error = 0;
    const std::unique_ptr<GifFileType, TGifCloser> gif(DGifOpenFileName(path.c_str(), &error));
    if (!gif)
        throw BrokenPicture("GIF");
    int transparent = -1;
    for (;;) {
        GifRecordType type;
        if (DGifGetRecordType(gif.get(), &type) == GIF_ERROR)
            throw BrokenPicture("GIF");
        if (type == TERMINATE_RECORD_TYPE)
            throw TPictureError("GIF に画像がありません");
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* extension = nullptr;
            if (DGifGetExtension(gif.get(), &code, &extension) == GIF_ERROR)
                throw BrokenPicture("GIF");
            if (code == GRAPHICS_EXT_FUNC_CODE && extension && extension[0] >= 4)
                transparent = (extension[1] & 1) ? extension[4] : -1;
            while (extension)
                if (DGifGetExtensionNext(gif.get(), &extension) == GIF_ERROR)
                    throw BrokenPicture("GIF");
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE || DGifGetImageDesc(gif.get()) == GIF_ERROR)
            throw BrokenPicture("GIF");
        break;
    }
    const GifImageDesc& image = gif->Image;
    const ColorMapObject* colours = image.ColorMap ? image.ColorMap : gif->SColorMap;
    if (colours == nullptr)
        throw BrokenPicture("GIF");
    const auto colour = [&](int index, std::uint8_t* pixel) {
        if (index == transparent || index >= colours->ColorCount) {
            // An index beyond the colours shows as a transparent one does.
            std::fill(pixel, pixel + 4, 0);
        } else {
            const GifColorType& chosen = colours->Colors[index];
            pixel[0] = chosen.Red, pixel[1] = chosen.Green, pixel[2] = chosen.Blue;
            pixel[3] = 255;
        }
    };
    // The picture is the logical screen, the image at its place on it (the
    // part beyond the screen cut off) and the background colour around it;
    // a screen said to be empty is as large as the image reaches.
    const int width = gif->SWidth > 0 ? gif->SWidth : image.Left + image.Width;
    const int height = gif->SHeight > 0 ? gif->SHeight : image.Top + image.Height;
    const int left = std::clamp(image.Left, 0, width);
    const int right = std::clamp(image.Left + image.Width, left, width);
    const int top = std::clamp(image.Top, 0, height);
    const int bottom = std::clamp(image.Top + image.Height, top, height);
    // A few bytes may claim a screen of 65535 × 65535 around one pixel: the
    // background is bounded as a picture decoded whole would be.
    const long long around = 1LL * width * height - 1LL * (right - left) * (bottom - top);
    if (around > 1LL << 26)
        throw TPictureError("GIF の画面が " + std::to_string(width) + " × " +
                            std::to_string(height) + " とあり、画像の周りが広すぎて読めません");
    sink.Size(width, height);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * 4);
    // The background's index is the global table's, whatever table the
    // image has; without one, or transparent, the manifest's colour shows.
    std::array<std::uint8_t, 4> back{};
    const ColorMapObject* global = gif->SColorMap;
    if (global != nullptr && gif->SBackGroundColor != transparent &&
        gif->SBackGroundColor < global->ColorCount) {
        const GifColorType& chosen = global->Colors[gif->SBackGroundColor];
        back = {chosen.Red, chosen.Green, chosen.Blue, 255};
    }
    for (std::size_t x = 0; x < static_cast<std::size_t>(width); ++x)
        std::copy(back.begin(), back.end(), &rgba[x * 4]);
    TRowsOut out(sink, background, width);
    for (int y = 0; y < height; ++y)
        if (y < top || y >= bottom)
            out.row(y, rgba.data());
    std::vector<GifPixelType> line(static_cast<std::size_t>(image.Width));
    const auto row = [&](int y) {
        if (DGifGetLine(gif.get(), line.data(), image.Width) == GIF_ERROR)
            throw BrokenPicture("GIF");
        if (y + image.Top >= bottom)
            return; // below the screen
        for (int x = left; x < right; ++x)
            colour(line[static_cast<std::size_t>(x - image.Left)],
                   &rgba[static_cast<std::size_t>(x) * 4]);
        out.row(y + image.Top, rgba.data());
    };
    if (image.Interlace) {
        for (const auto& [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
            for (int y = start; y < image.Height; y += step)
                row(y);
    } else {
        for (int y = 0; y < image.Height; ++y)
            row(y);
    }
}

// WebP ------------------------------------------------------------------

struct TWebpOutput {
    WebPDecBuffer* buffer;
    ~TWebpOutput() { WebPFreeDecBuffer(buffer); }
};

// A still WebP decoded by libwebp at about the box's size; false for an
// animated one, left to Qt.
bool readWebpWhole(std::FILE* file, std::uint64_t size, int width, int height, TFit fit,
                   TRgb background, const TPictureSink& sink) {
    // The file is read whole, as far as its RIFF header says it reaches
    // (anything after is not the picture's), and no further than a limit.
    if (size > MaxWebpBytes)
        throw TPictureError("WebP の大きさが " + std::to_string(size / (1024 * 1024)) +
                            " MB とあり、読める " + std::to_string(MaxWebpBytes / (1024 * 1024)) +
                            " MB を超えます");
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    std::rewind(file);
    if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size())
        throw BrokenPicture("WebP");
    const std::uint8_t* data = bytes.data();
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config))
        throw TPictureError("WebP を読む準備ができません");
    if (WebPGetFeatures(data, bytes.size(), &config.input) != VP8_STATUS_OK)
        throw BrokenPicture("WebP");
    if (config.input.has_animation)
        return false;
    const double by = reduction(config.input.width, config.input.height, width, height, fit);
    if (by < 1) {
        config.options.use_scaling = 1;
        config.options.scaled_width = reduced(config.input.width, by);
        config.options.scaled_height = reduced(config.input.height, by);
    }
    config.output.colorspace = MODE_RGBA;
    const TWebpOutput output{&config.output};
    if (WebPDecode(data, bytes.size(), &config) != VP8_STATUS_OK)
        throw BrokenPicture("WebP");
    const WebPRGBABuffer& rgba = config.output.u.RGBA;
    sink.Size(config.output.width, config.output.height);
    TRowsOut out(sink, background, config.output.width);
    for (int y = 0; y < config.output.height; ++y)
        out.row(y, rgba.rgba + static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba.stride));
    return true;
}

// A lossless WebP's bitstream of at most `bytes` bytes, where the file
// stands, a row at a time; its size must be the canvas's where the file gives one.
void readLosslessWebp(std::FILE* file, std::uint64_t bytes, int canvasWidth, int canvasHeight,
                      TRgb background, const TPictureSink& sink) {
    TLosslessWebp webp(file, bytes);
    if (canvasWidth != 0 && (webp.Width() != canvasWidth || webp.Height() != canvasHeight))
        throw BrokenPicture("WebP");
    sink.Size(webp.Width(), webp.Height());
    TRowsOut out(sink, background, webp.Width());
    webp.Read([&](int y, const std::uint8_t* rgba) { out.row(y, rgba); });
}

// A still WebP: a lossless one decoded here a row at a time, a lossy one by
// libwebp; false for an animated one, left to Qt. The chunks are walked to
// the picture's: a VP8L chunk first, or after a VP8X chunk and any others
// (skipped by their sizes). A lossless WebP is read as far as its RIFF
// header says, which the file must hold, and however large it is.
bool readWebp(std::FILE* file, int width, int height, TFit fit, TRgb background,
              const TPictureSink& sink) {
    std::uint8_t head[12] = {};
    if (std::fread(head, 1, sizeof head, file) != sizeof head)
        throw BrokenPicture("WebP");
    const std::uint64_t end = 8 + std::uint64_t{le(head + 4, 4)};
    const auto lossless = [&](std::uint64_t at, std::uint64_t bytes, int canvasWidth,
                              int canvasHeight) {
        if (at + bytes > end || std::fseek(file, 0, SEEK_END) != 0 ||
            static_cast<std::uint64_t>(std::max(0L, std::ftell(file))) < end ||
            std::fseek(file, static_cast<long>(at), SEEK_SET) != 0)
            throw BrokenPicture("WebP");
        // The bitstream may run on into the chunk's padding and past, to
        // the RIFF's end, as libwebp reads it.
        readLosslessWebp(file, end - at, canvasWidth, canvasHeight, background, sink);
        return true;
    };
    std::uint64_t at = 12;
    std::uint8_t chunk[18] = {};
    const auto next = [&](std::size_t size) {
        if (at + size > end || std::fseek(file, static_cast<long>(at), SEEK_SET) != 0 ||
            std::fread(chunk, 1, size, file) != size)
            throw BrokenPicture("WebP");
        return std::string_view(reinterpret_cast<const char*>(chunk), 4);
    };
    const std::string_view first = next(8);
    if (first == "VP8L")
        return lossless(at + 8, le(chunk + 4, 4), 0, 0);
    if (first != "VP8X" || le(chunk + 4, 4) != 10)
        return readWebpWhole(file, end, width, height, fit, background, sink);
    next(18);
    enum { Animated = 0x02 };
    if (chunk[8] & Animated)
        return false;
    const int canvasWidth = static_cast<int>(le(chunk + 12, 3)) + 1;
    const int canvasHeight = static_cast<int>(le(chunk + 15, 3)) + 1;
    for (at += 18;;) {
        const std::string_view name = next(8);
        const std::uint32_t size = le(chunk + 4, 4);
        if (name == "VP8L")
            return lossless(at + 8, size, canvasWidth, canvasHeight);
        if (name == "VP8 " || name == "ALPH")
            return readWebpWhole(file, end, width, height, fit, background, sink);
        at += 8 + std::uint64_t{size} + (size & 1);
    }
}

// Qt --------------------------------------------------------------------

// Any format Qt reads, decoded at about the box's size where its reader can.
void readWithQt(const std::string& path, int width, int height, TFit fit, TRgb background,
                const TPictureSink& sink) {
    QImageReader reader(QFile::decodeName(QByteArray::fromStdString(path)));
    reader.setDecideFormatFromContent(true);
    // A camera's photograph says which way up it was taken.
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    if (full.isValid() && full.width() > 0 && full.height() > 0 &&
        reader.supportsOption(QImageIOHandler::ScaledSize)) {
        // The size asked for is the file's, before it is turned; the scale is
        // the picture's as it shows.
        const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
        const QSize shown = turned ? full.transposed() : full;
        const double by = reduction(shown.width(), shown.height(), width, height, fit);
        if (by < 1)
            reader.setScaledSize(QSize(reduced(full.width(), by), reduced(full.height(), by)));
    }
    // Decoded whole, a picture must fit Qt's limit for one image (4 bytes a
    // pixel); say so rather than Qt's "Unable to read image data".
    const QSize decoded = reader.scaledSize().isValid() ? reader.scaledSize() : full;
    const double megabytes = 4.0 * decoded.width() * decoded.height() / (1024 * 1024);
    if (full.isValid() && reader.allocationLimit() > 0 && megabytes > reader.allocationLimit())
        throw TPictureError(std::to_string(full.width()) + " × " + std::to_string(full.height()) +
                            " の " + reader.format().toUpper().toStdString() + " は一度に読むと " +
                            std::to_string(static_cast<int>(megabytes)) + " MB になり、読める " +
                            std::to_string(reader.allocationLimit()) +
                            " MB を超えます。PNG か JPEG にするか、小さくしてください");
    QImage image = reader.read();
    if (image.isNull())
        throw TPictureError("画像として読めません（" + reader.errorString().toStdString() + "）");
    image.convertTo(QImage::Format_RGBA8888);
    sink.Size(image.width(), image.height());
    TRowsOut out(sink, background, image.width());
    for (int y = 0; y < image.height(); ++y)
        out.row(y, image.constScanLine(y));
}

} // namespace

void ReadPicture(const std::string& path, int width, int height, TFit fit, TRgb background,
                 const TPictureSink& sink) {
    TFile file = openFile(path);
    std::uint8_t magic[12] = {};
    const std::size_t got = std::fread(magic, 1, sizeof magic, file.get());
    const std::string_view head(reinterpret_cast<const char*>(magic), got);
    std::rewind(file.get());
    if (got >= 8 && png_sig_cmp(magic, 0, 8) == 0)
        return readPng(file.get(), background, sink);
    if (head.substr(0, 2) == "BM") {
        if (readBmp(file.get(), background, sink))
            return;
    } else if (head.substr(0, 3) == "GIF") {
        file.reset();
        return readGif(path, background, sink);
    } else if (got == 12 && head.substr(0, 4) == "RIFF" && head.substr(8, 4) == "WEBP") {
        if (readWebp(file.get(), width, height, fit, background, sink))
            return;
    }
    file.reset();
    readWithQt(path, width, height, fit, background, sink);
}
