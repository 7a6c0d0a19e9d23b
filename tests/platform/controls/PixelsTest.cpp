// Pixels on Qt: a canvas painted on a surface of its own.
#include "Bitmap.h"
#include "Canvas.h"
#include "CodePage.h"
#include "GuiApplication.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>

namespace {

// Colours whose three channels differ, so that channels swapped show.
constexpr TColor panelColor = 0x3366CC; // red 0xCC, green 0x66, blue 0x33

TRGBQuad quad(TColor color) {
    return {.Blue = static_cast<std::uint8_t>(color >> 16 & 0xFF),
            .Green = static_cast<std::uint8_t>(color >> 8 & 0xFF),
            .Red = static_cast<std::uint8_t>(color & 0xFF)};
}

TEST(PaintedOffscreen, GivesWhatTheCanvasPaintedAtItsSize) {
    guiApplication();
    TBitmap picture;
    picture.SetSize(2, 1, pf24bit);
    picture.ScanLine(0)[2] = 0xFF; // red, then black
    TBitmap pixels;
    PaintOffscreen(
        30, 20,
        [&](TCanvas& canvas) {
            canvas.FillRect(Bounds(0, 0, 30, 10), panelColor); // the upper half
            canvas.Draw(4, 12, picture);
            canvas.Font().SetHeight(12);
            canvas.Font().SetColor(clWhite);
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
    EXPECT_GT(lit, 5);
}

TEST(PaintedOffscreen, NoSizeGivesAnEmptyBitmapWithoutPainting) {
    guiApplication();
    for (const auto& [width, height] : {std::pair{0, 5}, std::pair{5, 0}, std::pair{-1, -1}}) {
        TBitmap pixels;
        pixels.SetSize(3, 3, pf24bit);
        bool painted = false;
        PaintOffscreen(
            width, height, [&](TCanvas&) { painted = true; }, pixels);
        EXPECT_TRUE(pixels.Empty()) << width << " x " << height;
        EXPECT_FALSE(painted) << width << " x " << height;
    }
}

} // namespace
