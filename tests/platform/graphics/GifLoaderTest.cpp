#include "GifLoader.h"

#include "Bitmap.h"
#include "Exception.h"
#include "GifWriter.h"
#include "TempDir.h"
#include "UnreadableFile.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>

namespace {

// ---- GIFs that the tests build with the writer ----

struct Frame {
    int left = 0, top = 0, width = 4, height = 3;
    bool interlaced = false;
    std::vector<GifColor> localColors; // none: the global table
    std::vector<std::uint8_t> pixels;  // row by row; empty: a pattern
    std::optional<GifControl> control;
};

std::vector<GifColor> palette(int count) {
    std::vector<GifColor> colors;
    for (int i = 0; i < count; ++i)
        colors.push_back({static_cast<std::uint8_t>(i * 37), static_cast<std::uint8_t>(255 - i),
                          static_cast<std::uint8_t>(i * 11)});
    return colors;
}

// A GIF with `frames` over a global table of `globalColors` entries; a
// transparent index in a graphic control extension of every frame when
// `transparent` >= 0.
std::string buildGif(const std::vector<Frame>& frames, int globalColors = 16,
                     int transparent = -1) {
    GifPicture picture{.width = 16, .height = 16, .globalColors = palette(globalColors)};
    for (const Frame& frame : frames) {
        GifFrame& out = picture.frames.emplace_back(GifFrame{.left = frame.left,
                                                             .top = frame.top,
                                                             .width = frame.width,
                                                             .height = frame.height,
                                                             .interlaced = frame.interlaced,
                                                             .localColors = frame.localColors,
                                                             .pixels = frame.pixels,
                                                             .control = frame.control});
        if (out.pixels.empty())
            for (int i = 0; i < frame.width * frame.height; ++i)
                out.pixels.push_back(
                    static_cast<std::uint8_t>((i * 7 + i / frame.width) % globalColors));
        if (transparent >= 0)
            out.control = GifControl{.delayCentiseconds = 10, .transparentIndex = transparent};
    }
    return writeGif(picture);
}

// What the loader made of a file: its size and each pixel's colour, row by row.
struct Decoded {
    int width = 0;
    int height = 0;
    std::vector<TRGBQuad> colors;

    bool empty() const { return width == 0 && height == 0; }
    TRGBQuad at(int x, int y) const { return colors.at(static_cast<std::size_t>(y * width + x)); }
};

Decoded decode(const std::string& bytes) {
    TBitmap bitmap;
    LoadGifBytes(bytes, bitmap);
    Decoded decoded{bitmap.Width(), bitmap.Height(), {}};
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            decoded.colors.push_back(bitmap.Pixel(x, y));
    if (!bitmap.Empty()) {
        EXPECT_EQ(bitmap.BitCount(), 8);
    }
    return decoded;
}

TRGBQuad quad(const GifColor& color) {
    return {color.blue, color.green, color.red, 0};
}
TRGBQuad quad(const GifColorType& color) {
    return {color.Blue, color.Green, color.Red, 0};
}

TEST(GifLoader, DecodesTheFirstImageWithItsColours) {
    const Decoded bitmap = decode(buildGif({Frame{}}));
    ASSERT_EQ(bitmap.width, 4);
    ASSERT_EQ(bitmap.height, 3);
    const std::vector<GifColor> colors = palette(16);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            const int i = y * 4 + x;
            EXPECT_EQ(bitmap.at(x, y), quad(colors[static_cast<std::size_t>((i * 7 + i / 4) % 16)]))
                << x << "," << y;
        }
}

