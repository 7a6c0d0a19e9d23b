/*
 * Drives a real form through Qt and checks what reaches the screen, the control events and the
 * application loop. The fixture creates the form, gives its probe image a test picture, shows it
 * and parks the pointer over the panel. Input goes in through the native window, the probe's
 * reactions collect in the shared `events` list, and screen() reads back the painted result.
 * Repaints, timers and enter or leave notifications need the message queue to run, so tests call
 * ProcessMessages between a cause and its check. The font test needs only the application, not the
 * form.
 */
#include "Bitmap.h"
#include "CaseName.h"
#include "ClassBuilder.h"
#include "CodePage.h"
#include "Form.h"
#include "GuiApplication.h"
#include "Image.h"
#include "Label.h"
#include "Memo.h"
#include "Panel.h"
#include "ProbeForm.h"
#include "QtWidgets.h"
#include "ScopedApplication.h"
#include "TempDir.h"
#include "Timer.h"
#include "WindowDescription.h"
#include "WindowEvents.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>
#include <memory>
#include <utility>

namespace {

class Window : public testing::Test {
protected:
    void SetUp() override {
        // Both registrations come before CreateForm, so that the class and the description are
        // known when the form is built.
        RegisterClass(TProbeImage::StaticClass());
        RegisterWindowDescription("TTestForm", testDescription, "Test.form");
        application->CreateForm(form);
        TBitmap picture;
        picture.SetSize(40, 20, pf24bit);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 40; ++x) {
                // Three bytes per pixel, so the dot at x = 5 starts at byte 15 of its row. Its
                // place off the centre makes a shifted or flipped picture show: upside down, row 5
                // would land on row 14.
                std::uint8_t* pixel = picture.ScanLine(y) + 3 * x;
                pixel[0] = 0;                          // blue
                pixel[1] = x == 5 && y == 5 ? 255 : 0; // green: one dot
                pixel[2] = x == 5 && y == 5 ? 0 : 255; // red elsewhere
            }
        // The picture takes a copy, so the local bitmap may end with SetUp.
        form->IProbe->Picture().SetGraphic(&picture);
        form->Show();
        guiApplication().ProcessMessages();
        pointAt({150, 80}); // over the panel, away from the probe
    }

    // Moves the pointer there, lets the queue run empty and forgets what that
    // caused, so that a test sees only what its own input causes.
    void pointAt(QPoint at) {
        // The order matters: the move queues work, running the queue records its events, and only
        // then can the list be emptied. Cleared earlier, a late "enter" or "leave" would turn up
        // in the test's own list.
        move(at);
        guiApplication().ProcessMessages();
        events.clear();
    }
    void TearDown() override {
        // The form goes while `application` still exists, since members are destroyed after
        // TearDown. Work still queued then runs without the form.
        delete form;
        guiApplication().ProcessMessages();
    }

    QWidget* window() const { return &widgetOf(*form); }
    // What the window system shows: only what the window repainted changes.
    QImage screen() const {
        // Pending repaints have to run first, or the image would show the state before the test's
        // last change.
        guiApplication().ProcessMessages();
        return shownOnScreen(*form);
    }
    // Mouse input goes to the window system's window, so that Qt delivers it
    // as it delivers the user's: to the widget under the pointer, or to the
    // window that grabbed the mouse.
    QWindow* handle() const { return window()->windowHandle(); }
    // Positions are in window coordinates, while the probe records its own: with its corner at
    // (20, 30), a press at (30, 40) is recorded as "10,10".
    void press(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mousePress(handle(), button, {}, at);
    }
    void move(QPoint to) { QTest::mouseMove(handle(), to); }
    void release(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseRelease(handle(), button, {}, at);
    }

    // Each test's own: its form is the main window, and nothing has ended it.
    ScopedApplication application;
    // Filled in by CreateForm and deleted in TearDown, so a test must not delete it.
    TTestForm* form = nullptr;
};

