// Both screens without a mouse: each key gives the same result as a click on
// the control it stands for, the focus mark shows only to keyboard users, and
// a screen reader finds every control with its name, role and state.
#include "Accessibility.h"

#include "CodePage.h"
#include "ComponentClasses.h"
#include "FocusMark.h"
#include "GifWriter.h"
#include "GuiApplication.h"
#include "Koma.h"
#include "Main.h"
#include "Pictures.h"
#include "Program.h"
#include "QtWidgets.h"
#include "ScopedApplication.h"
#include "Select.h"
#include "SystemPaths.h"
#include "TempDir.h"
#include "ThreeComics.h"
#include "WindowDescriptions.h"

#include <QAccessible>
#include <QImage>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

namespace {

// The screen tests lean on these numbers: comics 1 and 2 share Y=30, so Right leads from 1 to 2,
// and comics 1 and 3 share X=20, so 3 lies straight below 1. KeysWaitWhileTheMouseHoldsAControl
// also works out its mouse point from Comic1's 20 and 30. The text has to end with a line break,
// since ComicsAreNamedByTheirSpokenTitles appends a further section to it.
const char* const threeComics = "[Application]\r\nTitle=漫画見本\r\nMaxComicNum=3\r\n"
                                "[FileName]\r\nData1=Data01.txt\r\nStory1=Story01.txt\r\n"
                                "Data2=Data02.txt\r\nStory2=Story02.txt\r\n"
                                "Data3=Data03.txt\r\nStory3=Story03.txt\r\n"
                                "[Position]\r\nComic1_X=20\r\nComic1_Y=30\r\nComic2_X=200\r\n"
                                "Comic2_Y=30\r\nComic3_X=20\r\nComic3_Y=230\r\n";

// Where a row starts.
enum class Screen { Opening, Selection, Viewer, ViewerLastPage };

// What a reader sees after a key or a click: the comic and page, which
// screen and panel show, and the boxes asked ('Q' the quit question, 'I'
// the key map).
struct Seen {
    // Stays 0 until a comic is opened, and keeps its number when the reader goes back to the menu:
    // ViewerMGoesToTheMenu expects 2 with the selection showing.
    int comic;
    int page;
    bool viewer;
    bool selection;
    bool buyPanel;
    // One letter for each box in the order asked, so a box asked twice, or one that nobody
    // expected, makes the comparison fail as well.
    std::string boxes;

