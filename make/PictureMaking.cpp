#include "PictureMaking.h"

#include "Bitmap.h"
#include "FileSystem.h"
#include "GifLoader.h"
#include "GifWriter.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <fstream>
#include <functional>
#include <libimagequant.h>
#include <limits>
#include <memory>
#include <omp.h>
#include <optional>
#include <png.h>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace {

std::size_t count(int n) {
    return static_cast<std::size_t>(n);
}

// Rows of 8-bit RGB, top to bottom.
using TRowSink = std::function<void(int y, const std::uint8_t* rgb)>;

// The weights by which the source pixels of one direction make the output
// pixels d0 … d0 + count - 1, from the source interval [from, to).
struct TTaps {
    int First = 0;
    std::vector<float> Weights;
};

std::vector<TTaps> taps(double from, double to, int count, int sourceSize) {
    std::vector<TTaps> result(static_cast<std::size_t>(count));
    const double step = (to - from) / count;
    for (int i = 0; i < count; ++i) {
        TTaps& tap = result[static_cast<std::size_t>(i)];
        const double a = from + i * step, b = a + step;
        std::vector<std::pair<int, double>> parts;
        if (step >= 1) {
            // Shrinking: the mean of what the pixel covers, each source pixel
            // weighed by how much of it is covered.
            for (int k = static_cast<int>(std::floor(a)); k < static_cast<int>(std::ceil(b)); ++k)
                parts.emplace_back(k, (std::min(b, k + 1.0) - std::max(a, double(k))) / step);
        } else {
            // Growing: the two source pixels nearest the centre, each as near as it is.
            const double centre = (a + b) / 2 - 0.5;
            const int k = static_cast<int>(std::floor(centre));
            const double f = centre - k;
            parts = {{k, 1 - f}, {k + 1, f}};
        }
        int first = sourceSize, last = -1;
        for (auto& [k, w] : parts) {
            k = std::clamp(k, 0, sourceSize - 1);
            first = std::min(first, k);
            last = std::max(last, k);
        }
        tap.First = first;
        tap.Weights.assign(static_cast<std::size_t>(last - first + 1), 0.0f);
        for (const auto& [k, w] : parts)
            tap.Weights[static_cast<std::size_t>(k - first)] += static_cast<float>(w);
    }
    return result;
}

// Scales rows that arrive one at a time into the box: the output is held in
// floats (a box is at most the screen), the source never whole.
class TScaler {
public:
    TScaler(int sourceWidth, int sourceHeight, int width, int height, TFit fit, TRgb background)
        : width_(width), height_(height), out_(count(width) * count(height) * 3, 0.0f) {
        const double sw = sourceWidth, sh = sourceHeight;
        double x0 = 0, y0 = 0, x1 = sw, y1 = sh;
        int dw = width, dh = height;
        if (fit == TFit::Cover) {
            const double scale = std::max(width / sw, height / sh);
            x0 = (sw - width / scale) / 2;
            y0 = (sh - height / scale) / 2;
            x1 = sw - x0;
            y1 = sh - y0;
        } else {
            const double scale = std::min(width / sw, height / sh);
            dw = std::clamp(static_cast<int>(std::lround(sw * scale)), 1, width);
            dh = std::clamp(static_cast<int>(std::lround(sh * scale)), 1, height);
        }
        left_ = (width - dw) / 2;
        top_ = (height - dh) / 2;
        columns_ = taps(x0, x1, dw, sourceWidth);
        rows_ = taps(y0, y1, dh, sourceHeight);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (x < left_ || x >= left_ + dw || y < top_ || y >= top_ + dh) {
                    float* pixel = &out_[(count(y) * count(width) + count(x)) * 3];
                    pixel[0] = background.Red;
                    pixel[1] = background.Green;
                    pixel[2] = background.Blue;
                }
        line_.resize(static_cast<std::size_t>(dw) * 3);
    }

    void addRow(int y, const std::uint8_t* rgb) {
        while (next_ < rows_.size() &&
               rows_[next_].First + static_cast<int>(rows_[next_].Weights.size()) <= y)
            ++next_;
        if (next_ == rows_.size() || rows_[next_].First > y)
            return;
        for (std::size_t x = 0; x < columns_.size(); ++x) {
            float sum[3] = {};
            const TTaps& tap = columns_[x];
            const std::uint8_t* source = rgb + static_cast<std::size_t>(tap.First) * 3;
            for (std::size_t k = 0; k < tap.Weights.size(); ++k)
                for (int c = 0; c < 3; ++c)
                    sum[c] += tap.Weights[k] * source[k * 3 + static_cast<std::size_t>(c)];
            std::copy(sum, sum + 3, &line_[x * 3]);
        }
        for (std::size_t j = next_; j < rows_.size() && rows_[j].First <= y; ++j) {
            const std::size_t k = static_cast<std::size_t>(y - rows_[j].First);
            if (k >= rows_[j].Weights.size())
                continue;
            const float weight = rows_[j].Weights[k];
            float* out =
                &out_[((static_cast<std::size_t>(top_) + j) * static_cast<std::size_t>(width_) +
                       static_cast<std::size_t>(left_)) *
                      3];
            for (std::size_t i = 0; i < line_.size(); ++i)
                out[i] += weight * line_[i];
        }
    }

