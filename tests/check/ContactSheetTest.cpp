// Contact sheets written as PNG and read back by Qt's own reader: where each
// frame lies and what it holds, the labels' strips and how a label is cut
// short, the plain background around them, the file that cannot be written;
// and below them the smooth scaling of the frames and the PNG encoding, each
// against values worked out here.
#include "ContactSheet.h"

#include "Canvas.h"
#include "CodePage.h"
#include "Exception.h"
#include "Font.h"
#include "GuiApplication.h"
#include "PngWriter.h"
#include "SmoothScale.h"
#include "SysUtils.h"
#include "TempDir.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Colours whose three channels differ, so that channels swapped show.
constexpr TColor formColor = 0x204080;  // red 0x80, green 0x40, blue 0x20
constexpr TColor panelColor = 0x3366CC; // red 0xCC, green 0x66, blue 0x33
constexpr TColor laterColor = 0x10E070;

// A TColor holds red in its lowest byte and blue in its third, so the shifts take red first:
// 0x204080 becomes QColor(0x80, 0x40, 0x20).
QColor qcolor(TColor color) {
    return QColor(color & 0xFF, color >> 8 & 0xFF, color >> 16 & 0xFF);
}

TColor grey(int value) {
    // The multiplication repeats one byte in all three channels: 51 is 0x33 and gives 0x333333. It
    // holds for values from 0 to 255; a larger one would carry into the next channel.
    return static_cast<TColor>(value * 0x010101);
}

// A 24-bit picture from its colours, a row after another.
void picture(TBitmap& bitmap, int width, int height, const std::vector<TColor>& colors) {
    // `colors` must hold at least width * height entries, since the loop below indexes it without
    // a check.
    bitmap.SetSize(width, height, pf24bit);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const TColor color = colors[static_cast<std::size_t>(y * width + x)];
            // The row's address is asked of ScanLine for every pixel rather than computed from the
            // first row, so neither the padding at a row's end nor the order of rows in memory
            // matters here.
            std::uint8_t* pixel = bitmap.ScanLine(y) + 3 * x;
            // A 24-bit pixel lies in memory as blue, green, red, the reverse of TColor's bytes
            // from the lowest up; hence the highest of the three goes first.
            pixel[0] = static_cast<std::uint8_t>(color >> 16);
            pixel[1] = static_cast<std::uint8_t>(color >> 8);
            pixel[2] = static_cast<std::uint8_t>(color);
        }
    // Comes after the last write through ScanLine and before the bitmap is handed to anything that
    // reads it.
    bitmap.Changed();
}

// The way back from picture(): the same order, row after row, and the same packing with red
// lowest, so that the result can be compared with a list of colours by ==. It reads through Pixel
// and so does not depend on how the bitmap stores its pixels.
std::vector<TColor> colorsOf(const TBitmap& bitmap) {
    std::vector<TColor> colors;
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x) {
            const TRGBQuad pixel = bitmap.Pixel(x, y);
            colors.push_back(static_cast<TColor>(pixel.Red | pixel.Green << 8 | pixel.Blue << 16));
        }
    return colors;
}

// Colours that differ in every channel from pixel to pixel.
void pattern(TBitmap& bitmap, int width, int height) {
    // Each channel has its own steps across and down, and blue grows with the square of x, so a
    // shifted, mirrored or swapped pixel gives another colour. Pixel (0, 0) has red 0, green 5,
    // blue 200; pixel (1, 0) has red 37, green 118, blue 211. The remainder by 256 keeps each sum
    // within its byte before it is shifted into place.
    std::vector<TColor> colors;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            colors.push_back(static_cast<TColor>((x * 37 + y * 91) % 256 |
                                                 (x * 113 + y * 7 + 5) % 256 << 8 |
                                                 (x * x * 11 + y * 53 + 200) % 256 << 16));
    picture(bitmap, width, height, colors);
}

