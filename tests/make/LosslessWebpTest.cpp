// The lossless WebP decoder against libwebp's: pictures encoded by libwebp at
// settings that bring out every transform, the colour cache, the groups' map
// and palettes of each bundling decode to the same RGBA; damaged streams are
// refused with the message.
#include "LosslessWebp.h"

#include "PictureMaking.h"
#include "PictureReading.h"
#include "TempDir.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>
#include <webp/decode.h>
#include <webp/encode.h>

namespace {

using TBytes = std::vector<std::uint8_t>;

struct TPicture {
    int Width = 0, Height = 0;
    TBytes Rgba;
};

enum class TContent {
    Photograph,  // smooth colours and noise, opaque
    Translucent, // the same, alpha varying across it
    Flat,        // flat rectangles, a few dozen colours
    Palette,     // `colours` colours at random, some transparent
    Greys,       // near-grey noise, its channels alike
    Directions,  // tiles of ramps, stripes and planes in every direction
};

TPicture drawn(int width, int height, TContent content, int colours = 0) {
    const auto columns = static_cast<std::size_t>(width), rows = static_cast<std::size_t>(height);
    TPicture picture{width, height, TBytes(columns * rows * 4)};
    std::mt19937 random(static_cast<unsigned>(width * 131 + height * 7 + colours));
    std::vector<std::uint32_t> palette;
    for (int i = 0; i < std::max(colours, 40); ++i)
        palette.push_back(static_cast<std::uint32_t>(random()) |
                          (i % 3 == 0 && content == TContent::Palette ? 0 : 0xFF000000u));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* pixel =
                &picture
                     .Rgba[(static_cast<std::size_t>(y) * columns + static_cast<std::size_t>(x)) *
                           4];
            std::uint32_t value = 0;
            switch (content) {
            case TContent::Photograph:
            case TContent::Translucent: {
                const auto level = [&](int base) {
                    return static_cast<std::uint32_t>(
                        std::clamp(base + int(random() % 9) - 4, 0, 255));
                };
                const std::uint32_t alpha =
                    content == TContent::Translucent ? level((x * 255) / width) : 255;
                value = alpha << 24 | level(60 + 150 * x / width) << 16 |
                        level(40 + 180 * y / height) << 8 | level((x + y) * 255 / (width + height));
                break;
            }
            case TContent::Flat:
                value = palette[static_cast<std::size_t>((x / 9 + y / 5 * 3) % 40)];
                break;
            case TContent::Palette:
                value = palette[random() % static_cast<unsigned>(colours)];
                break;
            case TContent::Greys: {
                const auto grey =
                    static_cast<std::uint32_t>(x * 3 + y * 2 + int(random() % 40)) & 0xFF;
                const auto near = [&] {
                    return static_cast<std::uint32_t>(grey + random() % 3) & 0xFF;
                };
                value = 0xFF000000u | near() << 16 | grey << 8 | near();
                break;
            }
            case TContent::Directions: {
                const int u = x % 16, v = y % 16, tile = (x / 16 + y / 16 * 5) % 8;
                const int levels[8] = {
                    u * 16,        v * 16,        (u + v) * 8, (u - v + 16) * 8,
                    u * 9 + v * 5, (u * v) % 256, 0,           int(random() % 256)};
                const auto level = static_cast<std::uint32_t>(levels[tile]) & 0xFF;
                value = 0xFF000000u | level << 16 | (level * 3 & 0xFF) << 8 | (255 - level);
                break;
            }
            }
            pixel[0] = static_cast<std::uint8_t>(value >> 16);
            pixel[1] = static_cast<std::uint8_t>(value >> 8);
            pixel[2] = static_cast<std::uint8_t>(value);
            pixel[3] = static_cast<std::uint8_t>(value >> 24);
        }
    return picture;
}