    bool operator==(const Seen&) const = default;
    // GoogleTest prints both sides of a failed EXPECT_EQ through this operator. The flags appear
    // by name when true, so the opening prints as "comic 0 page 1 viewer boxes ''".
    friend std::ostream& operator<<(std::ostream& out, const Seen& seen) {
        return out << "comic " << seen.comic << " page " << seen.page
                   << (seen.viewer ? " viewer" : "") << (seen.selection ? " selection" : "")
                   << (seen.buyPanel ? " buy-panel" : "") << " boxes '" << seen.boxes << "'";
    }
};

struct Key {
    int key;
    // The default lets a row write {Qt::Key_Tab} for a plain key.
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

struct KeyRow {
    const char* name;
    Screen screen;
    // Pressed in order, with the event loop run after each; what is compared is the state after
    // the last one.
    std::vector<Key> keys;
    // The control whose click the keys stand for; none where no click does
    // the same (a key that does nothing, the key map).
    TControl* (*clicked)();
    // Holds for the keys and for the click alike, since both runs of a row are compared with this
    // one value.
    Seen expected;
};

// GoogleTest finds this by argument lookup when it prints a parameter; without it the row would be
// shown as raw bytes.
void PrintTo(const KeyRow& row, std::ostream* out) {
    *out << row.name;
}

// The viewer counts as visible here because the opening is a control of FrmMain (POpen), not a
// window of its own.
constexpr Seen opening{0, 1, true, false, false, ""};
// Stands for true in whichever of the three flags of Seen it is written, so its position in the
// row tells what is shown.
constexpr bool shown = true;
// keysAndClicks compares a row's function with this one by address. A row without a click has to
// name this very function: a lambda returning nullptr would get a click run, and that run would
// dereference the null.
TControl* none() {
    return nullptr;
}

// The controls are given as functions because the table is built before any window exists; they
// are called after reach has made the windows. Tab rows count stops: on the selection screen four
// Tabs pass comics 1, 2 and 3 and land on quit, while two Backtabs go to quit and then to comic 3.
// In the viewer the sixth Tab reaches BLeft and the seventh BRight. Names become parts of test
// names, so they must be unique and hold letters, digits or underscores.
const KeyRow keyRows[] = {
    // The opening: its keys skip it, the others wait for it.
    {"OpeningEnter",
     Screen::Opening,
     {{Qt::Key_Return}},
     []() -> TControl* { return FrmMain->POpen; },
     {0, 1, false, shown, false, ""}},
    {"OpeningSpace",
     Screen::Opening,
     {{Qt::Key_Space}},
     []() -> TControl* { return FrmMain->POpen; },
     {0, 1, false, shown, false, ""}},
    {"OpeningEscape",
     Screen::Opening,
     {{Qt::Key_Escape}},
     []() -> TControl* { return FrmMain->POpen; },
     {0, 1, false, shown, false, ""}},
    {"OpeningIgnoresTheViewersKeys",
     Screen::Opening,
     {{Qt::Key_Tab}, {Qt::Key_B}, {Qt::Key_Right}, {Qt::Key_M}},
     none,
     opening},
    // The selection screen.
    {"SelectionDigitOpensItsComic",
     Screen::Selection,
     {{Qt::Key_2}},
     []() -> TControl* { return FrmSelect->Thumbnail(2); },
     {2, 1, shown, false, false, ""}},
    {"SelectionDigitJustBeyondTheCatalogue",
     Screen::Selection,
     {{Qt::Key_4}},
     none,
     {0, 1, false, shown, false, ""}},
    {"SelectionDigitBeyondTheCatalogue",
     Screen::Selection,
     {{Qt::Key_5}},
     none,
     {0, 1, false, shown, false, ""}},
    {"SelectionEscapeAsksToQuit",
     Screen::Selection,
     {{Qt::Key_Escape}},
     []() -> TControl* { return FrmSelect->BQuit; },
     {0, 1, false, shown, false, "Q"}},
    {"SelectionQAsksToQuit",
     Screen::Selection,
     {{Qt::Key_Q}},
     []() -> TControl* { return FrmSelect->BQuit; },
     {0, 1, false, shown, false, "Q"}},
    // Comic 1 lies at the top left, 2 to its right, 3 below it.
    {"SelectionArrowsMoveByPlace",
     Screen::Selection,
     {{Qt::Key_Down}, {Qt::Key_Right}, {Qt::Key_Down}, {Qt::Key_Return}},
     []() -> TControl* { return FrmSelect->Thumbnail(3); },
     {3, 1, shown, false, false, ""}},
    {"SelectionArrowWithNothingThatWayStays",
     Screen::Selection,
     {{Qt::Key_Down}, {Qt::Key_Left}, {Qt::Key_Up}, {Qt::Key_Space}},
     []() -> TControl* { return FrmSelect->Thumbnail(1); },
     {1, 1, shown, false, false, ""}},
    {"SelectionTabGoesInComicOrderThenToQuit",
     Screen::Selection,
     {{Qt::Key_Tab}, {Qt::Key_Tab}, {Qt::Key_Tab}, {Qt::Key_Tab}, {Qt::Key_Return}},
     []() -> TControl* { return FrmSelect->BQuit; },
     {0, 1, false, shown, false, "Q"}},
    {"SelectionShiftTabGoesBackRound",
     Screen::Selection,
     {{Qt::Key_Backtab, Qt::ShiftModifier}, {Qt::Key_Backtab, Qt::ShiftModifier}, {Qt::Key_Return}},
     []() -> TControl* { return FrmSelect->Thumbnail(3); },
     {3, 1, shown, false, false, ""}},
    // Some input methods and remote desktops send Backtab without Shift.
    {"SelectionBacktabWithoutShiftGoesBackRound",
     Screen::Selection,
     {{Qt::Key_Backtab}, {Qt::Key_Backtab}, {Qt::Key_Return}},
     []() -> TControl* { return FrmSelect->Thumbnail(3); },
     {3, 1, shown, false, false, ""}},
    {"SelectionKeypadDigitOpensItsComic",
     Screen::Selection,
     {{Qt::Key_3, Qt::KeypadModifier}},
     []() -> TControl* { return FrmSelect->Thumbnail(3); },
     {3, 1, shown, false, false, ""}},
    {"SelectionF1ShowsTheKeys",
     Screen::Selection,
     {{Qt::Key_F1}},
     none,
     {0, 1, false, shown, false, "I"}},
    // The viewer, on comic 2 of 3 at page 1.
    {"ViewerRightTurnsThePage",
     Screen::Viewer,
     {{Qt::Key_Right}},
     []() -> TControl* { return FrmMain->BRight; },
     {2, 2, shown, false, false, ""}},
    {"ViewerKeypadRightTurnsThePage",
     Screen::Viewer,
     {{Qt::Key_Right, Qt::KeypadModifier}},
     []() -> TControl* { return FrmMain->BRight; },
     {2, 2, shown, false, false, ""}},
    {"ViewerLeftAtPageOneDoesNothing",
     Screen::Viewer,
     {{Qt::Key_Left}},
     []() -> TControl* { return FrmMain->BLeft; },
     {2, 1, shown, false, false, ""}},
    {"ViewerLeftTurnsBack",
     Screen::ViewerLastPage,
     {{Qt::Key_Left}},
     []() -> TControl* { return FrmMain->BLeft; },
     {2, 3, shown, false, false, ""}},
    {"ViewerRightAtTheLastPageDoesNothing",
     Screen::ViewerLastPage,
     {{Qt::Key_Right}},
     []() -> TControl* { return FrmMain->BRight; },
     {2, 4, shown, false, false, ""}},
    {"ViewerShiftRightNextComic",
     Screen::Viewer,
     {{Qt::Key_Right, Qt::ShiftModifier}},
     []() -> TControl* { return FrmMain->BRightSkip; },
     {3, 1, shown, false, false, ""}},
    {"ViewerShiftLeftPreviousComic",
     Screen::Viewer,
     {{Qt::Key_Left, Qt::ShiftModifier}},
     []() -> TControl* { return FrmMain->BLeftSkip; },
     {1, 1, shown, false, false, ""}},
    {"ViewerPageDownNextComic",
     Screen::Viewer,
     {{Qt::Key_PageDown}},
     []() -> TControl* { return FrmMain->BRightSkip; },
     {3, 1, shown, false, false, ""}},
    {"ViewerPageUpPreviousComic",
     Screen::Viewer,
     {{Qt::Key_PageUp}},
     []() -> TControl* { return FrmMain->BLeftSkip; },
     {1, 1, shown, false, false, ""}},
    {"ViewerBOpensTheBuyPanel",
     Screen::Viewer,
     {{Qt::Key_B}},
     []() -> TControl* { return FrmMain->BBuy; },
     {2, 1, shown, false, shown, ""}},
    {"ViewerEscapeClosesTheBuyPanel",
     Screen::Viewer,
     {{Qt::Key_B}, {Qt::Key_Escape}},
     none,
     {2, 1, shown, false, false, ""}},
    {"ViewerEscapeAsksToQuit",
     Screen::Viewer,
     {{Qt::Key_Escape}},
     []() -> TControl* { return FrmMain->BQuit; },
     {2, 1, shown, false, false, "Q"}},
    {"ViewerQAsksToQuit",
     Screen::Viewer,
     {{Qt::Key_Q}},
     []() -> TControl* { return FrmMain->BQuit; },
     {2, 1, shown, false, false, "Q"}},
    {"ViewerMGoesToTheMenu",
     Screen::Viewer,
     {{Qt::Key_M}},
     []() -> TControl* { return FrmMain->BSelect; },
     {2, 1, false, shown, false, ""}},
    {"ViewerBackspaceGoesToTheMenu",
     Screen::Viewer,
     {{Qt::Key_Backspace}},
     []() -> TControl* { return FrmMain->BSelect; },
     {2, 1, false, shown, false, ""}},
    {"ViewerTabStartsAtTheBuyButton",
     Screen::Viewer,
     {{Qt::Key_Tab}, {Qt::Key_Space}},
     []() -> TControl* { return FrmMain->BBuy; },
     {2, 1, shown, false, shown, ""}},
    // Buy, the story, menu, quit, then the arrows from left to right.
    {"ViewerTabGoesInScreenOrder",
     Screen::Viewer,
     {{Qt::Key_Tab},
      {Qt::Key_Tab},
      {Qt::Key_Tab},
      {Qt::Key_Tab},
      {Qt::Key_Tab},
      {Qt::Key_Tab},
      {Qt::Key_Tab},
      {Qt::Key_Return}},
     []() -> TControl* { return FrmMain->BRight; },
     {2, 2, shown, false, false, ""}},
    {"ViewerKeypadEnterClicksTheFocusedButton",
     Screen::Viewer,
     {{Qt::Key_Tab}, {Qt::Key_Enter, Qt::KeypadModifier}},
     []() -> TControl* { return FrmMain->BBuy; },
     {2, 1, shown, false, shown, ""}},
    {"ViewerEnterOnACoveredArrowDoesNothing",
     Screen::Viewer,
     {{Qt::Key_Tab},
      {Qt::Key_Tab},
      {Qt::Key_Tab},
      {Qt::Key_Tab},
      {Qt::Key_Tab},
      {Qt::Key_Tab},
      {Qt::Key_Return}},
     []() -> TControl* { return FrmMain->BLeft; },
     {2, 1, shown, false, false, ""}},
    {"ViewerQuestionMarkShowsTheKeys",
     Screen::Viewer,
     {{Qt::Key_Question, Qt::ShiftModifier}},
     none,
     {2, 1, shown, false, false, "I"}},
    {"ViewerCtrlLettersAreNotTheScreensKeys",
     Screen::Viewer,
     {{Qt::Key_Q, Qt::ControlModifier}, {Qt::Key_B, Qt::ControlModifier}},
     none,
     {2, 1, shown, false, false, ""}},
};

// The second half of KeyMap's parameter. A Click run ignores the row's keys altogether.
enum class Way { Keys, Click };

// Both windows on a catalogue of three comics, 1 at the top left, 2 to its
// right and 3 below 1.
class Screens : public testing::Test {
protected:
    // Creates no window: reach does that later, so a test can still replace the catalogue between
    // SetUp and reach. The component classes are registered here, ahead of the windows built from
    // them.
    void SetUp() override {
        RegisterComponentClasses();
        // The screen reader tests look controls up by their spoken names, so the descriptions are
        // registered before any window is made.
        RegisterWindowDescriptions();
        // The values as the program starts with them.
        ResetApplicationState();
        // Two tests write their own catalogue over this one before they call reach.
        writeCatalogue();
    }
    // Runs before the fixture's members are destroyed, so the event loop can run once more after
    // the windows have gone while the application object is still alive.
    void TearDown() override {
        DestroyWindows();
        guiApplication().ProcessMessages();
    }