// `source` at half its size: each pixel the mean of a 2 x 2 block, rounded
// down.
std::vector<TColor> halved(const TBitmap& source) {
    // An odd last row or column would be left out by the division; the case that uses this halves
    // 22 x 14 to 11 x 7, where nothing is left over.
    std::vector<TColor> colors;
    for (int y = 0; y < source.Height() / 2; ++y)
        for (int x = 0; x < source.Width() / 2; ++x) {
            const TRGBQuad block[] = {source.Pixel(2 * x, 2 * y), source.Pixel(2 * x + 1, 2 * y),
                                      source.Pixel(2 * x, 2 * y + 1),
                                      source.Pixel(2 * x + 1, 2 * y + 1)};
            // The channels are summed apart in ints, since four bytes add up to as much as 1020;
            // dividing before the shifts brings each back to a byte and drops the fraction.
            int red = 0, green = 0, blue = 0;
            for (const TRGBQuad& p : block) {
                red += p.Red;
                green += p.Green;
                blue += p.Blue;
            }
            colors.push_back(static_cast<TColor>(red / 4 | green / 4 << 8 | blue / 4 << 16));
        }
    return colors;
}

// A picture of one colour stays that colour under any weighted mean, so a test can look for it in
// the whole frame whatever the scaling from width x height was.
TSheetFrame solid(int width, int height, TColor color, const std::string& label) {
    TSheetFrame frame;
    picture(frame.Picture, width, height,
            std::vector<TColor>(static_cast<std::size_t>(width * height), color));
    frame.Label = label;
    return frame;
}

// Each test runs on a fixture object of its own and so writes into a temporary folder of its own.
// The application object is asked for in SetUp, before any font or picture is used.
class ContactSheet : public testing::Test {
protected:
    void SetUp() override { guiApplication(); }

    // Writes the sheet and reads it back through the file, so a test sees only what a PNG reader
    // sees. The path is the same on each call: a second sheet in one test replaces the first.
    QImage written(const std::vector<TSheetFrame>& frames, const TSheetLayout& layout) const {
        const std::string path = (dir.path() / "sheet.png").string();
        WriteContactSheet(frames, layout, path);
        QImage image(QString::fromStdString(path), "PNG");
        // An EXPECT, because googletest's ASSERT macros can only leave a function that returns
        // void. After a failure here the null image is still returned, and the caller's own checks
        // go on with it.
        EXPECT_FALSE(image.isNull()) << "a PNG file";
        return image.convertToFormat(QImage::Format_RGB32);
    }

    // Frame i's picture and label strip as the layout places them.
    static QRect frameRect(const TSheetLayout& layout, int i) {
        // Frames fill a row from the left before the next row starts, and each cell adds one
        // margin to its own size. With two columns of 60 x 8 frames, a margin of 12 and a strip of
        // 24, frame 1 starts at 12 + 72 = 84 across, and frame 2 at 12 across and 12 + 44 = 56
        // down.
        return QRect(SheetMargin + i % layout.Columns * (layout.FrameWidth + SheetMargin),
                     SheetMargin +
                         i / layout.Columns * (layout.FrameHeight + SheetLabelHeight + SheetMargin),
                     layout.FrameWidth, layout.FrameHeight);
    }
    static QRect labelRect(const TSheetLayout& layout, int i) {
        const QRect frame = frameRect(layout, i);
        // QRect's bottom() is the last row inside the rectangle, not the one after it, so the
        // strip that touches the frame begins one further down.
        return QRect(frame.left(), frame.bottom() + 1, frame.width(), SheetLabelHeight);
    }

    static int countIn(const QImage& image, const QRect& area,
                       const std::function<bool(QColor)>& test) {
        // right() and bottom() belong to the area, hence the <= in both loops. An empty rectangle
        // has them before left() and top() and counts 0.
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                count += test(image.pixelColor(x, y)) ? 1 : 0;
        return count;
    }

    TempDir dir;
};

