#include "LosslessWebp.h"

#include "PictureMaking.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

[[noreturn]] void fail() {
    throw BrokenPicture("WebP");
}

// The bits of the file, least significant first, through a buffer. Past
// the bitstream's bytes (or the file's end) come zeros, and the reader
// remembers that it ran over: reading goes on to the next check (the end
// of a prefix code, of a symbol, of the header), which fails.
class TBitReader {
public:
    TBitReader(std::FILE* file, std::uint64_t bytes)
        : file_(file), left_(bytes), buffer_(std::size_t{1} << 16) {}

    std::uint32_t read(int count) {
        if (held_ < count)
            fill();
        const auto value = static_cast<std::uint32_t>(bits_ & ((std::uint64_t{1} << count) - 1));
        skip(count);
        return value;
    }
    // At least the next 32 bits, zeros past the end.
    std::uint32_t peek() {
        if (held_ < 32)
            fill();
        return static_cast<std::uint32_t>(bits_);
    }
    void skip(int count) {
        if (held_ < count) {
            overran_ = true;
            bits_ = 0;
            held_ = 0;
        } else {
            bits_ >>= count;
            held_ -= count;
        }
    }
    bool overran() const { return overran_; }
    // Fails once bits past the end were read.
    void check() const {
        if (overran_)
            fail();
    }

private:
    void fill() {
        while (held_ <= 56) {
            if (at_ == end_) {
                const std::size_t want =
                    static_cast<std::size_t>(std::min<std::uint64_t>(left_, buffer_.size()));
                end_ = want == 0 ? 0 : std::fread(buffer_.data(), 1, want, file_);
                at_ = 0;
                left_ -= end_;
                if (end_ == 0)
                    return;
            }
            bits_ |= std::uint64_t{buffer_[at_++]} << held_;
            held_ += 8;
        }
    }

    std::FILE* file_;
    std::uint64_t left_;
    std::vector<std::uint8_t> buffer_;
    std::size_t at_ = 0, end_ = 0;
    std::uint64_t bits_ = 0;
    int held_ = 0;
    bool overran_ = false;
};

// Every decoding table of one picture together may hold this many entries
// (64 MiB): far more than an encoder writes, bounding what a file can ask.
constexpr std::size_t MaxTableEntries = std::size_t{1} << 24;

// A canonical prefix code as a table on the next bits: a first level on
// up to 8 bits, longer codes through second levels.
class TPrefixCode {
public:
    // The code of `lengths` (0: the symbol is absent); false when they make
    // no code: none present, or over-subscribed or incomplete. One symbol
    // alone takes no bits.
    bool build(const std::vector<std::uint8_t>& lengths) {
        std::array<int, 16> count{};
        int present = 0, alone = 0;
        for (std::size_t s = 0; s < lengths.size(); ++s) {
            ++count[lengths[s]];
            if (lengths[s] != 0)
                ++present, alone = static_cast<int>(s);
        }
        table_.clear();
        if (present == 0)
            return false;
        if (present == 1) {
            rootBits_ = 0;
            table_.push_back({static_cast<std::uint16_t>(alone), 0, 0});
            return true;
        }
        long long left = 1;
        int longest = 0;
        for (int length = 1; length < 16; ++length) {
            left = left * 2 - count[static_cast<std::size_t>(length)];
            if (left < 0)
                return false;
            if (count[static_cast<std::size_t>(length)] != 0)
                longest = length;
        }
        if (left != 0)
            return false;
        rootBits_ = std::min(longest, 8);
        // The first code of each length, then the symbols in the code's
        // order (by length, then by symbol).
        std::array<std::uint32_t, 16> next{};
        std::uint32_t code = 0;
        count[0] = 0;
        for (std::size_t length = 1; length < 16; ++length) {
            code = (code + static_cast<std::uint32_t>(count[length - 1])) << 1;
            next[length] = code;
        }
        std::array<std::size_t, 16> place{}; // where each length's symbols start
        for (std::size_t length = 2; length < 16; ++length)
            place[length] = place[length - 1] + static_cast<std::size_t>(count[length - 1]);
        std::vector<std::uint16_t> sorted(static_cast<std::size_t>(present));
        std::vector<std::uint32_t> codes(sorted.size());
        for (std::size_t s = 0; s < lengths.size(); ++s)
            if (const std::size_t length = lengths[s]; length != 0) {
                sorted[place[length]] = static_cast<std::uint16_t>(s);
                codes[place[length]++] = next[length]++;
            }
        table_.assign(std::size_t{1} << rootBits_, {});
        std::size_t i = 0;
        for (; i < sorted.size() && lengths[sorted[i]] <= rootBits_; ++i) {
            const int length = lengths[sorted[i]];
            for (std::uint32_t j = reverse(codes[i], length); j < table_.size(); j += 1u << length)
                table_[j] = {sorted[i], static_cast<std::uint8_t>(length), 0};
        }
        // Longer codes sharing their first bits follow one another; the last
        // of them is the longest and sets the size of their second level.
        const auto prefixOf = [&](std::size_t k) {
            return codes[k] >> (lengths[sorted[k]] - rootBits_);
        };
        while (i < sorted.size()) {
            const std::uint32_t prefix = prefixOf(i);
            std::size_t end = i;
            while (end < sorted.size() && prefixOf(end) == prefix)
                ++end;
            const int bits = lengths[sorted[end - 1]] - rootBits_;
            const std::size_t offset = table_.size();
            table_.resize(offset + (std::size_t{1} << bits));
            table_[reverse(prefix, rootBits_)] = {static_cast<std::uint16_t>(offset), 0,
                                                  static_cast<std::uint8_t>(bits)};
            for (; i < end; ++i) {
                const int rest = lengths[sorted[i]] - rootBits_;
                const std::uint32_t low = codes[i] & ((1u << rest) - 1);
                for (std::uint32_t j = reverse(low, rest); j < (1u << bits); j += 1u << rest)
                    table_[offset + j] = {sorted[i], static_cast<std::uint8_t>(rest), 0};
            }
        }
        return true;
    }

