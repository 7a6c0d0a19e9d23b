// The GIF writer read back by giflib's own decoder (DGifSlurp), which knows
// nothing of the writer: sizes, places, tables, pixels (interlaced ones put
// back in row order by giflib), extensions and the version.
#include "GifWriter.h"

#include "CaseName.h"

#include <algorithm>
#include <cstring>
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

namespace {

// giflib's reading of `bytes`, all of it; freed with the object.
class Slurped {
public:
    // giflib pulls the bytes through read, which gets this object back as UserData. The members'
    // initializers have therefore run before DGifOpen, which already reads the header. DGifSlurp
    // then decodes every image into SavedImages, so the accessors below need no further reading.
    explicit Slurped(const std::string& bytes) : bytes_(bytes) {
        int error = 0;
        gif_ = DGifOpen(this, read, &error);
        if (gif_ && DGifSlurp(gif_) == GIF_OK)
            return;
        // A constructor that throws gets no destructor call, so the handle has to be closed here
        // or it would leak.
        if (gif_)
            DGifCloseFile(gif_, &error);
        throw std::runtime_error("giflib cannot read the file");
    }
    ~Slurped() {
        int error = 0;
        DGifCloseFile(gif_, &error);
    }
    // giflib holds a pointer to this very object, and the destructor closes the handle. A copy
    // would leave UserData pointing at the wrong object and close the handle twice.
    Slurped(const Slurped&) = delete;
    Slurped& operator=(const Slurped&) = delete;

    const GifFileType& operator*() const { return *gif_; }
    const GifFileType* operator->() const { return gif_; }
    const SavedImage& image(int index) const { return gif_->SavedImages[index]; }
    // RasterBits holds one byte per pixel, a colour index, row after row without padding, so width
    // x height bytes are the whole image. The result is a copy and compares directly with
    // GifFrame's pixels.
    std::vector<std::uint8_t> pixels(int index) const {
        const GifImageDesc& desc = image(index).ImageDesc;
        const GifByteType* bits = image(index).RasterBits;
        return {bits, bits + desc.Width * desc.Height};
    }
    // Reads the graphic control extension saved with image `index`. An image without one fails the
    // expectation, but the test goes on with the zeroed block. EXPECT is needed here because
    // ASSERT cannot be used in a function that returns a value.
    GraphicsControlBlock control(int index) const {
        GraphicsControlBlock block{};
        EXPECT_EQ(DGifSavedExtensionToGCB(gif_, index, &block), GIF_OK);
        return block;
    }

private:
    // Hands out at most what is left. At the end of the bytes the count falls short of `length`,
    // down to 0, which giflib takes as a read error, so a truncated file makes the constructor
    // throw instead of reading past the string.
    static int read(GifFileType* gif, GifByteType* into, int length) {
        auto* self = static_cast<Slurped*>(gif->UserData);
        const std::size_t count =
            std::min(static_cast<std::size_t>(length), self->bytes_.size() - self->at_);
        std::memcpy(into, self->bytes_.data() + self->at_, count);
        self->at_ += count;
        return static_cast<int>(count);
    }

    // A copy, so that a test may pass the temporary string writeGif returns.
    std::string bytes_;
    std::size_t at_ = 0;
    GifFileType* gif_ = nullptr;
};

// giflib's table as the writer's own colour type, for comparing with ==. The black entries that
// pad a table are included, and a null map gives an empty vector.
std::vector<GifColor> tableOf(const ColorMapObject* map) {
    std::vector<GifColor> colors;
    if (map)
        for (int i = 0; i < map->ColorCount; ++i)
            colors.push_back({map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue});
    return colors;
}

// A frame whose every pixel differs from its neighbours: index (x + 3y) mod
// `colors`.
GifFrame patterned(int width, int height, int colors, bool interlaced = false) {
    GifFrame frame{.width = width, .height = height, .interlaced = interlaced};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            frame.pixels.push_back(static_cast<std::uint8_t>((x + 3 * y) % colors));
    return frame;
}

// A picture without loop or control: the signature must stay at the older version. The frame is
// smaller than the screen and off its corner (columns 2 to 8 of 12, rows 1 to 5 of 9), so that
// swapped or dropped offsets show.
TEST(GifWriter, StillPictureComesBackAsWritten) {
    GifFrame frame = patterned(7, 5, 3);
    frame.left = 2;
    frame.top = 1;
    const std::vector<GifColor> colors = {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}};
    const std::string bytes =
        writeGif({.width = 12, .height = 9, .globalColors = colors, .frames = {frame}});
    EXPECT_EQ(bytes.substr(0, 6), "GIF87a") << "no extension";