TEST_F(Window, TakesItsFrameFromTheDescription) {
    EXPECT_EQ(window()->windowTitle(), QString::fromUtf8("テスト"));
    EXPECT_EQ(window()->size(), QSize(200, 150));
    EXPECT_FALSE(window()->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(window()->windowFlags() & Qt::WindowMinimizeButtonHint);
    // Qt holds a window at a fixed size by making its minimum and maximum equal.
    EXPECT_EQ(window()->minimumSize(), window()->maximumSize()) << "a single border: fixed size";
    EXPECT_EQ(form->LText->Font().Name(), "ＭＳ ゴシック"_sjis);
    // The font keeps the name the form asked for; FamilyFor gives the installed family that stands
    // in for it when painting.
    EXPECT_EQ(TFont::FamilyFor(form->LText->Font().Name()), "IPAGothic");
}

TEST_F(Window, PaintsPanelsImagesAndLabels) {
    const QImage image = screen();
    EXPECT_EQ(image.pixelColor(150, 60), QColor(0, 0, 128)) << "panel face";
    EXPECT_EQ(image.pixelColor(0, 0), QColor(255, 255, 255)) << "raised bevel, light edge";
    EXPECT_EQ(image.pixelColor(199, 99), QColor(128, 128, 128)) << "raised bevel, dark edge";
    // The probe's corner is at (20, 30) in the window, so each sum is the probe's position plus a
    // position in the picture.
    EXPECT_EQ(image.pixelColor(20 + 1, 30 + 1), QColor(255, 0, 0)) << "the picture";
    EXPECT_EQ(image.pixelColor(20 + 5, 30 + 5), QColor(0, 255, 0)) << "the picture's dot";
    EXPECT_EQ(image.pixelColor(20 + 39, 30 + 19), QColor(255, 0, 0));
    // Picture pixels run to (39, 19), so (40, 20) is the first one diagonally outside and has to
    // show the panel.
    EXPECT_EQ(image.pixelColor(20 + 40, 30 + 20), QColor(0, 0, 128)) << "clipped at the control";
    EXPECT_EQ(image.pixelColor(179, 29), QColor(255, 255, 0)) << "label background";
    int red = 0;
    // Counts clearly red pixels over the label's area. The margins let in smoothed edges, and the
    // limit on green keeps out the yellow background, whose red is also 255.
    for (int y = 10; y < 30; ++y)
        for (int x = 100; x < 180; ++x)
            red += image.pixelColor(x, y).red() > 200 && image.pixelColor(x, y).blue() < 100 &&
                   image.pixelColor(x, y).green() < 100;
    EXPECT_GT(red, 10) << "the label's text in its font colour";

    form->IProbe->Hide();
    guiApplication().ProcessMessages();
    EXPECT_EQ(screen().pixelColor(21, 31), QColor(0, 0, 128)) << "hiding uncovers the panel";
}

// A picture is converted for the screen once and painted from that display
// form until its pixels change; a copy paints from the same form.
TEST_F(Window, PaintsFromTheDisplayFormUntilThePixelsChange) {
    // The picture already holds a bitmap, so asking for it returns that same object and replaces
    // nothing.
    TBitmap& bitmap = form->IProbe->Picture().Bitmap();
    // Kept only to compare addresses later: the same address means that no new conversion took
    // place.
    const TDisplayForm* converted = bitmap.DisplayForm();
    ASSERT_NE(converted, nullptr) << "painting the picture kept its display form";
    form->IProbe->Invalidate();
    guiApplication().ProcessMessages();
    EXPECT_EQ(bitmap.DisplayForm(), converted) << "a second paint converts nothing";
    TBitmap copy;
    copy.Assign(bitmap);
    EXPECT_EQ(copy.DisplayForm(), converted);

    // Asking for a writable row already drops the bitmap's display form. Byte 3 * 5 = 15 is the
    // dot's blue; its red is 0 already, so setting blue and clearing green is enough.
    std::uint8_t* dot = bitmap.ScanLine(5) + 3 * 5;
    dot[0] = 255; // the dot turns blue
    dot[1] = 0;
    // Writing through the row pointer tells nobody. Changed() passes the news on, and without it
    // the control would not know to repaint.
    bitmap.Changed();
    guiApplication().ProcessMessages();
    EXPECT_EQ(screen().pixelColor(20 + 5, 30 + 5), QColor(0, 0, 255)) << "the new pixels show";
    EXPECT_EQ(copy.DisplayForm(), converted) << "the copy keeps its own pixels' form";

    // 8-bit pictures stored either way up, as the stored pictures and the GIF
    // frames are; a top-down one is painted from its own rows.
    for (const TRowOrder order : {TRowOrder::BottomUp, TRowOrder::TopDown}) {
        {
            // The inner braces end `indexed` before anything is painted, so what shows has to come
            // from the picture's own bitmap.
            TBitmap indexed;
            indexed.SetSize(40, 20, pf8bit, order); // every pixel index 0
            indexed.SetColorTable({{0, 0, 0, 0}, {0xFF, 0, 0, 0}});
            // Table entries are blue, green, red, so index 1 is pure blue. Row 0 is the top row in
            // either storage order.
            indexed.ScanLine(0)[1] = 1; // a blue pixel in the top row
            form->IProbe->Picture().SetGraphic(&indexed);
        }
        guiApplication().ProcessMessages();
        EXPECT_EQ(screen().pixelColor(20 + 1, 30), QColor(0, 0, 255));
        EXPECT_EQ(screen().pixelColor(20 + 1, 30 + 19), QColor(0, 0, 0));

        TBitmap& shown = form->IProbe->Picture().Bitmap();
        if (order == TRowOrder::TopDown) {
            // The cast succeeds only if the display form is itself a QImage, whose pixel address
            // can then be compared with the bitmap's row.
            const auto* image = dynamic_cast<const QImage*>(shown.DisplayForm());
            ASSERT_NE(image, nullptr) << "kept as the display form";
            // as_const picks the reading ScanLine. The writing one would drop the display form
            // that `image` points to.
            EXPECT_EQ(image->constBits(), std::as_const(shown).ScanLine(0))
                << "painted from its own rows";
        }
        shown.ScanLine(19)[1] = 1; // written in place: the picture holds the only copy
        shown.Changed();
        guiApplication().ProcessMessages();
        EXPECT_EQ(screen().pixelColor(20 + 1, 30 + 19), QColor(0, 0, 255)) << "the new pixel shows";
        // The table shrinks to one entry: index 0 turns green and index 1 has no colour left. No
        // Changed() follows, so setting the table has to bring about the repaint by itself.
        shown.SetColorTable({{0, 0xCC, 0, 0}});
        guiApplication().ProcessMessages();
        EXPECT_EQ(screen().pixelColor(20 + 2, 30 + 1), QColor(0, 0xCC, 0))
            << "the new colour shows";
        EXPECT_EQ(screen().pixelColor(20 + 1, 30), QColor(0, 0, 0)) << "beyond the table: black";
    }
}

TEST_F(Window, PressedControlKeepsThePointerWhileHiddenAndOutside) {
    pointAt({30, 40});
    press({30, 40});
    // The probe hides itself when pressed. The rest of the test depends on that, because a hidden
    // control must still get the moves and the release.
    ASSERT_FALSE(form->IProbe->Visible());
    move({100, 80});  // over the panel, the control hidden
    move({250, 200}); // outside the window
    release({250, 200});
    // Positions stay relative to the probe even outside the window: (250, 200) less its corner
    // (20, 30) gives 230,170.
    EXPECT_EQ(events, (std::vector<std::string>{"down L 10,10", "move 80,50 L hidden",
                                                "move 230,170 L hidden", "up L 230,170"}))
        << "no click: released outside";
}

TEST_F(Window, PointerNotificationsWhenTheQueueRunsEmpty) {
    move({30, 40});
    EXPECT_TRUE(std::find(events.begin(), events.end(), "enter") == events.end())
        << "not before the queue has run empty";
    // "enter" comes from the queue running empty, after the move itself has been recorded.
    guiApplication().ProcessMessages();
    EXPECT_EQ(events, (std::vector<std::string>{"move 10,10 shown", "enter"}));
    events.clear();

    // Pressed, the control hides: it is no longer under the pointer.
    press({30, 40});
    guiApplication().ProcessMessages();
    // The pointer has not moved. "leave" comes because the probe is hidden by now, which is
    // noticed once the queue is empty.
    EXPECT_EQ(events, (std::vector<std::string>{"down L 10,10", "leave"}));
    events.clear();
    release({30, 40});
    guiApplication().ProcessMessages();
    // The click comes before the button's "up", while the probe is still hidden. The closing
    // "enter" shows that it is under the pointer again, without any move.
    EXPECT_EQ(events, (std::vector<std::string>{"click hidden", "up L 10,10", "enter"}));
    events.clear();
    move({150, 80});
    guiApplication().ProcessMessages();
    EXPECT_EQ(events, std::vector<std::string>{"leave"}) << "the move went to the panel";
}

TEST_F(Window, TimerFiresThroughTheLoop) {
    form->Tick->SetEnabled(true);
    // Waiting for two ticks shows that the timer repeats and does not fire just once.
    EXPECT_TRUE(processUntil([&] { return form->ticks >= 2; }));
    form->Tick->SetEnabled(false);
}

TEST_F(Window, MemoGivesTheDisplayLinesOfWrappedText) {
    TMemo& memo = *form->MText;
    // Mixes the three line breaks, CR LF, a lone CR and a lone LF, and each must end a line.
    memo.SetText("short\r\n\r\nthe quick brown fox jumps over the lazy dog\rlast\n");
    const std::vector<std::string> lines = memo.DisplayLines();
    // "short", the empty line and "last" make three, so at least five means that the long sentence
    // was wrapped into two or more.
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], "short");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines.back(), "last") << "no empty line after the final break";
    std::string joined;
    // Joins only the wrapped lines, from the third to the last but one. Nothing is put between
    // them, so the space at each wrap has to stay in its line.
    for (std::size_t i = 2; i + 1 < lines.size(); ++i)
        joined += lines[i];
    EXPECT_EQ(joined, "the quick brown fox jumps over the lazy dog");
    // Lines() counts lines as displayed, wraps included, not the text's own lines.
    EXPECT_EQ(memo.Lines().Count(), static_cast<int>(lines.size()));
    EXPECT_EQ(memo.Lines().Get(0), "short");
}