    void writeCatalogue() {
        // The same short text is given whatever file is asked for, so the tests that read the
        // comic data, the story and the purchase text can all expect "x\r\n".
        writeThreeComics(dir, {.settings = threeComics,
                               .text = [](const std::string&, int) { return "x\r\n"; }});
    }

    // Goes through the stages in the program's order, each building on the one before, and stops
    // at the one asked for. It creates the windows, so a test calls it once, and the controls may
    // be used only after it.
    void reach(Screen screen) {
        CreateWindows();
        FrmMain->Show();
        guiApplication().ProcessMessages();
        if (screen == Screen::Opening)
            return;
        // The timer's handler is called directly, so no test waits for the opening to run out.
        FrmMain->TmrTimer(FrmMain->Tmr);
        guiApplication().ProcessMessages();
        if (screen == Screen::Selection)
            return;
        // Calls the handler instead of sending mouse events, so no mouse press reaches a window
        // before the keys under test. Comic 2 is the middle one, which leaves a comic on either
        // side for the skip keys.
        FrmSelect->ISampleMouseUp(FrmSelect->Thumbnail(2), mbLeft, {}, 0, 0);
        // From page 1 the loop turns once for each page from 2 to PagesPerComic: with four pages
        // that is three turns, ending on page 4.
        if (screen == Screen::ViewerLastPage)
            for (int page = 2; page <= PagesPerComic; ++page)
                FrmMain->BLRMouseUp(FrmMain->BRight, mbLeft, {}, 0, 0);
        guiApplication().ProcessMessages();
    }

