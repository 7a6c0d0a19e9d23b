// GIF files for tests: a small one of two colours written with giflib's
// encoder, and one of a single colour of any size written directly.
#pragma once

#include <algorithm>
#include <cstdint>
#include <gif_lib.h>
#include <string>
#include <vector>

// One image of two colours, red with a green pixel at the top-left corner.
inline std::string twoColourGif(int width, int height) {
    std::string out;
    int error = 0;
    GifFileType* gif = EGifOpen(
        &out,
        [](GifFileType* file, const GifByteType* bytes, int length) {
            static_cast<std::string*>(file->UserData)
                ->append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
            return length;
        },
        &error);
    GifColorType colors[2] = {{255, 0, 0}, {0, 255, 0}};
    ColorMapObject* map = GifMakeMapObject(2, colors);
    EGifPutScreenDesc(gif, width, height, 1, 0, map);
    EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr);
    std::vector<GifPixelType> row(static_cast<std::size_t>(width));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            row[static_cast<std::size_t>(x)] = x == 0 && y == 0 ? 1 : 0;
        EGifPutLine(gif, row.data(), width);
    }
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return out;
}

// A GIF of one colour (`red`, `green`, `blue`) of any size up to 65535 ×
// 65535, written directly: its LZW data repeats runs of 1, 2, 3 … pixels, so
// even the largest image takes a few megabytes and no time to write.
inline std::string oneColourGif(int width, int height, std::uint8_t red = 255,
                                std::uint8_t green = 0, std::uint8_t blue = 0) {
    std::string out = "GIF89a";
    const auto put16 = [&out](int value) {
        out += static_cast<char>(value & 0xFF);
        out += static_cast<char>((value >> 8) & 0xFF);
    };
    put16(width);
    put16(height);
    out += {'\x80', '\0', '\0'}; // a global table of 2 entries
    out += {static_cast<char>(red),
            static_cast<char>(green),
            static_cast<char>(blue),
            '\0',
            '\0',
            '\0'};
    out += '\x2C';
    put16(0);
    put16(0);
    put16(width);
    put16(height);
    out += {'\0', '\x02'}; // no local table; minimum code size 2

    constexpr int clearCode = 4, endCode = 5;
    std::string data;
    std::uint32_t bitBuffer = 0;
    int bitCount = 0;
    int bits = 3, running = endCode + 1, maxCode = 1 << bits;
    // Widths follow the decoder: one more bit once the codes read pass the
    // current width's range, up to 12.
    const auto emit = [&](int code) {
        bitBuffer |= static_cast<std::uint32_t>(code) << bitCount;
        bitCount += bits;
        for (; bitCount >= 8; bitCount -= 8, bitBuffer >>= 8)
            data += static_cast<char>(bitBuffer & 0xFF);
        if (code == clearCode) {
            bits = 3, running = endCode + 1, maxCode = 1 << bits;
        } else if (running < 4097 && ++running > maxCode && bits < 12) {
            maxCode <<= 1;
            ++bits;
        }
    };
    // After a clear, code k (k >= 2) is the run of k pixels just defined, and
    // the table is full after 4091 codes.
    std::uint64_t remaining =
        static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    while (remaining > 0) {
        emit(clearCode);
        for (std::uint64_t run = 1; run <= 4091 && remaining > 0; ++run) {
            const std::uint64_t take = std::min(run, remaining);
            emit(take == 1 ? 0 : static_cast<int>(4 + take));
            remaining -= take;
        }
    }
    emit(endCode);
    if (bitCount > 0)
        data += static_cast<char>(bitBuffer & 0xFF);
    for (std::size_t at = 0; at < data.size(); at += 255) {
        const std::size_t length = std::min<std::size_t>(255, data.size() - at);
        out += static_cast<char>(length);
        out.append(data, at, length);
    }
    out += {'\0', '\x3B'};
    return out;
}