TEST(GifLoader, InterlacedLocalTableTransparentAndLaterFrames) {
    Frame interlaced{.width = 5, .height = 11, .interlaced = true};
    const Decoded plain = decode(buildGif({Frame{.width = 5, .height = 11}}));
    EXPECT_EQ(decode(buildGif({interlaced})).colors, plain.colors) << "rows back in order";

    Frame local{.width = 2, .height = 1, .localColors = {{1, 2, 3}, {4, 5, 6}}, .pixels = {1, 0}};
    EXPECT_EQ(decode(buildGif({local})).colors,
              (std::vector<TRGBQuad>{{6, 5, 4, 0}, {3, 2, 1, 0}}));

    Frame two{.width = 2, .height = 1, .pixels = {2, 3}};
    EXPECT_EQ(decode(buildGif({two}, 16, 2)).colors,
              (std::vector<TRGBQuad>{quad(palette(16)[2]), quad(palette(16)[3])}))
        << "the transparent index keeps its table colour";

    // A later frame, even a damaged one, changes nothing.
    std::string animated = buildGif({two, Frame{.width = 9, .height = 9}});
    const std::size_t trailer = animated.size() - 1;
    animated.resize(trailer - 10); // cut inside the second frame
    EXPECT_EQ(decode(animated).colors, decode(buildGif({two})).colors);
}

TEST(GifLoader, EveryMinimumCodeSize) {
    for (const int colors : {2, 4, 8, 16, 32, 64, 128, 256}) {
        Frame frame{.width = 17, .height = 9};
        for (int i = 0; i < 17 * 9; ++i)
            frame.pixels.push_back(static_cast<std::uint8_t>((i * 13) % colors));
        const Decoded bitmap = decode(buildGif({frame}, colors));
        ASSERT_EQ(bitmap.width, 17) << colors;
        EXPECT_EQ(bitmap.at(16, 8),
                  quad(palette(colors)[static_cast<std::size_t>((152 * 13) % colors)]))
            << colors;
    }
}

TEST(GifLoader, ImageAtAnOffsetIsDrawnAtItWithinItsOwnSize) {
    Frame frame{
        .left = 1, .top = 2, .width = 3, .height = 3, .pixels = {1, 2, 3, 4, 5, 6, 7, 8, 9}};
    const Decoded bitmap = decode(buildGif({frame}));
    ASSERT_EQ(bitmap.width, 3);
    EXPECT_EQ(bitmap.at(1, 2), quad(palette(16)[1])) << "the image's first pixel";
    EXPECT_EQ(bitmap.at(0, 0), quad(palette(16)[0])) << "the strip: background colour 0";
}

TEST(GifLoader, BrokenInputGivesAnEmptyPicture) {
    const std::string good = buildGif({Frame{.width = 30, .height = 20}});
    std::string noImage = good.substr(0, 13 + 48) + ";"; // header, table, trailer
    std::string huge = good;
    // The image descriptor's width and height, 60000 × 60000, in a short file.
    const std::size_t descriptor = good.find(',', 13 + 48);
    huge[descriptor + 5] = huge[descriptor + 7] = '\x60';
    huge[descriptor + 6] = huge[descriptor + 8] = '\xEA';
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"not a GIF", "\x89PNG\r\n\x1A\n" + good},
        {"only the signature", "GIF89a"},
        {"no image", noImage},
        {"huge image in a short file", huge},
    };
    for (const auto& c : cases) {
        TBitmap bitmap;
        bitmap.SetSize(2, 2);
        LoadGifBytes(c.bytes, bitmap);
        EXPECT_TRUE(bitmap.Empty()) << c.name;
    }
    // Cut anywhere before the image's last data byte: empty, never partial.
    const std::size_t lastDataByte = good.size() - 3; // before the block end and trailer
    for (std::size_t length = 0; length < lastDataByte; ++length)
        EXPECT_TRUE(decode(good.substr(0, length)).empty()) << "cut at " << length;
}

TEST(GifLoader, FilesMissingAreSilentAndUnreadableRaise) {
    const TempDir dir;
    const std::string gif = dir.write("a.gif", buildGif({Frame{}}));
    dir.write("folder.gif/x", "");
    TBitmap bitmap;
    LoadGifFile(gif, bitmap);
    EXPECT_EQ(bitmap.Width(), 4);
    LoadGifFile(dir.folder() + "none.gif", bitmap);
    EXPECT_TRUE(bitmap.Empty());
    LoadGifFile(gif, bitmap);
    LoadGifFile(dir.folder() + "folder.gif", bitmap);
    EXPECT_TRUE(bitmap.Empty());

    LoadGifFile(gif, bitmap);
    const std::string loop = dir.folder() + "loop.gif";
    const UnreadableFile held(loop); // exists, cannot be opened
    try {
        LoadGifFile(loop, bitmap);
        FAIL() << "no error";
    } catch (const EFOpenError& error) {
        EXPECT_EQ(error.Message(),
                  "\xCC\xA7\xB2\xD9 " + loop + " \x82\xCD\x8A\x4A\x82\xAF\x82\xDC\x82\xB9\x82\xF1");
    }
    EXPECT_EQ(bitmap.Width(), 4) << "unchanged";
}

