// The compressed bitmap codec against plain zlib, for the two kinds of stored
// picture: a 35 × 25 8-bit arrow and a 65 × 26 24-bit button.
//
// BM_Zlib* compress and uncompress the BMP bytes as they are; the codec should
// stay within 1.3 times of them. The filter changes what deflate is given,
// and with it deflate's own work, so BM_ZlibFiltered* do the same on exactly
// what the codec hands zlib (the stride byte and the filtered file): the
// difference to those is the codec's own cost (saving or loading the BMP, the
// filter, the streams). The counter "share" is the compressed size, with the
// codec's 4-byte length, as a part of the BMP file.
#include "Bitmap.h"
#include "CompressedBitmap.h"
#include "MemoryStream.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <zlib.h>

namespace {

// A left arrow on a dark blue gradient, antialiased at its edges, in an 8-bit
// bitmap whose palette holds a ramp of 64 colours and zeros after them: like
// the viewer's page arrows.
void drawArrow(TBitmap& bitmap) {
    bitmap.SetSize(35, 25, pf8bit);
    std::vector<TRGBQuad> palette(256);
    for (int i = 0; i < 64; ++i)
        palette[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(80 + i * 175 / 63),
                                                static_cast<std::uint8_t>(30 + i * 200 / 63),
                                                static_cast<std::uint8_t>(20 + i * 220 / 63), 0};
    bitmap.SetColorTable(palette);
    for (int y = 0; y < 25; ++y) {
        std::uint8_t* row = bitmap.ScanLine(y);
        for (int x = 0; x < 35; ++x) {
            const double dy = std::abs(y - 12.0);
            const double edge = std::min({x - 6.0 - dy * 0.9, 29.0 - x, dy < 5 ? 99.0 : 18.0 - x});
            const double inside = std::clamp(edge + 0.5, 0.0, 1.0);
            const int background = 4 + y / 2;
            row[x] = static_cast<std::uint8_t>(background + inside * (63 - background));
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

// The stride byte and the filtered file: what the codec gives zlib.
std::string filteredContent(const TBitmap& bitmap) {
    std::string content = std::string(1, static_cast<char>(StrideForBitCount(
                                             static_cast<std::uint16_t>(bitmap.BitCount())))) +
                          fileOf(bitmap);
    DeltaFilter(reinterpret_cast<std::uint8_t*>(content.data()) + 1, content.size() - 1,
                content[0]);
    return content;
}

void zlibCompress(benchmark::State& state, const std::string& bytes) {
    std::string out(compressBound(bytes.size()), '\0');
    uLongf size = 0;
    for (auto _ : state) {
        size = out.size();
        compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                  reinterpret_cast<const Bytef*>(bytes.data()), bytes.size(), 6);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["share"] = static_cast<double>(size) / static_cast<double>(bytes.size());
}

void zlibUncompress(benchmark::State& state, const std::string& bytes) {
    std::string packed(compressBound(bytes.size()), '\0');
    uLongf packedSize = packed.size();
    compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
              reinterpret_cast<const Bytef*>(bytes.data()), bytes.size(), 6);
    std::string out(bytes.size(), '\0');
    for (auto _ : state) {
        uLongf size = out.size();
        uncompress(reinterpret_cast<Bytef*>(out.data()), &size,
                   reinterpret_cast<const Bytef*>(packed.data()), packedSize);
        benchmark::DoNotOptimize(out.data());
    }
}

void BM_ZlibCompress(benchmark::State& state) {
    zlibCompress(state, fileOf(picture(static_cast<int>(state.range(0)))));
}
void BM_ZlibCompressFiltered(benchmark::State& state) {
    zlibCompress(state, filteredContent(picture(static_cast<int>(state.range(0)))));
}
void BM_ZlibUncompress(benchmark::State& state) {
    zlibUncompress(state, fileOf(picture(static_cast<int>(state.range(0)))));
}
void BM_ZlibUncompressFiltered(benchmark::State& state) {
    zlibUncompress(state, filteredContent(picture(static_cast<int>(state.range(0)))));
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

// Argument 0: the 35 × 25 8-bit arrow; 1: the 65 × 26 24-bit button.
BENCHMARK(BM_CompressBitmap)->Arg(0)->Arg(1);
BENCHMARK(BM_ZlibCompress)->Arg(0)->Arg(1);
BENCHMARK(BM_ZlibCompressFiltered)->Arg(0)->Arg(1);
BENCHMARK(BM_DecompressBitmap)->Arg(0)->Arg(1);
BENCHMARK(BM_ZlibUncompress)->Arg(0)->Arg(1);
BENCHMARK(BM_ZlibUncompressFiltered)->Arg(0)->Arg(1);

} // namespace

BENCHMARK_MAIN();