// `picture` with each row from `rows` on a copy of the row `rows` above.
TPicture repeated(TPicture picture, int rows) {
    const std::size_t row = static_cast<std::size_t>(picture.Width) * 4;
    for (std::size_t at = static_cast<std::size_t>(rows) * row; at < picture.Rgba.size(); ++at)
        picture.Rgba[at] = picture.Rgba[at - static_cast<std::size_t>(rows) * row];
    return picture;
}

struct TSettings {
    int method = 4;
    float quality = 75;
    bool exact = false;
};

// A lossless WebP of `picture` by libwebp's encoder.
TBytes encoded(const TPicture& picture, const TSettings& settings) {
    WebPConfig config;
    EXPECT_TRUE(WebPConfigInit(&config));
    config.lossless = 1;
    config.method = settings.method;
    config.quality = settings.quality;
    config.exact = settings.exact;
    WebPPicture input;
    EXPECT_TRUE(WebPPictureInit(&input));
    input.use_argb = 1;
    input.width = picture.Width;
    input.height = picture.Height;
    EXPECT_TRUE(WebPPictureImportRGBA(&input, picture.Rgba.data(), picture.Width * 4));
    WebPMemoryWriter writer;
    WebPMemoryWriterInit(&writer);
    input.writer = WebPMemoryWrite;
    input.custom_ptr = &writer;
    EXPECT_TRUE(WebPEncode(&config, &input)) << input.error_code;
    WebPPictureFree(&input);
    TBytes bytes(writer.mem, writer.mem + writer.size);
    WebPMemoryWriterClear(&writer);
    return bytes;
}

// libwebp's decode, or nothing where it refuses the file.
TBytes theirs(const TBytes& webp) {
    int width = 0, height = 0;
    std::uint8_t* rgba = WebPDecodeRGBA(webp.data(), webp.size(), &width, &height);
    if (rgba == nullptr)
        return {};
    TBytes bytes(rgba,
                 rgba + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    WebPFree(rgba);
    return bytes;
}

// Our decode of a file of one VP8L chunk, as libwebp's encoder writes it.
TBytes ours(const TBytes& webp) {
    std::FILE* file = fmemopen(const_cast<std::uint8_t*>(webp.data()), webp.size(), "rb");
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> closer(file, std::fclose);
    if (webp.size() < 20 || std::string(webp.begin() + 12, webp.begin() + 16) != "VP8L" ||
        std::fseek(file, 20, SEEK_SET) != 0)
        throw std::runtime_error("not a lone VP8L chunk");
    // As koma-make reads it: to the file's end, the chunk's padding too.
    TLosslessWebp decoder(file, webp.size() - 20);
    const auto rowBytes = static_cast<std::size_t>(decoder.Width()) * 4;
    TBytes rgba(rowBytes * static_cast<std::size_t>(decoder.Height()));
    int next = 0;
    decoder.Read([&](int y, const std::uint8_t* row) {
        EXPECT_EQ(y, next++);
        std::copy(row, row + rowBytes, &rgba[static_cast<std::size_t>(y) * rowBytes]);
    });
    EXPECT_EQ(next, decoder.Height());
    return rgba;
}

TEST(LosslessWebp, DecodesAsLibwebpDoes) {
    struct Case {
        const char* name;
        TPicture picture;
        TSettings settings;
    };
    const std::vector<Case> cases = {
        {"one pixel", drawn(1, 1, TContent::Photograph), {}},
        {"one translucent pixel", drawn(1, 1, TContent::Translucent), {0, 0, true}},
        {"7 × 3, fastest", drawn(7, 3, TContent::Photograph), {0, 0}},
        {"129 × 65 photograph", drawn(129, 65, TContent::Photograph), {}},
        {"129 × 65 photograph, slowest", drawn(129, 65, TContent::Photograph), {6, 100}},
        {"translucent, colours kept under alpha 0",
         drawn(97, 61, TContent::Translucent),
         {4, 90, true}},
        {"translucent, thorough", drawn(200, 120, TContent::Translucent), {5, 90, true}},
        {"flat areas", drawn(300, 200, TContent::Flat), {}},
        {"flat areas, fast", drawn(300, 200, TContent::Flat), {1, 20}},
        {"2 colours, 8 a pixel", drawn(131, 67, TContent::Palette, 2), {}},
        {"4 colours, 4 a pixel", drawn(130, 66, TContent::Palette, 4), {}},
        {"16 colours, 2 a pixel", drawn(129, 65, TContent::Palette, 16), {6, 100, true}},
        {"256 colours", drawn(129, 65, TContent::Palette, 256), {5, 80, true}},
        {"a large photograph", drawn(400, 300, TContent::Photograph), {}},
        {"a large photograph, fast", drawn(400, 300, TContent::Photograph), {2, 50}},
        {"greys", drawn(150, 100, TContent::Greys), {}},
        {"tiles of every direction", drawn(160, 160, TContent::Directions), {6, 100}},
        {"tiles of every direction, fast", drawn(160, 160, TContent::Directions), {3, 60}},
        {"1000 colours", drawn(200, 100, TContent::Palette, 1000), {4, 75}},
        // More pixels than back references reach, a band repeated from
        // nearly as far back as they reach (1,045,000 pixels; quality 90
        // looks that far), copied from across the window's end.
        {"larger than the window", repeated(drawn(1100, 1000, TContent::Photograph), 950), {1, 90}},
    };
    for (const Case& row : cases) {
        const TBytes webp = encoded(row.picture, row.settings);
        const TBytes expected = theirs(webp);
        ASSERT_EQ(expected.size(), row.picture.Rgba.size()) << row.name;
        if (row.settings.exact) {
            EXPECT_EQ(expected, row.picture.Rgba) << row.name;
        }
        EXPECT_EQ(ours(webp), expected) << row.name;
    }
}

// A file of the bitstream in one VP8L chunk, as the encoder writes it.
TBytes riff(const TBytes& stream) {
    const auto le = [](TBytes& bytes, std::size_t value) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    };
    TBytes file = {'R', 'I', 'F', 'F'};
    le(file, 4 + 8 + stream.size() + (stream.size() & 1));
    file.insert(file.end(), {'W', 'E', 'B', 'P', 'V', 'P', '8', 'L'});
    le(file, stream.size());
    file.insert(file.end(), stream.begin(), stream.end());
    if (stream.size() & 1)
        file.push_back(0);
    return file;
}