// ---- the public corpus, against its reference decodes ----

// The corpus folder with a final "/", or empty when the shared folder beside
// the repository is absent altogether. Within a shared folder that is there,
// every file the tests name must be there too: a missing fixture is a failure.
std::string corpusFolder() {
    const char* shared = std::getenv("KOMA_SHARED_DIR");
    if (!shared || !std::filesystem::is_directory(shared))
        return {};
    return std::string(shared) + "/gif-corpus/";
}

// The bytes of the file at `path`, or nothing when it cannot be opened.
std::optional<std::string> readFixture(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A binary PPM ("P6", maximum 255) with all of its pixel bytes.
struct Ppm {
    int width = 0;
    int height = 0;
    std::string rgb;

    TRGBQuad at(int x, int y) const {
        const auto* pixel = reinterpret_cast<const std::uint8_t*>(rgb.data()) +
                            3 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                 static_cast<std::size_t>(x));
        return {pixel[2], pixel[1], pixel[0], 0};
    }
};

// The picture in `bytes`, or nothing when they are no complete binary PPM.
std::optional<Ppm> parsePpm(const std::string& bytes) {
    std::istringstream header(bytes);
    std::string magic;
    Ppm ppm;
    int maximum = 0;
    header >> magic >> ppm.width >> ppm.height >> maximum;
    const std::streamoff headerEnd = header.tellg(); // -1 when nothing follows the header
    if (!header || headerEnd < 0 || magic != "P6" || maximum != 255 || ppm.width <= 0 ||
        ppm.height <= 0)
        return std::nullopt;
    const auto start = static_cast<std::size_t>(headerEnd) + 1; // one blank ends the header
    const std::size_t size =
        3 * static_cast<std::size_t>(ppm.width) * static_cast<std::size_t>(ppm.height);
    if (start > bytes.size() || bytes.size() - start < size)
        return std::nullopt;
    ppm.rgb = bytes.substr(start, size);
    return ppm;
}

std::vector<std::string> tabCells(const std::string& line) {
    std::vector<std::string> cells;
    std::stringstream stream(line);
    for (std::string cell; std::getline(stream, cell, '\t');)
        cells.push_back(cell);
    return cells;
}

// The corpus manifest's rows cell by cell, its header left out; nothing when
// the manifest is missing.
std::optional<std::vector<std::vector<std::string>>> manifestRows(const std::string& corpus) {
    const std::optional<std::string> manifest = readFixture(corpus + "manifest.tsv");
    if (!manifest)
        return std::nullopt;
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(*manifest);
    std::string line;
    std::getline(lines, line); // the header
    while (std::getline(lines, line))
        rows.push_back(tabCells(line));
    return rows;
}

