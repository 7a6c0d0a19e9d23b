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

TEST_F(ZoomRules, LargestZoomFitsTheScreenByItsTighterSide) {
    const struct {
        const char* name;
        TRect available; // in device pixels
        double desktopScale;
        TRect frame;
        int largest;
    } cases[] = {
        {"limited by the height", Bounds(0, 0, 1920, 1040), 1, {}, 2},
        {"limited by the width", Bounds(0, 0, 1250, 2000), 1, {}, 2},
        {"exactly three frames", Bounds(0, 0, 1800, 1260), 1, {}, 3},
        {"a frame around the window", Bounds(0, 0, 1800, 1260), 1, {4, 24, 4, 4}, 2},
        {"a desktop at twice the scale", Bounds(0, 0, 1920, 1040), 2, {}, 1},
        {"twice the scale, room for two", Bounds(0, 0, 2560, 1800), 2, {}, 2},
        {"smaller than the frame", Bounds(0, 0, 500, 300), 1, {}, 1},
    };
    for (const auto& c : cases) {
        windows().SetScreen(c.available, c.available);
        windows().SetDesktopScale(c.desktopScale);
        windows().SetWindowFrame(c.frame);
        EXPECT_EQ(zoom().LargestZoom(false), c.largest) << c.name;
    }
}

TEST_F(ZoomRules, KeysStepTheZoomWithinItsLimits) {
    windows().SetScreen(Bounds(0, 0, 1920, 1300), Bounds(0, 0, 1920, 1300));
    windows().SetDesktopScale(1.5); // 3 device pixels a pixel fit, 4.5 do not
    const struct {
        TKeyCode key;
        TShiftState shift;
        int zoom;
    } steps[] = {
        {'+', {ssCtrl}, 2},
        {'+', {ssCtrl}, 2},
        {'-', {ssCtrl}, 1},
        {'+', {ssCtrl}, 2},
        {'0', {ssCtrl}, 1},
        {'-', {ssCtrl}, 1}, // never below 1
        {'+', {}, 1},
        {'+', {ssCtrl, ssAlt}, 1}, // Ctrl, without Alt
        {'+', {ssCtrl, ssShift}, 2},
    };
    for (const auto& step : steps) {
        press(step.key, step.shift);
        EXPECT_EQ(zoom().Zoom(), step.zoom) << static_cast<char>(step.key);
    }
    EXPECT_EQ(windows().Scale(), 3.0) << "the desktop's scale times the zoom";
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

} // namespace
