// The keys of a window: its focus through the stops and in a direction, a
// click by Enter and Space, the focus mark and the keys that wait while the
// mouse holds a control, on the window system in memory.
#include "FocusMark.h"
#include "MemoryApplication.h"

#include <gtest/gtest.h>

namespace {

// Puts two panels beside the probe of the in-memory test window, then sends keys and mouse input
// through the window system and compares the form's key focus, the recorded events or the painted
// pixels with what is expected. The focus is kept per form, while the focus mark is shared: a key
// or a mouse press in one window shows or hides it in the others too. Most tests set the focus
// first, since the result of a key depends on where the focus stands. The base SetUp has to run
// before the panels are made, because they are placed on its form.
class KeyRules : public MemoryWindowTest {
protected:
    void SetUp() override {
        MemoryWindowTest::SetUp();
        // Three stops: the probe and two panels, in an order of their own.
        left = new TPanel(form);
        left->SetParent(form->PBack);
        left->SetBounds(100, 40, 20, 20);
        right = new TPanel(form);
        right->SetParent(form->PBack);
        right->SetBounds(160, 45, 20, 20);
        // The tab orders differ from the order in which the controls were made: the probe is older
        // than both panels yet comes last, with 2. A walk in creation order would therefore fail
        // the Tab test.
        for (auto [control, order] :
             {std::pair<TControl*, int>{form->IProbe, 2}, {left, 0}, {right, 1}}) {
            control->SetTabStop(true);
            control->SetTabOrder(order);
        }
    }
    // Drops the result of Key, which tells whether the window took the key; tests that check this
    // call windows().Key themselves.
    void key(TKeyCode code, TShiftState shift = {}) { windows().Key(*form, code, shift); }