TEST(GifLoader, AgreesWithTheCorpusReferences) {
    const std::string corpus = corpusFolder();
    if (corpus.empty())
        GTEST_SKIP() << "the shared folder is not beside the repository";
    const auto rows = manifestRows(corpus);
    ASSERT_TRUE(rows) << "missing: " << corpus << "manifest.tsv";
    int compared = 0, empty = 0;
    for (const std::vector<std::string>& cell : *rows) {
        ASSERT_GE(cell.size(), 7u) << (cell.empty() ? "an empty row" : cell.front());
        const std::string& name = cell[0];
        const std::string& expected = cell[4];
        // A missing GIF would load as an empty picture without a word.
        ASSERT_TRUE(std::filesystem::is_regular_file(corpus + name)) << "missing: " << name;
        TBitmap bitmap;
        LoadGifFile(corpus + name, bitmap);
        if (expected == "empty") {
            EXPECT_TRUE(bitmap.Empty()) << name;
            ++empty;
        } else if (expected.starts_with("ref/")) {
            const std::optional<std::string> bytes = readFixture(corpus + expected);
            ASSERT_TRUE(bytes) << "missing: " << expected;
            const std::optional<Ppm> reference = parsePpm(*bytes);
            ASSERT_TRUE(reference) << expected << " is no complete binary PPM";
            EXPECT_EQ(std::to_string(reference->width), cell[5]) << expected;
            EXPECT_EQ(std::to_string(reference->height), cell[6]) << expected;
            ASSERT_EQ(bitmap.Width(), reference->width) << name;
            ASSERT_EQ(bitmap.Height(), reference->height) << name;
            int wrong = 0;
            for (int y = 0; y < reference->height; ++y)
                for (int x = 0; x < reference->width; ++x)
                    wrong += bitmap.Pixel(x, y) != reference->at(x, y);
            EXPECT_EQ(wrong, 0) << name;
            ++compared;
        } else {
            EXPECT_TRUE(expected.starts_with("open:")) << name << ": unknown expectation";
        }
    }
    EXPECT_EQ(compared, 18);
    EXPECT_EQ(empty, 6);
}

// The open points, as decided: a file cut inside its first image is empty; an
// image at an offset is drawn there within its own size, on the background.
TEST(GifLoader, DecidesTheCorpusOpenPoints) {
    const std::string corpus = corpusFolder();
    if (corpus.empty())
        GTEST_SKIP() << "the shared folder is not beside the repository";
    for (const char* name : {"open_trunc_il.gif", "open_offset.gif"})
        ASSERT_TRUE(std::filesystem::is_regular_file(corpus + name)) << "missing: " << name;

    TBitmap truncated;
    LoadGifFile(corpus + "open_trunc_il.gif", truncated);
    EXPECT_TRUE(truncated.Empty());

    // The image's own pixels as giflib decodes them on its own: 16 × 16 at
    // (5, 10), over the global table, background index 0.
    int error = 0;
    GifFileType* gif = DGifOpenFileName((corpus + "open_offset.gif").c_str(), &error);
    ASSERT_NE(gif, nullptr) << error;
    ASSERT_EQ(DGifSlurp(gif), GIF_OK);
    const SavedImage& image = gif->SavedImages[0];
    ASSERT_EQ(image.ImageDesc.Left, 5);
    ASSERT_EQ(image.ImageDesc.Top, 10);
    ASSERT_EQ(image.ImageDesc.Width, 16);
    ASSERT_EQ(image.ImageDesc.Height, 16);
    ASSERT_EQ(image.ImageDesc.ColorMap, nullptr);
    const std::vector<GifColorType> colors(gif->SColorMap->Colors,
                                           gif->SColorMap->Colors + gif->SColorMap->ColorCount);
    const int background = gif->SBackGroundColor;
    const std::vector<GifByteType> raster(image.RasterBits, image.RasterBits + 16 * 16);
    DGifCloseFile(gif, &error);

    TBitmap offset;
    LoadGifFile(corpus + "open_offset.gif", offset);
    ASSERT_EQ(offset.Width(), 16);
    ASSERT_EQ(offset.Height(), 16);
    int wrong = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const int index = x >= 5 && y >= 10
                                  ? raster[static_cast<std::size_t>((y - 10) * 16 + x - 5)]
                                  : background;
            wrong += offset.Pixel(x, y) != quad(colors.at(static_cast<std::size_t>(index)));
        }
    EXPECT_EQ(wrong, 0) << "the image at its offset, the strip in the background colour";
    EXPECT_EQ(offset.Pixel(5, 10), quad(colors.at(raster[0]))) << "the image's first pixel";
}

// ---- what InspectGif tells of a file ----

// The facts in one line, so that a row that fails shows them all.
std::string describe(const GifFacts& facts) {
    std::ostringstream out;
    out << (facts.IsGif ? "GIF" : "no GIF") << ", "
        << (facts.FirstImageDecodes ? "decodes" : "does not decode")
        << (facts.CutShort ? ", cut short" : "") << ", first image " << facts.Width << "x"
        << facts.Height << ", " << facts.ImageCount << " image(s), transparent "
        << (facts.TransparentIndex ? std::to_string(*facts.TransparentIndex) : "none");
    return out.str();
}