    const Slurped gif(bytes);
    EXPECT_EQ(gif->SWidth, 12);
    EXPECT_EQ(gif->SHeight, 9);
    EXPECT_EQ(gif->SColorResolution, 8);
    EXPECT_EQ(gif->SBackGroundColor, 0);
    // A table's size is a power of two, so three colours come back as four.
    std::vector<GifColor> padded = colors;
    padded.push_back({0, 0, 0});
    EXPECT_EQ(tableOf(gif->SColorMap), padded) << "padded with black to 4";
    // Fatal, because image(0) below would index an empty array.
    ASSERT_EQ(gif->ImageCount, 1);
    const GifImageDesc& desc = gif.image(0).ImageDesc;
    EXPECT_EQ(desc.Left, 2);
    EXPECT_EQ(desc.Top, 1);
    EXPECT_EQ(desc.Width, 7);
    EXPECT_EQ(desc.Height, 5);
    EXPECT_FALSE(desc.Interlace);
    EXPECT_EQ(desc.ColorMap, nullptr);
    EXPECT_EQ(gif.pixels(0), frame.pixels);
    EXPECT_EQ(gif.image(0).ExtensionBlockCount, 0);
}

// Heights around each pass's start and step, where a wrong pass table puts
// a row in the wrong place or drops it.
TEST(GifWriter, InterlacedRowsComeBackInPlace) {
    // With 256 colours row y holds 3y, 3y + 1 and 3y + 2, at most 59 for the last row of height
    // 20. No index wraps, so each row is unique and a misplaced one is noticed. Heights 1 to 4
    // leave at least one pass empty: the second pass starts at row 4. Height 5 is stored as rows
    // 0, 4, 2, 1, 3.
    for (int height = 1; height <= 20; ++height) {
        const GifFrame frame = patterned(3, height, 256, true);
        const Slurped gif(writeGif({.width = 3,
                                    .height = height,
                                    .globalColors = std::vector<GifColor>(256),
                                    .frames = {frame}}));
        ASSERT_EQ(gif->ImageCount, 1) << height;
        EXPECT_TRUE(gif.image(0).ImageDesc.Interlace) << height;
        EXPECT_EQ(gif.pixels(0), frame.pixels) << "height " << height;
    }
}

// Two frames that differ in what they carry: the first uses the global table and has no
// transparent index, the second is interlaced with a local table and a transparent index. State
// leaking from one frame to the next would show in the second's values.
TEST(GifWriter, AnimationWithLoopControlsAndLocalTables) {
    GifFrame first = patterned(4, 4, 2);
    first.control = GifControl{.disposal = 1, .delayCentiseconds = 30};
    GifFrame second = patterned(2, 3, 5, true);
    second.localColors = {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}, {5, 5, 5}};
    second.control = GifControl{.disposal = 2, .delayCentiseconds = 7, .transparentIndex = 4};
    const std::string bytes = writeGif({.width = 4,
                                        .height = 4,
                                        .globalColors = {{0, 0, 0}, {255, 255, 255}},
                                        .loop = true,
                                        .frames = {first, second}});
    EXPECT_EQ(bytes.substr(0, 6), "GIF89a");

    const Slurped gif(bytes);
    ASSERT_EQ(gif->ImageCount, 2);
    // Before the first image: the loop (leader, then its sub-block) and the
    // first control.
    const SavedImage& image0 = gif.image(0);
    ASSERT_EQ(image0.ExtensionBlockCount, 3);
    EXPECT_EQ(image0.ExtensionBlocks[0].Function, APPLICATION_EXT_FUNC_CODE);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image0.ExtensionBlocks[0].Bytes),
                          static_cast<std::size_t>(image0.ExtensionBlocks[0].ByteCount)),
              "NETSCAPE2.0");
    // The length 3 is given because the literal contains zero bytes: without it the string would
    // end after the first byte. That byte is the sub-block's id, and the other two are the loop
    // count, low byte first.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image0.ExtensionBlocks[1].Bytes),
                          static_cast<std::size_t>(image0.ExtensionBlocks[1].ByteCount)),
              std::string("\x01\x00\x00", 3))
        << "loop count 0: for ever";

    const GraphicsControlBlock control0 = gif.control(0);
    EXPECT_EQ(control0.DisposalMode, 1);
    EXPECT_EQ(control0.DelayTime, 30);
    EXPECT_EQ(control0.TransparentColor, NO_TRANSPARENT_COLOR);
    const GraphicsControlBlock control1 = gif.control(1);
    EXPECT_EQ(control1.DisposalMode, 2);
    EXPECT_EQ(control1.DelayTime, 7);
    EXPECT_EQ(control1.TransparentColor, 4);

    EXPECT_EQ(gif.image(0).ImageDesc.ColorMap, nullptr);
    // Five local colours are padded to eight, and resize adds the same black entries.
    std::vector<GifColor> local = second.localColors;
    local.resize(8);
    EXPECT_EQ(tableOf(gif.image(1).ImageDesc.ColorMap), local);
    EXPECT_EQ(gif.pixels(0), first.pixels);
    EXPECT_EQ(gif.pixels(1), second.pixels);
}