TEST_F(Window, MemoBreaksJapaneseLinesNeverBeforeClosingPunctuation) {
    TMemo& memo = *form->MText;
    const std::string story =
        "吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。何でも薄暗いじめじめした"
        "所でニャーニャー泣いていた事だけは記憶している。"_sjis;
    memo.SetText(story);
    const std::vector<std::string> lines = memo.DisplayLines();
    // With a single line there would be no wrap to check, so the text must fill several.
    ASSERT_GT(lines.size(), 2u);
    std::string joined;
    for (const std::string& line : lines) {
        joined += line;
        EXPECT_FALSE(line.starts_with("。"_sjis) || line.starts_with("、"_sjis)) << toUtf8(line);
    }
    // Comparing the joined lines with the story shows that no character was lost, added or cut in
    // two at a wrap.
    EXPECT_EQ(joined, story);
}

TEST_F(Window, MemoLoadsFilesAndRefusesTooLargeText) {
    TempDir dir;
    {
        const std::string path = dir.write("story.txt", "一行目\r\n二行目\r\n"_sjis);
        form->MText->Lines().LoadFromFile(path);
        EXPECT_EQ(form->MText->DisplayLines(),
                  (std::vector<std::string>{"一行目"_sjis, "二行目"_sjis}));
    }
    EXPECT_THROW(form->MText->Lines().LoadFromFile(dir.folder() + "none.txt"), EFOpenError);
    // The limit written out, not through its constant, so that a wrong
    // constant fails too.
    form->MText->SetText("kept");
    try {
        // One byte more than the 65535 accepted below, so the two calls pin the limit from both
        // sides.
        form->MText->SetText(std::string(65536, 'x'));
        FAIL() << "no error";
    } catch (const EMemoTooLarge& error) {
        EXPECT_EQ(error.Message(), "文字列の大きさが ﾒﾓ の制限を越えました"_sjis);
    }
    EXPECT_EQ(form->MText->Text(), "kept") << "a refused text changes nothing";
    EXPECT_NO_THROW(form->MText->SetText(std::string(65535, 'x')));
    EXPECT_EQ(form->MText->Text().size(), 65535u);
    // In Shift-JIS, 0x81 opens a two-byte character that 0x7F cannot complete, and 0xFF is no
    // character at all.
    form->MText->SetText("\x81\x7F\xFF");
    EXPECT_NO_THROW(form->MText->DisplayLines()) << "broken Shift-JIS shows as replacement";
}

} // namespace