    std::size_t entries() const { return table_.size(); }

    int decode(TBitReader& in) const {
        const std::uint32_t bits = in.peek();
        TEntry entry = table_[bits & ((1u << rootBits_) - 1)];
        if (entry.SubBits == 0) {
            in.skip(entry.Length);
        } else {
            entry = table_[entry.Value + ((bits >> rootBits_) & ((1u << entry.SubBits) - 1))];
            in.skip(rootBits_ + entry.Length);
        }
        return entry.Value;
    }

private:
    struct TEntry {
        std::uint16_t Value;  // the symbol, or where the second level starts
        std::uint8_t Length;  // the bits taken at this level
        std::uint8_t SubBits; // a second level's bits; 0 for a symbol
    };

    static std::uint32_t reverse(std::uint32_t code, int length) {
        std::uint32_t reversed = 0;
        for (int b = 0; b < length; ++b)
            reversed |= (code >> b & 1) << (length - 1 - b);
        return reversed;
    }
    std::vector<TEntry> table_;
    int rootBits_ = 0;
};

enum { Green, Red, Blue, Alpha, Distance, CodesInGroup };
constexpr int LiteralCodes = 256, LengthCodes = 24;

// The five codes of one part of an image: green, back reference lengths and
// colour cache indices; red; blue; alpha; distances.
using TGroup = std::array<TPrefixCode, CodesInGroup>;

// The order in which the code length code's lengths are given.
constexpr std::array<int, 19> CodeLengthOrder = {17, 18, 0, 1,  2,  3,  4,  5,  16, 6,
                                                 7,  8,  9, 10, 11, 12, 13, 14, 15};