TEST_F(ContactSheet, LaysFramesOutInRowsWithTheirLabelsOnAPlainBackground) {
    const TSheetLayout layout{.Columns = 2, .FrameWidth = 60, .FrameHeight = 8};
    const std::string longLabel = std::string(60, 'W');
    // The pictures reach the 60 x 8 frame in three ways: the first is halved, the second doubled,
    // and the third squeezed tenfold across and far more down, without regard to its proportions.
    // The labels are one that fits, none, and one of sixty wide letters that must be cut.
    const std::vector<TSheetFrame> frames = {
        solid(120, 16, panelColor, "作品 1"_sjis),
        solid(30, 4, laterColor, ""),
        solid(600, 420, formColor, longLabel),
    };
    const QImage sheet = written(frames, layout);
    // Three frames in two columns take two rows.
    ASSERT_EQ(sheet.width(), 12 + 2 * (60 + 12));
    // The height is 12 + 2 * 44 = 100: every row of frames brings its label strip and the margin
    // below it, also the second row, which is only half filled.
    ASSERT_EQ(sheet.height(), 12 + 2 * (8 + 24 + 12));

    const TColor colors[] = {panelColor, laterColor, formColor};
    for (int i = 0; i < 3; ++i) {
        const QRect frame = frameRect(layout, i);
        // Not one pixel may differ, up to the frame's edges, so a picture blended with the
        // background at its border would fail.
        EXPECT_EQ(countIn(sheet, frame, [&](QColor c) { return c != qcolor(colors[i]); }), 0)
            << "frame " << i << " is its picture, scaled to the frame";
    }
    // Counts any departure from the exact background, so the faint pixels at the smoothed edges of
    // glyphs are ink too.
    const auto inked = [](QColor c) { return c != qcolor(SheetBackground); };
    EXPECT_GT(countIn(sheet, labelRect(layout, 0), inked), 0) << "a label under the first frame";
    EXPECT_EQ(countIn(sheet, labelRect(layout, 1), inked), 0) << "none under the second";
    EXPECT_GT(countIn(sheet, labelRect(layout, 2), inked), 0);

    // The first label is centred across its strip: its ink, within the
    // glyphs' side bearings (a label set at either side misses by 20).
    const QRect strip = labelRect(layout, 0);
    // The two ends start crossed over, so that the first inked column sets both. With no ink at
    // all they would stay so and give equal gaps, 59 and 59; it is the count of the first label's
    // ink above that catches an empty strip.
    int first = strip.right(), last = strip.left();
    for (int x = strip.left(); x <= strip.right(); ++x)
        if (countIn(sheet, QRect(x, strip.top(), 1, strip.height()), inked) > 0) {
            first = std::min(first, x);
            last = std::max(last, x);
        }
    EXPECT_NEAR(first - strip.left(), strip.right() - last, 4);

    // Everything else, the empty fourth place and the long label's overflow
    // included, is background.
    int outside = 0;
    // Goes over the whole sheet rather than the gaps alone, so that ink running past a strip is
    // found wherever it lands.
    for (int y = 0; y < sheet.height(); ++y)
        for (int x = 0; x < sheet.width(); ++x) {
            bool placed = false;
            for (int i = 0; i < 3; ++i)
                placed = placed || frameRect(layout, i).contains(x, y) ||
                         labelRect(layout, i).contains(x, y);
            // The counter is stepped inside the condition, after the two tests that pick out a
            // stray pixel: all strays are counted, but only the first three are reported one by
            // one.
            if (!placed && sheet.pixelColor(x, y) != qcolor(SheetBackground) && ++outside <= 3)
                ADD_FAILURE() << "not background at " << x << ", " << y;
        }
    EXPECT_EQ(outside, 0);
}

// A frame on the sheet is exactly its picture smoothly scaled, worked out
// here: at half the size, the mean of each 2 x 2 block (as the previews
// scale the screens); stretched fivefold, black beside white gives the greys
// between them, which taking the nearest pixel never gives.
struct SheetScaleCase {
    // `expected` is given the picture that `source` has filled, so that a case can derive its
    // values from the pixels themselves. Both are plain function pointers, which lambdas without
    // captures convert to.
    const char* name;
    void (*source)(TBitmap& bitmap);
    int width, height;
    std::vector<TColor> (*expected)(const TBitmap& source);
};

// googletest finds this overload through the type's namespace and prints the case's name in its
// messages instead of the bytes of the struct.
void PrintTo(const SheetScaleCase& c, std::ostream* out) {
    *out << c.name;
}

class ContactSheetScaling : public ContactSheet,
                            public testing::WithParamInterface<SheetScaleCase> {};