TEST(GifFacts, TellWhatAFileHolds) {
    using namespace std::string_literals;
    // 4 x 3 on a 16 x 16 screen; its image descriptor follows the header and
    // the global table: ',' left top width height flags, then the minimum code size.
    const std::string still = buildGif({Frame{}});
    constexpr std::size_t descriptor = 13 + 48;
    const auto withDescriptorBytes = [&](std::size_t offset, const std::string& bytes) {
        return std::string(still).replace(descriptor + offset, bytes.size(), bytes);
    };
    const Frame small{.width = 2, .height = 1, .pixels = {2, 3}};
    const Frame large{.width = 9, .height = 9};
    std::string secondCut = buildGif({small, large});
    secondCut.resize(secondCut.size() - 11); // inside the second image's data
    // A control of index 4 just before the image; more records go between.
    const std::string transparent4 = buildGif({Frame{}}, 16, 4);
    const auto beforeImage = [&](const std::string& records) {
        return std::string(transparent4)
            .insert(transparent4.find(",\0\0\0\0"s, descriptor), records);
    };
    const std::string plainText = "\x21\x01\x0C"s + std::string(12, '\x01') + "\x02Hi\x00"s;

    // The facts of a GIF whose first image shows, and of one whose first
    // image (its descriptor read) does not.
    const auto shows = [](int width, int height, int images, std::optional<int> transparent = {}) {
        return GifFacts{.IsGif = true,
                        .FirstImageDecodes = true,
                        .Width = width,
                        .Height = height,
                        .ImageCount = images,
                        .TransparentIndex = transparent};
    };
    const auto fails = [](bool cutShort, int width, int height) {
        return GifFacts{
            .IsGif = true, .CutShort = cutShort, .Width = width, .Height = height, .ImageCount = 1};
    };

    const struct {
        const char* name;
        std::string bytes;
        GifFacts expected;
    } cases[] = {
        {"empty", "", {}},
        {"not a GIF", "\x89PNG\r\n\x1A\n" + still, {}},
        {"cut inside the header", "GIF89a\x10\x00", {.CutShort = true}},
        {"no image", still.substr(0, descriptor) + ";", {.IsGif = true}},
        {"cut inside an extension before the image",
         transparent4.substr(0, descriptor + 4),
         {.IsGif = true, .CutShort = true}},
        {"cut inside the image", still.substr(0, still.size() - 4), fails(true, 4, 3)},
        {"more pixels than the bytes left could give (6000 x 6000)",
         withDescriptorBytes(5, "\x70\x17\x70\x17"), fails(true, 6000, 6000)},
        {"minimum code size 0", withDescriptorBytes(10, "\0"s), fails(false, 4, 3)},
        {"data ends before the last pixel, the file goes on (6 rows, data for 3)",
         withDescriptorBytes(7, "\x06"), fails(false, 4, 6)},
        {"too large to hold (60000 x 60000)", withDescriptorBytes(5, "\x60\xEA\x60\xEA"),
         fails(false, 60000, 60000)},
        {"still image: its own size, not the screen's", still, shows(4, 3, 1)},
        {"two images", buildGif({small, large}), shows(2, 1, 2)},
        {"three images", buildGif({small, Frame{}, large}), shows(2, 1, 3)},
        {"second image cut short: the first still shows", secondCut, shows(2, 1, 2)},
        {"more images than are counted",
         buildGif(std::vector<Frame>(GifCountedImagesMax + 1, small)),
         shows(2, 1, GifCountedImagesMax)},
        {"transparent index 0", buildGif({Frame{}}, 16, 0), shows(4, 3, 1, 0)},
        {"a control without transparency",
         buildGif({Frame{.control = GifControl{.delayCentiseconds = 10}}}), shows(4, 3, 1)},
        {"transparency on the second image only",
         buildGif(
             {small, Frame{.width = 9, .height = 9, .control = GifControl{.transparentIndex = 3}}}),
         shows(2, 1, 2)},
        {"the last control before the image counts",
         beforeImage("\x21\xF9\x04\x01\x00\x00\x07\x00"s), shows(4, 3, 1, 7)},
        {"an unknown extension between keeps the control", beforeImage("\x21\x99\x02XY\x00"s),
         shows(4, 3, 1, 4)},
        {"a plain-text extension between takes the control", beforeImage(plainText),
         shows(4, 3, 1)},
    };
    for (const auto& c : cases) {
        const GifFacts facts = InspectGif(c.bytes);
        EXPECT_EQ(describe(facts), describe(c.expected)) << c.name;
        EXPECT_EQ(facts.FirstImageDecodes, !decode(c.bytes).empty()) << c.name << ": as loaded";
    }
}

