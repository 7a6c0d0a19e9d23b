/*
 * Checks how the ini component finds its file and how it strips the marks, called a fence, around
 * the values it reads. A file name comes from the form data or is formed from the executable's
 * name, and is joined to the application or Windows folder unless it already names a folder. Reads
 * then go to that path and pass through the fence mode in force. Scoped executable and Windows
 * folder names keep the tests off the real machine, and load() replays the order in which a stored
 * window sets its components up.
 */
#include "IniGT.h"

#include "CaseName.h"
#include "CodePage.h"
#include "MessageBox.h"
#include "SystemPaths.h"
#include "TempDir.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

const std::string quote = "\x22";
const std::string openBracket = "\xA2";  // ｢
const std::string closeBracket = "\xA3"; // ｣

// Loads a TIniGT as the window loader does: properties in stream order while
// the loading flag is set, then the end of loading.
struct StoredIni {
    TIniGTDefaultDir defaultDir = ddApplication;
    std::string fileName; // stored when not empty
    // No value means that the form data holds no fence at all, which the component tells apart
    // from a stored fnNone.
    std::optional<TIniGTFence> fence = fnNone;
    bool designing = false;
};

// The order matters: properties are assigned between BeginLoading and Loaded, and Loaded fills in
// what the stored data left out. The component gets `form` as its owner, and the tests never
// delete it themselves.
TIniGT* load(TComponent& form, const StoredIni& stored) {
    form.SetDesigning(stored.designing);
    auto* ini = new TIniGT(&form);
    ini->BeginLoading();
    ini->SetDefaultDir(stored.defaultDir);
    if (!stored.fileName.empty())
        ini->SetFileName(stored.fileName);
    if (stored.fence)
        ini->SetFence(*stored.fence);
    ini->Loaded();
    return ini;
}

// Records every message box shown while it lives, answering OK.
class BoxRecorder {
public:
    // The handler keeps `this`, so a recorder must stay where it was made. `boxes` is declared
    // before handler_ and so outlives it: the handler is taken down before the vector it writes to
    // is destroyed.
    BoxRecorder()
        : handler_([this](const TMsgBoxRequest& request) {
              boxes.push_back(request);
              return TMsgBoxResult::Ok;
          }) {}
    std::vector<TMsgBoxRequest> boxes;

private:
    ScopedMessageBoxHandler handler_;
};

