// A comic whose text or picture cannot be read, reached by a thumbnail or a
// comic arrow: after the box the viewer shows that comic alone, never a part
// of the comic it showed before.
#include "CodePage.h"
#include "ComponentClasses.h"
#include "GuiApplication.h"
#include "Koma.h"
#include "Main.h"
#include "Program.h"
#include "QtClick.h"
#include "Select.h"
#include "SystemPaths.h"
#include "TempDir.h"
#include "ThreeComics.h"
#include "WindowDescriptions.h"

#include <QWidget>
#include <cstdio>
#include <gtest/gtest.h>
#include <tuple>
#include <unistd.h>

namespace {

// Every picture of comic n is n pixels wider than the one before, so that a
// panel's width tells which comic's picture it shows.
int titleWidth(int n) {
    return 250 + n;
}
int pageWidth(int n) {
    return 290 + n;
}
int thumbnailWidth(int n) {
    return 90 + n;
}

enum class Damage { Missing, Unreadable };

const struct BrokenFile {
    const char* name;
    const char* file; // comic 2's, below Data/
    Damage damage;
    // What of comic 2 shows after the box; everything after the failed step
    // is empty.
    bool title, page, data;
} brokenFiles[] = {
    {"DataTextMissing", "Data02.txt", Damage::Missing, true, true, false},
    {"StoryTextMissing", "Story02.txt", Damage::Missing, true, true, true},
    {"DataTextUnreadable", "Data02.txt", Damage::Unreadable, true, true, false},
    {"TitleUnreadable", "Title02.gif", Damage::Unreadable, false, false, false},
    {"PageUnreadable", "C0201.gif", Damage::Unreadable, true, false, false},
};

// How the user reaches comic 2, and from which comic.
enum class Way { NextComicArrow, PreviousComicArrow, Thumbnail };

const char* wayName(Way way) {
    switch (way) {
    case Way::NextComicArrow:
        return "NextComicArrow";
    case Way::PreviousComicArrow:
        return "PreviousComicArrow";
    case Way::Thumbnail:
        return "Thumbnail";
    }
    return "";
}

void PrintTo(const BrokenFile& broken, std::ostream* out) {
    *out << broken.name;
}
void PrintTo(Way way, std::ostream* out) {
    *out << wayName(way);
}

class BrokenComic : public testing::TestWithParam<std::tuple<BrokenFile, Way>> {
protected:
    void SetUp() override {
        guiApplication();
        RegisterComponentClasses();
        RegisterWindowDescriptions();
        writeCatalogue();
    }
    void TearDown() override {
        // The values as the program starts with them, for the tests after.
        DestroyWindows();
        guiApplication().ProcessMessages();
    }

    void writeCatalogue() const {
        const char* const settings = "[Application]\r\nTitle=見本\r\nMaxComicNum=3\r\n"
                                     "[FileName]\r\nData1=Data01.txt\r\nStory1=Story01.txt\r\n"
                                     "Data2=Data02.txt\r\nStory2=Story02.txt\r\n"
                                     "Data3=Data03.txt\r\nStory3=Story03.txt\r\n"
                                     "[Position]\r\nComic1_X=20\r\nComic2_X=200\r\n"
                                     "Comic3_X=380\r\n";
        writeThreeComics(dir, {.settings = settings,
                               .text =
                                   [](const std::string& kind, int n) {
                                       return (kind == "Data" ? "作品" : "物語") +
                                              std::to_string(n) + "\r\n";
                                   },
                               .width =
                                   [](const std::string& kind, int n) {
                                       return kind == "Ph"      ? thumbnailWidth(n)
                                              : kind == "Title" ? titleWidth(n)
                                                                : pageWidth(n);
                                   }});
    }

    void breakFile(const BrokenFile& broken) const {
        const std::string path = dir.folder() + "Data/" + broken.file;
        ASSERT_EQ(std::remove(path.c_str()), 0);
        // A link to itself exists but cannot be read, even by root.
        if (broken.damage == Damage::Unreadable) {
            ASSERT_EQ(symlink(path.c_str(), path.c_str()), 0);
        }
    }

    // The start-up as the program entry runs it, and the opening skipped.
    void start() {
        CreateWindows();
        FrmMain->Show();
        FrmMain->POpenClick(FrmMain->POpen);
        guiApplication().ProcessMessages();
    }

