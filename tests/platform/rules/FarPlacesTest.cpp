// A control placed anywhere in the range of int, as a settings file may
// place a thumbnail: the keys move the focus to it and from it by where it
// lies, its focus mark shows exactly where its ring meets the window, and
// the mouse that pressed it reports where the pointer goes, on the window
// system in memory. Sums of its edges lie beyond int and must not wrap.
#include "CaseName.h"
#include "FocusMarkPixels.h"
#include "MemoryApplication.h"
#include "WindowZoom.h"

#include <algorithm>
#include <climits>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Events = std::vector<std::string>;

struct FarPlace {
    const char* name;
    int left, top, width, height;
    // Where the other stop lies from the control.
    TFocusDirection away;
    // A point of the window on the control, pressed there and dragged to
    // (190, 95), and what the control hears.
    std::optional<TPoint> press;
    Events heard;
};

void PrintTo(const FarPlace& c, std::ostream* os) {
    *os << c.name;
}

// The pixels of `shown` that are not what `unmarked` with the mark around
// `bounds` would be.
int wrongPixels(const MemorySurface& shown, const MemorySurface& unmarked, const TRect& bounds) {
    int wrong = 0;
    for (int y = 0; y < shown.Height; ++y)
        for (int x = 0; x < shown.Width; ++x)
            if (shown.At(x, y) != focusMarkAt(bounds, x, y).value_or(unmarked.At(x, y)))
                ++wrong;
    return wrong;
}

class FarPlaces : public MemoryWindowTest, public testing::WithParamInterface<FarPlace> {
protected:
    void SetUp() override {
        MemoryWindowTest::SetUp();
        zoom().SetFrameSize(200, 150);
        zoom().SetKeys({{'+', true, TZoomCommand::ZoomIn}});
    }
    void TearDown() override {
        zoom().SetZoom(1);
        zoom().SetFrameSize(0, 0);
        zoom().SetKeys({});
        MemoryWindowTest::TearDown();
    }
    WindowZoom& zoom() { return application().Zoom(); }
};

TEST_P(FarPlaces, KeysFocusMarkAndMouseFollowThePlace) {
    const FarPlace& c = GetParam();
    TControl& control = *form->IProbe;
    control.SetBounds(c.left, c.top, c.width, c.height);
    auto* other = new TPanel(form);
    other->SetParent(form->PBack);
    other->SetBounds(100, 40, 20, 20);
    for (auto [stop, order] : {std::pair<TControl*, int>{&control, 0}, {other, 1}}) {
        stop->SetTabStop(true);
        stop->SetTabOrder(order);
    }
    const TRect bounds = control.BoundsRect();
    const MemorySurface unmarked = windows().Shown(*form->PBack);

    windows().Key(*form, vkTab);
    ASSERT_EQ(form->KeyFocus(), &control);
    EXPECT_EQ(wrongPixels(windows().Shown(*form->PBack), unmarked, bounds), 0)
        << "the mark shows where it meets the window";

    const std::vector<TControl*> among = {&control, other};
    form->FocusNearest(c.away, among);
    EXPECT_EQ(form->KeyFocus(), other) << "away from the control";
    form->FocusNearest(static_cast<TFocusDirection>((c.away + 2) % 4), among);
    EXPECT_EQ(form->KeyFocus(), &control) << "and back";
    EXPECT_EQ(wrongPixels(windows().Shown(*form->PBack), unmarked, bounds), 0)
        << "the mark comes back with the focus";

    events.clear();
    const TPoint press = c.press.value_or(TPoint{150, 80});
    windows().Press(at(press.X, press.Y));
    windows().Move(at(190, 95));
    application().ProcessMessages();
    windows().Release(at(190, 95));
    application().ProcessMessages();
    EXPECT_EQ(events, c.heard);
    EXPECT_EQ(windows().Shown(*form->PBack).Pixels, unmarked.Pixels)
        << "the press takes the mark away";

    windows().Key(*form, '+', {ssCtrl});
    windows().ProcessEvents();
    EXPECT_EQ(zoom().Zoom(), 2);
    EXPECT_EQ(wrongPixels(windows().Shown(*form->PBack), unmarked, bounds), 0)
        << "the zoom's key shows the mark again";
    delete other;
}

INSTANTIATE_TEST_SUITE_P(
    Places, FarPlaces,
    testing::Values(
        FarPlace{"Ordinary",
                 20,
                 30,
                 40,
                 20,
                 fdRight,
                 TPoint{30, 40},
                 {"down L 10,10", "move 170,65 L hidden", "up L 170,65"}},
        FarPlace{"PartlyOutsideTheWindow",
                 -10,
                 -10,
                 40,
                 20,
                 fdRight,
                 TPoint{5, 5},
                 {"down L 15,15", "move 200,105 L hidden", "up L 200,105"}},
        FarPlace{"RightAtTheLargestInteger", INT_MAX - 1, 30, 96, 20, fdLeft, {}, {}},
        FarPlace{"BothPastTheLargestInteger", INT_MAX - 3, INT_MAX - 3, 96, 134, fdLeft, {}, {}},
        FarPlace{"NoSizeAtTheLargestInteger", INT_MAX, INT_MAX, 0, 0, fdLeft, {}, {}},
        FarPlace{"LeftAtTheSmallestInteger", INT_MIN, 30, 96, 20, fdRight, {}, {}},
        FarPlace{"BothAtTheSmallestInteger", INT_MIN, INT_MIN, 96, 134, fdRight, {}, {}},
        FarPlace{"NoSizeAtTheSmallestInteger", INT_MIN, INT_MIN, 0, 0, fdDown, {}, {}},
        // From far left into the window: the pointer dragged to its right
        // lies further off than int reaches, and is told as far as it goes.
        FarPlace{"AcrossTheRangeIntoTheWindow",
                 INT_MIN + 50,
                 30,
                 INT_MAX,
                 20,
                 fdRight,
                 TPoint{30, 40},
                 {"down L 2147483628,10", "move 2147483647,65 L hidden", "up L 2147483647,65"}},
        FarPlace{"DownTheRangeIntoTheWindow",
                 20,
                 INT_MIN + 40,
                 40,
                 INT_MAX,
                 fdDown,
                 TPoint{30, 20},
                 {"down L 10,2147483628", "move 170,2147483647 L hidden", "up L 170,2147483647"}},
        // Its ring is wider and taller than int; only its corner shows.
        FarPlace{"TheWholeRangeBothWays", INT_MIN, INT_MIN, INT_MAX, INT_MAX, fdRight, {}, {}}),
    CaseName());

} // namespace