// The picture ReadPicture gives of `bytes` as RGB over black, or the message
// it refuses them with.
std::string readPicture(const TBytes& bytes, std::string* refusal = nullptr) {
    TempDir folder;
    const std::string path = folder.write("picture.webp", std::string(bytes.begin(), bytes.end()));
    std::string rgb;
    int width = 0;
    try {
        ReadPicture(path, 100, 100, TFit::Contain, TRgb{},
                    {[&](int w, int h) {
                         width = w;
                         rgb.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
                     },
                     [&](int y, int first, int step, int count, const std::uint8_t* pixels) {
                         for (int i = 0; i < count; ++i)
                             std::copy(pixels + i * 3, pixels + i * 3 + 3,
                                       &rgb[(static_cast<std::size_t>(y * width) +
                                             static_cast<std::size_t>(first + i * step)) *
                                            3]);
                     }});
    } catch (const TPictureError& error) {
        if (refusal == nullptr)
            throw;
        *refusal = error.what();
    }
    return rgb;
}

const std::string Broken = "WebP が壊れているか、途中で切れています";

// Bits put least significant first, as the format reads them.
class TBits {
public:
    TBits& put(std::uint32_t value, int count) {
        for (int i = 0; i < count; ++i) {
            if (used_ % 8 == 0)
                bytes_.push_back(0);
            bytes_.back() =
                static_cast<std::uint8_t>(bytes_.back() | (value >> i & 1) << (used_ % 8));
            ++used_;
        }
        return *this;
    }
    const TBytes& bytes() const { return bytes_; }

private:
    TBytes bytes_;
    int used_ = 0;
};

using TPart = std::function<void(TBits&)>;