    // The viewer is asked first and the selection window is taken otherwise, so both windows must
    // exist. The cast gives the two branches the common type TForm.
    static TForm& shownWindow() {
        return FrmMain->Visible() ? static_cast<TForm&>(*FrmMain) : *FrmSelect;
    }

    // Looks the window up anew for each key, because the key before may have changed the screen:
    // in FocusMarkIsGoneInEveryWindowAfterAMousePress, M moves from the viewer to the selection.
    static void press(const Key& key) {
        // Sent to the window rather than to a widget, so that Qt passes the key on by its own
        // rules, as it does with a real one.
        QTest::keyClick(widgetOf(shownWindow()).windowHandle(), static_cast<Qt::Key>(key.key),
                        key.modifiers);
        guiApplication().ProcessMessages();
    }

    // Aims at a place, not at the control itself: whatever the window has at that point gets the
    // press. This is how the rows for an arrow that does nothing are clicked too.
    static void clickCentre(TControl& control) {
        TForm& form = *control.ParentForm();
        // A TWinControl has a widget of its own; any other control is reached through its parent's
        // widget, which then serves as the host.
        const TWinControl& host = dynamic_cast<TWinControl*>(&control)
                                      ? static_cast<TWinControl&>(control)
                                      : *control.Parent();
        // The point is relative to the host. A control 40 wide at Left 100 gives x = 20 when it is
        // its own host, but 100 + 20 = 120 when the host is its parent.
        const QPoint inHost = &host == &control ? QPoint(control.Width() / 2, control.Height() / 2)
                                                : QPoint(control.Left() + control.Width() / 2,
                                                         control.Top() + control.Height() / 2);
        // mapTo needs the form's widget to be the host's widget or an ancestor of it, which holds
        // because the form is the control's own ParentForm.
        const QPoint at = widgetOf(host).mapTo(&widgetOf(form), inHost);
        QWindow* window = widgetOf(form).windowHandle();
        QTest::mousePress(window, Qt::LeftButton, {}, at);
        QTest::mouseRelease(window, Qt::LeftButton, {}, at);
        guiApplication().ProcessMessages();
    }

    Seen seen() const {
        // Filled by position, so the order must follow the members of Seen: three flags stand side
        // by side, and swapping two of them would still compile.
        return {CurrentComic,
                CurrentPage,
                FrmMain->Visible(),
                FrmSelect->Visible(),
                FrmMain->PBuy->Visible(),
                boxes};
    }

