/*
 * Runs the viewer's windows in a temporary folder and checks what the user would see, from
 * start-up defaults to the quit question. A test writes a catalogue if it needs one, then calls
 * start(), and after that drives the forms by clicks through the window or by calling their mouse
 * handlers directly. Results are read from the controls and from globals such as CurrentComic,
 * CurrentPage and LastBuyFile, which the forms share. The settings must be on disk before start(),
 * and the forms exist only between start() and DestroyWindows(). The last two tests need no
 * windows and check plain text functions.
 */
#include "CodePage.h"
#include "ComponentClasses.h"
#include "GifWriter.h"
#include "GuiApplication.h"
#include "Koma.h"
#include "Main.h"
#include "Pictures.h"
#include "Program.h"
#include "QtClick.h"
#include "ScopedApplication.h"
#include "Select.h"
#include "SystemPaths.h"
#include "TempDir.h"
#include "ThreeComics.h"
#include "WindowDescriptions.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A publisher's folder: the executable's place, Koma.ini and Data.
class Viewer : public testing::Test {
protected:
    // The fixture's members are constructed before this runs, so the application, the folder and
    // the executable's name are in place, while the windows wait for the test's own start().
    void SetUp() override {
        RegisterComponentClasses();
        RegisterWindowDescriptions();
        ResetApplicationState(); // no purchase text read yet, as at the program's start
    }
    // Runs before the members are destroyed, so the windows go while the application and the
    // folder still exist. A test may have called DestroyWindows itself, so a call with no windows
    // left must be harmless.
    void TearDown() override {
        DestroyWindows();
        guiApplication().ProcessMessages();
    }

    // The callback gives each text its kind and comic number, so a check can tell which file was
    // read: "Data" with 2 yields 作品2, "Story" 物語2, and the remaining kind 購入2. Calling it again in
    // one test replaces the settings for the next start().
    void writeCatalogue(const std::string& ini) {
        const char* const words[] = {"作品", "物語", "購入"};
        writeThreeComics(dir, {.settings = ini, .text = [&](const std::string& kind, int n) {
                                   const int which = kind == "Data" ? 0 : kind == "Story" ? 1 : 2;
                                   return words[which] + std::to_string(n) + "\r\n";
                               }});
    }

    // Start-up as the program entry does it.
    void start() { CreateWindows(); }

    // Takes the route of a real click, unlike the tests that call a handler directly. Its callers
    // first have the form visible and its messages processed.
    void click(TForm& form, TControl& control) { ClickThroughWindow(form, control); }

    // Each test's own: FrmMain is the main window, and nothing has ended it.
    ScopedApplication application;
    // Must stay above exe, which is built from its path; members are destroyed in reverse order,
    // so the folder also outlives exe. folder() ends with a separator, which is why "koma" is
    // appended without one.
    TempDir dir;
    ScopedExeName exe{dir.folder() + "koma"};
};

// Three comics in one row, 180 pixels apart, so a thumbnail's left edge identifies its comic.
// Purchase texts have no key here; the tests expect Buy02.txt for comic 2 all the same.
const char* const threeComics = "[Application]\r\nTitle=漫画見本\r\nMaxComicNum=3\r\n"
                                "[FileName]\r\nData1=Data01.txt\r\nStory1=Story01.txt\r\n"
                                "Data2=Data02.txt\r\nStory2=Story02.txt\r\n"
                                "Data3=Data03.txt\r\nStory3=Story03.txt\r\n"
                                "[Size]\r\nWidth=96\r\nHeight=134\r\n"
                                "[Position]\r\nComic1_X=20\r\nComic1_Y=30\r\nComic2_X=200\r\n"
                                "Comic2_Y=30\r\nComic3_X=380\r\nComic3_Y=30\r\n";

// No catalogue is written, so the folder holds no Koma.ini when start() looks for its settings.
TEST_F(Viewer, WithoutSettingsFileTakesEveryDefault) {
    start();
    EXPECT_EQ(AppTitle, "タイトル"_sjis);
    EXPECT_EQ(QuestionCaption, "タイトル"_sjis);
    EXPECT_EQ(FrmMain->Caption(), "タイトル"_sjis);
    EXPECT_EQ(ComicCount, 6);
    EXPECT_EQ(DataDir, dir.folder() + "Data/");
    for (int n = 1; n <= 6; ++n) {
        // Catalogue counts from 0 and Thumbnail from 1. The default file name does not follow the
        // comic's number: all six entries expect Data1.txt.
        EXPECT_EQ(Catalogue[static_cast<std::size_t>(n - 1)]->DataFile, DataDir + "Data1.txt");
        // BuyFile is compared with the story text's path here; the purchase text's path is
        // followed through LastBuyFile.
        EXPECT_EQ(Catalogue[static_cast<std::size_t>(n - 1)]->BuyFile, DataDir + "Story1.txt");
        EXPECT_EQ(FrmSelect->Thumbnail(n)->BoundsRect(), Bounds(45, 45, 96, 134));
        EXPECT_TRUE(FrmSelect->Thumbnail(n)->Visible());
    }
    EXPECT_EQ(FrmMain->ClientWidth(), 600);
    EXPECT_EQ(FrmSelect->ClientHeight(), 420);
    EXPECT_TRUE(FrmMain->Tmr->Enabled()) << "the opening's two seconds run";
    // 0 stands for no comic opened yet, since comics are numbered from 1.
    EXPECT_EQ(CurrentComic, 0);
}