// The short distances to pixels near in two dimensions, as (columns, rows)
// back from the pixel being decoded.
constexpr std::array<std::array<std::int8_t, 2>, 120> NearDistances = {{
    {0, 1},  {1, 0},  {1, 1},  {-1, 1}, {0, 2},  {2, 0},  {1, 2},  {-1, 2}, {2, 1},  {-2, 1},
    {2, 2},  {-2, 2}, {0, 3},  {3, 0},  {1, 3},  {-1, 3}, {3, 1},  {-3, 1}, {2, 3},  {-2, 3},
    {3, 2},  {-3, 2}, {0, 4},  {4, 0},  {1, 4},  {-1, 4}, {4, 1},  {-4, 1}, {3, 3},  {-3, 3},
    {2, 4},  {-2, 4}, {4, 2},  {-4, 2}, {0, 5},  {3, 4},  {-3, 4}, {4, 3},  {-4, 3}, {5, 0},
    {1, 5},  {-1, 5}, {5, 1},  {-5, 1}, {2, 5},  {-2, 5}, {5, 2},  {-5, 2}, {4, 4},  {-4, 4},
    {3, 5},  {-3, 5}, {5, 3},  {-5, 3}, {0, 6},  {6, 0},  {1, 6},  {-1, 6}, {6, 1},  {-6, 1},
    {2, 6},  {-2, 6}, {6, 2},  {-6, 2}, {4, 5},  {-4, 5}, {5, 4},  {-5, 4}, {3, 6},  {-3, 6},
    {6, 3},  {-6, 3}, {0, 7},  {7, 0},  {1, 7},  {-1, 7}, {5, 5},  {-5, 5}, {7, 1},  {-7, 1},
    {4, 6},  {-4, 6}, {6, 4},  {-6, 4}, {2, 7},  {-2, 7}, {7, 2},  {-7, 2}, {3, 7},  {-3, 7},
    {7, 3},  {-7, 3}, {5, 6},  {-5, 6}, {6, 5},  {-6, 5}, {8, 0},  {4, 7},  {-4, 7}, {7, 4},
    {-7, 4}, {8, 1},  {8, 2},  {6, 6},  {-6, 6}, {8, 3},  {5, 7},  {-5, 7}, {7, 5},  {-7, 5},
    {8, 4},  {6, 7},  {-6, 7}, {7, 6},  {-7, 6}, {8, 5},  {7, 7},  {-7, 7}, {8, 6},  {8, 7},
}};

// The longest reach back: the largest distance code less the near ones.
constexpr std::size_t MaxDistance = (std::size_t{1} << 20) - 120;

std::uint32_t addPixels(std::uint32_t a, std::uint32_t b) {
    return (((a & 0xFF00FF00u) + (b & 0xFF00FF00u)) & 0xFF00FF00u) |
           (((a & 0x00FF00FFu) + (b & 0x00FF00FFu)) & 0x00FF00FFu);
}

std::uint32_t average(std::uint32_t a, std::uint32_t b) {
    return (((a ^ b) & 0xFEFEFEFEu) >> 1) + (a & b);
}

int channel(std::uint32_t pixel, int shift) {
    return static_cast<int>(pixel >> shift & 0xFF);
}

std::uint32_t nearer(std::uint32_t left, std::uint32_t top, std::uint32_t topLeft) {
    int towardsLeft = 0, towardsTop = 0; // how far each is from left + top - top left
    for (int shift = 0; shift < 32; shift += 8) {
        towardsLeft += std::abs(channel(top, shift) - channel(topLeft, shift));
        towardsTop += std::abs(channel(left, shift) - channel(topLeft, shift));
    }
    return towardsLeft < towardsTop ? left : top;
}

std::uint32_t clampedPixel(const std::array<int, 4>& channels) {
    std::uint32_t pixel = 0;
    for (int c = 0; c < 4; ++c)
        pixel |=
            static_cast<std::uint32_t>(std::clamp(channels[static_cast<std::size_t>(c)], 0, 255))
            << (8 * c);
    return pixel;
}

std::uint32_t clampAddSubtractFull(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    std::array<int, 4> channels{};
    for (int i = 0; i < 4; ++i)
        channels[static_cast<std::size_t>(i)] =
            channel(a, 8 * i) + channel(b, 8 * i) - channel(c, 8 * i);
    return clampedPixel(channels);
}

std::uint32_t clampAddSubtractHalf(std::uint32_t a, std::uint32_t b) {
    std::array<int, 4> channels{};
    for (int i = 0; i < 4; ++i)
        channels[static_cast<std::size_t>(i)] =
            channel(a, 8 * i) + (channel(a, 8 * i) - channel(b, 8 * i)) / 2;
    return clampedPixel(channels);
}

