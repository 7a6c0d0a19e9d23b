// The start-up as the program entry runs it, on catalogues that a reader may
// really have: files that cannot be read while the windows are created, and
// folders of any name.
#include "CaseName.h"
#include "CodePage.h"
#include "FolderNames.h"
#include "GuiApplication.h"
#include "Koma.h"
#include "Main.h"
#include "Program.h"
#include "ScopedApplication.h"
#include "Select.h"
#include "SystemPaths.h"
#include "TempDir.h"
#include "ThreeComics.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// A three-comic catalogue in `folder` (below `dir`, as the file system spells
// it): comic 2's data text is named by the settings and missing, the others
// read the defaults Data1.txt and Story1.txt.
void writeCatalogue(const TempDir& dir, const std::string& folder) {
    writeThreeComics(dir,
                     {.settings = "[Application]\r\nTitle=見本\r\nMaxComicNum=3\r\n"
                                  "[FileName]\r\nData2=Data02.txt\r\n",
                      .text = [](const std::string& kind,
                                 int) { return kind == "Data" ? "作品\r\n" : "物語\r\n"; },
                      .textFile = [](const std::string& kind,
                                     int n) { return kind + std::to_string(n) + ".txt"; }},
                     folder);
}

// Every box shown, answered with `answer` (the quit question's Yes or No).
class Boxes {
public:
    std::vector<TMsgBoxRequest> shown;
    TMsgBoxResult answer = TMsgBoxResult::No;

private:
    ScopedMessageBoxHandler handler_{[this](const TMsgBoxRequest& request) {
        shown.push_back(request);
        return request.Buttons == TMsgBoxButtons::YesNo ? answer : TMsgBoxResult::Ok;
    }};
};

class Startup : public testing::Test {
protected:
    // A program starts with no comic chosen, whatever tests ran before.
    void SetUp() override { ResetApplicationState(); }
    void TearDown() override {
        DestroyWindows();
        application->ProcessMessages();
    }

    // The opening ends with a click on it, the selection screen shows, and
    // its quit button asks the question: the program answers.
    void expectTheProgramAnswers(Boxes& boxes) {
        FrmMain->Show();
        FrmMain->POpenClick(FrmMain->POpen);
        EXPECT_TRUE(FrmSelect->Visible());
        EXPECT_FALSE(FrmMain->Visible());
        const std::size_t before = boxes.shown.size();
        FrmSelect->BQuitMouseUp(FrmSelect->BQuit, mbLeft, {}, 0, 0);
        ASSERT_EQ(boxes.shown.size(), before + 1);
        EXPECT_EQ(boxes.shown.back().Text, "終了しますか？"_sjis);
        EXPECT_TRUE(FrmSelect->Visible());
    }

    ScopedApplication application;
    TempDir dir;
};

// A file that exists but cannot be read, even by root: a link to itself.
void makeUnreadable(const TempDir& dir, const std::string& name) {
    const std::string path = dir.folder() + name;
    ASSERT_EQ(std::remove(path.c_str()), 0);
    ASSERT_EQ(symlink(path.c_str(), path.c_str()), 0);
}

// A fixed picture of the screens is a step of its own: the windows' creation
// goes on after it. A thumbnail stops the selection screen's layout.
const struct UnreadableFile {
    const char* name;
    const char* file;
    bool selectorComplete; // the selection screen's layout and the opening's timer were done
} unreadableFiles[] = {
    {"Opening", "Data/Shl00.gif", true},
    {"ViewerBackground", "Data/Shl01.gif", true},
    {"SelectionBackground", "Data/Shl02.gif", true},
    {"FirstThumbnail", "Data/Ph01.gif", false},
    {"LastThumbnail", "Data/Ph03.gif", false},
};

class UnreadableAtStartup : public Startup, public testing::WithParamInterface<UnreadableFile> {};

TEST_P(UnreadableAtStartup, ShowsTheErrorBoxAndGoesOn) {
    writeCatalogue(dir, "");
    makeUnreadable(dir, GetParam().file);
    const ScopedExeName exe{dir.folder() + "koma"};
    Boxes boxes;
    CreateWindows();

    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].Text,
              "ﾌｧｲﾙ "_sjis + dir.folder() + GetParam().file + " は開けません."_sjis);
    EXPECT_EQ(boxes.shown[0].Icon, TMsgBoxIcon::Error);
    ASSERT_NE(FrmMain, nullptr);
    ASSERT_NE(FrmSelect, nullptr);
    EXPECT_EQ(application->MainForm(), FrmMain);
    EXPECT_EQ(application->Title(), "見本"_sjis) << "the start-up went on after the box";
    EXPECT_TRUE(Catalogue[1] != nullptr && !Catalogue[1]->DataFile.empty())
        << "the viewer's layout read the catalogue";
    EXPECT_EQ(FrmSelect->Thumbnail(3)->Tag() == 3 && FrmMain->Tmr->Enabled(),
              GetParam().selectorComplete);
    expectTheProgramAnswers(boxes);
}

INSTANTIATE_TEST_SUITE_P(Files, UnreadableAtStartup, testing::ValuesIn(unreadableFiles),
                         CaseName());

TEST_F(Startup, UnreadableSettingsFileGivesTheDefaults) {
    writeCatalogue(dir, "");
    makeUnreadable(dir, "Koma.ini");
    const ScopedExeName exe{dir.folder() + "koma"};
    Boxes boxes;
    CreateWindows();
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(AppTitle, "タイトル"_sjis);
    EXPECT_EQ(ComicCount, 6);
    expectTheProgramAnswers(boxes);
}

class AnyFolderName : public Startup, public testing::WithParamInterface<FolderName> {};

TEST_P(AnyFolderName, ShowsTheCatalogueAndNamesItsPathsInBoxes) {
    const std::string folder = GetParam().bytes + "/";
    writeCatalogue(dir, folder);
    const ScopedExeName exe{SystemExeName(dir.folder() + folder + "koma")};
    Boxes boxes;
    CreateWindows();
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(AppTitle, "見本"_sjis);
    EXPECT_EQ(FrmMain->PMain->Width(), 304) << "Shl01.gif found";
    EXPECT_EQ(FrmSelect->Thumbnail(3)->Picture().Width(), 96) << "Ph03.gif found";

    CurrentComic = 1;
    FrmMain->OpenComic(1);
    EXPECT_EQ(FrmMain->MData->Text(), "作品\r\n"_sjis);
    EXPECT_EQ(FrmMain->PSub->Width(), 296) << "C0101.gif found";

    // Comic 2's data text is missing: the box names its path, readably.
    CurrentComic = 2;
    EXPECT_EQ(application->RunGuarded([] { FrmMain->OpenComic(2); }), 1);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].Text,
              "ﾌｧｲﾙ "_sjis + dir.folder() + folder + "Data/Data02.txt は開けません."_sjis);
    EXPECT_EQ(DisplayText(boxes.shown[0].Text),
              "ﾌｧｲﾙ " + validUtf8(dir.folder() + folder) + "Data/Data02.txt は開けません.");
}

INSTANTIATE_TEST_SUITE_P(Names, AnyFolderName, testing::ValuesIn(folderNames), CaseName());

TEST(RunGuarded, ShowsAnEscapingErrorAndGivesFailure) {
    guiApplication();
    Boxes boxes;
    EXPECT_EQ(guiApplication().RunGuarded([] {}), 0);
    EXPECT_EQ(guiApplication().RunGuarded([] { throw std::bad_alloc(); }), 1);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].Text, "std::bad_alloc.");
    EXPECT_EQ(boxes.shown[0].Icon, TMsgBoxIcon::Error);
}

} // namespace
