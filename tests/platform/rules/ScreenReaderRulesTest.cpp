// What a screen reader sees of the controls and what it is told, on the
// window system in memory: the backend only publishes it.
#include "Accessibility.h"
#include "MemoryApplication.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Gives three controls of the test window a role, then checks two sides of accessibility: what
// Accessibility answers when asked for children, names and states, and which changes the window
// system records as told to a screen reader. The answers follow the controls as they are at the
// moment of asking, while the told list grows until ForgetTold empties it. SetUp empties it last,
// so that giving the roles and names does not count as a change in the tests. The panel PBack is
// left without a role on purpose, as several tests depend on its being passed over.
class ScreenReaderRules : public MemoryWindowTest {
protected:
    void SetUp() override {
        MemoryWindowTest::SetUp();
        form->IProbe->SetAccessibleRole(arButton);
        form->IProbe->SetAccessibleName("押す"_sjis);
        form->LText->SetAccessibleRole(arStaticText);
        form->MText->SetAccessibleRole(arText);
        windows().ForgetTold();
    }
    using Children = std::vector<TControl*>;
    using Told = std::vector<ToldScreenReader>;
};

TEST_F(ScreenReaderRules, AWindowShowsTheControlsWithARoleThroughThoseWithout) {
    EXPECT_EQ(Accessibility::Children(*form), (Children{form->IProbe, form->LText, form->MText}))
        << "the panel has no role: its children show in its place";
    // The way up skips the panel just as the way down does: the probe's parent control is PBack,
    // but the screen reader is given the form.
    EXPECT_EQ(Accessibility::Parent(*form->IProbe), form);
    EXPECT_EQ(Accessibility::RoleOf(*form), Accessibility::Role::Window);
    EXPECT_EQ(Accessibility::RoleOf(*form->IProbe), Accessibility::Role::Button);
    EXPECT_EQ(Accessibility::Name(*form->IProbe), "押す"_sjis);
    EXPECT_EQ(Accessibility::Name(*form->LText), "abc") << "a counter is named by its caption";
    EXPECT_EQ(Accessibility::Name(*form), "テスト"_sjis);
    EXPECT_TRUE(Accessibility::Pressable(*form->IProbe));
    EXPECT_TRUE(Accessibility::HasText(*form->MText));

    // Hiding the probe takes it out of the list and leaves the order of the others as it was.
    form->IProbe->Hide();
    EXPECT_EQ(Accessibility::Children(*form), (Children{form->LText, form->MText}));
    form->Hide();
    EXPECT_TRUE(Accessibility::Children(*form).empty()) << "a hidden window shows nothing";
    form->Show();
    form->IProbe->Show();
}

TEST_F(ScreenReaderRules, AWindowedControlCoveringItsParentHidesWhatLiesBeneath) {
    auto* cover = new TPanel(form);
    // The cover is a child of the form itself, a sibling of PBack, so it hides the panel's whole
    // subtree, from which the three controls come.
    cover->SetParent(form);
    cover->SetBounds(0, 0, 200, 150);
    cover->SetAccessibleRole(arGraphic);
    EXPECT_EQ(Accessibility::Children(*form), Children{cover})
        << "all made before it lies beneath it";
    // The covering is not remembered: with the cover hidden, the three controls are back at once.
    cover->Hide();
    EXPECT_EQ(Accessibility::Children(*form).size(), 3u);
    delete cover;
}

// The window's client area is 200 x 150: a cover must reach each of its
// edges. Short of that it still hides what lies wholly under it: the panel
// at 0, 0, 200 x 100 (with the button and the counter) or the text box at
// 0, 100, 120 x 50.
TEST_F(ScreenReaderRules, OnlyAControlOverTheWholeClientAreaCoversIt) {
    const struct {
        const char* name;
        TRect bounds;
        bool covers;
        bool panelShows;
        bool textShows;
    } cases[] = {
        {"exactly the client area", Bounds(0, 0, 200, 150), true, false, false},
        {"larger on every side", Bounds(-1, -1, 202, 152), true, false, false},
        {"a column short on the right", Bounds(0, 0, 199, 150), false, true, false},
        {"a row short at the bottom", Bounds(0, 0, 200, 149), false, false, true},
        {"a column short on the left", Bounds(1, 0, 199, 150), false, true, true},
        {"a row short at the top", Bounds(0, 1, 200, 149), false, true, false},
    };
    for (const auto& c : cases) {
        auto* cover = new TPanel(form);
        cover->SetParent(form);
        cover->SetBounds(c.bounds.Left, c.bounds.Top, c.bounds.Width(), c.bounds.Height());
        cover->SetAccessibleRole(arGraphic);
        Children beneath;
        if (c.panelShows)
            beneath.insert(beneath.end(), {form->IProbe, form->LText});
        if (c.textShows)
            beneath.push_back(form->MText);
        beneath.push_back(cover);
        EXPECT_EQ(Accessibility::Children(*form), beneath) << c.name;
        delete cover;
    }
}

