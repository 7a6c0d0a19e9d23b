// A window's pixels grabbed as it paints, and contact sheets written as PNG
// and read back: where each frame lies, what it holds, the labels' strips,
// the plain background around them, and the file that cannot be written.
#include "ContactSheet.h"

#include "CodePage.h"
#include "Exception.h"
#include "Form.h"
#include "GuiApplication.h"
#include "Panel.h"
#include "SysUtils.h"
#include "TempDir.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// Colours whose three channels differ, so that channels swapped show.
constexpr TColor formColor = 0x204080;  // red 0x80, green 0x40, blue 0x20
constexpr TColor panelColor = 0x3366CC; // red 0xCC, green 0x66, blue 0x33
// Red 0x70, green 0xE0, blue 0x10: differs from both other colours in each channel, so a stale
// grab cannot pass for a new one.
constexpr TColor laterColor = 0x10E070;

// TColor keeps red in its low byte, the reverse of the quad's order: panelColor 0x3366CC gives
// Blue 0x33, Green 0x66, Red 0xCC. The quad's fourth member is left out and so is zero.
TRGBQuad quad(TColor color) {
    return {.Blue = static_cast<std::uint8_t>(color >> 16 & 0xFF),
            .Green = static_cast<std::uint8_t>(color >> 8 & 0xFF),
            .Red = static_cast<std::uint8_t>(color & 0xFF)};
}

// The same unpacking for pixels read through QImage. The colour is opaque, as are the pixels of a
// Format_RGB32 image, so the two compare equal.
QColor qcolor(TColor color) {
    return QColor(color & 0xFF, color >> 8 & 0xFF, color >> 16 & 0xFF);
}

struct GrabCase {
    const char* name;
    bool shown;
};

// GoogleTest finds this by argument lookup and prints the case's name in its messages instead of
// the struct's bytes.
void PrintTo(const GrabCase& c, std::ostream* out) {
    *out << c.name;
}

class GrabbedWindow : public testing::TestWithParam<GrabCase> {
protected:
    void SetUp() override {
        // Qt needs its application object before any widget is made, so this comes before the
        // form.
        guiApplication();
        form = std::make_unique<TForm>(nullptr);
        form->SetBounds(0, 0, 40, 30);
        form->SetColor(formColor);
        panel = new TPanel(form.get());
        panel->SetParent(form.get());
        // A bevel would draw over the panel's edge, where the test expects the plain panel colour
        // at (10, 2).
        panel->SetBevelOuter(bvNone);
        panel->SetBounds(10, 2, 12, 8); // in the upper half: rows upside down show
        panel->SetColor(panelColor);
        if (GetParam().shown)
            form->Show();
        // Handles what is pending, so that in the shown case the window has had its chance to
        // paint before the first grab.
        guiApplication().ProcessMessages();
    }

    std::unique_ptr<TForm> form;
    TPanel* panel = nullptr;
};

TEST_P(GrabbedWindow, GivesTheWindowAsItPaintsNow) {
    TBitmap grabbed;
    GrabWindow(*form, grabbed);
    ASSERT_EQ(grabbed.Width(), 40);
    ASSERT_EQ(grabbed.Height(), 30);
    EXPECT_EQ(grabbed.BitCount(), 24);
    EXPECT_EQ(grabbed.Pixel(15, 5), quad(panelColor));
    EXPECT_EQ(grabbed.Pixel(10, 2), quad(panelColor)) << "the panel's top-left corner";
    EXPECT_EQ(grabbed.Pixel(9, 2), quad(formColor));
    // The panel covers rows 2 to 9. With the 30 rows upside down, row 25 would hold row 4 and show
    // the panel's colour here.
    EXPECT_EQ(grabbed.Pixel(15, 25), quad(formColor)) << "under the panel";
    EXPECT_EQ(grabbed.Pixel(39, 29), quad(formColor));

    // A change not yet painted through the loop shows at the next grab.
    panel->SetColor(laterColor);
    // No messages are processed between the colour change and this grab. The bitmap still holds
    // the first picture, which the grab has to replace.
    GrabWindow(*form, grabbed);
    EXPECT_EQ(grabbed.Pixel(15, 5), quad(laterColor));
}