    // RGBA, opaque, rounded to the nearest level.
    std::vector<std::uint8_t> rgba() const {
        std::vector<std::uint8_t> result(count(width_) * count(height_) * 4);
        for (std::size_t i = 0, n = count(width_) * count(height_); i < n; ++i) {
            for (std::size_t c = 0; c < 3; ++c)
                result[i * 4 + c] =
                    static_cast<std::uint8_t>(std::clamp(std::lround(out_[i * 3 + c]), 0L, 255L));
            result[i * 4 + 3] = 255;
        }
        return result;
    }

private:
    int width_, height_;
    int left_ = 0, top_ = 0;
    std::vector<TTaps> columns_, rows_;
    std::vector<float> out_;
    std::vector<float> line_;
    std::size_t next_ = 0;
};

// Source pixels over the background where they are not opaque.
void blend(const std::uint8_t* rgba, std::size_t count, TRgb background, std::uint8_t* rgb) {
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned alpha = rgba[i * 4 + 3];
        const std::uint8_t back[3] = {background.Red, background.Green, background.Blue};
        for (std::size_t c = 0; c < 3; ++c)
            rgb[i * 3 + c] = static_cast<std::uint8_t>(
                (rgba[i * 4 + c] * alpha + back[c] * (255 - alpha) + 127) / 255);
    }
}

struct TPngReader {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~TPngReader() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

void pngError(png_structp png, png_const_charp) {
    std::longjmp(png_jmpbuf(png), 1);
}
void pngWarning(png_structp, png_const_charp) {}

struct TLiqFree {
    void operator()(liq_attr* attr) const { liq_attr_destroy(attr); }
    void operator()(liq_image* image) const { liq_image_destroy(image); }
    void operator()(liq_result* result) const { liq_result_destroy(result); }
};

struct TFileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Reads a PNG that is not interlaced a row at a time: false when the file is
// interlaced (to be read whole another way); throws TPictureError when it is
// broken. Nothing with a destructor is made between setjmp and the end.
bool readPngRows(std::FILE* file, TRgb background, const std::function<void(int, int)>& size,
                 const TRowSink& sink) {
    TPngReader reader;
    reader.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
    if (reader.png == nullptr || (reader.info = png_create_info_struct(reader.png)) == nullptr)
        throw TPictureError("PNG を読む準備ができません");
    std::vector<std::uint8_t> row, rgb;
    bool interlaced = false;
    if (setjmp(png_jmpbuf(reader.png)) != 0)
        throw TPictureError("PNG が壊れているか、途中で切れています");
    png_init_io(reader.png, file);
    png_set_user_limits(reader.png, 1u << 20, 1u << 20);
    png_read_info(reader.png, reader.info);
    interlaced = png_get_interlace_type(reader.png, reader.info) != PNG_INTERLACE_NONE;
    if (!interlaced) {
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
        size(static_cast<int>(width), static_cast<int>(height));
        row.resize(static_cast<std::size_t>(width) * 4);
        rgb.resize(static_cast<std::size_t>(width) * 3);
        for (png_uint_32 y = 0; y < height; ++y) {
            png_read_row(reader.png, row.data(), nullptr);
            blend(row.data(), width, background, rgb.data());
            sink(static_cast<int>(y), rgb.data());
        }
    }
    return !interlaced;
}

// Any format Qt reads, decoded at about the box's size where its reader can.
void readWithQt(const std::string& path, int width, int height, TFit fit, TRgb background,
                const std::function<void(int, int)>& size, const TRowSink& sink) {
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
        const double sx = double(width) / shown.width(), sy = double(height) / shown.height();
        const double scale = fit == TFit::Cover ? std::max(sx, sy) : std::min(sx, sy);
        // Twice the size needed, so that the last step is still a mean of pixels.
        if (scale < 0.5)
            reader.setScaledSize(QSize(static_cast<int>(std::ceil(full.width() * scale * 2)),
                                       static_cast<int>(std::ceil(full.height() * scale * 2))));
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
    size(image.width(), image.height());
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(image.width()) * 3);
    for (int y = 0; y < image.height(); ++y) {
        blend(image.constScanLine(y), static_cast<std::size_t>(image.width()), background,
              rgb.data());
        sink(y, rgb.data());
    }
}