// A look told of is one laid over the button, not one beside it: the probe
// lies at 20, 30 and is 40 x 20.
TEST_F(ScreenReaderRules, ALookShownOrHiddenTellsOnlyOfTheButtonsItOverlaps) {
    const struct {
        const char* name;
        TRect bounds;
        bool told;
    } cases[] = {
        {"touching its right edge", Bounds(60, 30, 10, 20), false},
        {"touching its bottom edge", Bounds(20, 50, 40, 10), false},
        {"touching its left edge", Bounds(10, 30, 10, 20), false},
        {"touching its top edge", Bounds(20, 20, 40, 10), false},
        {"over its last column", Bounds(59, 30, 10, 20), true},
        {"over its last row", Bounds(20, 49, 40, 10), true},
    };
    for (const auto& c : cases) {
        auto* look = new TImage(form);
        look->SetParent(form->PBack);
        look->SetBounds(c.bounds.Left, c.bounds.Top, c.bounds.Width(), c.bounds.Height());
        windows().ForgetTold();
        look->Hide();
        // The window's children are told to have changed either way: a
        // look has no role, and what shows under the window stays.
        const Told expected = c.told ? Told{{form, AccessibleChange::Children},
                                            {form->IProbe, AccessibleChange::Availability}}
                                     : Told{{form, AccessibleChange::Children}};
        EXPECT_EQ(windows().Told(), expected) << c.name;
        delete look;
    }
}

TEST_F(ScreenReaderRules, StatesFollowTheControls) {
    form->IProbe->SetTabStop(true);
    form->SetKeyFocus(form->IProbe);
    Accessibility::State state = Accessibility::StateOf(*form->IProbe);
    EXPECT_TRUE(state.Focusable && state.Focused && !state.Disabled && !state.Invisible);
    windows().ForgetTold();

    // A look laid over the button takes its clicks and keys.
    auto* cover = new TImage(form);
    cover->SetParent(form->PBack);
    cover->SetBounds(20, 30, 40, 20);
    EXPECT_TRUE(Accessibility::StateOf(*form->IProbe).Disabled);
    EXPECT_EQ(windows().Told(), (Told{})) << "the look has no role and tells nothing itself";
    cover->Hide();
    EXPECT_FALSE(Accessibility::StateOf(*form->IProbe).Disabled);
    EXPECT_EQ(windows().Told(), (Told{{form, AccessibleChange::Children},
                                      {form->IProbe, AccessibleChange::Availability}}));

    const Accessibility::State text = Accessibility::StateOf(*form->MText);
    EXPECT_TRUE(text.ReadOnly && text.MultiLine);
    delete cover;
}

TEST_F(ScreenReaderRules, ChangesAreToldOnlyOfWhatAScreenReaderSees) {
    form->IProbe->SetAccessibleName("別"_sjis);
    form->LText->SetCaption("1/4");
    form->MText->SetText("本文"_sjis);
    form->PBack->SetCaption("no role");
    form->SetKeyFocus(form->IProbe);
    EXPECT_EQ(windows().Told(), (Told{{form->IProbe, AccessibleChange::Name},
                                      {form->LText, AccessibleChange::Name},
                                      {form->LText, AccessibleChange::Text},
                                      {form->IProbe, AccessibleChange::Focus}}))
        << "a text box's new text is not told: a screen reader would move its focus there";
    windows().ForgetTold();
    windows().SetScreenReaderListens(false);
    form->LText->SetCaption("2/4");
    windows().SetScreenReaderListens(true);
    EXPECT_TRUE(windows().Told().empty()) << "nothing while no screen reader listens";
}

