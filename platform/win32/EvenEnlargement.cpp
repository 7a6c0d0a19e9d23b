#include "EvenEnlargement.h"

#include "Bitmap.h"

#include <cstdint>
#include <vector>

namespace {

// What one device pixel of a row or column takes of the picture's: the
// pixel and its share, in units of which the device pixel has `total`.
struct Share {
    int source;
    std::int64_t weight;
};

// For each of `count` device pixels from `first` on, of `length` picture
// pixels shown over `span` device pixels: the picture's pixels it covers.
// Device pixel i covers [i * length, (i + 1) * length) and picture pixel j
// covers [j * span, (j + 1) * span), in units of 1 / span of a picture pixel.
std::vector<std::vector<Share>> shares(int first, int count, int length, int span) {
    std::vector<std::vector<Share>> all(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const std::int64_t from = std::int64_t{first + i} * length;
        const std::int64_t to = from + length;
        for (auto j = static_cast<int>(from / span); j < length && std::int64_t{j} * span < to;
             ++j) {
            const std::int64_t begins = std::max(from, std::int64_t{j} * span);
            const std::int64_t ends = std::min(to, std::int64_t{j + 1} * span);
            if (ends > begins)
                all[static_cast<std::size_t>(i)].push_back({j, ends - begins});
        }
    }
    return all;
}

} // namespace

void EnlargeEvenly(const TBitmap& bitmap, int width, int height, const TRect& part, TBitmap& out) {
    out.SetSize(part.Width(), part.Height(), pf24bit);
    // A part beyond the enlarged picture stays black.
    if (bitmap.Empty() || part.Width() <= 0 || part.Height() <= 0 || part.Left < 0 ||
        part.Top < 0 || part.Right > width || part.Bottom > height)
        return;
    const int sourceWidth = bitmap.Width();
    const int sourceHeight = bitmap.Height();
    const auto columns = shares(part.Left, part.Width(), sourceWidth, width);
    const auto rows = shares(part.Top, part.Height(), sourceHeight, height);
    // The picture's rows in blue, green and red, each converted once.
    std::vector<std::vector<std::int64_t>> converted(static_cast<std::size_t>(sourceHeight));
    const auto sourceRow = [&](int y) -> const std::vector<std::int64_t>& {
        std::vector<std::int64_t>& row = converted[static_cast<std::size_t>(y)];
        if (row.empty()) {
            row.resize(static_cast<std::size_t>(sourceWidth) * 3);
            for (int x = 0; x < sourceWidth; ++x) {
                const TRGBQuad pixel = bitmap.Pixel(x, y);
                row[static_cast<std::size_t>(x) * 3] = pixel.Blue;
                row[static_cast<std::size_t>(x) * 3 + 1] = pixel.Green;
                row[static_cast<std::size_t>(x) * 3 + 2] = pixel.Red;
            }
        }
        return row;
    };
    const std::int64_t whole = std::int64_t{sourceWidth} * sourceHeight;
    std::vector<std::int64_t> sums(static_cast<std::size_t>(part.Width()) * 3);
    for (int y = 0; y < part.Height(); ++y) {
        std::fill(sums.begin(), sums.end(), 0);
        for (const Share& down : rows[static_cast<std::size_t>(y)]) {
            const std::vector<std::int64_t>& row = sourceRow(down.source);
            for (int x = 0; x < part.Width(); ++x)
                for (const Share& across : columns[static_cast<std::size_t>(x)])
                    for (std::size_t c = 0; c < 3; ++c)
                        sums[static_cast<std::size_t>(x) * 3 + c] +=
                            row[static_cast<std::size_t>(across.source) * 3 + c] * across.weight *
                            down.weight;
        }
        std::uint8_t* line = out.ScanLine(y);
        for (std::size_t i = 0; i < sums.size(); ++i)
            line[i] = static_cast<std::uint8_t>((sums[i] + whole / 2) / whole);
    }
}