INSTANTIATE_TEST_SUITE_P(HiddenOrShown, GrabbedWindow,
                         testing::Values(GrabCase{"Hidden", false}, GrabCase{"Shown", true}),
                         [](const auto& test) { return std::string(test.param.name); });

TSheetFrame solid(int width, int height, TColor color, const std::string& label) {
    TSheetFrame frame;
    frame.Picture.SetSize(width, height, pf24bit);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Three bytes a pixel, blue first. Asking ScanLine for each row leaves row order and
            // padding to the bitmap.
            std::uint8_t* pixel = frame.Picture.ScanLine(y) + 3 * x;
            const TRGBQuad q = quad(color);
            pixel[0] = q.Blue;
            pixel[1] = q.Green;
            pixel[2] = q.Red;
        }
    frame.Label = label;
    return frame;
}

class ContactSheet : public testing::Test {
protected:
    void SetUp() override { guiApplication(); }

    // Writes the frames to the test's own folder and reads the file back. The check on the image
    // is an EXPECT because ASSERT macros cannot be used in a function that returns a value.
    QImage written(const std::vector<TSheetFrame>& frames, const TSheetLayout& layout) const {
        const std::string path = (dir.path() / "sheet.png").string();
        WriteContactSheet(frames, layout, path);
        QImage image(QString::fromStdString(path));
        EXPECT_FALSE(image.isNull()) << "a PNG file";
        return image.convertToFormat(QImage::Format_RGB32);
    }

    // Frame i's picture and label strip as the layout places them.
    static QRect frameRect(const TSheetLayout& layout, int i) {
        // Column is i % Columns and row is i / Columns. With two columns of 60 x 8 frames, a
        // margin of 12 and label strips of 24, frame 2 lies in column 0, row 1, at x = 12, y = 12
        // + (8 + 24 + 12) = 56.
        return QRect(SheetMargin + i % layout.Columns * (layout.FrameWidth + SheetMargin),
                     SheetMargin +
                         i / layout.Columns * (layout.FrameHeight + SheetLabelHeight + SheetMargin),
                     layout.FrameWidth, layout.FrameHeight);
    }
    static QRect labelRect(const TSheetLayout& layout, int i) {
        const QRect frame = frameRect(layout, i);
        // QRect's bottom() is the last row inside the rectangle, so the strip starts one below: a
        // frame in rows 12 to 19 has its label in rows 20 to 43.
        return QRect(frame.left(), frame.bottom() + 1, frame.width(), SheetLabelHeight);
    }