// A control wholly under a windowed sibling does not show: the page under
// the open buy panel. Windowed controls stack in the order they were made,
// above every graphic control. The lower control lies at 130, 100, 50 x 40,
// beside the form's panel and text box.
TEST_F(ScreenReaderRules, AControlWhollyUnderAWindowedSiblingDoesNotShow) {
    const struct {
        const char* name;
        bool belowWindowed; // the lower one a panel, else a picture
        bool lowerFirst;    // made before the one over it
        TRect over;
        bool shows;
    } cases[] = {
        {"a panel under a later one of its size", true, true, Bounds(130, 100, 50, 40), false},
        {"a panel under a later larger one", true, true, Bounds(125, 95, 60, 50), false},
        {"a column of it uncovered", true, true, Bounds(130, 100, 49, 40), true},
        {"a row of it uncovered", true, true, Bounds(130, 101, 50, 39), true},
        {"a panel made after the one it lies in", true, false, Bounds(130, 100, 50, 40), true},
        {"a picture under a panel made after it", false, true, Bounds(130, 100, 50, 40), false},
        {"a picture under a panel made before it", false, false, Bounds(130, 100, 50, 40), false},
    };
    for (const auto& c : cases) {
        TControl* lower = nullptr;
        TPanel* over = nullptr;
        const auto makeLower = [&] {
            lower = c.belowWindowed ? static_cast<TControl*>(new TPanel(form))
                                    : static_cast<TControl*>(new TImage(form));
            lower->SetParent(form);
            lower->SetBounds(130, 100, 50, 40);
            lower->SetAccessibleRole(arGraphic);
        };
        if (c.lowerFirst)
            makeLower();
        over = new TPanel(form);
        over->SetParent(form);
        over->SetBounds(c.over.Left, c.over.Top, c.over.Width(), c.over.Height());
        if (!c.lowerFirst)
            makeLower();
        const Children shown = Accessibility::Children(*form);
        EXPECT_EQ(std::count(shown.begin(), shown.end(), lower), c.shows ? 1 : 0) << c.name;
        over->Hide();
        const Children uncovered = Accessibility::Children(*form);
        EXPECT_EQ(std::count(uncovered.begin(), uncovered.end(), lower), 1)
            << c.name << ": the panel over it hidden";
        delete over;
        delete lower;
    }
}

// A screen reader keeps what it has seen until told otherwise.
TEST_F(ScreenReaderRules, APanelShownOrHiddenTellsOfWhatShowsInIt) {
    form->PBack->Hide();
    EXPECT_EQ(windows().Told(), (Told{{form, AccessibleChange::Children},
                                      {form->IProbe, AccessibleChange::Visibility},
                                      {form->LText, AccessibleChange::Visibility}}))
        << "the button and the counter lie on the panel; the text box beside it";
    windows().ForgetTold();
    form->PBack->Show();
    EXPECT_EQ(windows().Told(), (Told{{form->IProbe, AccessibleChange::Visibility},
                                      {form->LText, AccessibleChange::Visibility},
                                      {form, AccessibleChange::Children}}));
    windows().ForgetTold();
    form->Hide();
    EXPECT_EQ(windows().Told(), (Told{{form, AccessibleChange::Visibility}}))
        << "a window goes whole";
    form->Show();
}

