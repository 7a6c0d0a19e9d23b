// The windows' zoom: whole multiples of the desktop's scale that fit the
// screen, the application's keys, and full screen, on the window system in
// memory.
#include "MemoryApplication.h"
#include "WindowZoom.h"

#include <gtest/gtest.h>

namespace {

class ZoomRules : public MemoryWindowTest {
protected:
    void SetUp() override {
        MemoryWindowTest::SetUp();
        zoom().SetFrameSize(600, 420);
        zoom().SetKeys({{'+', true, TZoomCommand::ZoomIn},
                        {'-', true, TZoomCommand::ZoomOut},
                        {'0', true, TZoomCommand::ActualSize},
                        {vkF11, false, TZoomCommand::FullScreen}});
    }
    void TearDown() override {
        zoom().SetFullScreen(false);
        zoom().SetZoom(1);
        zoom().SetFrameSize(0, 0);
        zoom().SetKeys({});
        windows().SetDesktopScale(1);
        MemoryWindowTest::TearDown();
    }
    WindowZoom& zoom() { return application().Zoom(); }
    void press(TKeyCode key, TShiftState shift = {ssCtrl}) { windows().Key(*form, key, shift); }
};

// The frame is 600 x 420: each row is limited by one side, where the other
// side's size, the other side's area or the other side's window frame would
// give another zoom, so that a side computed from the other's shows.
TEST_F(ZoomRules, LargestZoomFitsTheScreenByItsTighterSide) {
    const struct {
        const char* name;
        TRect available; // in device pixels
        double desktopScale;
        TRect frame; // left, top, right and bottom widths
        int largest;
    } cases[] = {
        {"limited by the height", Bounds(0, 0, 1920, 1040), 1, {}, 2},
        // 1300 / 600 = 2.2, but 1300 / 420 = 3.1 and 2000 / 600 = 3.3.
        {"limited by the width", Bounds(0, 0, 1300, 2000), 1, {}, 2},
        // 1300 / 420 = 3.1, but 1300 / 600 = 2.2.
        {"limited by the height, wide", Bounds(0, 0, 3000, 1300), 1, {}, 3},
        {"exactly three frames", Bounds(0, 0, 1800, 1260), 1, {}, 3},
        {"a frame around the window", Bounds(0, 0, 1800, 1260), 1, {4, 24, 4, 4}, 2},
        // (1808 - 8) / 600 = 3, but (1808 - 28) / 600 = 2.97.
        {"a frame, limited by the width", Bounds(0, 0, 1808, 2000), 1, {4, 24, 4, 4}, 3},
        // (1268 - 28) / 420 = 2.95, but (1268 - 8) / 420 = 3.
        {"a frame, limited by the height", Bounds(0, 0, 3000, 1268), 1, {4, 24, 4, 4}, 2},
        {"a frame, exactly three by the height", Bounds(0, 0, 3000, 1288), 1, {4, 24, 4, 4}, 3},
        {"a desktop at twice the scale", Bounds(0, 0, 1920, 1040), 2, {}, 1},
        {"twice the scale, room for two", Bounds(0, 0, 2560, 1800), 2, {}, 2},
        // 2600 / 1200 = 2.2, but 2600 / 840 = 3.1.
        {"twice the scale, limited by the width", Bounds(0, 0, 2600, 4000), 2, {}, 2},
        {"twice the scale, limited by the height", Bounds(0, 0, 4000, 2600), 2, {}, 3},
        {"smaller than the frame", Bounds(0, 0, 500, 300), 1, {}, 1},
        {"narrower than the frame", Bounds(0, 0, 500, 3000), 1, {}, 1},
        {"lower than the frame", Bounds(0, 0, 3000, 300), 1, {}, 1},
    };
    for (const auto& c : cases) {
        windows().SetScreen(c.available, c.available);
        windows().SetDesktopScale(c.desktopScale);
        windows().SetWindowFrame(c.frame);
        EXPECT_EQ(zoom().LargestZoom(false), c.largest) << c.name;
    }
}

// Full screen fills the whole screen, with no window frame, whichever side
// limits it.
TEST_F(ZoomRules, LargestFullScreenZoomFitsTheWholeScreenByItsTighterSide) {
    windows().SetWindowFrame({4, 24, 4, 4});
    const struct {
        const char* name;
        TRect whole;
        int largest;
    } cases[] = {
        // 1805 / 600 = 3.01, but 1797 / 600 = 2.99 with the frame.
        {"limited by the width", Bounds(0, 0, 1805, 3000), 3},
        // 1270 / 420 = 3.02, but 1242 / 420 = 2.96 with the frame.
        {"limited by the height", Bounds(0, 0, 3000, 1270), 3},
        {"limited by the width to two", Bounds(0, 0, 1300, 3000), 2},
        {"limited by the height to two", Bounds(0, 0, 3000, 1000), 2},
    };
    for (const auto& c : cases) {
        windows().SetScreen(c.whole, Bounds(0, 0, 700, 500));
        EXPECT_EQ(zoom().LargestZoom(true), c.largest) << c.name;
        EXPECT_EQ(zoom().LargestZoom(false), 1) << c.name << ": the available area";
    }
}

TEST_F(ZoomRules, KeysStepTheZoomWithinItsLimits) {
    windows().SetScreen(Bounds(0, 0, 2880, 1920), Bounds(0, 0, 2880, 1920));
    windows().SetDesktopScale(1.5); // 3 x 1.5 device pixels a pixel fit, 4 x 1.5 do not
    const struct {
        TKeyCode key;
        TShiftState shift;
        int zoom;
    } steps[] =
        {
            {'+', {ssCtrl}, 2},          {'+', {ssCtrl}, 3},
            {'+', {ssCtrl}, 3},                              // never past the screen
            {'-', {ssCtrl}, 2},                              // one step down, from above 2
            {'-', {ssCtrl}, 1},          {'-', {ssCtrl}, 1}, // never below 1
            {'+', {ssCtrl}, 2},          {'+', {ssCtrl}, 3},
            {'0', {ssCtrl}, 1},          {'+', {}, 1},
            {'+', {ssCtrl, ssAlt}, 1}, // Ctrl, without Alt
            {'+', {ssCtrl, ssShift}, 2}, {'-', {ssCtrl, ssShift}, 1},
        };
    for (const auto& step : steps) {
        press(step.key, step.shift);
        EXPECT_EQ(zoom().Zoom(), step.zoom) << static_cast<char>(step.key);
        EXPECT_EQ(windows().Scale(), 1.5 * step.zoom) << "the desktop's scale times the zoom";
    }
}

TEST_F(ZoomRules, ANewZoomCentresEveryWindowAgain) {
    windows().SetScreen(Bounds(0, 0, 1920, 1300), Bounds(0, 0, 1920, 1300));
    windows().MoveWindow(*form, {5, 7});
    press('+');
    windows().ProcessEvents();
    EXPECT_EQ(form->BoundsRect(), Bounds((960 - 200) / 2, (650 - 150) / 2, 200, 150))
        << "on the screen in pixels of the new scale";
}

TEST_F(ZoomRules, FullScreenTakesTheLargestZoomOfTheWholeScreenAndGivesTheOldOneBack) {
    windows().SetScreen(Bounds(0, 0, 1920, 1300), Bounds(0, 0, 1920, 1040));
    press('+');
    ASSERT_EQ(zoom().Zoom(), 2);
    press(vkF11, {});
    EXPECT_TRUE(windows().FullScreen());
    EXPECT_EQ(zoom().Zoom(), 3) << "the whole screen, not the available area";
    EXPECT_EQ(windows().Scale(), 3.0);
    press('-');
    EXPECT_EQ(zoom().Zoom(), 3) << "no zoom in full screen";
    press(vkF11, {ssShift});
    EXPECT_FALSE(windows().FullScreen());
    EXPECT_EQ(zoom().Zoom(), 2);
    EXPECT_EQ(windows().Scale(), 2.0);
}

TEST_F(ZoomRules, WithoutAFrameSizeTheZoomStaysAtOne) {
    zoom().SetFrameSize(0, 0);
    press('+');
    EXPECT_EQ(zoom().Zoom(), 1);
}

// A window is centred in an area, and kept from its top and left edges on the
// side where it is the larger.
TEST(CentredIn, CentresEachSideAndNeverLeavesTheAreasTopOrLeft) {
    const struct {
        const char* name;
        TRect area;
        int width, height;
        TPoint corner;
    } cases[] = {
        {"smaller both ways", Bounds(0, 0, 1920, 1080), 200, 150, {860, 465}},
        {"an odd margin rounds down", Bounds(0, 0, 1921, 1081), 200, 150, {860, 465}},
        {"an area away from the origin", Bounds(1920, 40, 1280, 984), 600, 420, {2260, 322}},
        {"wider than the area", Bounds(10, 20, 1000, 800), 1200, 400, {10, 220}},
        {"higher than the area", Bounds(10, 20, 1000, 800), 600, 900, {210, 20}},
        {"larger both ways", Bounds(10, 20, 1000, 800), 1200, 900, {10, 20}},
        {"exactly the area", Bounds(10, 20, 1000, 800), 1000, 800, {10, 20}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CentredIn(c.area, c.width, c.height), c.corner) << c.name;
}

} // namespace
