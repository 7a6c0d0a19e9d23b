// A lossless WebP's bitstream (VP8L) decoded from a file a row at a time.
// The file is read through a small buffer; of the picture only the pixels a
// back reference may still reach (2^20) and the rows the inverse transforms
// need are held, besides the transforms' own small images, so that memory
// stays a few MiB whatever the picture's height.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>

class TLosslessWebp {
public:
    // Reads the bitstream's header from `file`, which stands at its start
    // and holds at most `bytes` bytes of it. Throws
    // TPictureError (a broken WebP) for a wrong signature or version, or a
    // file that ends first.
    TLosslessWebp(std::FILE* file, std::uint64_t bytes);
    ~TLosslessWebp();
    TLosslessWebp(const TLosslessWebp&) = delete;
    TLosslessWebp& operator=(const TLosslessWebp&) = delete;

    int Width() const;
    int Height() const;

    // Decodes the picture, once, calling `row` with each row as RGBA (valid
    // during the call), top down, as soon as it is finished. Throws
    // TPictureError (a broken WebP) for any stream the format does not allow
    // (a prefix code that is no code, a back reference before the start or
    // past the end, a transform given twice, prefix codes too large to hold)
    // and for one that ends before its picture; what `row` throws passes.
    void Read(const std::function<void(int y, const std::uint8_t* rgba)>& row);

private:
    struct TState;
    std::unique_ptr<TState> state_;
};
