// Scaling as a sum of weighed source pixels, one direction after the other.
// The weights are whole numbers with a known total, so that the sum is
// divided once, at the end, and the result is exact before it is rounded.
#include "SmoothScale.h"

#include "Bitmap.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

struct Tap {
    int index;
    std::int64_t weight;
};

// For each of `to` pixels, the source pixels of a row (or column) of `from`
// that make it, and the total of their weights, the same for every pixel.
struct Taps {
    std::vector<std::vector<Tap>> pixels;
    std::int64_t total = 1;
};

// Shrinking: pixel i covers [i * from, (i + 1) * from) in units of 1 / to of
// a source pixel, and source pixel j covers [j * to, (j + 1) * to).
Taps covered(int from, int to) {
    Taps taps{std::vector<std::vector<Tap>>(static_cast<std::size_t>(to)), from};
    for (int i = 0; i < to; ++i) {
        const std::int64_t start = std::int64_t{i} * from, end = start + from;
        for (std::int64_t j = start / to; j * to < end; ++j) {
            const std::int64_t overlap = std::min(end, (j + 1) * to) - std::max(start, j * to);
            taps.pixels[static_cast<std::size_t>(i)].push_back({static_cast<int>(j), overlap});
        }
    }
    return taps;
}

// Growing: pixel i's centre lies at ((2i + 1) * from - to) / (2 * to) in
// source pixels, counted from the first one's centre.
Taps interpolated(int from, int to) {
    const std::int64_t total = 2 * std::int64_t{to};
    Taps taps{std::vector<std::vector<Tap>>(static_cast<std::size_t>(to)), total};
    for (int i = 0; i < to; ++i) {
        std::vector<Tap>& pixel = taps.pixels[static_cast<std::size_t>(i)];
        const std::int64_t centre = (2 * std::int64_t{i} + 1) * from - to;
        const std::int64_t j = std::max<std::int64_t>(centre, 0) / total;
        const std::int64_t beyond = std::max<std::int64_t>(centre, 0) % total;
        if (j + 1 >= from || beyond == 0) {
            pixel.push_back({static_cast<int>(std::min<std::int64_t>(j, from - 1)), total});
            continue;
        }
        pixel.push_back({static_cast<int>(j), total - beyond});
        pixel.push_back({static_cast<int>(j + 1), beyond});
    }
    return taps;
}

Taps taps(int from, int to) {
    return from >= to ? covered(from, to) : interpolated(from, to);
}

} // namespace

void ScaleSmoothly(const TBitmap& source, int width, int height, TBitmap& scaled) {
    if (source.Empty()) {
        scaled.SetSize(0, 0, pf24bit);
        return;
    }
    width = std::max(width, 1);
    height = std::max(height, 1);
    const int sourceWidth = source.Width(), sourceHeight = source.Height();
    const Taps across = taps(sourceWidth, width);
    const Taps down = taps(sourceHeight, height);

    // Each source row scaled across, as sums not yet divided: blue, green
    // and red of a pixel after another.
    const std::size_t rowValues = 3 * static_cast<std::size_t>(width);
    std::vector<std::int64_t> rows(rowValues * static_cast<std::size_t>(sourceHeight));
    std::vector<TRGBQuad> line(static_cast<std::size_t>(sourceWidth));
    for (int y = 0; y < sourceHeight; ++y) {
        for (int x = 0; x < sourceWidth; ++x)
            line[static_cast<std::size_t>(x)] = source.Pixel(x, y);
        std::int64_t* out = rows.data() + rowValues * static_cast<std::size_t>(y);
        for (const std::vector<Tap>& pixel : across.pixels) {
            for (const Tap& tap : pixel) {
                const TRGBQuad& in = line[static_cast<std::size_t>(tap.index)];
                out[0] += tap.weight * in.Blue;
                out[1] += tap.weight * in.Green;
                out[2] += tap.weight * in.Red;
            }
            out += 3;
        }
    }

    const std::int64_t total = across.total * down.total;
    scaled.SetSize(width, height, pf24bit);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* out = scaled.ScanLine(y);
        for (std::size_t v = 0; v < rowValues; ++v) {
            std::int64_t sum = 0;
            for (const Tap& tap : down.pixels[static_cast<std::size_t>(y)])
                sum += tap.weight * rows[rowValues * static_cast<std::size_t>(tap.index) + v];
            out[v] = static_cast<std::uint8_t>(sum / total);
        }
    }
    scaled.Changed();
}
