// Fuzzes the lossless WebP decoder against libwebp's: any bytes as the
// bitstream of a file's one VP8L chunk. Where libwebp decodes it, ours must
// give the same RGBA row by row; where libwebp refuses it, ours must refuse
// it with a TPictureError. A picture of more than 2^22 pixels is left alone,
// since libwebp would hold it whole; libFuzzer's malloc limit catches any
// allocation the input cannot back.
#include "LosslessWebp.h"
#include "PictureMaking.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>
#include <webp/decode.h>

namespace {

void put32(std::vector<std::uint8_t>& bytes, std::size_t value) {
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size >= 5) {
        const std::uint32_t sizes = unsigned{data[1]} | unsigned{data[2]} << 8 |
                                    unsigned{data[3]} << 16 | unsigned{data[4]} << 24;
        const std::size_t width = (sizes & 0x3FFF) + 1, height = (sizes >> 14 & 0x3FFF) + 1;
        if (width * height > std::size_t{1} << 22)
            return 0;
    }
    std::vector<std::uint8_t> file = {'R', 'I', 'F', 'F'};
    put32(file, 4 + 8 + size + (size & 1));
    file.insert(file.end(), {'W', 'E', 'B', 'P', 'V', 'P', '8', 'L'});
    put32(file, size);
    file.insert(file.end(), data, data + size);
    if (size & 1)
        file.push_back(0);
    int width = 0, height = 0;
    const std::unique_ptr<std::uint8_t, void (*)(void*)> theirs(
        WebPDecodeRGBA(file.data(), file.size(), &width, &height), WebPFree);
    std::FILE* stream = fmemopen(file.data() + 20, file.size() - 20, "rb");
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> closer(stream, std::fclose);
    try {
        TLosslessWebp ours(stream, file.size() - 20);
        if (theirs && (ours.Width() != width || ours.Height() != height))
            std::abort();
        int next = 0;
        ours.Read([&](int y, const std::uint8_t* rgba) {
            const std::size_t row = static_cast<std::size_t>(width) * 4;
            if (y != next++ ||
                (theirs &&
                 std::memcmp(rgba, theirs.get() + static_cast<std::size_t>(y) * row, row) != 0))
                std::abort();
        });
        if (!theirs || next != height)
            std::abort();
    } catch (const TPictureError&) {
        if (theirs)
            std::abort();
    }
    return 0;
}
