// A window's closing, its place, its children's alignment, its timers, the
// settings read as it is created, the barrier that turns a handler's error
// into the error box, and painting on a surface of its own, on the window
// system in memory.
#include "Bitmap.h"
#include "Canvas.h"
#include "ClassBuilder.h"
#include "Exception.h"
#include "FirstFrame.h"
#include "IniFile.h"
#include "MemoryApplication.h"
#include "TempDir.h"
#include "WindowDescription.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using WindowRules = MemoryWindowTest;

TEST_F(WindowRules, CloseAsksThenKeepsHidesOrEndsTheApplication) {
    windows().AnswerBoxes({TMsgBoxResult::No, TMsgBoxResult::Yes, TMsgBoxResult::Yes});
    const std::size_t before = windows().Boxes().size();
    windows().Close(*form); // the close box
    ASSERT_EQ(windows().Boxes().size(), before + 1);
    EXPECT_EQ(windows().Boxes().back().Text, "終了しますか？"_sjis);
    EXPECT_EQ(windows().Boxes().back().Buttons, TMsgBoxButtons::YesNo);
    EXPECT_TRUE(form->Showing());

    TTestForm* second = nullptr;
    application().CreateForm(second);
    second->Show();
    second->Close();
    EXPECT_FALSE(second->Showing()) << "another window hides";
    EXPECT_FALSE(application().Terminated());

    ASSERT_EQ(application().MainForm(), form);
    form->Close();
    EXPECT_EQ(windows().Boxes().size(), before + 3);
    EXPECT_TRUE(application().Terminated()) << "the main window ends the application";
}

TEST_F(WindowRules, ErrorsOfHandlersGoToTheErrorBoxAndTheRestOfTheStepIsSkipped) {
    application().SetTitle("漫画"_sjis);
    form->IProbe->OnClick = TNotifyEvent([](TObject*) { throw EFOpenError("/x/a.txt"); });
    windows().Press(at(30, 40));
    windows().Release(at(30, 40));
    const TMsgBoxRequest& shown = windows().Boxes().back();
    EXPECT_EQ(shown.Text, "ﾌｧｲﾙ /x/a.txt は開けません."_sjis);
    EXPECT_EQ(shown.Caption, "漫画"_sjis);
    EXPECT_EQ(shown.Icon, TMsgBoxIcon::Error);
    EXPECT_EQ(shown.Buttons, TMsgBoxButtons::Ok);
    EXPECT_EQ(events.back(), "down L 10,10") << "the steps after the error do not run";

    // Every entry from the window system holds the barrier.
    const std::size_t boxes = windows().Boxes().size();
    form->OnKeyDown = TKeyEvent([](TObject*, TKeyCode&, TShiftState) { throw EFOpenError("k"); });
    form->OnCloseQuery = TCloseQueryEvent([](TObject*, bool&) { throw EFOpenError("c"); });
    form->Tick->OnTimer = TNotifyEvent([](TObject*) { throw EFOpenError("t"); });
    form->Tick->SetEnabled(true);
    windows().Key(*form, 'A');
    windows().Close(*form);
    windows().Advance(10);
    form->Tick->SetEnabled(false);
    EXPECT_EQ(windows().Boxes().size(), boxes + 3);
}

TEST(ErrorBoxText, AppendsAFullStopAfterLaterCharacters) {
    const struct {
        std::string message, shown;
    } cases[] = {
        {"abc", "abc."},
        {"abc.", "abc."},
        {"abc!", "abc!"},
        {"", ""},
        {"a/", "a/."},
        {"a-", "a-"},
        {"終了"_sjis, "終了."_sjis},
        {"ﾒﾓ"_sjis, "ﾒﾓ."_sjis},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrorBoxText(c.message), c.shown) << toUtf8(c.message);
}

TEST_F(WindowRules, CentredWhenFirstShownThenKeptWhereTheUserPutIt) {
    EXPECT_EQ(form->BoundsRect(), Bounds((1920 - 200) / 2, (1080 - 150) / 2, 200, 150));
    TTestForm* framed = nullptr;
    application().CreateForm(framed);
    windows().SetWindowFrame({4, 24, 4, 4});
    framed->Show();
    EXPECT_EQ(framed->BoundsRect(), Bounds((1920 - 208) / 2, (1080 - 178) / 2, 200, 150))
        << "the frame, not the client area, centred; a window's place is its frame's";
    delete framed;

    windows().MoveWindow(*form, {40, 30}); // the user moves it
    form->Hide();
    form->Show();
    EXPECT_EQ(form->BoundsRect().Left, 40);
    EXPECT_EQ(form->BoundsRect().Top, 30);
    form->SetClientHeight(160); // a later size change keeps the place too
    EXPECT_EQ(form->BoundsRect(), Bounds(40, 30, 200, 160));
}

TEST_F(WindowRules, ClientAlignedControlsFollowTheirParent) {
    auto* filler = new TPanel(form);
    filler->SetParent(form->PBack);
    filler->SetAlign(alClient);
    EXPECT_EQ(filler->BoundsRect(), Bounds(1, 1, 198, 98)) << "inside the panel's bevel";
    form->PBack->SetBounds(0, 0, 150, 60);
    EXPECT_EQ(filler->BoundsRect(), Bounds(1, 1, 148, 58));
}