std::optional<std::string> unchangedGif(const std::string& path, int width, int height) {
    // A GIF longer than the viewer reads is never passed on as it is.
    const FileContents contents = ReadFileHead(path, GifReadLimit + 1);
    if (contents.Status != FileStatus::Read || contents.Bytes.size() > GifReadLimit)
        return std::nullopt;
    const std::string& bytes = contents.Bytes;
    const GifFacts facts = InspectGif(bytes);
    if (facts.FirstImageDecodes && facts.Width == width && facts.Height == height &&
        facts.ImageCount == 1 && !facts.TransparentIndex) {
        // A first image at an offset leaves a strip of background: not as drawn.
        TBitmap bitmap;
        LoadGifBytes(bytes, bitmap);
        if (bitmap.Width() == width && bitmap.Height() == height)
            return bytes;
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> UnchangedGif(const std::string& path, int width, int height) {
    std::unique_ptr<std::FILE, TFileCloser> file(std::fopen(path.c_str(), "rb"));
    char magic[3] = {};
    if (!file || std::fread(magic, 1, sizeof magic, file.get()) != sizeof magic ||
        std::string_view(magic, 3) != "GIF")
        return std::nullopt;
    file.reset();
    return unchangedGif(path, width, height);
}

TReducedPicture ReducePicture(const std::string& path, const TPictureSource& source, int width,
                              int height) {
    std::unique_ptr<std::FILE, TFileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file)
        throw TPictureError("ファイルを開けません");
    unsigned char magic[8] = {};
    const std::size_t got = std::fread(magic, 1, sizeof magic, file.get());
    std::unique_ptr<TScaler> scaler;
    const auto size = [&](int sourceWidth, int sourceHeight) {
        if (sourceWidth <= 0 || sourceHeight <= 0)
            throw TPictureError("画像の大きさが 0 です");
        scaler = std::make_unique<TScaler>(sourceWidth, sourceHeight, width, height, source.Fit,
                                           source.Background);
    };
    const TRowSink sink = [&](int y, const std::uint8_t* rgb) { scaler->addRow(y, rgb); };
    bool read = false;
    if (got == 8 && png_sig_cmp(magic, 0, 8) == 0) {
        std::rewind(file.get());
        read = readPngRows(file.get(), source.Background, size, sink);
    }
    file.reset();
    if (!read)
        readWithQt(path, width, height, source.Fit, source.Background, size, sink);
    TReducedPicture reduced;
    reduced.Scaled = scaler->rgba();

    // libimagequant's threads would share its sums in an order that depends
    // on their number: one thread, so that every machine makes the same GIF.
    omp_set_num_threads(1);
    const std::unique_ptr<liq_attr, TLiqFree> attr(liq_attr_create());
    liq_set_max_colors(attr.get(), 256);
    const std::unique_ptr<liq_image, TLiqFree> image(
        liq_image_create_rgba(attr.get(), reduced.Scaled.data(), width, height, 0));
    liq_result* raw = nullptr;
    if (!image || liq_image_quantize(image.get(), attr.get(), &raw) != LIQ_OK)
        throw TPictureError("色を 256 色に減らせません");
    const std::unique_ptr<liq_result, TLiqFree> result(raw);
    liq_set_dithering_level(result.get(), 1.0f);
    GifFrame frame;
    frame.width = width;
    frame.height = height;
    frame.pixels.resize(count(width) * count(height));
    if (liq_write_remapped_image(result.get(), image.get(), frame.pixels.data(),
                                 frame.pixels.size()) != LIQ_OK)
        throw TPictureError("色を 256 色に減らせません");
    const liq_palette* palette = liq_get_palette(result.get());
    GifPicture picture;
    picture.width = width;
    picture.height = height;
    for (unsigned i = 0; i < palette->count; ++i)
        picture.globalColors.push_back(
            {palette->entries[i].r, palette->entries[i].g, palette->entries[i].b});
    picture.frames.push_back(std::move(frame));
    reduced.Gif = writeGif(picture);
    return reduced;
}

double ShownPsnr(const TReducedPicture& reduced, int width, int height) {
    TBitmap shown;
    LoadGifBytes(reduced.Gif, shown);
    if (shown.Width() != width || shown.Height() != height)
        throw std::logic_error("the GIF written does not read back");
    double squares = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const TRGBQuad pixel = shown.Pixel(x, y);
            const std::uint8_t* wanted = &reduced.Scaled[(count(y) * count(width) + count(x)) * 4];
            const double d[3] = {double(pixel.Red) - wanted[0], double(pixel.Green) - wanted[1],
                                 double(pixel.Blue) - wanted[2]};
            squares += d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
        }
    const double mse = squares / (3.0 * width * height);
    return mse == 0 ? std::numeric_limits<double>::infinity()
                    : 10 * std::log10(255.0 * 255.0 / mse);
}

TMadePicture MakePicture(const std::string& path, const TPictureSource& source, int width,
                         int height) {
    if (std::optional<std::string> gif = UnchangedGif(path, width, height))
        return {std::move(*gif), true, std::numeric_limits<double>::infinity()};
    TReducedPicture reduced = ReducePicture(path, source, width, height);
    const double psnr = ShownPsnr(reduced, width, height);
    return {std::move(reduced.Gif), false, psnr};
}