// What predictor `mode` makes of a pixel's neighbours; modes past the 14
// the format has predict black, as the reference decoder does.
std::uint32_t predict(int mode, std::uint32_t left, std::uint32_t top, std::uint32_t topRight,
                      std::uint32_t topLeft) {
    switch (mode) {
    case 1:
        return left;
    case 2:
        return top;
    case 3:
        return topRight;
    case 4:
        return topLeft;
    case 5:
        return average(average(left, topRight), top);
    case 6:
        return average(left, topLeft);
    case 7:
        return average(left, top);
    case 8:
        return average(topLeft, top);
    case 9:
        return average(top, topRight);
    case 10:
        return average(average(left, topLeft), average(top, topRight));
    case 11:
        return nearer(left, top, topLeft);
    case 12:
        return clampAddSubtractFull(left, top, topLeft);
    case 13:
        return clampAddSubtractHalf(average(left, top), topLeft);
    default:
        return 0xFF000000u;
    }
}

int colourDelta(std::uint8_t multiplier, std::uint8_t colour) {
    return static_cast<std::int8_t>(multiplier) * static_cast<std::int8_t>(colour) >> 5;
}

int divideUp(int size, int bits) {
    return (size + (1 << bits) - 1) >> bits;
}

// The value of a length or distance prefix symbol, its extra bits read.
std::uint32_t prefixValue(int symbol, TBitReader& in) {
    if (symbol < 4)
        return static_cast<std::uint32_t>(symbol) + 1;
    const int extra = (symbol - 2) >> 1;
    const std::uint32_t offset = static_cast<std::uint32_t>(2 + (symbol & 1)) << extra;
    return offset + in.read(extra) + 1;
}

enum TTransformType { Predictor, CrossColour, SubtractGreen, ColourIndexing };

struct TTransform {
    TTransformType Type = Predictor;
    int Width = 0; // of the pixels it gives back
    int Bits = 0;  // of its blocks, or of the indices bundled in one pixel
    int BlocksWide = 0;
    std::vector<std::uint32_t> Data;  // its image, or the colours (256 of them)
    std::vector<std::uint32_t> Above; // the predictor's previous row
};

} // namespace

struct TLosslessWebp::TState {
    TState(std::FILE* file, std::uint64_t bytes) : In(file, bytes) {}

    TBitReader In;
    int Width = 0, Height = 0;
    bool Read = false;

    // One prefix code of `alphabet` symbols, simple or given by its lengths.
    void readCode(int alphabet, TPrefixCode& code) {
        std::vector<std::uint8_t> lengths(static_cast<std::size_t>(alphabet));
        if (In.read(1) == 1) {
            const int symbols = static_cast<int>(In.read(1)) + 1;
            const std::uint32_t first = In.read(In.read(1) == 1 ? 8 : 1);
            const std::uint32_t second = symbols == 2 ? In.read(8) : first;
            // A symbol past the alphabet is none, as the reference decoder
            // takes it: a code left with none fails below.
            for (const std::uint32_t symbol : {first, second})
                if (symbol < lengths.size())
                    lengths[symbol] = 1;
        } else {
            std::vector<std::uint8_t> codeLengths(CodeLengthOrder.size());
            const std::uint32_t given = In.read(4) + 4;
            for (std::uint32_t i = 0; i < given; ++i)
                codeLengths[static_cast<std::size_t>(CodeLengthOrder[i])] =
                    static_cast<std::uint8_t>(In.read(3));
            TPrefixCode lengthCode;
            if (!lengthCode.build(codeLengths))
                fail();
            // How many lengths (or repeats of them) are given; the rest are 0.
            std::uint32_t tokens = static_cast<std::uint32_t>(alphabet);
            if (In.read(1) == 1) {
                tokens = In.read(2 + 2 * static_cast<int>(In.read(3))) + 2;
                if (tokens > static_cast<std::uint32_t>(alphabet))
                    fail();
            }
            std::uint8_t previous = 8;
            for (std::size_t s = 0; s < lengths.size() && tokens > 0; --tokens) {
                const int token = lengthCode.decode(In);
                if (token < 16) {
                    lengths[s++] = static_cast<std::uint8_t>(token);
                    if (token != 0)
                        previous = static_cast<std::uint8_t>(token);
                    continue;
                }
                const std::uint32_t repeat = token == 16   ? In.read(2) + 3
                                             : token == 17 ? In.read(3) + 3
                                                           : In.read(7) + 11;
                if (s + repeat > lengths.size())
                    fail();
                std::fill_n(lengths.begin() + static_cast<std::ptrdiff_t>(s), repeat,
                            token == 16 ? previous : std::uint8_t{0});
                s += repeat;
            }
        }
        if (!code.build(lengths))
            fail();
        In.check();
    }

