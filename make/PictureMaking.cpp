/*
 * Makes a publisher's picture into a GIF of exactly its box's size. MakePicture passes a fitting
 * GIF on as it is; for anything else ReducePicture has ReadPicture send the source's pixels
 * through a sink into a TScaler, whose output is then cut to a palette and written as a GIF.
 * ShownPsnr decodes that GIF again and measures it against the scaled pixels. The sink's Size call
 * creates the scaler, so it must come before any pixels.
 */
#include "PictureMaking.h"

#include "Bitmap.h"
#include "FileSystem.h"
#include "GifLoader.h"
#include "GifWriter.h"
#include "PictureReading.h"

#include <algorithm>
#include <cmath>
#include <libimagequant.h>
#include <limits>
#include <memory>
#include <omp.h>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {

// Converts before multiplying, so that width * height * 3 is computed in std::size_t and not in
// int. The parameters called count in taps and addPixels hide this function, so the cast is
// spelled out there.
std::size_t count(int n) {
    return static_cast<std::size_t>(n);
}

// The weights by which the source pixels of one direction make the output
// pixels d0 … d0 + count - 1, from the source interval [from, to).
struct TTaps {
    // The source pixel that Weights[0] belongs to; the further weights are for the pixels that
    // follow it.
    int First = 0;
    std::vector<float> Weights;
};

// Cuts [from, to) into `count` equal steps, one for each output pixel; `count` must be above 0.
// From 3 source pixels to 2 the step is 1.5, and output pixel 0 takes source pixel 0 at 2/3 and
// pixel 1 at 1/3. Each output pixel's weights add up to 1 but for rounding, so brightness is kept.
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
            // floor, not a plain cast, since the centre can be negative: growing 2 pixels to 4,
            // output pixel 0 has its centre at -0.25, so k is -1 and f 0.75.
            const int k = static_cast<int>(std::floor(centre));
            const double f = centre - k;
            parts = {{k, 1 - f}, {k + 1, f}};
        }
        int first = sourceSize, last = -1;
        for (auto& [k, w] : parts) {
            // An index beyond the edge becomes the edge pixel and keeps its weight; dropping it
            // would darken the border. In the example above -1 becomes 0, and pixel 0 gets 0.25 +
            // 0.75.
            k = std::clamp(k, 0, sourceSize - 1);
            first = std::min(first, k);
            last = std::max(last, k);
        }
        tap.First = first;
        tap.Weights.assign(static_cast<std::size_t>(last - first + 1), 0.0f);
        // Added, not assigned, because clamping can bring two parts to the same pixel.
        for (const auto& [k, w] : parts)
            tap.Weights[static_cast<std::size_t>(k - first)] += static_cast<float>(w);
    }
    return result;
}

