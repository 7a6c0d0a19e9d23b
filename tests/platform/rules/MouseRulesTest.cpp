// Which control the mouse reaches, the capture from a press to the release,
// OnClick and the pointer's notifications, on the window system in memory.
#include "MemoryApplication.h"
#include "MouseTracker.h"

#include <gtest/gtest.h>

namespace {

using MouseRules = MemoryWindowTest;
using Events = std::vector<std::string>;

// One form serves the three cases in turn. A press hides the probe and the release shows it again,
// which is why the click, coming between the two, reads "hidden" and why the next case finds the
// probe in place.
TEST_F(MouseRules, PressesReleasesAndClicksInTheirOrder) {
    const struct {
        const char* name;
        std::function<void(MemoryWindowSystem&, TPoint)> input;
        Events seen;
    } cases[] = {
        {"a left click",
         [](MemoryWindowSystem& w, TPoint p) { w.Press(p), w.Release(p); },
         {"down L 10,10", "click hidden", "up L 10,10"}},
        {"right and middle buttons give no click",
         [](MemoryWindowSystem& w, TPoint p) {
             // The two buttons follow one another without overlapping, so each release ends its
             // own press and the capture with it.
             w.Press(p, mbRight), w.Release(p, mbRight), w.Press(p, mbMiddle),
                 w.Release(p, mbMiddle);
         },
         {"down R 10,10", "up R 10,10", "down M 10,10", "up M 10,10"}},
        {"a double click is a press",
         [](MemoryWindowSystem& w, TPoint p) { w.DoubleClick(p), w.Release(p); },
         {"down L 10,10", "click hidden", "up L 10,10"}},
    };
    for (const auto& c : cases) {
        events.clear();
        c.input(windows(), at(30, 40));
        EXPECT_EQ(events, c.seen) << c.name;
    }
}

TEST_F(MouseRules, PressedControlKeepsThePointerWhileHiddenAndOutside) {
    windows().Press(at(30, 40));
    ASSERT_FALSE(form->IProbe->Visible());
    EXPECT_EQ(windows().Captured(), form) << "the form's window holds the pointer";
    // Positions stay relative to the probe at 20,30 and are not clipped: 100,80 becomes 80,50, and
    // 250,200 becomes 230,170, far beyond its 40 x 20.
    windows().Move(at(100, 80));  // over the panel, the control hidden
    windows().Move(at(250, 200)); // outside the window
    windows().Release(at(250, 200));
    EXPECT_EQ(events, (Events{"down L 10,10", "move 80,50 L hidden", "move 230,170 L hidden",
                              "up L 230,170"}))
        << "no click: released outside";
    EXPECT_EQ(windows().Captured(), nullptr);
}

TEST_F(MouseRules, CaptureLastsUntilTheLastButtonIsReleased) {
    windows().Press(at(30, 40));
    windows().Move(at(150, 80)); // over the panel
    windows().Press(at(150, 80), mbRight);
    // The probe's handler shows it again on this release, whichever the button, so the next move
    // reads "shown" while the left button still holds the capture.
    windows().Release(at(150, 80), mbRight);
    windows().Move(at(250, 200)); // outside the window, the left button still held
    windows().Release(at(250, 200));
    EXPECT_EQ(events, (Events{"down L 10,10", "move 130,50 L hidden", "down R 130,50",
                              "up R 130,50", "move 230,170 L shown", "up L 230,170"}))
        << "the right button's release leaves the capture with the probe";
}

TEST_F(MouseRules, ClickNeedsTheReleaseInsideTheClientRectangle) {
    windows().Press(at(30, 40));
    // The probe covers 20 to 59 across and 30 to 49 down, so 60,50 is 40,20 in its own
    // coordinates, the first point past both edges. The release still reaches it through the
    // capture, but gives no click.
    windows().Release(at(60, 50)); // (width, height): on the edge, outside
    EXPECT_EQ(events, (Events{"down L 10,10", "up L 40,20"}));
}

TEST_F(MouseRules, PointerNotificationsWhenTheQueueRunsEmpty) {
    windows().Move(at(30, 40));
    EXPECT_EQ(events, Events{"move 10,10 shown"}) << "not before the queue has run empty";
    // Enter and leave are worked out when the queue is empty, not during the move, so each step
    // below has to run the queue before it looks at the events.
    application().ProcessMessages();
    EXPECT_EQ(events, (Events{"move 10,10 shown", "enter"}));
    events.clear();

    // Pressed, the control hides: it is no longer under the pointer, and
    // only it hears of the pointer while it holds it.
    windows().Press(at(30, 40));
    application().ProcessMessages();
    EXPECT_EQ(events, (Events{"down L 10,10", "leave"}));
    events.clear();
    // The release shows the probe again under a pointer that has not moved; the next run of the
    // queue then reports "enter" without any move.
    windows().Release(at(30, 40));
    application().ProcessMessages();
    EXPECT_EQ(events, (Events{"click hidden", "up L 10,10", "enter"}));
    events.clear();
    windows().Move(at(150, 80));
    application().ProcessMessages();
    EXPECT_EQ(events, Events{"leave"}) << "the move went to the panel";
}

TEST_F(MouseRules, PointerTakesTheCursorOfTheControlUnderIt) {
    form->IProbe->SetCursor(crHandPoint);
    windows().Move(at(30, 40));
    // The cursor is asked of the panel, the probe's parent, which takes on the cursor of whichever
    // child the pointer is over and returns to its own default beside it.
    EXPECT_EQ(windows().CursorOf(*form->PBack), crHandPoint);
    windows().Move(at(150, 80));
    EXPECT_EQ(windows().CursorOf(*form->PBack), crDefault);
}

TEST_F(MouseRules, AControlDestroyedWhilePressedLetsThePointerGo) {
    windows().Press(at(30, 40));
    delete form->IProbe;
    // Clears the form's pointer to the deleted probe, so that nothing later follows it.
    form->IProbe = nullptr;
    // The capture is held in two places, as a control in the tracker and as a window in the window
    // system. Both have to be let go, or the release below would still be sent to the deleted
    // probe.
    EXPECT_EQ(MouseTracker::Instance().Capture(), nullptr);
    EXPECT_EQ(windows().Captured(), nullptr);
    windows().Release(at(30, 40)); // reaches nothing destroyed
}

} // namespace