TEST_F(Viewer, SettingsPlaceTheThumbnailsAndCountTheComics) {
    writeCatalogue(threeComics);
    start();
    EXPECT_EQ(AppTitle, "漫画見本"_sjis);
    EXPECT_EQ(ComicCount, 3);
    EXPECT_EQ(FrmSelect->Thumbnail(2)->BoundsRect(), Bounds(200, 30, 96, 134));
    // The tag carries the comic's number, counted from 1.
    EXPECT_EQ(FrmSelect->Thumbnail(2)->Tag(), 2);
    EXPECT_EQ(FrmSelect->Thumbnail(2)->Picture().Width(), 96);
    // Thumbnails beyond the count are hidden, not absent, so Thumbnail(4) can still be asked for
    // with three comics.
    EXPECT_FALSE(FrmSelect->Thumbnail(4)->Visible());
    EXPECT_EQ(FrmMain->PMain->Width(), 304) << "sized to Shl01.gif";
    // The page begins where the left panel ends, so a background of another width would move it.
    EXPECT_EQ(FrmMain->PSub->Left(), 304);
    EXPECT_EQ(FrmMain->POpen->Width(), 600);
}

TEST_F(Viewer, MoreThanSixComicsAreCutToSix) {
    // Covers a count well over the limit, the first one over it, the limit itself and one below,
    // where the sixth thumbnail must be hidden.
    for (const auto& [written, count] : {std::pair{9, 6}, {7, 6}, {6, 6}, {5, 5}}) {
        writeCatalogue("[Application]\r\nMaxComicNum=" + std::to_string(written) + "\r\n");
        start();
        EXPECT_EQ(ComicCount, count) << "MaxComicNum=" << written;
        EXPECT_EQ(FrmSelect->Thumbnail(6)->Visible(), count == 6) << "MaxComicNum=" << written;
        // The next round's start() has to build new windows from the rewritten settings, so the
        // old ones go first.
        DestroyWindows();
    }
}

TEST_F(Viewer, OpeningEndsWithTheTimerThenAThumbnailOpensItsComic) {
    writeCatalogue(threeComics);
    start();
    FrmMain->Show();
    // The handler is called directly, so the test does not wait for the timer to run out.
    FrmMain->TmrTimer(FrmMain->Tmr);
    EXPECT_TRUE(FrmSelect->Visible());
    EXPECT_FALSE(FrmMain->Visible());
    EXPECT_FALSE(FrmMain->POpen->Visible());
    EXPECT_EQ(FrmMain->POpen->Picture().Graphic(), nullptr) << "the opening's picture is let go";
    EXPECT_FALSE(FrmMain->Tmr->Enabled());
    guiApplication().ProcessMessages();

    click(*FrmSelect, *FrmSelect->Thumbnail(2));
    EXPECT_EQ(CurrentComic, 2);
    EXPECT_EQ(CurrentPage, 1);
    EXPECT_TRUE(FrmMain->Visible());
    EXPECT_FALSE(FrmSelect->Visible());
    EXPECT_EQ(FrmMain->LComicNo->Caption(), "2/3");
    EXPECT_EQ(FrmMain->MData->Text(), "作品2\r\n"_sjis);
    EXPECT_EQ(FrmMain->LStory->Caption(), "物語2\r\n"_sjis);
    // The picture's name is built from two digits for the comic and two for the page: comic 2,
    // page 1 gives C0201.gif.
    EXPECT_EQ(FrmMain->PSub->GifFileName(), DataDir + "C0201.gif");
    // A control ending in Dis is the picture of an arrow that cannot be used. On page 1 that is
    // the previous page alone; comic 2 of 3 has neighbours on both sides, so both comic arrows
    // stay usable.
    EXPECT_TRUE(FrmMain->BLeftDis->Visible());
    EXPECT_FALSE(FrmMain->BRightDis->Visible());
    EXPECT_FALSE(FrmMain->BLeftSkipDis->Visible());
    EXPECT_FALSE(FrmMain->BRightSkipDis->Visible());
}