    // A left click on `control` through its window, as the user makes it.
    static void click(TForm& form, TControl& control) {
        ClickThroughWindow(form, control);
        guiApplication().ProcessMessages();
    }

    // Opens comic n from the selection screen and leafs to its last page, so
    // that the page arrows' looks differ from a fresh comic's.
    void showComicAtLastPage(int n) {
        click(*FrmSelect, *FrmSelect->Thumbnail(n));
        ASSERT_TRUE(FrmMain->Visible());
        for (int page = 2; page <= 4; ++page)
            click(*FrmMain, *FrmMain->BRight);
        ASSERT_EQ(CurrentPage, 4);
        ASSERT_TRUE(FrmMain->BRightDis->Visible());
    }

    TempDir dir;
    ScopedExeName exe{dir.folder() + "koma"};
};

TEST_P(BrokenComic, ShowsTheComicMovedToAloneAfterTheBox) {
    const auto& [broken, way] = GetParam();
    breakFile(broken);
    start();
    std::vector<std::string> boxes;
    const ScopedMessageBoxHandler handler([&](const TMsgBoxRequest& request) {
        boxes.push_back(request.Text);
        return TMsgBoxResult::Ok;
    });

    switch (way) {
    case Way::NextComicArrow:
        showComicAtLastPage(1);
        click(*FrmMain, *FrmMain->BRightSkip);
        break;
    case Way::PreviousComicArrow:
        showComicAtLastPage(3);
        click(*FrmMain, *FrmMain->BLeftSkip);
        break;
    case Way::Thumbnail:
        showComicAtLastPage(1);
        click(*FrmMain, *FrmMain->BSelect);
        ASSERT_TRUE(FrmSelect->Visible());
        click(*FrmSelect, *FrmSelect->Thumbnail(2));
        break;
    }

    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "ﾌｧｲﾙ "_sjis + DataDir + broken.file + " は開けません."_sjis);
    EXPECT_EQ(FrmMain->Visible(), way != Way::Thumbnail)
        << "a failed thumbnail keeps the selection";
    EXPECT_EQ(FrmSelect->Visible(), way == Way::Thumbnail);

    EXPECT_EQ(CurrentComic, 2);
    EXPECT_EQ(CurrentPage, 1);
    EXPECT_EQ(FrmMain->LComicNo->Caption(), "2/3");
    EXPECT_TRUE(FrmMain->BLeftDis->Visible());
    EXPECT_FALSE(FrmMain->BRightDis->Visible());
    EXPECT_FALSE(FrmMain->BLeftSkipDis->Visible());
    EXPECT_FALSE(FrmMain->BRightSkipDis->Visible());
    EXPECT_EQ(FrmMain->ISample->Picture().Width(), thumbnailWidth(2));
    EXPECT_EQ(FrmMain->PTitle->Width(), broken.title ? titleWidth(2) : 0);
    EXPECT_EQ(FrmMain->PSub->Width(), broken.page ? pageWidth(2) : 0);
    EXPECT_EQ(FrmMain->MData->Text(), broken.data ? "作品2\r\n"_sjis : "");
    EXPECT_EQ(FrmMain->MStory->Text(), "");
    EXPECT_EQ(FrmMain->LStory->Caption(), "");

    // The user goes on: comic 3 opens whole.
    if (way == Way::Thumbnail)
        click(*FrmSelect, *FrmSelect->Thumbnail(3));
    else
        click(*FrmMain, *FrmMain->BRightSkip);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(CurrentComic, 3);
    EXPECT_EQ(FrmMain->LComicNo->Caption(), "3/3");
    EXPECT_EQ(FrmMain->PTitle->Width(), titleWidth(3));
    EXPECT_EQ(FrmMain->PSub->Width(), pageWidth(3));
    EXPECT_EQ(FrmMain->MData->Text(), "作品3\r\n"_sjis);
    EXPECT_EQ(FrmMain->LStory->Caption(), "物語3\r\n"_sjis);
}

INSTANTIATE_TEST_SUITE_P(Files, BrokenComic,
                         testing::Combine(testing::ValuesIn(brokenFiles),
                                          testing::Values(Way::NextComicArrow,
                                                          Way::PreviousComicArrow, Way::Thumbnail)),
                         [](const testing::TestParamInfo<std::tuple<BrokenFile, Way>>& row) {
                             return std::string(std::get<0>(row.param).name) + "_" +
                                    wayName(std::get<1>(row.param));
                         });

} // namespace