// Every cut of a good file: the loader and InspectGif agree, and a cut that
// keeps the first image from decoding is a cut short (from "GIF" on).
TEST(GifFacts, EveryCutOfAGoodFile) {
    const std::string files[] = {
        buildGif({Frame{.width = 5, .height = 11, .interlaced = true}}, 16, 2),
        buildGif(
            {Frame{.width = 2, .height = 1, .pixels = {2, 3}}, Frame{.width = 9, .height = 9}}),
    };
    for (const std::string& gif : files) {
        ASSERT_TRUE(InspectGif(gif).FirstImageDecodes);
        int decoded = 0;
        for (std::size_t length = 0; length < gif.size(); ++length) {
            const std::string cut = gif.substr(0, length);
            const GifFacts facts = InspectGif(cut);
            EXPECT_EQ(facts.FirstImageDecodes, !decode(cut).empty()) << "cut at " << length;
            EXPECT_EQ(facts.CutShort, !facts.FirstImageDecodes && length >= 3)
                << "cut at " << length;
            decoded += facts.FirstImageDecodes;
        }
        EXPECT_GT(decoded, 0) << "cuts after the first image still decode";
    }
}

// The whole corpus: InspectGif agrees with the loader on every file, and
// with giflib's own reading of the whole file on the images and the first
// image's transparency wherever the first image decodes.
TEST(GifFacts, AgreeWithTheLoaderAndGiflibOnTheCorpus) {
    const std::string corpus = corpusFolder();
    if (corpus.empty())
        GTEST_SKIP() << "the shared folder is not beside the repository";
    const auto rows = manifestRows(corpus);
    ASSERT_TRUE(rows) << "missing: " << corpus << "manifest.tsv";
    int decoded = 0;
    for (const std::vector<std::string>& cell : *rows) {
        const std::string& name = cell.at(0);
        const std::optional<std::string> bytes = readFixture(corpus + name);
        ASSERT_TRUE(bytes) << "missing: " << name;
        const GifFacts facts = InspectGif(*bytes);
        TBitmap bitmap;
        LoadGifBytes(*bytes, bitmap);
        EXPECT_EQ(facts.FirstImageDecodes, !bitmap.Empty()) << name;
        // The manifest names one file cut short; the other failures are not.
        EXPECT_EQ(facts.CutShort, name == "open_trunc_il.gif") << name;
        if (!facts.FirstImageDecodes)
            continue;
        ++decoded;
        EXPECT_EQ(facts.Width, bitmap.Width()) << name;
        EXPECT_EQ(facts.Height, bitmap.Height()) << name;

        int error = 0;
        GifFileType* gif = DGifOpenFileName((corpus + name).c_str(), &error);
        ASSERT_NE(gif, nullptr) << name;
        const int slurped = DGifSlurp(gif);
        const int images = gif->ImageCount;
        GraphicsControlBlock control{};
        if (DGifSavedExtensionToGCB(gif, 0, &control) == GIF_ERROR)
            control.TransparentColor = NO_TRANSPARENT_COLOR;
        DGifCloseFile(gif, &error);
        ASSERT_EQ(slurped, GIF_OK) << name;
        EXPECT_EQ(facts.ImageCount, std::min(images, GifCountedImagesMax)) << name;
        EXPECT_EQ(facts.TransparentIndex.value_or(NO_TRANSPARENT_COLOR), control.TransparentColor)
            << name;
    }
    EXPECT_EQ(decoded, 19) << "the manifest's 18 references and the image at an offset";
}

} // namespace
