// The compressed bitmap codec against plain zlib on the same BMP bytes, for
// the two kinds of stored picture: a 35 × 25 8-bit arrow and a 65 × 26 24-bit
// button. The codec adds the BMP save or load and the delta filter; it should
// stay within 1.3 times zlib's own compress and uncompress. The counter
// "share" is the compressed size as a part of the BMP file.
#include "Bitmap.h"
#include "CompressedBitmap.h"
#include "MemoryStream.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <zlib.h>

namespace {

// A left arrow in a dark blue gradient, antialiased at its edges, in an 8-bit
// bitmap with a 256-entry palette: like the viewer's page arrows.
void drawArrow(TBitmap& bitmap) {
    bitmap.SetSize(35, 25, pf8bit);
    std::vector<TRGBQuad> palette(256);
    for (int i = 0; i < 256; ++i)
        palette[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(80 + i * 175 / 255),
                                                static_cast<std::uint8_t>(30 + i * 200 / 255),
                                                static_cast<std::uint8_t>(20 + i * 220 / 255), 0};
    bitmap.SetColorTable(palette);
    for (int y = 0; y < 25; ++y) {
        std::uint8_t* row = bitmap.ScanLine(y);
        for (int x = 0; x < 35; ++x) {
            const double dy = std::abs(y - 12.0);
            const double edge = std::min({x - 6.0 - dy * 0.9, 29.0 - x, dy < 5 ? 99.0 : 18.0 - x});
            const double inside = std::clamp(edge + 0.5, 0.0, 1.0);
            const int background = 20 + y * 3;
            row[x] = static_cast<std::uint8_t>(background + inside * (235 - background));
        }
    }
}

// A red rounded button with a lighter band, 24 bits: like the quit button.
void drawButton(TBitmap& bitmap) {
    bitmap.SetSize(65, 26, pf24bit);
    for (int y = 0; y < 26; ++y) {
        std::uint8_t* row = bitmap.ScanLine(y);
        for (int x = 0; x < 65; ++x) {
            const bool corner = (x < 3 || x > 61) && (y < 3 || y > 22);
            const bool text = y > 8 && y < 17 && x > 14 && x < 50 && (x / 3 + y / 4) % 3 == 0;
            const std::uint8_t red = corner ? 255
                                     : text ? 255
                                            : static_cast<std::uint8_t>(200 - y * 3);
            const std::uint8_t other = corner || text ? 255 : static_cast<std::uint8_t>(30 + y);
            row[3 * x] = other;
            row[3 * x + 1] = other;
            row[3 * x + 2] = red;
        }
    }
}

TBitmap& picture(int which) {
    static TBitmap arrow, button;
    static const bool drawn = (drawArrow(arrow), drawButton(button), true);
    (void)drawn;
    return which == 0 ? arrow : button;
}

std::string fileOf(const TBitmap& bitmap) {
    TMemoryStream stream;
    bitmap.SaveToStream(stream);
    return stream.Bytes();
}

void BM_CompressBitmap(benchmark::State& state) {
    TBitmap& bitmap = picture(static_cast<int>(state.range(0)));
    std::size_t size = 0;
    for (auto _ : state) {
        TMemoryStream dest;
        CompressBitmap(bitmap, dest);
        size = dest.Bytes().size();
        benchmark::DoNotOptimize(dest.Bytes().data());
    }
    state.counters["share"] =
        static_cast<double>(size + 4) / static_cast<double>(fileOf(bitmap).size());
}

void BM_ZlibCompress(benchmark::State& state) {
    const std::string file = fileOf(picture(static_cast<int>(state.range(0))));
    std::string out(compressBound(file.size()), '\0');
    uLongf size = 0;
    for (auto _ : state) {
        size = out.size();
        compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                  reinterpret_cast<const Bytef*>(file.data()), file.size(), 6);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["share"] = static_cast<double>(size) / static_cast<double>(file.size());
}

void BM_DecompressBitmap(benchmark::State& state) {
    TBitmap& bitmap = picture(static_cast<int>(state.range(0)));
    TMemoryStream stored;
    CompressBitmap(bitmap, stored);
    for (auto _ : state) {
        stored.SetPosition(0);
        TBitmap restored;
        DecompressBitmap(restored, stored);
        benchmark::DoNotOptimize(restored.ScanLine(0));
    }
}

void BM_ZlibUncompress(benchmark::State& state) {
    const std::string file = fileOf(picture(static_cast<int>(state.range(0))));
    std::string packed(compressBound(file.size()), '\0');
    uLongf packedSize = packed.size();
    compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
              reinterpret_cast<const Bytef*>(file.data()), file.size(), 6);
    std::string out(file.size(), '\0');
    for (auto _ : state) {
        uLongf size = out.size();
        uncompress(reinterpret_cast<Bytef*>(out.data()), &size,
                   reinterpret_cast<const Bytef*>(packed.data()), packedSize);
        benchmark::DoNotOptimize(out.data());
    }
}

// Argument 0: the 35 × 25 8-bit arrow; 1: the 65 × 26 24-bit button.
BENCHMARK(BM_CompressBitmap)->Arg(0)->Arg(1);
BENCHMARK(BM_ZlibCompress)->Arg(0)->Arg(1);
BENCHMARK(BM_DecompressBitmap)->Arg(0)->Arg(1);
BENCHMARK(BM_ZlibUncompress)->Arg(0)->Arg(1);

} // namespace

BENCHMARK_MAIN();