    void readGroup(int cacheBits, TGroup& group) {
        const int cacheSize = cacheBits == 0 ? 0 : 1 << cacheBits;
        readCode(LiteralCodes + LengthCodes + cacheSize, group[Green]);
        readCode(256, group[Red]);
        readCode(256, group[Blue]);
        readCode(256, group[Alpha]);
        readCode(40, group[Distance]);
    }

    int readCacheBits() {
        if (In.read(1) == 0)
            return 0;
        const int bits = static_cast<int>(In.read(4));
        if (bits < 1 || bits > 11)
            fail();
        return bits;
    }

    // The pixels of a `width` × `height` image coded with `groups`, the
    // group of each block of 2^metaBits a side in `meta` (none: one group),
    // into `pixels` (a power of two long) at their index modulo its size;
    // `finished(y, first)` once a row is whole, its first pixel at `first`.
    template <typename TFinished>
    void decodePixels(int width, int height, int cacheBits, const std::vector<TGroup>& groups,
                      int metaBits, const std::vector<std::uint32_t>& meta,
                      std::vector<std::uint32_t>& pixels, std::size_t mask, TFinished finished) {
        const std::size_t total =
            static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
        std::vector<std::uint32_t> cache(cacheBits == 0 ? 0 : std::size_t{1} << cacheBits);
        const int cacheShift = 32 - cacheBits;
        const int metaWidth = metaBits == 0 ? 0 : divideUp(width, metaBits);
        const int metaMask = metaBits == 0 ? -1 : (1 << metaBits) - 1;
        int x = 0, y = 0;
        const TGroup* group = &groups[0];
        const auto chooseGroup = [&] {
            if (metaBits != 0)
                group = &groups[meta[static_cast<std::size_t>((y >> metaBits) * metaWidth +
                                                              (x >> metaBits))]];
        };
        const auto put = [&](std::size_t at, std::uint32_t pixel) {
            pixels[at & mask] = pixel;
            if (!cache.empty())
                cache[(0x1E35A7BDu * pixel) >> cacheShift] = pixel;
            if (++x == width) {
                finished(y, at + 1 - static_cast<std::size_t>(width));
                x = 0;
                ++y;
            }
        };
        for (std::size_t at = 0; at < total;) {
            if (In.overran())
                fail();
            if ((x & metaMask) == 0)
                chooseGroup();
            const int symbol = (*group)[Green].decode(In);
            if (symbol < LiteralCodes) {
                const auto red = static_cast<std::uint32_t>((*group)[Red].decode(In));
                const auto blue = static_cast<std::uint32_t>((*group)[Blue].decode(In));
                const auto alpha = static_cast<std::uint32_t>((*group)[Alpha].decode(In));
                put(at, alpha << 24 | red << 16 | static_cast<std::uint32_t>(symbol) << 8 | blue);
                ++at;
            } else if (symbol < LiteralCodes + LengthCodes) {
                const std::size_t length = prefixValue(symbol - LiteralCodes, In);
                const std::uint32_t code = prefixValue((*group)[Distance].decode(In), In);
                std::size_t distance = 0;
                if (code > NearDistances.size()) {
                    distance = code - NearDistances.size();
                } else {
                    const auto& near = NearDistances[code - 1];
                    distance =
                        static_cast<std::size_t>(std::max(near[0] + 1LL * near[1] * width, 1LL));
                }
                if (distance > at || length > total - at)
                    fail();
                for (std::size_t end = at + length; at < end; ++at)
                    put(at, pixels[(at - distance) & mask]);
                chooseGroup();
            } else {
                const auto index = static_cast<std::size_t>(symbol - LiteralCodes - LengthCodes);
                put(at, cache[index]);
                ++at;
            }
        }
        In.check();
    }