namespace {

TEST(Fonts, JapaneseFontsAreInstalledAndHaveEveryGlyph) {
    guiApplication();
    const std::string sample = "漫画のサンプル。「終了しますか？」ﾌｧｲﾙ ABC 123"_sjis;
    for (const char* name : {"ＭＳ ゴシック", "ＭＳ Ｐゴシック"}) {
        TFont font;
        font.SetName(fromUtf8(name));
        font.SetHeight(-15);
        QFont qfont(QString::fromStdString(TFont::FamilyFor(font.Name())));
        qfont.setPixelSize(15);
        // Qt silently substitutes another font for a missing one. QFontInfo tells which font is
        // really used, so a substitute fails here.
        EXPECT_EQ(QFontInfo(qfont).family(), QString::fromStdString(TFont::FamilyFor(font.Name())));
        const QFontMetrics metrics(qfont);
        for (const char32_t c : QString::fromStdString(toUtf8(sample)).toUcs4())
            EXPECT_TRUE(metrics.inFontUcs4(c)) << name << ": U+" << std::hex << unsigned(c);
    }
}

} // namespace

namespace {

TEST_F(Window, CentredWhenFirstShownThenKeptWhereTheUserPutIt) {
    // Centring halves what the window leaves free: on an 800 by 600 screen, a 200 by 150 window
    // would stand at (300, 225).
    const QRect screenArea = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(window()->pos(),
              QPoint((screenArea.width() - 200) / 2, (screenArea.height() - 150) / 2));
    // Moves the Qt widget directly, past the form, as a user's drag would. Showing the form again
    // must not centre it a second time.
    window()->move(40, 30); // the user moves it
    form->Hide();
    form->Show();
    guiApplication().ProcessMessages();
    EXPECT_EQ(window()->pos(), QPoint(40, 30));
    form->SetClientHeight(160); // a later size change keeps the place too
    EXPECT_EQ(window()->pos(), QPoint(40, 30));
}

TEST_F(Window, RunShowsTheMainWindowUntilTerminate) {
    ASSERT_EQ(application->MainForm(), form);
    ASSERT_FALSE(application->Terminated());
    // SetUp has already shown the form. Hidden first, its being visible inside Run can only be
    // Run's doing.
    form->Hide();
    bool shownInRun = false;
    // Called from within Run's loop, so it sees the window as Run left it. Its Terminate is also
    // what lets Run return; without it the test would hang.
    form->Tick->OnTimer = TNotifyEvent([&](TObject*) {
        shownInRun = window()->isVisible();
        application->Terminate();
    });
    form->Tick->SetEnabled(true);
    application->Run();
    EXPECT_TRUE(shownInRun) << "Run showed the main window";
    EXPECT_TRUE(application->Terminated());
}

} // namespace

namespace {

TEST_F(Window, PointerTakesTheShapeOfTheControlUnderIt) {
    form->IProbe->SetCursor(crHandPoint);
    pointAt({30, 40});
    // The cursor is read from the panel's widget although it was set on the probe, so it must
    // change as the pointer moves within that one widget.
    EXPECT_EQ(widgetOf(*form->PBack).cursor().shape(), Qt::PointingHandCursor);
    pointAt({150, 80});
    EXPECT_EQ(widgetOf(*form->PBack).cursor().shape(), Qt::ArrowCursor);
}

} // namespace
