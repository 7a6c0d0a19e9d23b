// Pixels on Qt: a window's grabbed as it paints, and a canvas painted on a
// surface of its own.
#include "Bitmap.h"
#include "Canvas.h"
#include "CodePage.h"
#include "Form.h"
#include "GuiApplication.h"
#include "Panel.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

// Colours whose three channels differ, so that channels swapped show.
constexpr TColor formColor = 0x204080;  // red 0x80, green 0x40, blue 0x20
constexpr TColor panelColor = 0x3366CC; // red 0xCC, green 0x66, blue 0x33
constexpr TColor laterColor = 0x10E070;

// Splits a colour held as blue, green, red from high to low byte: 0x3366CC gives Blue 0x33, Green
// 0x66, Red 0xCC. The fourth member is left out and so becomes zero, which matters because the
// tests compare whole quads.
TRGBQuad quad(TColor color) {
    return {.Blue = static_cast<std::uint8_t>(color >> 16 & 0xFF),
            .Green = static_cast<std::uint8_t>(color >> 8 & 0xFF),
            .Red = static_cast<std::uint8_t>(color & 0xFF)};
}

struct GrabCase {
    const char* name;
    bool shown;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in its output
// instead of the struct's raw bytes.
void PrintTo(const GrabCase& c, std::ostream* out) {
    *out << c.name;
}

class GrabbedWindow : public testing::TestWithParam<GrabCase> {
protected:
    void SetUp() override {
        // Comes first because Qt needs its application object before the first widget is made.
        guiApplication();
        form = std::make_unique<TForm>(nullptr);
        form->SetBounds(0, 0, 40, 30);
        form->SetColor(formColor);
        panel = new TPanel(form.get());
        panel->SetParent(form.get());
        // A bevel would colour the panel's edge pixels, and the test reads the panel's own colour
        // at its corner (10, 2).
        panel->SetBevelOuter(bvNone);
        // Covers x 10 to 21 and y 2 to 9. In a grab with its rows reversed, row 5 would hold row
        // 24, which has the form's colour.
        panel->SetBounds(10, 2, 12, 8); // in the upper half: rows upside down show
        panel->SetColor(panelColor);
        if (GetParam().shown)
            form->Show();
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
    EXPECT_EQ(grabbed.Pixel(15, 25), quad(formColor)) << "under the panel";
    EXPECT_EQ(grabbed.Pixel(39, 29), quad(formColor));

    // A change not yet painted through the loop shows at the next grab.
    panel->SetColor(laterColor);
    // Grabs into the same bitmap with no ProcessMessages in between, so the grab itself has to
    // bring the new colour in.
    GrabWindow(*form, grabbed);
    EXPECT_EQ(grabbed.Pixel(15, 5), quad(laterColor));
}

INSTANTIATE_TEST_SUITE_P(HiddenOrShown, GrabbedWindow,
                         testing::Values(GrabCase{"Hidden", false}, GrabCase{"Shown", true}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(PaintedOffscreen, GivesWhatTheCanvasPaintedAtItsSize) {
    guiApplication();
    TBitmap picture;
    picture.SetSize(2, 1, pf24bit);
    // Rows hold blue, green, red per pixel, so byte 2 is the red of pixel 0. Pixel 1 keeps the
    // zero bytes it got from SetSize.
    picture.ScanLine(0)[2] = 0xFF; // red, then black
    TBitmap pixels;
    PaintOffscreen(
        30, 20,
        [&](TCanvas& canvas) {
            canvas.FillRect(Bounds(0, 0, 30, 10), panelColor); // the upper half
            canvas.Draw(4, 12, picture);
            canvas.Font().SetHeight(12);
            canvas.Font().SetColor(clWhite);
            // The text's rectangle spans x 10 to 29 and y 10 to 19, clear of the picture at x 4
            // and 5. The loop below counts over just this area.
            canvas.TextRect(Bounds(10, 10, 20, 10), "字"_sjis, {});
        },
        pixels);
    ASSERT_EQ(pixels.Width(), 30);
    ASSERT_EQ(pixels.Height(), 20);
    EXPECT_EQ(pixels.BitCount(), 24);
    EXPECT_EQ(pixels.Pixel(0, 0), quad(panelColor));
    EXPECT_EQ(pixels.Pixel(29, 9), quad(panelColor));
    EXPECT_EQ(pixels.Pixel(0, 10), quad(clBlack)) << "unpainted";
    EXPECT_EQ(pixels.Pixel(4, 12), quad(0x0000FF));
    EXPECT_EQ(pixels.Pixel(5, 12), quad(clBlack));
    int lit = 0; // the character's strokes
    for (int y = 10; y < 20; ++y)
        for (int x = 10; x < 30; ++x)
            lit += pixels.Pixel(x, y) != quad(clBlack) ? 1 : 0;
    // A low bound instead of an exact count, since the number of lit pixels depends on the font
    // and its rendering.
    EXPECT_GT(lit, 5);
}

// The threads of the process that Qt's pool of workers made.
int pooledThreads() {
    int count = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        count += name == "Thread (pooled)" ? 1 : 0;
    }
    return count;
}

// Qt spreads a fill of many rows (a picture stretched smoothly, a scroll
// bar's groove) over threads of its own, which then stay for half a minute,
// each with its stack and memory pool: one is enough for the viewer's
// few tall fills.
TEST(PaintedOffscreen, TallFillsLeaveAtMostOneThreadOfQts) {
    guiApplication();
    TBitmap picture;
    picture.SetSize(3, 3, pf24bit);
    picture.ScanLine(1)[4] = 0xFF; // a green middle, so that smoothing has work
    TBitmap pixels;
    for (int round = 0; round < 3; ++round)
        PaintOffscreen(
            160, 600, [&](TCanvas& canvas) { canvas.StretchDraw(Bounds(0, 0, 160, 600), picture); },
            pixels);
    ASSERT_EQ(pixels.Height(), 600);
    EXPECT_NE(pixels.Pixel(80, 300), quad(clBlack)) << "the picture was painted";
    EXPECT_LE(pooledThreads(), 1);
}

TEST(PaintedOffscreen, NoSizeGivesAnEmptyBitmapWithoutPainting) {
    guiApplication();
    for (const auto& [width, height] : {std::pair{0, 5}, std::pair{5, 0}, std::pair{-1, -1}}) {
        TBitmap pixels;
        // Starts with a real size, so that Empty() below proves the call cleared the bitmap and
        // did not just leave a new one alone.
        pixels.SetSize(3, 3, pf24bit);
        bool painted = false;
        PaintOffscreen(
            width, height, [&](TCanvas&) { painted = true; }, pixels);
        EXPECT_TRUE(pixels.Empty()) << width << " x " << height;
        EXPECT_FALSE(painted) << width << " x " << height;
    }
}

} // namespace