// A simple code of one symbol, which takes no bits.
TPart one(std::uint32_t symbol) {
    return [symbol](TBits& bits) { bits.put(1, 1).put(0, 1).put(1, 1).put(symbol, 8); };
}

// A code given by its lengths (1 or 2; a negative one a run of that many
// zeros), themselves coded with symbols 1 ("0"), 2 ("10") and 18 ("11", a
// run); `tokens` says how many lengths or runs are given.
TPart lengths(std::vector<int> given, int tokens) {
    return [given, tokens](TBits& bits) {
        bits.put(0, 1).put(1, 4);                               // 5 code length code lengths:
        for (const std::uint32_t length : {0u, 2u, 0u, 1u, 2u}) // of 17, 18, 0, 1 and 2
            bits.put(length, 3);
        bits.put(1, 1).put(3, 3).put(static_cast<std::uint32_t>(tokens - 2), 8);
        for (const int length : given) {
            if (length == 1)
                bits.put(0, 1);
            else if (length == 2)
                bits.put(1, 1).put(0, 1);
            else
                bits.put(1, 1).put(1, 1).put(static_cast<std::uint32_t>(-length - 11), 7);
        }
    };
}

// A picture of `width` × 1 in which green symbols 0 (a black pixel) and 257
// (a copy of 2 pixels) have a bit each, and distance symbol 1 (the pixel to
// the left) none; each part may be replaced.
struct TStream {
    std::uint32_t signature = 0x2F, version = 0;
    int width = 3, height = 1;
    TPart transforms = [](TBits& bits) { bits.put(0, 1); };
    TPart cache = [](TBits& bits) { bits.put(0, 1); };
    TPart groupsMap = [](TBits& bits) { bits.put(0, 1); }; // none
    TPart green = lengths({1, -138, -118, 1}, 4);
    TPart red = one(0), blue = one(0), alpha = one(255), distance = one(1);
    TPart pixels = [](TBits& bits) { bits.put(0, 1).put(1, 1); }; // black, then a copy

    TBytes bytes() const {
        TBits bits;
        bits.put(signature, 8).put(static_cast<std::uint32_t>(width - 1), 14);
        bits.put(static_cast<std::uint32_t>(height - 1), 14);
        bits.put(0, 1).put(version, 3);
        for (const TPart& part : {transforms, cache})
            part(bits);
        for (const TPart& part : {groupsMap, green, red, blue, alpha, distance, pixels})
            part(bits);
        return riff(bits.bytes());
    }
};

TStream with(const std::function<void(TStream&)>& change) {
    TStream stream;
    change(stream);
    return stream;
}

TEST(LosslessWebp, AStreamTheFormatDoesNotAllowIsRefused) {
    // The stream as it stands is one: three black pixels.
    const TBytes good = TStream().bytes();
    EXPECT_EQ(theirs(good), TBytes({0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255}));
    EXPECT_EQ(readPicture(good), std::string(9, '\0'));
    const TPart simpleOf = [](TBits& bits) {
        bits.put(1, 1).put(1, 1).put(1, 1).put(50, 8).put(60, 8);
    };
    for (const auto& [name, stream] : std::vector<std::pair<const char*, TStream>>{
             {"a wrong signature", with([](TStream& s) { s.signature = 0x2E; })},
             {"version 1", with([](TStream& s) { s.version = 1; })},
             {"a transform given twice", with([](TStream& s) {
                  s.transforms = [](TBits& bits) {
                      bits.put(1, 1).put(2, 2).put(1, 1).put(2, 2).put(0, 1);
                  };
              })},
             {"a colour cache of 12 bits",
              with([](TStream& s) { s.cache = [](TBits& bits) { bits.put(1, 1).put(12, 4); }; })},
             {"an over-subscribed code", with([](TStream& s) {
                  s.red = lengths({1, 1, 1}, 3);
              })},
             {"an incomplete code", with([](TStream& s) {
                  s.green = lengths({1, 2}, 2);
              })},
             {"no code at all", with([](TStream& s) {
                  s.red = lengths({-138, -118}, 2);
              })},
             {"a simple code's symbols past its alphabet",
              with([&](TStream& s) { s.distance = simpleOf; })},
             {"zeros past the alphabet", with([](TStream& s) {
                  s.distance = lengths({1, 1, -39}, 3);
              })},
             {"more lengths than the alphabet has", with([](TStream& s) {
                  s.distance = lengths({1, 1}, 41);
              })},
             {"a distance before the start",
              with([](TStream& s) { s.pixels = [](TBits& bits) { bits.put(1, 1); }; })},
             {"a copy past the end", with([](TStream& s) { s.width = 2; })},
             {"pixels missing", with([](TStream& s) { s.width = 300; })}}) {
        const TBytes bytes = stream.bytes();
        EXPECT_TRUE(theirs(bytes).empty()) << name << ": libwebp takes it";
        std::string refusal;
        readPicture(bytes, &refusal);
        EXPECT_EQ(refusal, Broken) << name;
    }
}