    // A transform's image, or the colours, or the groups' map: all of it,
    // coded with one group.
    std::vector<std::uint32_t> readSubImage(int width, int height) {
        const int cacheBits = readCacheBits();
        std::vector<TGroup> groups(1);
        readGroup(cacheBits, groups[0]);
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) *
                                          static_cast<std::size_t>(height));
        decodePixels(width, height, cacheBits, groups, 0, {}, pixels, ~std::size_t{0},
                     [](int, std::size_t) {});
        return pixels;
    }

    void readTransform(TTransformType type, int& width, std::vector<TTransform>& transforms) {
        TTransform transform;
        transform.Type = type;
        transform.Width = width;
        if (type == Predictor || type == CrossColour) {
            transform.Bits = static_cast<int>(In.read(3)) + 2;
            transform.BlocksWide = divideUp(width, transform.Bits);
            transform.Data = readSubImage(transform.BlocksWide, divideUp(Height, transform.Bits));
            if (type == Predictor)
                transform.Above.resize(static_cast<std::size_t>(width));
        } else if (type == ColourIndexing) {
            const int colours = static_cast<int>(In.read(8)) + 1;
            transform.Data = readSubImage(colours, 1);
            for (std::size_t i = 1; i < transform.Data.size(); ++i)
                transform.Data[i] = addPixels(transform.Data[i], transform.Data[i - 1]);
            // An index past the colours is transparent black.
            transform.Data.resize(256);
            transform.Bits = colours <= 2 ? 3 : colours <= 4 ? 2 : colours <= 16 ? 1 : 0;
            width = divideUp(width, transform.Bits);
        }
        transforms.push_back(std::move(transform));
    }

    // Undoes `transform` on row y, coded as wide as the transform left it.
    static void undo(TTransform& transform, int y, std::uint32_t* row) {
        const int width = transform.Width;
        const auto block = [&](int x) {
            return transform.Data[static_cast<std::size_t>(
                (y >> transform.Bits) * transform.BlocksWide + (x >> transform.Bits))];
        };
        switch (transform.Type) {
        case Predictor: {
            std::uint32_t* above = transform.Above.data();
            if (y == 0) {
                row[0] = addPixels(row[0], 0xFF000000u);
                for (int x = 1; x < width; ++x)
                    row[x] = addPixels(row[x], row[x - 1]);
            } else {
                row[0] = addPixels(row[0], above[0]);
                for (int x = 1; x < width; ++x) {
                    const int mode = channel(block(x), 8) & 15;
                    // The last pixel's top right is the row's first.
                    const std::uint32_t topRight = x + 1 < width ? above[x + 1] : row[0];
                    row[x] = addPixels(row[x],
                                       predict(mode, row[x - 1], above[x], topRight, above[x - 1]));
                }
            }
            std::copy(row, row + width, above);
            break;
        }
        case CrossColour:
            for (int x = 0; x < width; ++x) {
                const std::uint32_t element = block(x), pixel = row[x];
                const auto green = static_cast<std::uint8_t>(pixel >> 8);
                const int red =
                    channel(pixel, 16) + colourDelta(static_cast<std::uint8_t>(element), green);
                const int blue = channel(pixel, 0) +
                                 colourDelta(static_cast<std::uint8_t>(element >> 8), green) +
                                 colourDelta(static_cast<std::uint8_t>(element >> 16),
                                             static_cast<std::uint8_t>(red));
                row[x] = (pixel & 0xFF00FF00u) | static_cast<std::uint32_t>(red & 0xFF) << 16 |
                         static_cast<std::uint32_t>(blue & 0xFF);
            }
            break;
        case SubtractGreen:
            for (int x = 0; x < width; ++x) {
                const std::uint32_t green = row[x] >> 8 & 0xFF;
                row[x] = addPixels(row[x], green << 16 | green);
            }
            break;
        case ColourIndexing: {
            // From the right, so that the packed pixels are read before
            // the wider row overwrites them.
            const int bits = transform.Bits, perPixel = 8 >> bits;
            const std::uint32_t indexMask = (1u << perPixel) - 1;
            for (int x = width - 1; x >= 0; --x) {
                const std::uint32_t packed = row[x >> bits] >> 8 & 0xFF;
                const std::uint32_t index =
                    packed >> ((x & ((1 << bits) - 1)) * perPixel) & indexMask;
                row[x] = transform.Data[index];
            }
            break;
        }
        }
    }
};