const SheetScaleCase sheetScaleCases[] = {
    {"HalfSize", [](TBitmap& bitmap) { pattern(bitmap, 22, 14); }, 11, 7, halved},
    {"FiveFoldWide",
     [](TBitmap& bitmap) {
         picture(bitmap, 2, 1, {clBlack, clWhite});
     },
     10, 3,
     [](const TBitmap&) {
         // The centre of new pixel x lies at (x + 0.5) / 5 in the source, whose own centres are at
         // 0.5 and 1.5. Pixel 3 lies at 0.7, a fifth of the way from black to white: 255 / 5 = 51.
         // Pixels 0 to 2 lie at or before the black centre and 7 to 9 at or past the white one, so
         // they keep those colours.
         std::vector<TColor> colors;
         // The source has a single row, so all three rows of the frame are alike.
         for (int y = 0; y < 3; ++y)
             for (int value : {0, 0, 0, 51, 102, 153, 204, 255, 255, 255})
                 colors.push_back(grey(value));
         return colors;
     }},
};

TEST_P(ContactSheetScaling, FrameIsThePictureScaledSmoothly) {
    TSheetFrame frame;
    GetParam().source(frame.Picture);
    const TBitmap& source = frame.Picture;
    const TSheetLayout layout{
        .Columns = 1, .FrameWidth = GetParam().width, .FrameHeight = GetParam().height};
    // The braces put a copy of the frame into the vector; `frame` stays here, so `source` still
    // refers to the unscaled picture when the expected colours are worked out.
    const QImage sheet = written({frame}, layout);
    const QRect area = frameRect(layout, 0);
    const std::vector<TColor> expected = GetParam().expected(source);
    // Must stop the test on a mismatch, since the loop below indexes `expected` by the frame's
    // size.
    ASSERT_EQ(expected.size(), static_cast<std::size_t>(area.width() * area.height()));
    int differing = 0;
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x) {
            const QColor want = qcolor(expected[static_cast<std::size_t>(y * area.width() + x)]);
            const QColor got = sheet.pixelColor(area.left() + x, area.top() + y);
            if (got != want && ++differing <= 3)
                ADD_FAILURE() << "at " << x << ", " << y << ": " << got.name().toStdString()
                              << " instead of " << want.name().toStdString();
        }
    EXPECT_EQ(differing, 0);
}

// The suffix becomes part of the test's name, so each case's name must be unique in its table and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, ContactSheetScaling, testing::ValuesIn(sheetScaleCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(ContactSheet, EmptyPictureLeavesItsFrameBackground) {
    // Its picture is never given a size, so there is nothing to scale into the frame.
    TSheetFrame empty;
    empty.Label = "空"_sjis;
    const TSheetLayout layout{.Columns = 1, .FrameWidth = 40, .FrameHeight = 6};
    const QImage sheet = written({empty}, layout);
    EXPECT_EQ(
        countIn(sheet, frameRect(layout, 0), [](QColor c) { return c != qcolor(SheetBackground); }),
        0);
    EXPECT_GT(
        countIn(sheet, labelRect(layout, 0), [](QColor c) { return c != qcolor(SheetBackground); }),
        0)
        << "the label all the same";
}

// How a label is cut to its frame's width, in the labels' font as the
// window system measures it.
enum class Fit { Whole, Cut, Nothing };

// The width is a function because some cases need the label measured in the font first. The table
// is filled before main runs, when there is no application object yet; the test calls the function
// once there is one.
struct LabelCase {
    const char* name;
    std::string label;
    int (*width)(const std::string& label, const TFont& font);
    Fit fit;
};

void PrintTo(const LabelCase& c, std::ostream* out) {
    *out << c.name;
}

class LabelThatFitsCase : public testing::TestWithParam<LabelCase> {};