// A simple code of two symbols, the lower one "0".
TPart two(std::uint32_t first, std::uint32_t second) {
    return [=](TBits& bits) { bits.put(1, 1).put(1, 1).put(1, 1).put(first, 8).put(second, 8); };
}

// A regression: the groups were numbered in the order the map first names
// them, their codes taken in the order they come, so that a map naming a
// later group first gave each block another's codes. A group the map does
// not name is read past.
TEST(LosslessWebp, EachBlockHasTheGroupItsMapNames) {
    const TBytes bytes =
        with([](TStream& s) {
            s.width = 8;
            // Blocks of 4 pixels, the first of group 2, the second of group 0:
            // a map of 2 × 1 whose green is "1" (2) then "0" (0).
            s.groupsMap = [](TBits& bits) {
                bits.put(1, 1).put(0, 3).put(0, 1);
                for (const TPart& part : {two(0, 2), one(0), one(0), one(0), one(0)})
                    part(bits);
                bits.put(1, 1).put(0, 1);
            };
            // Groups 0, 1 and 2 of greens 10, 30 and 20, no bits for a pixel.
            s.green = one(10);
            s.pixels = [](TBits& bits) {
                for (const int green : {30, 20})
                    for (const TPart& part :
                         {one(static_cast<std::uint32_t>(green)), one(0), one(0), one(255), one(0)})
                        part(bits);
            };
        }).bytes();
    TBytes expected;
    for (const int green : {20, 20, 20, 20, 10, 10, 10, 10})
        expected.insert(expected.end(), {0, static_cast<std::uint8_t>(green), 0, 255});
    EXPECT_EQ(theirs(bytes), expected);
    EXPECT_EQ(ours(bytes), expected);
}

// A transform read after the colour indexing works on the bundled pixels, a
// row of 8 indices in one: here a predictor adds the row above's bundle.
// libwebp's encoder writes no such stream.
TEST(LosslessWebp, ATransformAfterTheColoursWorksOnTheBundledPixels) {
    const TBytes bytes =
        with([](TStream& s) {
            s.width = 8;
            s.height = 2;
            s.transforms = [](TBits& bits) {
                // 2 colours, 8 indices a pixel: black, then red 200 (a delta).
                bits.put(1, 1).put(3, 2).put(1, 8);
                bits.put(0, 1); // no colour cache
                for (const TPart& part : {one(0), two(0, 200), one(0), two(0, 255), one(0)})
                    part(bits);
                bits.put(0, 1).put(1, 1).put(1, 1).put(0, 1); // red 0, alpha 255; red 200, alpha 0
                // A predictor on the 1 × 2 bundles, in blocks of 4: one block.
                bits.put(1, 1).put(0, 2).put(0, 3);
                bits.put(0, 1);
                for (const TPart& part : {one(2), one(0), one(0), one(0), one(0)})
                    part(bits);
                bits.put(0, 1); // no more transforms
            };
            // Bundles 0xB2, then 0x11 more than the one above.
            s.green = two(0x11, 0xB2);
            s.alpha = one(0);
            s.distance = one(0);
            s.pixels = [](TBits& bits) { bits.put(1, 1).put(0, 1); };
        }).bytes();
    TBytes expected;
    for (const int index : {0, 1, 0, 0, 1, 1, 0, 1, 1, 1, 0, 0, 0, 0, 1, 1})
        expected.insert(expected.end(), {static_cast<std::uint8_t>(index * 200), 0, 0, 255});
    EXPECT_EQ(theirs(bytes), expected);
    EXPECT_EQ(ours(bytes), expected);
}