    // Declared first, so that it is constructed before the other members and destroyed after them.
    ScopedApplication application;
    TempDir dir;
    // Built from dir, so it has to be declared after it; the program then takes itself to lie in
    // the temporary folder.
    ScopedExeName exe{dir.folder() + "koma"};
    std::string boxes;
    // The handler writes to boxes, which is therefore declared above it and outlives it. Without a
    // handler a test that asks a question would have nobody to answer it.
    ScopedMessageBoxHandler answer{[this](const TMsgBoxRequest& request) {
        // Any icon other than question or information gives 'E', which no row expects, so an error
        // box fails the test instead of passing unseen.
        boxes += request.Icon == TMsgBoxIcon::Question      ? 'Q'
                 : request.Icon == TMsgBoxIcon::Information ? 'I'
                                                            : 'E';
        // Answering No keeps the program running after the quit question, so the state can still
        // be read.
        return request.Buttons == TMsgBoxButtons::YesNo ? TMsgBoxResult::No : TMsgBoxResult::Ok;
    }};
};

class KeyMap : public Screens, public testing::WithParamInterface<std::tuple<KeyRow, Way>> {};

TEST_P(KeyMap, GivesWhatTheClickGives) {
    const auto& [row, way] = GetParam();
    reach(row.screen);
    if (way == Way::Keys) {
        for (const Key& key : row.keys)
            press(key);
    } else {
        // One click stands for the whole key sequence: the five keys of
        // SelectionTabGoesInComicOrderThenToQuit are matched by a single click on BQuit.
        clickCentre(*row.clicked());
    }
    EXPECT_EQ(seen(), row.expected);
}

// Every row by its keys, and those whose keys stand for a control by its click.
std::vector<std::tuple<KeyRow, Way>> keysAndClicks() {
    std::vector<std::tuple<KeyRow, Way>> runs;
    for (const KeyRow& row : keyRows) {
        runs.emplace_back(row, Way::Keys);
        // Lambdas without captures turn into plain function pointers, which is what makes the
        // comparison with none possible.
        if (row.clicked != none)
            runs.emplace_back(row, Way::Click);
    }
    return runs;
}

INSTANTIATE_TEST_SUITE_P(BothScreens, KeyMap, testing::ValuesIn(keysAndClicks()),
                         [](const auto& test) {
                             // GoogleTest needs a distinct name for each run; the suffix separates
                             // the two runs of a row, as in OpeningEnterByKeys and
                             // OpeningEnterByClick.
                             return std::string(std::get<0>(test.param).name) +
                                    (std::get<1>(test.param) == Way::Keys ? "ByKeys" : "ByClick");
                         });

// What the window system shows of the window once the loop has run: only
// what the window repainted has changed, as the reader sees it.
QImage windowPixels(TForm& form) {
    // Repaints that are still waiting are carried out here; without this the picture could show
    // the state before the last key.
    guiApplication().ProcessMessages();
    return shownOnScreen(form);
}

// The pixels of `screen` that differ from `unmarked` outside the ring of the
// focus mark around `control` (a button of PMain, which lies at the window's
// top-left corner), after checking that the ring shows there.
int changedBesidesTheMarkOf(const TControl& control, const QImage& screen, const QImage& unmarked) {
    // The ring is used directly as window coordinates, which is right only for a control lying
    // directly on PMain.
    const TRect ring = FocusMark::Ring(control);
    const TRect bounds = control.BoundsRect();
    // The ring is black at its outermost pixel and gold one pixel further in. Right and Bottom lie
    // just past the last pixel: for a ring from 10 to 50 the pixels run from 10 to 49, and the
    // gold ones tested are 11 and 48.
    EXPECT_EQ(screen.pixelColor(ring.Left + 1, ring.Top + 1), QColor(255, 215, 0));
    EXPECT_EQ(screen.pixelColor(ring.Right - 2, ring.Bottom - 2), QColor(255, 215, 0));
    EXPECT_EQ(screen.pixelColor(ring.Left, ring.Top), QColor(Qt::black));
    int changed = 0;
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x) {
            // The control's own area is not part of the ring, so a change inside the button is
            // counted like one elsewhere in the window.
            const bool inRing = ring.Contains({x, y}) && !bounds.Contains({x, y});
            if (!inRing && screen.pixel(x, y) != unmarked.pixel(x, y))
                ++changed;
        }
    return changed;
}

TEST_F(Screens, FocusMarkShowsFromTheFirstKeyUntilTheNextMousePress) {
    reach(Screen::Viewer);
    // Taken before the first key, this is the picture that the later ones are compared with.
    const QImage mouseUsers = windowPixels(*FrmMain);

    press({Qt::Key_Tab});
    ASSERT_EQ(FrmMain->KeyFocus(), FrmMain->BBuy);
    EXPECT_EQ(changedBesidesTheMarkOf(*FrmMain->BBuy, windowPixels(*FrmMain), mouseUsers), 0);

    // A press on the background, where no control takes it.
    QTest::mousePress(widgetOf(*FrmMain).windowHandle(), Qt::LeftButton, {}, QPoint(3, 3));
    QTest::mouseRelease(widgetOf(*FrmMain).windowHandle(), Qt::LeftButton, {}, QPoint(3, 3));
    // Compares whole pictures, so a single leftover pixel of the mark would fail.
    EXPECT_TRUE(windowPixels(*FrmMain) == mouseUsers) << "the mark is gone with the mouse";
    EXPECT_EQ(FrmMain->KeyFocus(), FrmMain->BBuy) << "the focus stays for the next key";
    press({Qt::Key_Left}); // at page 1: a key that moves nothing
    EXPECT_EQ(changedBesidesTheMarkOf(*FrmMain->BBuy, windowPixels(*FrmMain), mouseUsers), 0)
        << "the mark is back where the focus stayed";
    press({Qt::Key_Tab});
    EXPECT_EQ(FrmMain->KeyFocus(), FrmMain->LStory);
    EXPECT_FALSE(windowPixels(*FrmMain) == mouseUsers) << "and the mark with the next key";
}

// The mark leaves the screen where the focus leaves a control: on the window
// system's copy of the window, which only the window's repaints change.
TEST_F(Screens, FocusMarkIsErasedWhereTheFocusLeaves) {
    reach(Screen::Viewer);
    const QImage unmarked = windowPixels(*FrmMain);
    // Filled after reach, since the controls it points to exist only from then on.
    const struct {
        Key key;
        TControl* focus;
    } steps[] = {
        {{Qt::Key_Tab}, FrmMain->BBuy},
        {{Qt::Key_Tab}, FrmMain->LStory},
        {{Qt::Key_Tab}, FrmMain->BSelect},
        {{Qt::Key_Tab}, FrmMain->BQuit},
        {{Qt::Key_Backtab, Qt::ShiftModifier}, FrmMain->BSelect},
        {{Qt::Key_Backtab}, FrmMain->LStory},
        {{Qt::Key_Backtab}, FrmMain->BBuy},
    };
    // One unmarked picture serves for all steps: if the ring of the step before were still there,
    // its pixels would lie outside the present ring and be counted.
    for (const auto& step : steps) {
        press(step.key);
        ASSERT_EQ(FrmMain->KeyFocus(), step.focus) << step.focus->Name();
        // changedBesidesTheMarkOf takes the ring's place as relative to PMain, so this is checked
        // before it is called.
        ASSERT_EQ(step.focus->Parent(), FrmMain->PMain);
        EXPECT_EQ(changedBesidesTheMarkOf(*step.focus, windowPixels(*FrmMain), unmarked), 0)
            << "a mark left on the screen beside " << step.focus->Name();
    }
}

TEST_F(Screens, FocusMarkIsGoneInEveryWindowAfterAMousePress) {
    reach(Screen::Viewer);
    press({Qt::Key_Tab});
    // Leaves the viewer while its mark is showing; the click that follows lands in the other
    // window and still has to clear it.
    press({Qt::Key_M});
    ASSERT_TRUE(FrmSelect->Visible());
    clickCentre(*FrmSelect->Thumbnail(2));
    ASSERT_TRUE(FrmMain->Visible());
    EXPECT_EQ(FrmMain->KeyFocus(), FrmMain->BBuy);
    EXPECT_FALSE(FrmMain->FocusMarkShown()) << "the click was the mouse's";
}

TEST_F(Screens, KeysWaitWhileTheMouseHoldsAControl) {
    reach(Screen::Selection);
    QWindow* window = widgetOf(*FrmSelect).windowHandle();
    // Comic 1's position from the settings plus an offset that falls inside its thumbnail.
    const QPoint thumbnail(20 + 48, 30 + 67);
    QTest::mousePress(window, Qt::LeftButton, {}, thumbnail);
    press({Qt::Key_Escape}); // would ask to quit, taking the release from the press
    EXPECT_EQ(boxes, "");
    QTest::mouseRelease(window, Qt::LeftButton, {}, thumbnail);
    guiApplication().ProcessMessages();
    EXPECT_EQ(CurrentComic, 1) << "the press ends as a click";
}

TEST_F(Screens, FocusLeavesAControlThatLeavesTheWindow) {
    reach(Screen::Viewer);
    press({Qt::Key_Tab});
    ASSERT_EQ(FrmMain->KeyFocus(), FrmMain->BBuy);
    TWinControl* parent = FrmMain->BBuy->Parent();
    FrmMain->BBuy->SetParent(nullptr);
    EXPECT_EQ(FrmMain->KeyFocus(), nullptr);
    // Put back so that TearDown destroys the window with the button in its place.
    FrmMain->BBuy->SetParent(parent);
}

// One node of the tree a screen reader walks.
struct Node {
    QAccessible::Role role;
    QString name;
    QAccessible::State state;
    QString text;
};

// Lists a child before its own children, and checks that the links agree in both directions. It
// returns void because ASSERT_NE needs that; a failure there ends only the current call, not the
// walks above it.
void walk(QAccessibleInterface* parent, std::vector<Node>& nodes) {
    for (int i = 0; i < parent->childCount(); ++i) {
        QAccessibleInterface* child = parent->child(i);
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->parent(), parent) << child->text(QAccessible::Name).toStdString();
        EXPECT_EQ(parent->indexOfChild(child), i);
        QAccessibleTextInterface* text = child->textInterface();
        // A child without a text interface gets an empty text.
        nodes.push_back({child->role(), child->text(QAccessible::Name), child->state(),
                         text ? text->text(0, text->characterCount()) : QString()});
        walk(child, nodes);
    }
}