// The two cases around the label's exact width fix the limit: a width equal to the text's still
// takes it whole, and one pixel less cuts it. The mixed label alternates characters of one and two
// bytes, so that counting bytes in pairs would not find its character starts.
const LabelCase labelCases[] = {
    {"NarrowerThanTheFrame", "作品 1 ページ 1"_sjis,
     [](const std::string&, const TFont&) { return 300; }, Fit::Whole},
    {"ExactlyTheFramesWidth", "作品 1 通販"_sjis,
     [](const std::string& label, const TFont& font) { return TextWidth(font, label); },
     Fit::Whole},
    {"OnePixelWider", "作品 1 通販"_sjis,
     [](const std::string& label, const TFont& font) { return TextWidth(font, label) - 1; },
     Fit::Cut},
    {"LongAscii", std::string(60, 'W'), [](const std::string&, const TFont&) { return 60; },
     Fit::Cut},
    // Cut between double-byte characters, never inside one.
    {"LongJapanese", "漫画見本集作品選択"_sjis, [](const std::string&, const TFont&) { return 50; },
     Fit::Cut},
    {"MixedWidths", "aあbいcうdえeお"_sjis,
     [](const std::string& label, const TFont& font) { return TextWidth(font, label) / 2; },
     Fit::Cut},
    {"NotEvenTheEllipsis", "作品"_sjis, [](const std::string&, const TFont&) { return 1; },
     Fit::Nothing},
};

TEST_P(LabelThatFitsCase, IsWholeOrCutBetweenCharactersWithAnEllipsis) {
    guiApplication();
    TFont font;
    // The widths depend on the height, so the font must be as high as the sheet's own labels
    // before anything is measured.
    font.SetHeight(SheetLabelFontHeight);
    const std::string& label = GetParam().label;
    const int width = GetParam().width(label, font);
    const std::string fitted = LabelThatFits(label, font, width);
    const std::string ellipsis = "…"_sjis;
    switch (GetParam().fit) {
    case Fit::Whole:
        EXPECT_EQ(fitted, label);
        break;
    case Fit::Nothing:
        EXPECT_EQ(fitted, "");
        // An empty result is right only where the ellipsis alone is already too wide, so the
        // case's width is checked as well.
        EXPECT_GT(TextWidth(font, ellipsis), width);
        break;
    case Fit::Cut: {
        // At least one character must be kept before the ellipsis. Stopping here also keeps the
        // subtraction below from going under zero, which in an unsigned size would wrap round and
        // make substr throw.
        ASSERT_GT(fitted.size(), ellipsis.size()) << toUtf8(fitted);
        ASSERT_EQ(fitted.substr(fitted.size() - ellipsis.size()), ellipsis) << toUtf8(fitted);
        const std::string kept = fitted.substr(0, fitted.size() - ellipsis.size());
        // Something must have been dropped; this also ensures that there is a next character at
        // kept.size() for charLength to measure further down.
        ASSERT_LT(kept.size(), label.size());
        EXPECT_EQ(label.substr(0, kept.size()), kept);
        // The second byte of a double-byte character can have the value of an ordinary letter, so
        // comparing the bytes as above does not show a character cut in half.
        EXPECT_TRUE(isCharStart(label, kept.size())) << "not inside a character";
        EXPECT_LE(TextWidth(font, fitted), width);
        // The same cut with one more whole character, of one byte or two as charLength says. If
        // that fitted as well, the label would have been cut too early.
        const std::string oneMore =
            label.substr(0, kept.size() + charLength(label, kept.size())) + ellipsis;
        EXPECT_GT(TextWidth(font, oneMore), width) << "the longest start that fits";
        break;
    }
    }
}

INSTANTIATE_TEST_SUITE_P(Labels, LabelThatFitsCase, testing::ValuesIn(labelCases),
                         [](const auto& test) { return std::string(test.param.name); });

// `path` may also prepare the folder that it is given, so it has to run before the state at the
// path is noted.
struct UnwritablePath {
    const char* name;
    std::string (*path)(const TempDir& dir);
};

void PrintTo(const UnwritablePath& c, std::ostream* out) {
    *out << c.name;
}

class ContactSheetNotWritten : public testing::TestWithParam<UnwritablePath> {};

const UnwritablePath unwritablePaths[] = {
    {"FolderMissing", [](const TempDir& dir) { return dir.folder() + "missing/sheet.png"; }},
    {"PathIsAFolder",
     [](const TempDir& dir) {
         // A folder already has the name that the sheet should get, so no file can be created
         // there.
         std::filesystem::create_directory(dir.path() / "sheet.png");
         return dir.folder() + "sheet.png";
     }},
};