TEST_F(Viewer, ArrowsLeafThroughPagesAndComicsAndCloseTheBuyPanel) {
    writeCatalogue(threeComics);
    start();
    // OpenComic is called without the thumbnail's handler, so the test sets the current comic
    // itself.
    CurrentComic = 2;
    FrmMain->OpenComic(2);
    FrmMain->BBuyMouseUp(FrmMain->BBuy, mbLeft, {}, 0, 0);
    EXPECT_TRUE(FrmMain->PBuy->Visible());
    EXPECT_EQ(FrmMain->MBuy->Text(), "購入2\r\n"_sjis);
    EXPECT_EQ(LastBuyFile, DataDir + "Buy02.txt");

    // Three clicks lead from page 1 to 4, so the first must turn the page as well as close the buy
    // panel; if it only closed the panel, the count would end at 3.
    for (int page = 2; page <= 4; ++page)
        FrmMain->BLRMouseUp(FrmMain->BRight, mbLeft, {}, 0, 0);
    EXPECT_EQ(CurrentPage, 4);
    EXPECT_FALSE(FrmMain->PBuy->Visible()) << "an arrow closes the buy panel";
    EXPECT_TRUE(FrmMain->BRightDis->Visible());
    EXPECT_FALSE(FrmMain->BLeftDis->Visible());
    // At the last page the arrow does nothing: no wrap to page 1 and no step to the next comic.
    FrmMain->BLRMouseUp(FrmMain->BRight, mbLeft, {}, 0, 0);
    EXPECT_EQ(CurrentPage, 4);
    FrmMain->BLRMouseUp(FrmMain->BLeft, mbLeft, {}, 0, 0);
    EXPECT_EQ(CurrentPage, 3);
    EXPECT_FALSE(FrmMain->BRightDis->Visible());
    EXPECT_EQ(FrmMain->PSub->GifFileName(), DataDir + "C0203.gif");

    // Comic 2 was left on page 3, yet the next comic opens at page 1.
    FrmMain->BLRSkipMouseUp(FrmMain->BRightSkip, mbLeft, {}, 0, 0);
    EXPECT_EQ(CurrentComic, 3);
    EXPECT_EQ(CurrentPage, 1);
    EXPECT_TRUE(FrmMain->BRightSkipDis->Visible());
    EXPECT_EQ(FrmMain->LComicNo->Caption(), "3/3");
    FrmMain->BLRSkipMouseUp(FrmMain->BRightSkip, mbLeft, {}, 0, 0);
    EXPECT_EQ(CurrentComic, 3);
}

TEST_F(Viewer, BuyButtonOpensAndClosesThePanelAndReadsTheTextOnOpening) {
    writeCatalogue(threeComics);
    start();
    CurrentComic = 2;
    FrmMain->OpenComic(2);
    const std::string closedLook = savedBytes(*FrmMain->IBuy1->Picture().Graphic());
    const std::string openLook = savedBytes(*FrmMain->IBuy2->Picture().Graphic());
    // Were the two button pictures alike, the later comparisons would pass whatever the button
    // showed, so the test stops here.
    ASSERT_NE(closedLook, openLook);
    // Reads the button's picture anew at each call, as its look changes with the panel.
    const auto buyLook = [] { return savedBytes(*FrmMain->BBuy->Picture().Graphic()); };
    const auto buy = [] { FrmMain->BBuyMouseUp(FrmMain->BBuy, mbLeft, {}, 0, 0); };
    EXPECT_EQ(buyLook(), closedLook);

    buy();
    EXPECT_TRUE(FrmMain->PBuy->Visible());
    EXPECT_EQ(buyLook(), openLook);
    EXPECT_EQ(FrmMain->MBuy->Text(), "購入2\r\n"_sjis);
    buy();
    EXPECT_FALSE(FrmMain->PBuy->Visible()) << "the second click closes the panel";
    EXPECT_EQ(buyLook(), closedLook);
    EXPECT_EQ(FrmMain->PSub->GifFileName(), DataDir + "C0201.gif") << "the page stays beneath";

    // Opened again on the same comic, the panel keeps the text it has: the
    // file is not read a second time.
    dir.write("Data/Buy02.txt", fromUtf8("新しい購入2\r\n"));
    // The file on disk now differs from the text in the panel, so finding the old text below
    // proves that it was not read again.
    buy();
    EXPECT_TRUE(FrmMain->PBuy->Visible());
    EXPECT_EQ(buyLook(), openLook);
    EXPECT_EQ(FrmMain->MBuy->Text(), "購入2\r\n"_sjis);
    EXPECT_EQ(LastBuyFile, DataDir + "Buy02.txt");

    // Another comic reads its own text; back on comic 2 the file is read anew.
    FrmMain->BLRSkipMouseUp(FrmMain->BRightSkip, mbLeft, {}, 0, 0);
    EXPECT_FALSE(FrmMain->PBuy->Visible());
    buy();
    EXPECT_EQ(FrmMain->MBuy->Text(), "購入3\r\n"_sjis);
    EXPECT_EQ(LastBuyFile, DataDir + "Buy03.txt");
    // LastBuyFile holds a single path. Comic 3's text replaced comic 2's there, so returning to
    // comic 2 counts as a new file and picks up the changed text.
    FrmMain->BLRSkipMouseUp(FrmMain->BLeftSkip, mbLeft, {}, 0, 0);
    buy();
    EXPECT_EQ(FrmMain->MBuy->Text(), "新しい購入2\r\n"_sjis);
    EXPECT_EQ(LastBuyFile, DataDir + "Buy02.txt");
}