// The window itself is checked here but not listed, so the nodes are those below it.
std::vector<Node> tree(TForm& form) {
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&widgetOf(form));
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name), QString::fromUtf8("漫画見本"));
    std::vector<Node> nodes;
    walk(window, nodes);
    return nodes;
}

// Gives the first match in the order of the walk, or null. The pointer leads into the vector
// passed in and is no longer valid once that vector is assigned anew.
const Node* find(const std::vector<Node>& nodes, QAccessible::Role role, const char* name) {
    for (const Node& node : nodes)
        if (node.role == role && node.name == QString::fromUtf8(name))
            return &node;
    return nullptr;
}

struct Named {
    QAccessible::Role role;
    const char* name;
    bool unavailable;
};

TEST_F(Screens, ViewerShowsEveryControlToAScreenReader) {
    reach(Screen::Viewer);
    std::vector<Node> nodes = tree(*FrmMain);
    const Named expected[] = {
        {QAccessible::Button, "通販", false},          {QAccessible::Button, "メニュー", false},
        {QAccessible::Button, "終了", false},          {QAccessible::Button, "前の作品", false},
        {QAccessible::Button, "前のページ", true},     {QAccessible::Button, "次のページ", false},
        {QAccessible::Button, "次の作品", false},      {QAccessible::StaticText, "2/3", false},
        {QAccessible::Graphic, "ページ 1 / 4", false},
    };
    for (const Named& control : expected) {
        SCOPED_TRACE(control.name);
        const Node* node = find(nodes, control.role, control.name);
        ASSERT_NE(node, nullptr);
        // The state's flags are one-bit fields of a wide integer; the conversion lets them be
        // compared and printed as bool.
        EXPECT_EQ(bool(node->state.disabled), control.unavailable);
        EXPECT_FALSE(node->state.invisible);
    }
    for (const char* name : {"作品データ", "あらすじ"}) {
        SCOPED_TRACE(name);
        const Node* node = find(nodes, QAccessible::EditableText, name);
        ASSERT_NE(node, nullptr);
        EXPECT_TRUE(node->state.readOnly);
        EXPECT_EQ(node->text, QString::fromUtf8("x\r\n"));
    }
    EXPECT_EQ(find(nodes, QAccessible::Graphic, "オープニング"), nullptr) << "it has ended";
    EXPECT_EQ(find(nodes, QAccessible::EditableText, "通販の案内"), nullptr) << "panel closed";

    // A screen reader's press is the click.
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&widgetOf(*FrmMain));
    QAccessibleInterface* next = nullptr;
    // Looks only at the window's direct children, unlike tree, which goes down through all levels.
    for (int i = 0; i < window->childCount(); ++i)
        if (window->child(i)->text(QAccessible::Name) == QString::fromUtf8("次のページ"))
            next = window->child(i);
    ASSERT_NE(next, nullptr);
    ASSERT_NE(next->actionInterface(), nullptr);
    next->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Waits with the event loop running, so the page may turn after doAction has returned.
    EXPECT_TRUE(processUntil([] { return CurrentPage == 2; }));

    nodes = tree(*FrmMain);
    ASSERT_NE(find(nodes, QAccessible::Graphic, "ページ 2 / 4"), nullptr);
    EXPECT_FALSE(find(nodes, QAccessible::Button, "前のページ")->state.disabled);
    press({Qt::Key_B});
    nodes = tree(*FrmMain);
    const Node* purchase = find(nodes, QAccessible::EditableText, "通販の案内");
    ASSERT_NE(purchase, nullptr) << "the open panel's text";
    EXPECT_EQ(purchase->text, QString::fromUtf8("x\r\n"));
}