TEST_P(ContactSheetNotWritten, RaisesTheCreateErrorNamingThePath) {
    guiApplication();
    const TempDir dir;
    const std::string path = GetParam().path(dir);
    std::error_code ignored;
    // Taken after the case has made its path. The overload with an error code does not throw for a
    // path that does not exist but gives the type not_found, which can then be compared like any
    // other.
    const auto before = std::filesystem::status(path, ignored).type();
    try {
        WriteContactSheet({solid(4, 4, panelColor, "x")}, {}, path);
        ADD_FAILURE() << "no error";
    } catch (const EFCreateError& error) {
        EXPECT_EQ(error.Message(), Format("ﾌｧｲﾙ %s を作成できません"_sjis, path));
    }
    // The missing file must still be missing and the folder still a folder, so a failed call
    // leaves nothing half written under that name.
    EXPECT_EQ(std::filesystem::status(path, ignored).type(), before)
        << "what was at the path is as it was";
}

INSTANTIATE_TEST_SUITE_P(Paths, ContactSheetNotWritten, testing::ValuesIn(unwritablePaths),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(ContactSheetTooLarge, RaisesTheCreateErrorAndWritesNothing) {
    guiApplication();
    const TempDir dir;
    // The folder exists and the name in it is free, so the error can only come from the sheet's
    // size.
    const std::string path = dir.folder() + "sheet.png";
    try {
        // Each side, 1048576, fits an int, but the frame has 2^40 pixels, more than 32 bits can
        // count; at three bytes a pixel that would be 3 TiB.
        WriteContactSheet({solid(4, 4, panelColor, "x")},
                          {.Columns = 1, .FrameWidth = 1 << 20, .FrameHeight = 1 << 20}, path);
        ADD_FAILURE() << "no error";
    } catch (const EFCreateError& error) {
        EXPECT_EQ(error.Message(), Format("ﾌｧｲﾙ %s を作成できません"_sjis, path));
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

// The limit on a sheet's PNG rows, 3 bytes a pixel and each row's filter
// byte, on sheets of odd sizes: each is written at its own size and refused
// at one byte less, leaving no file.
struct SheetLimitCase {
    const char* name;
    std::size_t frames;
    TSheetLayout layout;
    int width, height; // the sheet's
    std::uint64_t rowBytes;
};

const SheetLimitCase sheetLimitCases[] = {
    // 29 x 49: rows of 88 bytes.
    {"OneFrame", 1, {.Columns = 1, .FrameWidth = 5, .FrameHeight = 1}, 29, 49, 4312},
    // Two rows of frames, 50 x 88: rows of 151 bytes.
    {"TwoRowsOfFrames", 3, {.Columns = 2, .FrameWidth = 7, .FrameHeight = 2}, 50, 88, 13288},
};

TEST(ContactSheetLimit, WritesASheetAtTheLimitAndNoneAByteLarger) {
    guiApplication();
    for (const SheetLimitCase& c : sheetLimitCases) {
        SCOPED_TRACE(c.name);
        const TempDir dir;
        const std::string path = dir.folder() + "sheet.png";
        const std::vector<TSheetFrame> frames(c.frames, solid(4, 4, panelColor, "x"));
        try {
            WriteContactSheet(frames, c.layout, path, c.rowBytes - 1);
            ADD_FAILURE() << "no error a byte past the limit";
        } catch (const EFCreateError& error) {
            EXPECT_EQ(error.Message(), Format("ﾌｧｲﾙ %s を作成できません"_sjis, path));
        }
        EXPECT_FALSE(std::filesystem::exists(path));

        WriteContactSheet(frames, c.layout, path, c.rowBytes);
        EXPECT_EQ(QImage(QString::fromStdString(path), "PNG").size(), QSize(c.width, c.height));
    }
}

// One byte past the checker's own limit, 1 GiB: a sheet 108 x 3303821, rows of
// 325 bytes, 2^30 + 1 in all, refused before anything of it is made.
TEST(ContactSheetLimit, RefusesASheetAByteLargerThanAGibibyte) {
    guiApplication();
    const TempDir dir;
    const std::string path = dir.folder() + "sheet.png";
    EXPECT_THROW(WriteContactSheet({solid(4, 4, panelColor, "x")},
                                   {.Columns = 1, .FrameWidth = 84, .FrameHeight = 3303773}, path),
                 EFCreateError);
    EXPECT_FALSE(std::filesystem::exists(path));
}

// Scaling, each direction shrinking, keeping or growing, against values
// worked out by hand (in red, green and blue where the channels could mix).
struct ScaleCase {
    // `source` and `expected` list their colours row after row and must match the sizes beside
    // them: picture() reads sourceWidth * sourceHeight entries, and the result is compared as a
    // whole list.
    const char* name;
    int sourceWidth, sourceHeight;
    std::vector<TColor> source;
    int width, height;
    std::vector<TColor> expected;
};

void PrintTo(const ScaleCase& c, std::ostream* out) {
    *out << c.name;
}

class Scaling : public testing::TestWithParam<ScaleCase> {};

// Fractions are dropped: 10 + 20 + 30 + 41 is 101, a quarter of it 25. In the case by a third, the
// first pixel's blue is (2 * 30 + 90) / 3 = 50, its green (2 * 255 + 90) / 3 = 200 and its red 90
// / 3 = 30, which is 0x32C81E. Growing downwards, the second row's centre lies a quarter of the
// way from red to blue: red 191.25 gives 0xBF and blue 63.75 gives 0x3F.
const ScaleCase scaleCases[] = {
    {"SameSizeIsACopy",
     3,
     2,
     {formColor, panelColor, laterColor, clWhite, clBlack, 0x123456},
     3,
     2,
     {formColor, panelColor, laterColor, clWhite, clBlack, 0x123456}},
    // Each of two pixels covers one and a half: two thirds of one, one third
    // of the middle one.
    {"ByAThirdWeighsWhatEachCovers",
     3,
     1,
     {0x1EFF00, 0x5A5A5A, 0x9600FF},
     2,
     1,
     {0x32C81E, 0x821EC8}},
    {"HalvesRoundDown", 2, 1, {grey(0), grey(255)}, 1, 1, {grey(127)}},
    {"AllToOnePixel", 4, 1, {grey(10), grey(20), grey(30), grey(41)}, 1, 1, {grey(25)}},
    // The centres of the new pixels fall 0.2 of a source pixel apart; those
    // beyond the outer centres keep the outer colours.
    {"GrowingBlendsTheNearestTwo",
     2,
     1,
     {clBlack, clWhite},
     10,
     1,
     {grey(0), grey(0), grey(0), grey(51), grey(102), grey(153), grey(204), grey(255), grey(255),
      grey(255)}},
    {"GrowingDownwards",
     1,
     2,
     {0x0000FF, 0xFF0000},
     1,
     4,
     {0x0000FF, 0x3F00BF, 0xBF003F, 0xFF0000}},
    {"OnePixelFillsTheFrame", 1, 1, {panelColor}, 3, 2, std::vector<TColor>(6, panelColor)},
    {"ShrinkingAcrossGrowingDown",
     4,
     1,
     {grey(0), grey(100), grey(200), grey(250)},
     2,
     3,
     {grey(50), grey(225), grey(50), grey(225), grey(50), grey(225)}},
};

TEST_P(Scaling, WeighsTheSourcePixels) {
    const ScaleCase& c = GetParam();
    TBitmap source, scaled;
    picture(source, c.sourceWidth, c.sourceHeight, c.source);
    ScaleSmoothly(source, c.width, c.height, scaled);
    ASSERT_EQ(scaled.Width(), c.width);
    ASSERT_EQ(scaled.Height(), c.height);
    // The format is checked apart because colorsOf reads colours through Pixel and would not show
    // it.
    EXPECT_EQ(scaled.BitCount(), 24);
    EXPECT_EQ(colorsOf(scaled), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, Scaling, testing::ValuesIn(scaleCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(ScalingOther, APaletteBitmapGivesItsColours) {
    TBitmap indexed;
    indexed.SetSize(2, 2, pf8bit);
    indexed.SetColorTable(
        {{.Blue = 0, .Green = 0, .Red = 200}, {.Blue = 100, .Green = 40, .Red = 0}});
    // Index 1 goes to two opposite corners; the other two pixels are not written, and the expected
    // colour counts on their being index 0. The mean is then taken over colours, not indexes: red
    // (200 + 200) / 4 = 100, green (40 + 40) / 4 = 20, blue (100 + 100) / 4 = 50.
    indexed.ScanLine(0)[1] = 1;
    indexed.ScanLine(1)[0] = 1;
    indexed.Changed();
    TBitmap scaled;
    ScaleSmoothly(indexed, 1, 1, scaled);
    EXPECT_EQ(colorsOf(scaled), std::vector<TColor>{0x321464}); // red 100, green 20, blue 50
}

TEST(ScalingOther, AnEmptySourceGivesAnEmptyBitmap) {
    TBitmap scaled;
    // The target holds a pixel beforehand, so that finding it empty afterwards shows that the old
    // picture was dropped and not merely left alone.
    picture(scaled, 1, 1, {clWhite});
    ScaleSmoothly(TBitmap(), 5, 5, scaled);
    EXPECT_TRUE(scaled.Empty());
}

// PNG files read back by Qt's reader (libpng, which checks every chunk's
// CRC), at sizes whose rows are no multiple of four bytes.
class PngEncoding : public testing::TestWithParam<std::pair<int, int>> {};

TEST_P(PngEncoding, ReadsBackAsTheSamePixels) {
    const auto [width, height] = GetParam();
    TBitmap bitmap;
    pattern(bitmap, width, height);
    const std::string png = EncodePng(bitmap);
    // Guards the two bytes read below. The signature takes 8 bytes, the first chunk's length and
    // type 4 each, the width and height 4 each: 24 in all, so the bit depth is at index 24 and the
    // colour type at 25.
    ASSERT_GE(png.size(), 26u);
    EXPECT_EQ(png[24], 8) << "8 bits a sample";
    EXPECT_EQ(png[25], 2) << "RGB";
    QImage image;
    ASSERT_TRUE(
        image.loadFromData(QByteArray(png.data(), static_cast<qsizetype>(png.size())), "PNG"));
    // The pixel comparison below would pass for an opaque alpha channel too, so its absence is
    // checked by itself.
    EXPECT_FALSE(image.hasAlphaChannel());
    ASSERT_EQ(image.width(), width);
    ASSERT_EQ(image.height(), height);
    int differing = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const TRGBQuad want = bitmap.Pixel(x, y);
            differing += image.pixelColor(x, y) != QColor(want.Red, want.Green, want.Blue) ? 1 : 0;
        }
    EXPECT_EQ(differing, 0);
}

// The sizes run from a single pixel to 300 * 210 * 3 = 189000 bytes of colours, well beyond the 32
// KiB that deflate can look back over.
INSTANTIATE_TEST_SUITE_P(Sizes, PngEncoding,
                         testing::Values(std::pair{1, 1}, std::pair{3, 2}, std::pair{17, 5},
                                         std::pair{300, 210}),
                         [](const auto& test) {
                             // Makes names such as 17x5; googletest allows no commas or brackets
                             // in them, so the pair cannot be printed as it is.
                             return std::to_string(test.param.first) + "x" +
                                    std::to_string(test.param.second);
                         });

TEST(PngEncodingRefused, AnEmptyBitmap) {
    // A bitmap without pixels has to raise the exception, not give back an empty string that a
    // caller could write out as a file.
    EXPECT_THROW(EncodePng(TBitmap()), std::length_error);
}

// The limit on the pixel rows, 3 bytes a pixel and each row's filter byte,
// on pictures whose rows are no multiple of four bytes: each is taken at its
// own size and refused at one byte less.
TEST(PngEncodingLimit, TakesAPictureAtTheLimitAndNoneAByteLarger) {
    struct Case {
        const char* name;
        int width, height;
        std::uint64_t rowBytes;
    };
    const Case cases[] = {
        {"ThreeRows", 7, 3, 66}, // rows of 22 bytes; 63 without the filter bytes
        {"OneRow", 10, 1, 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TBitmap bitmap;
        pattern(bitmap, c.width, c.height);
        EXPECT_THROW(EncodePng(bitmap, c.rowBytes - 1), std::length_error);
        const std::string png = EncodePng(bitmap, c.rowBytes);
        QImage image;
        ASSERT_TRUE(
            image.loadFromData(QByteArray(png.data(), static_cast<qsizetype>(png.size())), "PNG"));
        EXPECT_EQ(image.size(), QSize(c.width, c.height));
    }
}

} // namespace