// The windows are put away and made again in the same process, as the
// checker does: the second run starts as the first did, and so reads the
// purchase text that the first run had read already.
TEST_F(Viewer, ASecondRunStartsAsTheFirst) {
    writeCatalogue(threeComics);
    // Goes through the thumbnail's handler, which sets the current comic, so the second run needs
    // no state prepared by hand.
    const auto buyOnComic2 = [] {
        FrmSelect->ISampleMouseUp(FrmSelect->Thumbnail(2), mbLeft, {}, 0, 0);
        FrmMain->BBuyMouseUp(FrmMain->BBuy, mbLeft, {}, 0, 0);
    };
    start();
    buyOnComic2();
    // Moves off page 1, so that the reset to 1 checked below is a real change.
    FrmMain->BLRMouseUp(FrmMain->BRight, mbLeft, {}, 0, 0);
    ASSERT_EQ(CurrentPage, 2);
    ASSERT_EQ(LastBuyFile, DataDir + "Buy02.txt");

    DestroyWindows();
    EXPECT_EQ(FrmMain, nullptr);
    EXPECT_EQ(FrmSelect, nullptr);
    EXPECT_EQ(CurrentComic, 0);
    EXPECT_EQ(CurrentPage, 1);
    EXPECT_EQ(LastBuyFile, "");
    EXPECT_EQ(ComicCount, 0);
    // Index 1 is comic 2's entry, the one this run had used.
    EXPECT_EQ(Catalogue[1], nullptr);

    start();
    EXPECT_EQ(ComicCount, 3);
    buyOnComic2();
    // The new window's purchase text starts out unread. A LastBuyFile kept from the first run
    // would name this same file and leave the panel without its text.
    EXPECT_EQ(FrmMain->MBuy->Text(), "購入2\r\n"_sjis);
}

// Both screens' controls lie where the layout's one statement of them puts
// them (the scripts and the checker take their places from there too).
TEST_F(Viewer, ControlsLieWhereThePlacesSay) {
    writeCatalogue(threeComics);
    start();
    // Filled after start(), because the rows copy the controls' pointers. Several rows share a
    // place on purpose: a disabled arrow covers its usable one, and the buy panel covers the page.
    const struct {
        const char* name;
        const TControl* control;
        TPlace place;
    } rows[] = {
        {"opening", FrmMain->POpen, Places::Opening},
        {"left panel", FrmMain->PMain, Places::LeftPanel},
        {"title", FrmMain->PTitle, Places::Title},
        {"sample", FrmMain->ISample, Places::Sample},
        {"story label", FrmMain->LStory, Places::Story},
        {"story box", FrmMain->MStory, Places::Story},
        {"buy", FrmMain->BBuy, Places::Buy},
        {"select", FrmMain->BSelect, Places::Select},
        {"quit", FrmMain->BQuit, Places::Quit},
        {"counter", FrmMain->LComicNo, Places::Counter},
        {"previous comic", FrmMain->BLeftSkip, Places::PreviousComic},
        {"previous comic, disabled", FrmMain->BLeftSkipDis, Places::PreviousComic},
        {"previous page", FrmMain->BLeft, Places::PreviousPage},
        {"previous page, disabled", FrmMain->BLeftDis, Places::PreviousPage},
        {"next page", FrmMain->BRight, Places::NextPage},
        {"next page, disabled", FrmMain->BRightDis, Places::NextPage},
        {"next comic", FrmMain->BRightSkip, Places::NextComic},
        {"next comic, disabled", FrmMain->BRightSkipDis, Places::NextComic},
        {"page", FrmMain->PSub, Places::Page},
        {"buy panel", FrmMain->PBuy, Places::Page},
        {"shelf", FrmSelect->PSelect, Places::Shelf},
        {"selection's quit", FrmSelect->BQuit, Places::SelectionQuit},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.control->BoundsRect(), PlaceRect(row.place)) << row.name;
    EXPECT_EQ(FrmMain->ClientWidth(), Places::ScreenWidth);
    EXPECT_EQ(FrmSelect->ClientHeight(), Places::ScreenHeight);
}