    TPanel* left = nullptr;
    TPanel* right = nullptr;
};

TEST_F(KeyRules, TabGoesThroughTheShowingStopsInTabOrderAndRound) {
    const struct {
        TShiftState shift;
        std::vector<TControl*> visited;
    } cases[] = {
        {{}, {left, right, form->IProbe, left}},
        {{ssShift}, {form->IProbe, right, left, form->IProbe}},
    };
    for (const auto& c : cases) {
        // Both rounds start without a focus, so the first Tab has to enter at order 0 (left) and
        // the first Shift+Tab at order 2 (the probe). The fourth key shows the wrap back to the
        // first stop visited.
        form->SetKeyFocus(nullptr);
        std::vector<TControl*> visited;
        for (std::size_t i = 0; i < c.visited.size(); ++i) {
            EXPECT_TRUE(windows().Key(*form, vkTab, c.shift)) << "the window takes Tab";
            visited.push_back(form->KeyFocus());
        }
        EXPECT_EQ(visited, c.visited) << (c.shift.Contains(ssShift) ? "Shift+Tab" : "Tab");
    }
    // With right (order 1) hidden, Tab from left (order 0) has to land on the probe (order 2).
    right->Hide();
    form->SetKeyFocus(left);
    key(vkTab);
    EXPECT_EQ(form->KeyFocus(), form->IProbe) << "a hidden stop is passed over";
}

TEST_F(KeyRules, EnterAndSpaceClickTheFocusedControl) {
    form->SetKeyFocus(form->IProbe);
    for (TKeyCode code : {vkReturn, vkSpace}) {
        events.clear();
        EXPECT_TRUE(windows().Key(*form, code)) << "the window takes it";
        // The probe is 40 x 20, so its centre is 20,10. It is already hidden when the click comes,
        // and still gets both the click and the release.
        EXPECT_EQ(events, (std::vector<std::string>{"down L 20,10", "click hidden", "up L 20,10"}))
            << "at the control's centre";
    }
    form->SetKeyFocus(nullptr);
    EXPECT_FALSE(windows().Key(*form, vkReturn)) << "without a focus the window leaves Enter";
}

TEST_F(KeyRules, FocusGoesToTheNearestControlInTheDirection) {
    const std::vector<TControl*> among = {form->IProbe, left, right};
    form->SetKeyFocus(nullptr);
    form->FocusNearest(fdRight, among);
    EXPECT_EQ(form->KeyFocus(), form->IProbe) << "from none, to the first that shows";
    // The steps form one walk, each starting where the last ended. The probe's top is at 30,
    // left's at 40 and right's at 45, so up from left finds the probe, and down from the probe
    // finds left before right. The second fdRight from right has nothing further on and leaves the
    // focus there.
    const struct {
        TFocusDirection direction;
        TControl* to;
    } steps[] = {{fdRight, left},      {fdRight, right}, {fdRight, right},      {fdLeft, left},
                 {fdUp, form->IProbe}, {fdDown, left},   {fdLeft, form->IProbe}};
    for (const auto& step : steps) {
        form->FocusNearest(step.direction, among);
        EXPECT_EQ(form->KeyFocus(), step.to) << "direction " << step.direction;
    }
}

TEST_F(KeyRules, FocusMarkShowsFromAKeyUntilTheNextMousePressInAnyWindow) {
    form->SetKeyFocus(left);
    const TRect ring = FocusMark::Ring(*left);
    // Gold inside the ring's black outer edge, on what the window shows.
    const auto marked = [&] {
        return windows().Shown(*form->PBack).At(ring.Left + 1, ring.Top + 5) == 0x00D7FF;
    };
    EXPECT_FALSE(form->FocusMarkShown());
    EXPECT_FALSE(marked());
    // Empties the list of areas to repaint, so that the check after the key sees what the key
    // alone invalidated.
    windows().TakeInvalidated(*form->PBack);
    key(vkDown); // any key
    EXPECT_TRUE(form->FocusMarkShown());
    EXPECT_TRUE(marked());
    EXPECT_EQ(windows().TakeInvalidated(*form->PBack), std::vector<TRect>{ring})
        << "the ring is repainted where it shows";

    TTestForm* other = nullptr;
    application().CreateForm(other);
    other->Show();
    windows().Press(other->Window().ToScreen({150, 80}));
    windows().Release(other->Window().ToScreen({150, 80}));
    EXPECT_FALSE(form->FocusMarkShown()) << "a press in another window hides it here too";
    EXPECT_FALSE(marked());
    // The form kept its own focus on left meanwhile, so its mark returns at the same ring without
    // a new SetKeyFocus.
    windows().Key(*other, vkDown);
    EXPECT_TRUE(marked()) << "and a key in another window shows it here again";
    delete other;
}

// What the window shows, which only its repaints change: the mark leaves a
// control as the focus does.
TEST_F(KeyRules, FocusMarkLeavesTheScreenWhereTheFocusLeaves) {
    form->SetKeyFocus(nullptr);
    // Looks at the window once while nothing has the focus, so the steps start from a picture
    // without a mark.
    windows().Shown(*form->PBack);
    const auto marked = [&](const TControl& control) {
        const TRect ring = FocusMark::Ring(control);
        return windows().Shown(*form->PBack).At(ring.Left + 1, ring.Top + 5) == 0x00D7FF;
    };
    const struct {
        TShiftState shift;
        TControl* focus;
        TControl* unmarked;
    } steps[] = {
        {{}, left, right},
        {{}, right, left},
        {{ssShift}, left, right},
    };
    for (const auto& step : steps) {
        key(vkTab, step.shift);
        // Stops the test if the focus is elsewhere, as the pixel checks below would then look at
        // the wrong controls.
        ASSERT_EQ(form->KeyFocus(), step.focus);
        EXPECT_TRUE(marked(*step.focus)) << step.focus->Name();
        EXPECT_FALSE(marked(*step.unmarked)) << step.unmarked->Name() << " keeps a mark";
    }
}

TEST_F(KeyRules, KeysWaitWhileTheMouseHoldsAControl) {
    form->SetKeyFocus(left);
    // The press lands on the probe, itself a tab stop, yet the focus stays on left. After the
    // release, Tab goes on from left to right.
    windows().Press(at(30, 40));
    EXPECT_TRUE(windows().Key(*form, vkTab)) << "swallowed, so no text box takes it either";
    EXPECT_EQ(form->KeyFocus(), left);
    windows().Release(at(30, 40));
    key(vkTab);
    EXPECT_EQ(form->KeyFocus(), right);
}

TEST_F(KeyRules, FocusLeavesAControlThatLeavesTheWindow) {
    form->SetKeyFocus(right);
    // Once without a parent, right is still a live object but no longer in the window, which is
    // enough to clear the focus; for left it is the destruction that clears it.
    right->SetParent(nullptr);
    EXPECT_EQ(form->KeyFocus(), nullptr);
    form->SetKeyFocus(left);
    delete left;
    EXPECT_EQ(form->KeyFocus(), nullptr);
    delete right;
}

} // namespace