TEST_F(Screens, OpeningHidesWhatLiesBeneathItFromAScreenReader) {
    reach(Screen::Opening);
    const std::vector<Node> nodes = tree(*FrmMain);
    // One node in all: the controls under the opening are absent from the tree, not merely marked
    // invisible.
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0].role, QAccessible::Graphic);
    EXPECT_EQ(nodes[0].name, QString::fromUtf8("オープニング"));
}

TEST_F(Screens, SelectionShowsItsThumbnailsAndQuitToAScreenReader) {
    reach(Screen::Selection);
    // The first Tab puts the focus on comic 1, which the check of the focused state below relies
    // on.
    press({Qt::Key_Tab});
    const std::vector<Node> nodes = tree(*FrmSelect);
    for (const char* name : {"作品 1", "作品 2", "作品 3", "終了"}) {
        SCOPED_TRACE(name);
        const Node* node = find(nodes, QAccessible::Button, name);
        ASSERT_NE(node, nullptr);
        EXPECT_TRUE(node->state.focusable);
        EXPECT_EQ(bool(node->state.focused), std::string(name) == "作品 1");
    }
    EXPECT_EQ(find(nodes, QAccessible::Button, "作品 4"), nullptr) << "no fourth comic";
}

// A comic is named by its spoken title where the settings give one (an
// empty one is none), else by its number; so is the sentence that opens it.
TEST_F(Screens, ComicsAreNamedByTheirSpokenTitles) {
    // Replaces SetUp's catalogue before reach makes the windows. Comic 1 gets a title, comic 2 has
    // no entry and comic 3 an empty one, so that both ways of lacking a title are covered.
    writeThreeComics(
        dir, {.settings = std::string(threeComics) + "[Speech]\r\nTitle1=星降る町\r\nTitle3=\r\n",
              .text = [](const std::string&, int) { return "x\r\n"; }});
    reach(Screen::Selection);
    const std::vector<Node> nodes = tree(*FrmSelect);
    for (const char* name : {"星降る町", "作品 2", "作品 3"})
        EXPECT_NE(find(nodes, QAccessible::Button, name), nullptr) << name;
    const struct {
        int comic;
        const char* heard;
    } openings[] = {{1, "星降る町、1/3、ページ 1 / 4"}, {3, "作品 3、3/3、ページ 1 / 4"}};
    for (const auto& open : openings) {
        CurrentComic = open.comic;
        // Opened while the selection screen is showing, so the description is made for a window
        // that is not visible.
        FrmMain->OpenComic(open.comic);
        EXPECT_EQ(Accessibility::Description(*FrmMain), fromUtf8(open.heard))
            << "kept for the hidden viewer to be presented with";
    }
}