TEST(DefaultIniName, IsTheExecutableNameWithIniInTitleCase) {
    // The name starts after the last slash or backslash and loses only its last extension, so
    // my.tool.exe keeps "my.tool". The first character is raised and the rest lowered, which
    // leaves 2in1 as it is. Two-byte characters must be stepped over whole, or the 0x41 inside one
    // would turn into 0x61.
    const struct {
        const char* exe;
        std::string expected;
    } cases[] = {
        {"C:\\Apps\\VIEWER.EXE", "Viewer.ini"},
        {"/opt/koma/koma", "Koma.ini"},
        {"/x/my.tool.exe", "My.tool.ini"},
        {"/x/VIEWER", "Viewer.ini"},
        {"/x/2in1.exe", "2in1.ini"},
        {"/x.d/run", "Run.ini"}, // a "." in the folder is no extension
        {"/x/.hidden", ".ini"},
        // ア.EXE: the second byte 0x41 of ア looks like "A" and stays.
        {"/x/\x83\x41.EXE", "\x83\x41.ini"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DefaultIniName(c.exe), c.expected) << c.exe;
}

class IniGTPaths : public testing::Test {
protected:
    TComponent form{nullptr};
    ScopedExeName exe{"/apps/VIEWER.EXE"};
    ScopedWindowsDirectory windows{"/winroot"};
};

TEST_F(IniGTPaths, ResolveByFolderPartAndDefaultDir) {
    // A backslash, slash or drive colon in the name counts as a folder part, and the path is then
    // the name unchanged, whatever the default folder. The test for a backslash must know two-byte
    // characters: the second byte of ソ is 0x5C, the backslash's own code, yet the name still gets
    // its folder.
    const struct {
        const char* fileName;
        TIniGTDefaultDir defaultDir;
        const char* path;
    } cases[] = {
        {"cfg.ini", ddApplication, "/apps/cfg.ini"},
        {"cfg.ini", ddWindows, "/winroot/cfg.ini"},
        {"cfg.ini", ddNone, "cfg.ini"},
        {"", ddApplication, "/apps/"},
        {"", ddWindows, "/winroot/"},
        {"", ddNone, ""},
        {"D:\\data\\cfg.ini", ddApplication, "D:\\data\\cfg.ini"},
        {"sub\\cfg.ini", ddWindows, "sub\\cfg.ini"},
        {"A:cfg.ini", ddNone, "A:cfg.ini"},
        {"/etc/koma/cfg.ini", ddWindows, "/etc/koma/cfg.ini"},
        {"\x83\x5C.ini", ddApplication, "/apps/\x83\x5C.ini"}, // ソ.ini has no folder
    };
    for (const auto& c : cases) {
        TIniGT ini(nullptr);
        ini.SetFileName(c.fileName);
        ini.SetDefaultDir(c.defaultDir);
        EXPECT_EQ(ini.IniPath(), c.path) << c.fileName << " " << int(c.defaultDir);
        EXPECT_EQ(ini.FileName(), c.fileName);
    }
}

TEST_F(IniGTPaths, AssigningDefaultDirResolvesAgain) {
    TIniGT ini(nullptr);
    // The constructor resolves nothing. Assigning an empty name does, and would give "/apps/"
    // instead.
    EXPECT_EQ(ini.IniPath(), "") << "constructed by code: the empty path";
    ini.SetFileName("cfg.ini");
    EXPECT_EQ(ini.IniPath(), "/apps/cfg.ini");
    ini.SetDefaultDir(ddWindows);
    EXPECT_EQ(ini.IniPath(), "/winroot/cfg.ini");
}

TEST_F(IniGTPaths, WindowsDirectoryTooLongForItsBufferGivesTheEmptyPath) {
    // With the slash this is 150 characters and fails, while the 149 below fit, as in a buffer of
    // 150 that needs one place for the ending zero. Failure gives an empty path, not a shortened
    // one.
    const ScopedWindowsDirectory longDirectory("/" + std::string(149, 'w'));
    TIniGT ini(nullptr);
    ini.SetFileName("cfg.ini");
    ini.SetDefaultDir(ddWindows);
    EXPECT_EQ(ini.IniPath(), "");
    const ScopedWindowsDirectory fitting("/" + std::string(148, 'w'));
    // Assigns the value it already has: the setter must resolve again even so, since the folder
    // behind it has changed.
    ini.SetDefaultDir(ddWindows);
    EXPECT_EQ(ini.IniPath(), "/" + std::string(148, 'w') + "/cfg.ini");
}

TEST_F(IniGTPaths, LoadingAtRunTimeFormsTheDefaultName) {
    // Nothing is stored, so Loaded forms the name from VIEWER.EXE and resolves it against the
    // default folder.
    const TIniGT* ini = load(form, {});
    EXPECT_EQ(ini->FileName(), "Viewer.ini");
    EXPECT_EQ(ini->IniPath(), "/apps/Viewer.ini");
    EXPECT_EQ(ini->Fence(), fnNone);
    EXPECT_FALSE(ini->ComponentState().Contains(csLoading));

    const TIniGT* windowsIni = load(form, {.defaultDir = ddWindows});
    EXPECT_EQ(windowsIni->IniPath(), "/winroot/Viewer.ini");
    const TIniGT* named = load(form, {.fileName = "other.ini"});
    EXPECT_EQ(named->IniPath(), "/apps/other.ini");
}

TEST_F(IniGTPaths, DesignModeFormsNoNameAndKeepsOldFormDataInVer11Mode) {
    BoxRecorder recorder;
    // Form data without a fence, opened in the designer, gets the mode that can read files with
    // either kind of mark. A stored fnNone must not be replaced, though it equals the initial
    // value, so the setter has to note that it was called. Neither load may show the warning.
    const TIniGT* withoutFence = load(form, {.fence = std::nullopt, .designing = true});
    EXPECT_EQ(withoutFence->FileName(), "");
    EXPECT_EQ(withoutFence->Fence(), fnVer11Mode);
    const TIniGT* withFence = load(form, {.fence = fnNone, .designing = true});
    EXPECT_EQ(withFence->Fence(), fnNone) << "assigning the current value still counts";
    EXPECT_TRUE(recorder.boxes.empty());

    const TIniGT* runTime = load(form, {.fence = std::nullopt});
    EXPECT_EQ(runTime->Fence(), fnNone);
}

TEST(IniGTFence, LeavingVer11ModeInDesignModeWarnsFirst) {
    BoxRecorder recorder;
    TComponent form(nullptr);
    form.SetDesigning(true);
    auto* ini = new TIniGT(&form);
    ini->SetFence(fnVer11Mode);
    // The warning belongs to the change away from fnVer11Mode, so neither entering the mode nor
    // assigning it again shows a box, and nor does the later step from fnNone to fnDoubleQuote.
    ini->SetFence(fnVer11Mode);
    EXPECT_TRUE(recorder.boxes.empty());
    ini->SetFence(fnNone);
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0].Text,
              "fnVer11Mode以外の値にすると、TIniGTのVer1.0とVer1.1で書き込んだ"
              "ﾌｧｲﾙを正しく読めない事があります。"_sjis);
    EXPECT_EQ(recorder.boxes[0].Caption, "警告"_sjis);
    EXPECT_EQ(recorder.boxes[0].Icon, TMsgBoxIcon::Warning);
    EXPECT_EQ(recorder.boxes[0].Buttons, TMsgBoxButtons::Ok);
    EXPECT_EQ(ini->Fence(), fnNone);
    ini->SetFence(fnDoubleQuote);
    EXPECT_EQ(recorder.boxes.size(), 1u);

    form.SetDesigning(false);
    ini->SetFence(fnVer11Mode);
    ini->SetFence(fnNone);
    EXPECT_EQ(recorder.boxes.size(), 1u) << "no warning at run time";
}