// The exception's type tells who refused: invalid_argument comes from the writer's own checks,
// runtime_error from a giflib call that failed.
TEST(GifWriter, RefusesWhatCannotBeWritten) {
    GifFrame frame = patterned(3, 2, 2);
    // 3 x 2 needs six pixels, and five are left.
    frame.pixels.pop_back();
    EXPECT_THROW(writeGif({.width = 3, .height = 2, .globalColors = {{}, {}}, .frames = {frame}}),
                 std::invalid_argument)
        << "pixels short of width x height";
    EXPECT_THROW(writeGif({.width = 3,
                           .height = 2,
                           .globalColors = std::vector<GifColor>(257),
                           .frames = {patterned(3, 2, 2)}}),
                 std::invalid_argument)
        << "257 colours";
    EXPECT_THROW(writeGif({.width = 3, .height = 2, .frames = {patterned(3, 2, 2)}}),
                 std::runtime_error)
        << "no colour table at all";
}

// One file from a ready-made builder together with what giflib should find in it.
struct ReadyMadeCase {
    const char* name;
    std::string bytes;
    int width, height;
    GifColor colour0, colour1; // the first two entries of the global table
    std::uint8_t topLeft;      // the first pixel; every other one is 0
};

// googletest finds this by the argument's namespace, so it has to stay beside ReadyMadeCase.
// Without it a failure would print the struct's raw contents.
void PrintTo(const ReadyMadeCase& c, std::ostream* os) {
    *os << c.name;
}

class ReadyMade : public testing::TestWithParam<ReadyMadeCase> {};

TEST_P(ReadyMade, DecodesAsDescribed) {
    const ReadyMadeCase& c = GetParam();
    const Slurped gif(c.bytes);
    ASSERT_EQ(gif->ImageCount, 1);
    EXPECT_EQ(gif.image(0).ImageDesc.Width, c.width);
    EXPECT_EQ(gif.image(0).ImageDesc.Height, c.height);
    const std::vector<GifColor> table = tableOf(gif->SColorMap);
    // Fatal, since both entries are indexed next.
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[0], c.colour0);
    EXPECT_EQ(table[1], c.colour1);
    std::vector<std::uint8_t> expected(static_cast<std::size_t>(c.width * c.height), 0);
    expected[0] = c.topLeft;
    EXPECT_EQ(gif.pixels(0), expected);
}

// The last case needs a second table: codes for runs of 1 to 4091 pixels cover 4091 x 4092 / 2 =
// 8,370,186 pixels, and 3000 x 3000 is 9,000,000, so 629,814 pixels come after the second clear
// code.
INSTANTIATE_TEST_SUITE_P(
    Writers, ReadyMade,
    testing::Values(
        ReadyMadeCase{"TwoColour", twoColourGif(9, 4), 9, 4, {255, 0, 0}, {0, 255, 0}, 1},
        ReadyMadeCase{"OneColourSmall", oneColourGif(1, 1, 1, 2, 3), 1, 1, {1, 2, 3}, {}, 0},
        // Past 4091 codes the run table is cleared and starts again.
        ReadyMadeCase{"OneColourPastAFullTable",
                      oneColourGif(3000, 3000, 9, 8, 7),
                      3000,
                      3000,
                      {9, 8, 7},
                      {},
                      0}),
    CaseName());

} // namespace