    static int countIn(const QImage& image, const QRect& area,
                       const std::function<bool(QColor)>& test) {
        int count = 0;
        // Both loops include their end, since bottom() and right() still belong to the area.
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
    // One picture is halved, one doubled, and one shrunk by 10 across and 52.5 down, so a frame is
    // filled even when the proportions differ. Sixty W's are far too wide for a 60-pixel strip.
    const std::vector<TSheetFrame> frames = {
        solid(120, 16, panelColor, "作品 1"_sjis),
        solid(30, 4, laterColor, ""),
        solid(600, 420, formColor, longLabel),
    };
    const QImage sheet = written(frames, layout);
    // Three frames in two columns take two rows.
    ASSERT_EQ(sheet.width(), 12 + 2 * (60 + 12));
    // That is 156 x 100 pixels. Margin and label height are written as numbers, so a change to the
    // constants fails here, whereas frameRect would follow it. Stopping on a wrong size also keeps
    // the pixel reads below inside the image.
    ASSERT_EQ(sheet.height(), 12 + 2 * (8 + 24 + 12));

    const TColor colors[] = {panelColor, laterColor, formColor};
    for (int i = 0; i < 3; ++i) {
        const QRect frame = frameRect(layout, i);
        EXPECT_EQ(countIn(sheet, frame, [&](QColor c) { return c != qcolor(colors[i]); }), 0)
            << "frame " << i << " is its picture, scaled to the frame";
    }
    // Any pixel that is not exactly background counts as ink, the soft edges of letters included.
    const auto inked = [](QColor c) { return c != qcolor(SheetBackground); };
    EXPECT_GT(countIn(sheet, labelRect(layout, 0), inked), 0) << "a label under the first frame";
    EXPECT_EQ(countIn(sheet, labelRect(layout, 1), inked), 0) << "none under the second";
    EXPECT_GT(countIn(sheet, labelRect(layout, 2), inked), 0);

    // Everything else, the empty fourth place and the long label's overflow
    // included, is background.
    int outside = 0;
    for (int y = 0; y < sheet.height(); ++y)
        for (int x = 0; x < sheet.width(); ++x) {
            bool placed = false;
            for (int i = 0; i < 3; ++i)
                placed = placed || frameRect(layout, i).contains(x, y) ||
                         labelRect(layout, i).contains(x, y);
            // The order of the conditions matters: outside is raised only for a wrong pixel, and
            // it goes on counting after the first three have been reported.
            if (!placed && sheet.pixelColor(x, y) != qcolor(SheetBackground) && ++outside <= 3)
                ADD_FAILURE() << "not background at " << x << ", " << y;
        }
    EXPECT_EQ(outside, 0);
}

TEST_F(ContactSheet, ScalesSmoothly) {
    // Black beside white, stretched fivefold: greys between them, which
    // taking the nearest pixel never gives.
    TSheetFrame frame = solid(2, 1, clBlack, "");
    // Three bytes on is the second pixel of the only row; the first stays black.
    std::uint8_t* white = frame.Picture.ScanLine(0) + 3;
    white[0] = white[1] = white[2] = 0xFF;
    const TSheetLayout layout{.Columns = 1, .FrameWidth = 10, .FrameHeight = 6};
    const QImage sheet = written({frame}, layout);
    const QRect area = frameRect(layout, 0);
    EXPECT_EQ(sheet.pixelColor(area.topLeft()), QColor(Qt::black));
    // The centre of the last of ten columns falls at 9.5 x 2 / 10 = 1.9 in the picture, beyond the
    // white pixel's centre at 1.5, so it has no black to blend with.
    EXPECT_EQ(sheet.pixelColor(area.topRight()), QColor(Qt::white));
    EXPECT_GT(countIn(sheet, area,
                      [](QColor c) { return c != QColor(Qt::black) && c != QColor(Qt::white); }),
              0);
}

TEST_F(ContactSheet, EmptyPictureLeavesItsFrameBackground) {
    // The picture is given no size, but the frame still has a label, so the sheet is written with
    // nothing to scale.
    TSheetFrame empty;
    empty.Label = "空"_sjis;
    const TSheetLayout layout{.Columns = 1, .FrameWidth = 10, .FrameHeight = 6};
    const QImage sheet = written({empty}, layout);
    EXPECT_EQ(
        countIn(sheet, frameRect(layout, 0), [](QColor c) { return c != qcolor(SheetBackground); }),
        0);
}

struct UnwritablePath {
    const char* name;
    // Takes the running test's folder and may prepare it, so the path exists only once the test
    // calls this.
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
         // A folder already holding the file's name keeps a file from being created there.
         std::filesystem::create_directory(dir.path() / "sheet.png");
         return dir.folder() + "sheet.png";
     }},
};

TEST_P(ContactSheetNotWritten, RaisesTheCreateErrorNamingThePath) {
    guiApplication();
    const TempDir dir;
    // This call may create the folder, so it has to come before the state at the path is recorded.
    const std::string path = GetParam().path(dir);
    std::error_code ignored;
    // With an error code, status does not throw for a missing path but reports it as not found,
    // which can be compared afterwards like any other type.
    const auto before = std::filesystem::status(path, ignored).type();
    try {
        WriteContactSheet({solid(4, 4, panelColor, "x")}, {}, path);
        ADD_FAILURE() << "no error";
    } catch (const EFCreateError& error) {
        // The message is compared in Shift-JIS with the full path in it. An exception of another
        // type is not caught here and fails the test.
        EXPECT_EQ(error.Message(), Format("ﾌｧｲﾙ %s を作成できません"_sjis, path));
    }
    EXPECT_EQ(std::filesystem::status(path, ignored).type(), before)
        << "what was at the path is as it was";
}

INSTANTIATE_TEST_SUITE_P(Paths, ContactSheetNotWritten, testing::ValuesIn(unwritablePaths),
                         [](const auto& test) { return std::string(test.param.name); });

} // namespace