struct FenceCase {
    const char* name;
    std::string raw;
    // Results under fnNone, fnDoubleQuote, fnParenthesis, fnVer11Mode.
    std::string none, doubleQuote, parenthesis, ver11;
};

// Google Test finds this by its name and prints failing cases with it; otherwise it would show the
// raw bytes of the struct.
void PrintTo(const FenceCase& c, std::ostream* os) {
    *os << c.name;
}

class IniGTRemoveFence : public testing::TestWithParam<FenceCase> {};

TEST_P(IniGTRemoveFence, RemovesOnePairOfTheModesMarks) {
    // A pair goes only when the same kind of mark stands at both ends: one lone quote is not a
    // pair, and a quote with a bracket is none either. One pair is taken at most, so doubled
    // quotes leave a quoted abc. The last byte counts as a bracket only when it is a character of
    // its own.
    const FenceCase& c = GetParam();
    EXPECT_EQ(RemoveFence(c.raw, fnNone), c.none);
    EXPECT_EQ(RemoveFence(c.raw, fnDoubleQuote), c.doubleQuote);
    EXPECT_EQ(RemoveFence(c.raw, fnParenthesis), c.parenthesis);
    EXPECT_EQ(RemoveFence(c.raw, fnVer11Mode), c.ver11);
}

const std::string qabcq = quote + "abc" + quote;
const std::string babcb = openBracket + "abc" + closeBracket;
const std::string qq = quote + quote;
const std::string bb = openBracket + closeBracket;
const std::string qqabcqq = qq + "abc" + qq;
const std::string qabc = quote + "abc";
const std::string qabcb = quote + "abc" + closeBracket;
const std::string babcq = openBracket + "abc" + quote;
const std::string bdelta = openBracket + "\x83\xA3"; // ｢Δ: Δ's second byte is 0xA3

INSTANTIATE_TEST_SUITE_P(
    Values, IniGTRemoveFence,
    testing::Values(FenceCase{"Quoted", qabcq, qabcq, "abc", qabcq, "abc"},
                    FenceCase{"Bracketed", babcb, babcb, babcb, "abc", "abc"},
                    FenceCase{"EmptyQuotes", qq, qq, "", qq, ""},
                    FenceCase{"EmptyBrackets", bb, bb, bb, "", ""},
                    FenceCase{"DoubledQuotes", qqabcqq, qqabcqq, qabcq, qqabcqq, qabcq},
                    FenceCase{"SingleQuote", quote, quote, quote, quote, quote},
                    FenceCase{"QuoteAtOneEnd", qabc, qabc, qabc, qabc, qabc},
                    FenceCase{"QuoteThenBracket", qabcb, qabcb, qabcb, qabcb, qabcb},
                    FenceCase{"BracketThenQuote", babcq, babcq, babcq, babcq, babcq},
                    FenceCase{"SecondByteA3IsNoBracket", bdelta, bdelta, bdelta, bdelta, bdelta},
                    FenceCase{"Empty", "", "", "", "", ""}),
    CaseName());