// Scales rows that arrive one at a time into the box: the output is held in
// floats (a box is at most the screen), the source never whole.
class TScaler {
public:
    // Chooses the part of the source that is used and the area of the box it fills. For 400 × 200
    // into 100 × 100, Cover scales by 0.5 and takes columns 100 to 300 for the whole box; Contain
    // scales by 0.25 and puts 100 × 50 pixels 25 rows down.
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
            // A very narrow picture could round to 0 pixels, and taps divides by this count; the
            // upper bound keeps rounding from passing the box.
            dw = std::clamp(static_cast<int>(std::lround(sw * scale)), 1, width);
            dh = std::clamp(static_cast<int>(std::lround(sh * scale)), 1, height);
        }
        left_ = (width - dw) / 2;
        top_ = (height - dh) / 2;
        columns_ = taps(x0, x1, dw, sourceWidth);
        rows_ = taps(y0, y1, dh, sourceHeight);
        // Only the pixels around the picture are painted. Those under it must stay 0, because
        // addPixels adds to them.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (x < left_ || x >= left_ + dw || y < top_ || y >= top_ + dh) {
                    float* pixel = &out_[(count(y) * count(width) + count(x)) * 3];
                    pixel[0] = background.Red;
                    pixel[1] = background.Green;
                    pixel[2] = background.Blue;
                }
        line_.resize(static_cast<std::size_t>(dw) * 3);
        // Which output rows each source row makes, and by how much.
        sourceRows_.resize(count(sourceHeight));
        // Turns rows_ round, to be looked up by source row, so that a row can be used as it
        // arrives and then forgotten. Rows that Cover cuts off keep an empty list.
        for (std::size_t j = 0; j < rows_.size(); ++j)
            for (std::size_t k = 0; k < rows_[j].Weights.size(); ++k)
                sourceRows_[static_cast<std::size_t>(rows_[j].First) + k].push_back(
                    {j, rows_[j].Weights[k]});
        sourceWidth_ = sourceWidth;
    }

    // Pixels of source row y at columns first, first + step, … (a whole row
    // when first is 0, step 1 and count the width); rows in any order.
    void addPixels(int y, int first, int step, int count, const std::uint8_t* rgb) {
        // A row that makes no output is dropped before the work of scaling it across.
        if (y < 0 || static_cast<std::size_t>(y) >= sourceRows_.size() ||
            sourceRows_[static_cast<std::size_t>(y)].empty())
            return;
        // With the whole row at hand, each output column gathers its own sum and overwrites line_,
        // so nothing needs clearing.
        if (first == 0 && step == 1 && count == sourceWidth_) {
            for (std::size_t x = 0; x < columns_.size(); ++x) {
                float sum[3] = {};
                const TTaps& tap = columns_[x];
                const std::uint8_t* source = rgb + static_cast<std::size_t>(tap.First) * 3;
                for (std::size_t k = 0; k < tap.Weights.size(); ++k)
                    for (int c = 0; c < 3; ++c)
                        sum[c] += tap.Weights[k] * source[k * 3 + static_cast<std::size_t>(c)];
                std::copy(sum, sum + 3, &line_[x * 3]);
            }
        } else {
            // Part of a row: each source pixel added to the output columns it makes.
            if (sourceColumns_.empty()) {
                // Built once, at the first partial row; a source that sends only whole rows never
                // needs it.
                sourceColumns_.resize(static_cast<std::size_t>(sourceWidth_));
                for (std::size_t x = 0; x < columns_.size(); ++x)
                    for (std::size_t k = 0; k < columns_[x].Weights.size(); ++k)
                        sourceColumns_[static_cast<std::size_t>(columns_[x].First) + k].push_back(
                            {x, columns_[x].Weights[k]});
            }
            // This branch adds to line_, so what the previous call left there must go first.
            std::fill(line_.begin(), line_.end(), 0.0f);
            for (int i = 0; i < count; ++i) {
                // With first 4 and step 8, the pixel at i = 2 belongs to column 20.
                const int x = first + i * step;
                if (x < 0 || x >= sourceWidth_)
                    continue;
                const std::uint8_t* source = rgb + static_cast<std::size_t>(i) * 3;
                for (const auto& [column, weight] : sourceColumns_[static_cast<std::size_t>(x)])
                    for (std::size_t c = 0; c < 3; ++c)
                        line_[column * 3 + c] += weight * source[c];
            }
        }
        // The row, now scaled across, is added to each output row it touches. Since everything is
        // a sum, rows may come in any order and in pieces, but each source pixel must come exactly
        // once: a repeated one counts twice, a missing one leaves its share black.
        for (const auto& [j, weight] : sourceRows_[static_cast<std::size_t>(y)]) {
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
        // The clamp catches sums that rounding has carried just past 0 or 255.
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
    // The picture's top left corner in the box; both are 0 for Cover.
    int left_ = 0, top_ = 0;
    std::vector<TTaps> columns_, rows_;
    // The box in RGB, row by row, on the scale 0 to 255.
    std::vector<float> out_;
    // One source row scaled across, as wide as the picture in the box, reused by each call of
    // addPixels.
    std::vector<float> line_;
    int sourceWidth_ = 0;
    // The output rows (columns) a source row (column) makes, with its weight.
    std::vector<std::vector<std::pair<std::size_t, float>>> sourceRows_, sourceColumns_;
};

// One deleter for the three libimagequant handles, so that they are released also when an error is
// thrown.
struct TLiqFree {
    void operator()(liq_attr* attr) const { liq_attr_destroy(attr); }
    void operator()(liq_image* image) const { liq_image_destroy(image); }
    void operator()(liq_result* result) const { liq_result_destroy(result); }
};

// Asks for one byte more than GifReadLimit, which tells a file of exactly the limit from a longer
// one. The facts are checked first, so that a GIF they rule out is never made into a bitmap.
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

// Looks at three bytes first, so that a large file of another format is not read up to the limit
// just to be refused.
std::optional<std::string> UnchangedGif(const std::string& path, int width, int height) {
    // Only a GIF is read as far as the viewer reads one.
    if (ReadFileHead(path, 3).Bytes != "GIF")
        return std::nullopt;
    return unchangedGif(path, width, height);
}

TReducedPicture ReducePicture(const std::string& path, const TPictureSource& source, int width,
                              int height) {
    // Empty until Size is called: the weights depend on the source's size, which is known only
    // once its header is read.
    std::unique_ptr<TScaler> scaler;
    TPictureSink sink;
    sink.Size = [&](int sourceWidth, int sourceHeight) {
        // The scale is a division by these sizes.
        if (sourceWidth <= 0 || sourceHeight <= 0)
            throw TPictureError("画像の大きさが 0 です");
        scaler = std::make_unique<TScaler>(sourceWidth, sourceHeight, width, height, source.Fit,
                                           source.Background);
    };
    sink.Pixels = [&](int y, int first, int step, int n, const std::uint8_t* rgb) {
        scaler->addPixels(y, first, step, n, rgb);
    };
    // The box and fit let a decoder that can scale deliver a smaller picture, so Size may report
    // less than the file's own size. Transparency is blended with the background there, and the
    // scaler gets plain RGB.
    ReadPicture(path, width, height, source.Fit, source.Background, sink);
    TReducedPicture reduced;
    reduced.Scaled = scaler->rgba();

    // libimagequant's threads would share its sums in an order that depends
    // on their number: one thread, so that every machine makes the same GIF.
    omp_set_num_threads(1);
    const std::unique_ptr<liq_attr, TLiqFree> attr(liq_attr_create());
    liq_set_max_colors(attr.get(), 256);
    // The image refers to the pixels of reduced.Scaled and does not copy them: the vector must not
    // be changed or resized while the image lives.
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
    // Writes one palette index for each pixel.
    if (liq_write_remapped_image(result.get(), image.get(), frame.pixels.data(),
                                 frame.pixels.size()) != LIQ_OK)
        throw TPictureError("色を 256 色に減らせません");
    // Fetched after remapping, which may still adjust the colours. The palette belongs to
    // `result`, so its entries are copied; their alpha is left out, as the scaled picture is
    // opaque.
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

// Compares what the viewer's loader makes of the GIF with the RGBA pixels it was made from,
// leaving alpha out.
double ShownPsnr(const TReducedPicture& reduced, int width, int height) {
    TBitmap shown;
    LoadGifBytes(reduced.Gif, shown);
    // A mistake in the program and not in the publisher's file, hence no TPictureError.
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
    // The mean over all three channels of all pixels. A mean of 65.025 gives 10 · log10(65025 /
    // 65.025) = 30 dB, just the level of LowQualityPsnr; equal pictures would divide by 0 and
    // count as infinite.
    const double mse = squares / (3.0 * width * height);
    return mse == 0 ? std::numeric_limits<double>::infinity()
                    : 10 * std::log10(255.0 * 255.0 / mse);
}

TMadePicture MakePicture(const std::string& path, const TPictureSource& source, int width,
                         int height) {
    if (std::optional<std::string> gif = UnchangedGif(path, width, height))
        return {std::move(*gif), true, std::numeric_limits<double>::infinity()};
    TReducedPicture reduced = ReducePicture(path, source, width, height);
    // Must be measured before the next statement moves the GIF out of `reduced`.
    const double psnr = ShownPsnr(reduced, width, height);
    return {std::move(reduced.Gif), false, psnr};
}