// Each byte of a small picture's stream flipped, and the stream cut after
// each byte (its chunk's and the file's sizes made to agree): what libwebp
// decodes decodes alike, what it refuses is refused with the message.
TEST(LosslessWebp, ADamagedPictureIsReadAsLibwebpReadsIt) {
    const TBytes webp = encoded(drawn(23, 17, TContent::Translucent), TSettings{4, 75, true});
    const TBytes stream(webp.begin() + 20, webp.end());
    int refused = 0;
    for (std::size_t at = 0; at < stream.size(); ++at) {
        TBytes flipped = stream;
        flipped[at] ^= 0xFF;
        for (const TBytes& damaged :
             {riff(flipped),
              riff(TBytes(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(at)))}) {
            const TBytes expected = theirs(damaged);
            if (expected.empty()) {
                ++refused;
                std::string refusal;
                readPicture(damaged, &refusal);
                EXPECT_EQ(refusal, Broken) << "byte " << at;
            } else {
                EXPECT_EQ(ours(damaged), expected) << "byte " << at;
            }
        }
    }
    // Every cut, and many of the flips.
    EXPECT_GT(refused, static_cast<int>(stream.size()));
}

// The picture may follow a VP8X chunk and others, each skipped by its size
// (an odd one padded); a VP8L chunk must lie within the RIFF's size, the
// file must hold that, and the canvas must be the picture's size.
TEST(LosslessWebp, ItsChunkIsFoundAmongOthers) {
    const TBytes plain = encoded(drawn(31, 9, TContent::Translucent), TSettings{});
    const TBytes stream(plain.begin() + 20, plain.end());
    const auto file = [&](std::uint32_t canvasWidth, std::uint32_t riffSlack) {
        TBytes chunks = {'V', 'P', '8', 'X', 10, 0, 0, 0, 0x10, 0, 0, 0};
        for (const std::uint32_t size : {canvasWidth - 1, 9u - 1})
            chunks.insert(chunks.end(), {static_cast<std::uint8_t>(size), 0, 0});
        chunks.insert(chunks.end(), {'I', 'C', 'C', 'P', 3, 0, 0, 0, 1, 2, 3, 0});
        chunks.insert(chunks.end(), {'X', 'Y', 'Z', 'W', 0, 0, 0, 0});
        TBytes bytes = riff(stream);
        bytes.insert(bytes.begin() + 12, chunks.begin(), chunks.end());
        const std::size_t size = bytes.size() - 8 - riffSlack;
        for (std::size_t i = 0; i < 4; ++i)
            bytes[4 + i] = static_cast<std::uint8_t>(size >> (8 * i));
        return bytes;
    };
    const std::string expected = readPicture(plain);
    EXPECT_EQ(ours(plain), theirs(plain));
    EXPECT_EQ(readPicture(file(31, 0)), expected);
    for (const auto& [name, bytes] : std::vector<std::pair<const char*, TBytes>>{
             {"a canvas of another size", file(30, 0)},
             {"the picture past the RIFF's end", file(31, 2)},
             {"a file shorter than its RIFF", TBytes(plain.begin(), plain.end() - 1)}}) {
        EXPECT_TRUE(theirs(bytes).empty()) << name << ": libwebp takes it";
        std::string refusal;
        readPicture(bytes, &refusal);
        EXPECT_EQ(refusal, Broken) << name;
    }
}

} // namespace