class IniGTReads : public testing::Test {
protected:
    void SetUp() override {
        dir.write("Viewer.ini", "[Application]\r\n"
                                "Title=" +
                                    babcb +
                                    "\r\n"
                                    "Plain=abc\r\n"
                                    "Count=" +
                                    openBracket + "12" + closeBracket +
                                    "\r\n"
                                    "Number=0x1F\r\n");
        ini = load(form, {});
    }

    // Must be declared before `exe`, whose initial value uses the folder. The component then
    // resolves its default name to the file written in SetUp.
    TempDir dir;
    TComponent form{nullptr};
    ScopedExeName exe{dir.folder() + "VIEWER.EXE"};
    TIniGT* ini = nullptr;
};

TEST_F(IniGTReads, ReadStringRemovesTheFenceOfTheValue) {
    EXPECT_EQ(ini->ReadString("Application", "Title", "x"), babcb);
    EXPECT_EQ(ini->ReadRawString("Application", "Title", "x"), babcb);
    ini->SetFence(fnParenthesis);
    EXPECT_EQ(ini->ReadString("Application", "Title", "x"), "abc");
    EXPECT_EQ(ini->ReadString("Application", "Plain", "x"), "abc");
    EXPECT_EQ(ini->ReadRawString("Application", "Title", "x"), babcb) << "no fence handling";
    ini->SetFence(fnDoubleQuote);
    // The value is in brackets, so the quote mode finds no pair to remove.
    EXPECT_EQ(ini->ReadString("Application", "Title", "x"), babcb);
}

TEST_F(IniGTReads, MissingKeyGivesTheDefaultBackInEveryMode) {
    // In the fenced modes a default comes back exactly as given: its spaces stay, and even a
    // quoted default keeps its quotes, because only values found in the file are stripped. With
    // fnNone the default passes through the plain profile read, which cuts trailing spaces.
    for (const TIniGTFence fence : {fnDoubleQuote, fnParenthesis, fnVer11Mode}) {
        ini->SetFence(fence);
        EXPECT_EQ(ini->ReadString("Application", "None", " a b "), " a b ") << int(fence);
        EXPECT_EQ(ini->ReadString("Application", "None", ""), "") << int(fence);
        EXPECT_EQ(ini->ReadString("Nothing", "None", qabcq), qabcq) << int(fence);
    }
    ini->SetFence(fnNone);
    EXPECT_EQ(ini->ReadString("Application", "None", " a b "), " a b")
        << "unfenced, the profile read cuts the default's trailing spaces";
    EXPECT_EQ(ini->ReadString("Application", "None", qabcq), qabcq);
}

TEST_F(IniGTReads, ReadIntegerIgnoresTheFence) {
    for (const TIniGTFence fence : {fnDoubleQuote, fnParenthesis, fnVer11Mode, fnNone}) {
        ini->SetFence(fence);
        // Count is stored as 12 in brackets. No mode strips them for a number, so the text is not
        // numeric and the default 6 comes back; Number shows that hexadecimal is read, 0x1F being
        // 31.
        EXPECT_EQ(ini->ReadInteger("Application", "Count", 6), 6) << int(fence);
        EXPECT_EQ(ini->ReadInteger("Application", "Number", 6), 31) << int(fence);
        EXPECT_EQ(ini->ReadInteger("Application", "None", 6), 6) << int(fence);
    }
}

TEST_F(IniGTReads, EveryReadSeesTheFileAsItIsNow) {
    EXPECT_EQ(ini->ReadString("Application", "Plain", "x"), "abc");
    // The same component reads on without being told of the change, so no content may be kept
    // between reads.
    dir.write("Viewer.ini", "[Application]\r\nPlain=new\r\n");
    EXPECT_EQ(ini->ReadString("Application", "Plain", "x"), "new");
}

} // namespace