TEST_F(Viewer, MissingDataFileIsReportedAndTheSelectionStays) {
    writeCatalogue(threeComics);
    // Removed before start(), yet the box is expected only at the click: start-up does not need
    // the comic's texts.
    std::remove((dir.folder() + "Data/Data03.txt").c_str());
    start();
    std::vector<std::string> boxes;
    const ScopedMessageBoxHandler box([&](const TMsgBoxRequest& request) {
        boxes.push_back(request.Text);
        return TMsgBoxResult::Ok;
    });
    FrmSelect->Show();
    guiApplication().ProcessMessages();
    click(*FrmSelect, *FrmSelect->Thumbnail(3));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "ﾌｧｲﾙ "_sjis + DataDir + "Data03.txt は開けません."_sjis);
    EXPECT_TRUE(FrmSelect->Visible());
    // The current comic moves to 3 even though its text could not be opened and the viewer stays
    // hidden.
    EXPECT_EQ(CurrentComic, 3);
}

TEST_F(Viewer, QuittingAsksFirst) {
    start();
    int asked = 0;
    // The handler captures this by reference, so changing it later makes the same handler answer
    // Yes to the second question.
    TMsgBoxResult answer = TMsgBoxResult::No;
    const ScopedMessageBoxHandler box([&](const TMsgBoxRequest& request) {
        ++asked;
        EXPECT_EQ(request.Text, "終了しますか？"_sjis);
        // No settings were written, so the question carries the default title.
        EXPECT_EQ(request.Caption, "タイトル"_sjis);
        return answer;
    });
    FrmSelect->Show();
    FrmSelect->BQuitMouseUp(FrmSelect->BQuit, mbLeft, {}, 0, 0);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(FrmSelect->Visible());
    EXPECT_FALSE(application->Terminated());
    answer = TMsgBoxResult::Yes;
    FrmSelect->BQuitMouseUp(FrmSelect->BQuit, mbLeft, {}, 0, 0);
    EXPECT_TRUE(application->Terminated());
}

TEST(AppTitle, LongTitlesAreCutForTheQuestionOnly) {
    guiApplication();
    // 漫 takes two bytes in Shift-JIS, which makes 256 bytes in all. A cut at 255 would split it,
    // so the whole character goes and 254 bytes remain.
    const std::string title = std::string(254, 'x') + "漫"_sjis;
    SetAppTitle(title);
    EXPECT_EQ(guiApplication().Title(), title);
    EXPECT_EQ(QuestionCaption, std::string(254, 'x')) << "never half a character";
    SetAppTitle(std::string(256, 'y'));
    EXPECT_EQ(QuestionCaption, std::string(255, 'y')) << "255 bytes, one past them cut";
    // Exactly at the limit, nothing is cut.
    SetAppTitle(std::string(255, 'y'));
    EXPECT_EQ(QuestionCaption, std::string(255, 'y'));
    SetAppTitle("短い"_sjis);
    EXPECT_EQ(QuestionCaption, "短い"_sjis);
}

// A window system that cannot zoom gets no help on zooming; the other keys
// are the same either way.
TEST(KeyMap, TheZoomKeysAreListedOnlyWhereTheWindowsZoom) {
    const std::string zooming = KeyMapText(true);
    const std::string fixed = KeyMapText(false);
    // The same search must succeed in one text and fail in the other, so a key dropped from both
    // would also be noticed.
    for (const char* line : {"Ctrl++", "F11"}) {
        EXPECT_NE(zooming.find(fromUtf8(line)), std::string::npos) << line;
        EXPECT_EQ(fixed.find(fromUtf8(line)), std::string::npos) << line;
    }
    for (const char* line : {"キー操作\n", "Esc・Q：終了", "F1・?：このキー操作"}) {
        EXPECT_NE(zooming.find(fromUtf8(line)), std::string::npos) << line;
        EXPECT_NE(fixed.find(fromUtf8(line)), std::string::npos) << line;
    }
}

} // namespace