TEST_F(WindowRules, TimersFireEveryIntervalWhileEnabled) {
    form->Tick->SetEnabled(true);
    windows().Advance(35);
    EXPECT_EQ(form->ticks, 3);
    form->Tick->SetInterval(20); // starts the count anew
    windows().Advance(15);
    EXPECT_EQ(form->ticks, 3);
    windows().Advance(5);
    EXPECT_EQ(form->ticks, 4);
    form->Tick->SetEnabled(false);
    windows().Advance(100);
    EXPECT_EQ(form->ticks, 4);
}

TEST_F(WindowRules, WorkAfterTheFirstFrameWaitsForAPaintAndNotForAGoneOwner) {
    ASSERT_FALSE(FirstFrame::Done()) << "each test starts as a program does";
    windows().Paint(*form);
    windows().ProcessEvents();
    ASSERT_TRUE(FirstFrame::Done());
    int ran = 0;
    const std::shared_ptr<void> kept = FirstFrame::After([&] { ++ran; });
    std::shared_ptr<void> dropped = FirstFrame::After([&] { ran += 10; });
    dropped.reset();
    EXPECT_EQ(ran, 0) << "at the loop's next turn, not at once";
    windows().ProcessEvents();
    EXPECT_EQ(ran, 1);
}

// The start-up shows the main window and waits for its first paint, for a
// second at most, on the window system's clock: the wait lasts until the
// paint, or ends at the second with the window unpainted.
TEST_F(WindowRules, TheStartUpWaitsForTheFirstPaintASecondAtMost) {
    struct Case {
        const char* name;
        int paintAt; // ms into the wait, by a timer; 0 by work posted at once, -1 never
        long long waited;
        bool painted;
    };
    const Case cases[] = {
        {"NoPaint", -1, 1000, false},
        {"PaintedByPostedWork", 0, 0, true},
        {"PaintedByTheFirstTick", 1, 1, true},
        {"PaintedJustBeforeTheSecond", 999, 999, true},
        {"PaintedAtTheSecond", 1000, 1000, true},
        {"PaintedTooLate", 1001, 1000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FirstFrame::StartAnew();
        const auto paint = [this] { windows().Paint(*form); };
        const std::unique_ptr<NativeTimer> timer = windows().CreateTimer(paint);
        if (c.paintAt > 0)
            timer->Start(c.paintAt);
        else if (c.paintAt == 0)
            windows().Post(paint);
        const long long start = windows().Now();
        application().ShowMainForm();
        EXPECT_EQ(windows().Now() - start, c.waited);
        EXPECT_EQ(FirstFrame::Done(), c.painted);
    }
}

// A window whose OnCreate runs what the test gives it.
class TCreatedForm : public TForm {
public:
    explicit TCreatedForm(TComponent* owner) : TForm(owner) {}
    static const TClass& StaticClass() {
        static const TClass formClass =
            TClassBuilder<TCreatedForm>("TCreatedForm", TForm::StaticClass())
                .Method("FormCreate", &TCreatedForm::FormCreate)
                .Build();
        return formClass;
    }
    const TClass& ClassType() const override { return StaticClass(); }
    void FormCreate(TObject*) { onCreate(); }

    static inline std::function<void()> onCreate;
};

// A window's creation reads its settings as one: its OnCreate finds the file
// as at its first read, however the file changes meanwhile; a read after it
// finds the change.
TEST_F(WindowRules, AWindowsCreationReadsEachSettingsFileOnce) {
    RegisterWindowDescription("TCreatedForm",
                              "object CreatedForm: TCreatedForm\n  OnCreate = FormCreate\nend\n",
                              "Created.form");
    const TempDir dir;
    const TIniFile ini(dir.write("s.ini", "[s]\r\nk=one\r\n"));
    std::vector<std::string> read;
    TCreatedForm::onCreate = [&] {
        read.push_back(ini.ReadString("s", "k", "dflt"));
        dir.write("s.ini", "[s]\r\nk=two\r\n");
        read.push_back(ini.ReadString("s", "k", "dflt"));
    };
    TCreatedForm* created = nullptr;
    application().CreateForm(created);
    TCreatedForm::onCreate = nullptr;
    EXPECT_EQ(read, (std::vector<std::string>{"one", "one"}));
    EXPECT_EQ(ini.ReadString("s", "k", "dflt"), "two") << "after the creation";
}

// Pictures for files are painted as windows are, on a surface of their own.
TEST_F(WindowRules, PaintsOffscreenWithTheCanvasAtTheSizeAsked) {
    TBitmap pixels;
    PaintOffscreen(
        4, 3, [](TCanvas& canvas) { canvas.FillRect(Bounds(1, 1, 3, 1), 0x3366CC); }, pixels);
    ASSERT_EQ(pixels.Width(), 4);
    ASSERT_EQ(pixels.Height(), 3);
    EXPECT_EQ(pixels.Pixel(3, 1), (TRGBQuad{.Blue = 0x33, .Green = 0x66, .Red = 0xCC}));
    EXPECT_EQ(pixels.Pixel(0, 1), TRGBQuad{}) << "black where nothing was painted";
    EXPECT_EQ(pixels.Pixel(3, 2), TRGBQuad{});

    bool painted = false;
    PaintOffscreen(
        0, 3, [&](TCanvas&) { painted = true; }, pixels);
    EXPECT_TRUE(pixels.Empty());
    EXPECT_FALSE(painted);
}

} // namespace