TLosslessWebp::TLosslessWebp(std::FILE* file, std::uint64_t bytes)
    : state_(std::make_unique<TState>(file, bytes)) {
    TBitReader& in = state_->In;
    if (in.read(8) != 0x2F)
        fail();
    state_->Width = static_cast<int>(in.read(14)) + 1;
    state_->Height = static_cast<int>(in.read(14)) + 1;
    in.read(1); // whether alpha is used: the pixels say
    if (in.read(3) != 0)
        fail();
    in.check();
}

TLosslessWebp::~TLosslessWebp() = default;

int TLosslessWebp::Width() const {
    return state_->Width;
}

int TLosslessWebp::Height() const {
    return state_->Height;
}

void TLosslessWebp::Read(const std::function<void(int y, const std::uint8_t* rgba)>& row) {
    TState& state = *state_;
    if (state.Read)
        throw TPictureError("WebP は一度しか読めません");
    state.Read = true;
    TBitReader& in = state.In;
    int width = state.Width;
    std::vector<TTransform> transforms;
    unsigned seen = 0;
    while (in.read(1) == 1) {
        const auto type = static_cast<TTransformType>(in.read(2));
        if (seen & (1u << type))
            fail();
        seen |= 1u << type;
        state.readTransform(type, width, transforms);
    }

    // The main image: its colour cache, the map of its groups (only those
    // it names are kept, the others read past), then the groups.
    const int cacheBits = state.readCacheBits();
    int metaBits = 0;
    std::vector<std::uint32_t> meta;
    std::size_t groupCount = 1;
    std::vector<int> kept(1, 0);
    if (in.read(1) == 1) {
        metaBits = static_cast<int>(in.read(3)) + 2;
        meta = state.readSubImage(divideUp(width, metaBits), divideUp(state.Height, metaBits));
        // Each group named is numbered in the order the groups come.
        kept.assign(65536, -1);
        groupCount = 0;
        for (std::uint32_t& pixel : meta) {
            pixel = pixel >> 8 & 0xFFFF;
            groupCount = std::max<std::size_t>(groupCount, pixel + 1);
            kept[pixel] = 0;
        }
        int used = 0;
        for (int& number : kept)
            if (number == 0)
                number = used++;
        for (std::uint32_t& pixel : meta)
            pixel = static_cast<std::uint32_t>(kept[pixel]);
    }
    std::vector<TGroup> groups;
    TGroup skipped;
    std::size_t tableEntries = 0;
    for (std::size_t g = 0; g < groupCount; ++g) {
        if (kept[g] < 0) {
            state.readGroup(cacheBits, skipped);
            continue;
        }
        groups.emplace_back();
        state.readGroup(cacheBits, groups.back());
        for (const TPrefixCode& code : groups.back())
            tableEntries += code.entries();
        if (tableEntries > MaxTableEntries)
            fail();
    }

    // The coded pixels back to the farthest a reference reaches; each row,
    // once whole, undone by the transforms in the reverse of their order.
    const std::size_t total =
        static_cast<std::size_t>(width) * static_cast<std::size_t>(state.Height);
    std::size_t window = 1;
    while (window < std::min(total, MaxDistance))
        window <<= 1;
    std::vector<std::uint32_t> pixels(window);
    std::vector<std::uint32_t> line(static_cast<std::size_t>(state.Width));
    std::vector<std::uint8_t> rgba(line.size() * 4);
    const std::size_t mask = window - 1;
    state.decodePixels(width, state.Height, cacheBits, groups, metaBits, meta, pixels, mask,
                       [&](int y, std::size_t first) {
                           for (std::size_t x = 0; x < static_cast<std::size_t>(width); ++x)
                               line[x] = pixels[(first + x) & mask];
                           for (auto transform = transforms.rbegin();
                                transform != transforms.rend(); ++transform)
                               TState::undo(*transform, y, line.data());
                           for (std::size_t x = 0; x < line.size(); ++x) {
                               const std::uint32_t pixel = line[x];
                               rgba[x * 4] = static_cast<std::uint8_t>(pixel >> 16);
                               rgba[x * 4 + 1] = static_cast<std::uint8_t>(pixel >> 8);
                               rgba[x * 4 + 2] = static_cast<std::uint8_t>(pixel);
                               rgba[x * 4 + 3] = static_cast<std::uint8_t>(pixel >> 24);
                           }
                           row(y, rgba.data());
                       });
}