// The story is a stop of the keyboard, so that a screen reader's reading
// from the focus reads it; Enter on it does nothing. Its text is one run
// without attributes, at every offset in it: a screen reader reads a line by
// the runs it holds.
TEST_F(Screens, TheStoryIsAStopOfTheKeyboardReadAsOneRun) {
    writeThreeComics(dir, {.settings = threeComics,
                           .text = [](const std::string&, int) { return "ab\r\ncd\r\n"; }});
    reach(Screen::Viewer);
    press({Qt::Key_Tab});
    press({Qt::Key_Tab});
    ASSERT_EQ(FrmMain->KeyFocus(), FrmMain->LStory);
    press({Qt::Key_Return});
    EXPECT_EQ(CurrentPage, 1);
    EXPECT_FALSE(FrmMain->PBuy->Visible());
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&widgetOf(*FrmMain));
    QAccessibleInterface* story = nullptr;
    for (int i = 0; i < window->childCount(); ++i)
        if (window->child(i)->text(QAccessible::Name) == QString::fromUtf8("あらすじ"))
            story = window->child(i);
    ASSERT_NE(story, nullptr);
    EXPECT_TRUE(story->state().focused);
    QAccessibleTextInterface* text = story->textInterface();
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(text->text(0, text->characterCount()), QString("ab\r\ncd\r\n"));
    // The text is eight characters long: a, b, CR, LF, c, d, CR, LF. Offset 8, just past the last
    // one, still belongs to the run from 0 to 8; -1 and 9 lie outside and give -1 for both ends.
    const struct {
        int offset;
        int start;
        int end;
    } runs[] = {{0, 0, 8}, {3, 0, 8}, {7, 0, 8}, {8, 0, 8}, {-1, -1, -1}, {9, -1, -1}};
    for (const auto& run : runs) {
        // Starting from 0 shows that the call really writes -1 for an offset outside the text.
        int start = 0;
        int end = 0;
        EXPECT_EQ(text->attributes(run.offset, &start, &end), QString()) << run.offset;
        EXPECT_EQ(start, run.start) << run.offset;
        EXPECT_EQ(end, run.end) << run.offset;
    }
}

} // namespace