// A window's sentence rides on what a screen reader presents as its focus,
// and each change of it, its carrier or the focus is told, so that it is
// heard once and never again with its carrier. (In memory a window is active
// while it shows.)
TEST_F(ScreenReaderRules, AnAnnouncementIsHeardOnceOnTheFocusOfTheWindow) {
    using Accessibility::Description;
    form->Hide();
    form->SetKeyFocus(form->IProbe);
    windows().ForgetTold();
    const struct {
        const char* step;
        std::function<void()> act;
        Told told;
        TControl* carrier; // what carries the sentence after the step, or null
        std::string text;
    } steps[] = {
        {"an inactive window carries it itself, its focus not showing",
         [&] { Accessibility::Announce(*form, "作品の選択"_sjis); },
         {{form, AccessibleChange::Description}},
         form,
         "作品の選択"_sjis},
        {"it waits for the window to be presented",
         [&] {
             form->Show();
             windows().ForgetTold();
             Accessibility::WindowActivated(*form, true);
         },
         {{form->IProbe, AccessibleChange::Focus}},
         form,
         "作品の選択"_sjis},
        {"the focus moves: gone from the window, then the focus told",
         [&] { form->SetKeyFocus(form->LText); },
         {{form, AccessibleChange::Description}, {form->LText, AccessibleChange::Focus}},
         nullptr,
         ""},
        {"an active window: told on its focus, heard, gone",
         [&] { Accessibility::Announce(*form, "最後のページです"_sjis); },
         {{form->LText, AccessibleChange::Description},
          {form->LText, AccessibleChange::Description}},
         nullptr,
         ""},
        {"the same again is told again",
         [&] { Accessibility::Announce(*form, "最後のページです"_sjis); },
         {{form->LText, AccessibleChange::Description},
          {form->LText, AccessibleChange::Description}},
         nullptr,
         ""},
        {"inactive again: a box opened over it; gone with the next one",
         [&] {
             form->Hide();
             windows().ForgetTold();
             Accessibility::Announce(*form, "ページ 2 / 4"_sjis);
             Accessibility::WindowActivated(*form, false);
         },
         {{form, AccessibleChange::Description}, {form, AccessibleChange::Description}},
         nullptr,
         ""},
    };
    for (const auto& step : steps) {
        windows().ForgetTold();
        step.act();
        EXPECT_EQ(windows().Told(), step.told) << step.step;
        for (TControl* control :
             {static_cast<TControl*>(form), static_cast<TControl*>(form->IProbe),
              static_cast<TControl*>(form->LText)}) {
            EXPECT_EQ(Description(*control), control == step.carrier ? step.text : "") << step.step;
        }
    }
    form->Show();
}

TEST_F(ScreenReaderRules, APressIsAClickAtTheCentreUnlessTheMouseHoldsAControl) {
    // Takes the same path as Enter on a focused control: press, click and release at 20,10, the
    // centre of the 40 x 20 probe.
    WindowEvents::ScreenReaderPress(*form->IProbe);
    EXPECT_EQ(events, (std::vector<std::string>{"down L 20,10", "click hidden", "up L 20,10"}));
    events.clear();
    // The press lands on the panel beside the probe, which then holds the mouse. The screen
    // reader's press is dropped rather than put off, so the list is still empty after the release.
    windows().Press(at(150, 80));
    WindowEvents::ScreenReaderPress(*form->IProbe);
    windows().Release(at(150, 80));
    EXPECT_TRUE(events.empty());
}

// A press on a covered control (an arrow under its disabled look) does
// nothing, by a screen reader or by Enter on the focus alike; a listener
// hears the control's sentence for it, if it has one, rather than silence.
TEST_F(ScreenReaderRules, APressOnACoveredControlSaysWhyItDoesNothing) {
    const std::vector<std::string> clicked{"down L 20,10", "click hidden", "up L 20,10"};
    const struct {
        const char* name;
        bool covered;
        std::string sentence;
        std::vector<std::string> events;
        std::vector<std::string> heard;
    } cases[] = {
        {"covered, with a sentence", true, "最初のページです"_sjis, {}, {"最初のページです"_sjis}},
        {"covered, without one", true, "", {}, {}},
        {"uncovered: the click, and nothing said", false, "最初のページです"_sjis, clicked, {}},
    };
    const struct {
        const char* name;
        std::function<void()> press;
    } presses[] = {
        {"a screen reader's press", [&] { WindowEvents::ScreenReaderPress(*form->IProbe); }},
        {"Enter on the focus",
         [&] {
             TKeyCode key = vkReturn;
             form->KeyDown(key, {});
         }},
    };
    form->SetKeyFocus(form->IProbe);
    for (const auto& c : cases) {
        auto* cover = new TImage(form);
        cover->SetParent(form->PBack);
        cover->SetBounds(20, 30, 40, 20);
        cover->SetVisible(c.covered);
        form->IProbe->SetAccessibleUnavailable(c.sentence);
        for (const auto& press : presses) {
            SCOPED_TRACE(std::string(c.name) + ", " + press.name);
            events.clear();
            windows().ForgetTold();
            press.press();
            EXPECT_EQ(events, c.events);
            EXPECT_EQ(windows().Described(), c.heard);
            EXPECT_EQ(Accessibility::Description(*form->IProbe), "") << "heard once, then gone";
        }
        delete cover;
    }
    form->IProbe->SetAccessibleUnavailable("");
    form->SetKeyFocus(nullptr);
}

} // namespace
