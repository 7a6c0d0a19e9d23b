// The stored descriptions of the two windows, Main.form and Select.form, as
// the design gives them: every control's stored place, look and handlers, the
// fourteen small pictures they carry, and the tool that writes those pictures
// in, which must give back the committed descriptions unchanged.
//
// The windows are read without OnCreate, whose layout replaces the stored
// places with the run-time ones.
#include "Bitmap.h"
#include "BoundsText.h"
#include "CodePage.h"
#include "ComponentClasses.h"
#include "GuiApplication.h"
#include "Main.h"
#include "MemoryStream.h"
#include "Select.h"
#include "TempDir.h"
#include "WindowDescriptions.h"

#include <QProcess>
#include <QStringList>
#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sstream>

namespace {

// The expected font of one table row. expectStored compares the five fields with the control's
// TFont one by one, the name after toUtf8, so a row here is written in UTF-8 whatever the window
// holds.
struct Font {
    const char* name; // UTF-8
    int pixels;       // character height, stored negative
    int charset;
    TColor color;
    bool bold;
};

// The windows' font; controls without a font of their own in the design keep
// the platform's default, which differs only in its character set.
const Font windowFont{"ＭＳ Ｐゴシック", 12, SHIFTJIS_CHARSET, clWindowText, false};
const Font plainFont{"ＭＳ Ｐゴシック", 12, DEFAULT_CHARSET, clWindowText, false};
const Font gothic13{"ＭＳ ゴシック", 13, SHIFTJIS_CHARSET, clWindowText, false};
const Font gothic15{"ＭＳ ゴシック", 15, SHIFTJIS_CHARSET, clWindowText, false};
const Font gothic16{"ＭＳ ゴシック", 16, SHIFTJIS_CHARSET, clWindowText, false};
// The one font here with its own colour and with bold set; its row therefore expects a style set
// holding fsBold, where the other rows expect an empty set.
const Font counterFont{"Arial", 16, DEFAULT_CHARSET, clLime, true};

// expectStored turns these into what autoSizeOf must return: fixed is false, fitted is true, and
// noAutoSize is no value at all.
enum Sizing { fixed, fitted, noAutoSize }; // AutoSize off, on, or no such property
constexpr bool shown = true, hidden = false;

// One expected control. left and top count from the parent, and width and height are sizes rather
// than a right and bottom edge; expectStored converts them with Bounds.
struct Stored {
    const char* name;
    const char* className;
    const char* parent; // "" for the window itself
    int left, top, width, height;
    bool visible;
    int tag;
    Sizing sizing;
    TColor color;
    const char* caption;
    Font font;
};

// Every control in the order of creation, which is also the order in which
// they stack: each disabled look lies above its arrow.
// clang-format off
const Stored viewerControls[] = {
    // name           class               parent       left  top  width  height  visible  tag  sizing      colour     caption       font
    {"FrmMain",       "TFrmMain",         "",           200, 107,   688,    485,  hidden,   0, noAutoSize, clBtnFace, "FrmMain",    windowFont},
    {"PMain",         "TTechPanel",       "FrmMain",      0,   0,   304,    420,   shown,   0, fitted,     clBtnFace, "",           gothic16},
    {"BBuy",          "TTechButton",      "PMain",      139, 205,   139,     20,   shown,   0, fitted,     clBtnFace, "",           plainFont},
    {"BSelect",       "TTechButton",      "PMain",       27, 350,    65,     26,   shown,   0, fitted,     clBtnFace, "",           plainFont},
    {"BQuit",         "TTechButton",      "PMain",       29, 385,    65,     26,   shown,   0, fitted,     clBtnFace, "",           plainFont},
    {"LComicNo",      "TLabel",           "PMain",      169, 353,    61,     20,   shown,   0, fixed,      clBlack,   "30/30",      counterFont},
    {"BRight",        "TCmprsBtn",        "PMain",      201, 384,    35,     25,   shown,   2, fitted,     clBtnFace, "",           plainFont},
    {"BLeft",         "TCmprsBtn",        "PMain",      159, 386,    35,     25,   shown,   1, fitted,     clBtnFace, "",           plainFont},
    {"BRightSkip",    "TCmprsBtn",        "PMain",      244, 379,    35,     25,   shown,   2, fitted,     clBtnFace, "",           plainFont},
    {"BLeftSkip",     "TCmprsBtn",        "PMain",      117, 380,    35,     25,   shown,   1, fitted,     clBtnFace, "",           plainFont},
    {"ISample",       "TImage",           "PMain",       28,  84,    98,    138,   shown,   0, fixed,      clBtnFace, "",           plainFont},
    {"LStory",        "TLabel",           "PMain",       28, 229,   252,    112,   shown,   0, fixed,      clWhite,   "LStory",     gothic15},
    {"BLeftDis",      "TCompressedImage", "PMain",      127, 346,    35,     25,  hidden,   0, fitted,     clBtnFace, "",           plainFont},
    {"BLeftSkipDis",  "TCompressedImage", "PMain",      105, 347,    35,     25,  hidden,   0, fitted,     clBtnFace, "",           plainFont},
    {"BRightSkipDis", "TCompressedImage", "PMain",      269, 352,    35,     25,  hidden,   0, fitted,     clBtnFace, "",           plainFont},
    {"BRightDis",     "TCompressedImage", "PMain",      220, 355,    35,     25,  hidden,   0, fitted,     clBtnFace, "",           plainFont},
    {"MData",         "TMemo",            "PMain",      137,  84,   141,    107,   shown,   0, noAutoSize, clWhite,   "",           gothic13},
    {"PTitle",        "TTechPanel",       "PMain",       26,  21,   252,     52,   shown,   0, fitted,     clBtnFace, "",           plainFont},
    {"PSub",          "TTechPanel",       "FrmMain",    348,   2,   185,     41,   shown,   0, fitted,     clBtnFace, "",           plainFont},
    {"PBuy",          "TTechPanel",       "FrmMain",    330,  54,   305,    156,  hidden,   0, fitted,     clBtnFace, "",           plainFont},
    {"MBuy",          "TMemo",            "PBuy",        40,  30,   185,     89,   shown,   0, noAutoSize, clWhite,   "",           gothic16},
    {"POpen",         "TTechPanel",       "FrmMain",    352, 171,   185,     41,   shown,   0, fitted,     clBtnFace, "",           plainFont},
    {"PBBuy",         "TPanel",           "FrmMain",      3, 422,   147,     55,  hidden,   0, noAutoSize, clBtnFace, "",           plainFont},
    {"IBuy1",         "TCmprsBtn",        "PBBuy",        3,   3,   139,     20,   shown,   0, fixed,      clBtnFace, "",           plainFont},
    {"IBuy2",         "TCmprsBtn",        "PBBuy",        2,  25,   139,     20,   shown,   0, fixed,      clBtnFace, "",           plainFont},
    {"MStory",        "TMemo",            "FrmMain",    161, 427,    64,     58,  hidden,   0, noAutoSize, clWhite,   "",           gothic15},
};

// The same layout as viewerControls: the window's own row comes first, then its components in the
// order of creation. The stored places of the thumbnails overlap, so they cannot be read as the
// layout on screen: ISample3 covers 113 to 218 from the top, while ISample5, one pixel further
// right, already begins at 162.
const Stored selectionControls[] = {
    // name           class               parent       left  top  width  height  visible  tag  sizing      colour     caption       font
    {"FrmSelect",     "TFrmSelect",       "",           200, 107,   651,    435,  hidden,   0, noAutoSize, clBtnFace, "FrmSelect",  windowFont},
    {"PSelect",       "TTechPanel",       "FrmSelect",    6,   4,   600,    420,   shown,   0, fitted,     clBtnFace, "PSelect",    plainFont},
    {"ISample1",      "TTechButton",      "PSelect",     82,  29,   105,    105,  hidden,   0, fixed,      clBtnFace, "",           plainFont},
    {"ISample2",      "TTechButton",      "PSelect",    358,  15,   105,    105,  hidden,   0, fixed,      clBtnFace, "",           plainFont},
    {"ISample3",      "TTechButton",      "PSelect",    102, 113,   105,    105,  hidden,   0, fixed,      clBtnFace, "",           plainFont},
    {"ISample4",      "TTechButton",      "PSelect",    352,  79,   105,    105,  hidden,   0, fixed,      clBtnFace, "",           plainFont},
    {"ISample5",      "TTechButton",      "PSelect",    103, 162,   105,    105,  hidden,   0, fixed,      clBtnFace, "",           plainFont},
    {"ISample6",      "TTechButton",      "PSelect",    386, 162,   105,    105,  hidden,   0, fixed,      clBtnFace, "",           plainFont},
    {"BQuit",         "TCmprsBtn",        "PSelect",    519, 382,    65,     26,   shown,   0, fitted,     clBtnFace, "",           plainFont},
    {"PSampleBuf",    "TTechPanel",       "FrmSelect",  614,  11,   185,     41,  hidden,   0, fitted,     clBtnFace, "PSampleBuf", plainFont},
};
// clang-format on

struct Handler {
    // The window's own name is allowed here too, since expectHandlers also asks the form itself
    // for its events.
    const char* component;
    // Must be spelled exactly as the label that boundEvents passes to its add lambda; with another
    // spelling the row has no partner and the comparison fails.
    const char* event;
    const char* method;
};

// The full list of bindings, not a sample: an event that is bound in the window but has no row
// here fails the test as well. The rows may stand in any order, because expectHandlers sorts both
// sides. Arrow buttons share a method in pairs, and the stored tags in viewerControls, 1 for left
// and 2 for right, tell the two of a pair apart.
const Handler viewerHandlers[] = {
    {"FrmMain", "OnCreate", "FormCreate"},
    {"FrmMain", "OnShow", "FormShow"},
    {"FrmMain", "OnDestroy", "FormDestroy"},
    {"FrmMain", "OnCloseQuery", "FormCloseQuery"},
    {"FrmMain", "OnClose", "FormClose"},
    {"BBuy", "OnMouseUp", "BBuyMouseUp"},
    {"BSelect", "OnMouseUp", "BSelectMouseUp"},
    {"BQuit", "OnMouseUp", "BQuitMouseUp"},
    {"BRight", "OnMouseUp", "BLRMouseUp"},
    {"BLeft", "OnMouseUp", "BLRMouseUp"},
    {"BRightSkip", "OnMouseUp", "BLRSkipMouseUp"},
    {"BLeftSkip", "OnMouseUp", "BLRSkipMouseUp"},
    {"POpen", "OnClick", "POpenClick"},
    {"Tmr", "OnTimer", "TmrTimer"},
};

// All six thumbnails share one method, and their stored tag is 0 in selectionControls, so the
// stored tag does not tell them apart.
const Handler selectionHandlers[] = {
    {"FrmSelect", "OnCreate", "FormCreate"},     {"FrmSelect", "OnShow", "FormShow"},
    {"FrmSelect", "OnDestroy", "FormDestroy"},   {"FrmSelect", "OnCloseQuery", "FormCloseQuery"},
    {"FrmSelect", "OnClose", "FormClose"},       {"ISample1", "OnMouseUp", "ISampleMouseUp"},
    {"ISample2", "OnMouseUp", "ISampleMouseUp"}, {"ISample3", "OnMouseUp", "ISampleMouseUp"},
    {"ISample4", "OnMouseUp", "ISampleMouseUp"}, {"ISample5", "OnMouseUp", "ISampleMouseUp"},
    {"ISample6", "OnMouseUp", "ISampleMouseUp"}, {"BQuit", "OnMouseUp", "BQuitMouseUp"},
};

// What differs between the viewer's text boxes; the properties they have in common are checked in
// the test itself.
struct Memo {
    const char* name;
    TScrollStyle scrollBars;
    // An empty list and a list with one empty string are different expectations: MData must have
    // no line at all, MStory must have exactly one line with nothing in it. Lines are compared
    // without toUtf8, unlike captions, and the rows hold only ASCII text.
    std::vector<std::string> lines;
};

// All three are read-only, borderless and wrap their lines.
const Memo viewerMemos[] = {
    {"MData", ssVertical, {}},
    {"MBuy", ssVertical, {"MBuy"}},
    {"MStory", ssNone, {""}},
};

// One expected picture. The window is named as well as the control because BQuit exists in both
// windows.
struct StoredPicture {
    const char* window;
    const char* control;
    int width, height, bits;
    // Worked out as 14 + 40 bytes of headers, 4 bytes for each of 256 colours at 8 bits, and rows
    // padded to a multiple of 4 bytes. 35 x 25 at 8 bits: 54 + 1024 + 36 * 25 = 1978. 139 x 20 at
    // 8 bits: 54 + 1024 + 140 * 20 = 3878. 65 x 26 at 24 bits has no colour table, and its 195
    // bytes a row become 196: 54 + 196 * 26 = 5150.
    int fileBytes; // the BMP file: headers, 256 colours for 8 bits, padded rows
};

// clang-format off
const StoredPicture storedPictures[] = {
    // window       control         width height bits  file
    {"FrmMain",   "BLeft",           35,  25,   8,  1978},
    {"FrmMain",   "BRight",          35,  25,   8,  1978},
    {"FrmMain",   "BLeftSkip",       35,  25,   8,  1978},
    {"FrmMain",   "BRightSkip",      35,  25,   8,  1978},
    {"FrmMain",   "BLeftDis",        35,  25,   8,  1978},
    {"FrmMain",   "BRightDis",       35,  25,   8,  1978},
    {"FrmMain",   "BLeftSkipDis",    35,  25,   8,  1978},
    {"FrmMain",   "BRightSkipDis",   35,  25,   8,  1978},
    {"FrmMain",   "IBuy1",          139,  20,   8,  3878},
    {"FrmMain",   "IBuy2",          139,  20,   8,  3878},
    {"FrmSelect", "BQuit",           65,  26,  24,  5150},
    // Ordinary picture data rather than compressed:
    {"FrmMain",   "BBuy",           139,  20,   8,  3878},
    {"FrmMain",   "BSelect",         65,  26,  24,  5150},
    {"FrmMain",   "BQuit",           65,  26,  24,  5150},
};
// clang-format on

// The events of `component` that are bound, as "Component.Event = Method".
std::vector<std::string> boundEvents(TComponent& component) {
    std::vector<std::string> bound;
    // The lambda is generic so that handlers of different event types can share it; it needs only
    // a test for being bound and MethodName().
    const auto add = [&](const char* event, const auto& handler) {
        // An unbound event leaves no entry, so a binding that the description lost shows up as a
        // line missing from the actual list.
        if (handler)
            bound.push_back(component.Name() + "." + event + " = " + handler.MethodName());
    };
    // The type checks are separate ifs and not a chain of else, because one component can match
    // several: a form is also a TControl, and a TTechButton gives its mouse events in the TControl
    // block and its enter and leave events in its own.
    if (auto* form = dynamic_cast<TForm*>(&component)) {
        add("OnCreate", form->OnCreate);
        add("OnShow", form->OnShow);
        add("OnDestroy", form->OnDestroy);
        add("OnCloseQuery", form->OnCloseQuery);
        add("OnClose", form->OnClose);
    }
    if (auto* control = dynamic_cast<TControl*>(&component)) {
        // OnMouseDown and OnMouseMove occur in neither handler table. They are still asked for, so
        // that a stray binding to one of them is noticed.
        add("OnClick", control->OnClick);
        add("OnMouseDown", control->OnMouseDown);
        add("OnMouseMove", control->OnMouseMove);
        add("OnMouseUp", control->OnMouseUp);
    }
    if (auto* button = dynamic_cast<TTechButton*>(&component)) {
        add("OnMouseEnter", button->OnMouseEnter);
        add("OnMouseLeave", button->OnMouseLeave);
    }
    if (auto* timer = dynamic_cast<TTimer*>(&component))
        add("OnTimer", timer->OnTimer);
    return bound;
}

// Gives the AutoSize value, or no value for a control whose type is not asked about here. In the
// tables those are the forms, the memos and the plain TPanel, which carry noAutoSize.
std::optional<bool> autoSizeOf(TControl& control) {
    if (auto* label = dynamic_cast<TLabel*>(&control))
        return label->AutoSize();
    // The picture buttons and compressed pictures come through here too: they have no branch of
    // their own, and the picture test casts them to TImage in the same way.
    if (auto* image = dynamic_cast<TImage*>(&control))
        return image->AutoSize();
    if (auto* panel = dynamic_cast<TTechPanel*>(&control))
        return panel->AutoSize();
    return std::nullopt;
}

std::string readFile(const std::string& path) {
    // Binary mode keeps the line ends as they are, so the later comparison is byte for byte. A
    // file that cannot be opened gives an empty string and no error, which is why the caller
    // checks that the committed text is not empty.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Where two texts part: the first differing line of each, numbered.
std::string firstDifference(const std::string& expected, const std::string& actual) {
    std::istringstream left(expected), right(actual);
    std::string a, b;
    for (int line = 1;; ++line) {
        const bool moreLeft = static_cast<bool>(std::getline(left, a));
        const bool moreRight = static_cast<bool>(std::getline(right, b));
        // This must be tested before the next condition, which would otherwise report "<end>"
        // against "<end>". It is reached by texts such as "a\n" and "a", because getline drops the
        // line break and both give the single line "a".
        if (!moreLeft && !moreRight)
            return "no line differs (line ends or a last line break differ)";
        // When one text is shorter, its string may still hold an older line, so the message takes
        // a and b only where the matching read succeeded.
        if (!moreLeft || !moreRight || a != b)
            return "line " + std::to_string(line) + ": committed \"" + (moreLeft ? a : "<end>") +
                   "\", written \"" + (moreRight ? b : "<end>") + "\"";
    }
}

// Gives each test a new pair of windows, filled from their stored descriptions alone. The expect
// helpers compare such a window with one of the tables above, both row by row and as a whole list,
// so that neither a missing nor an extra component or binding passes.
class Descriptions : public testing::Test {
protected:
    void SetUp() override {
        // The application comes first because Qt needs its application object before any widget
        // exists. SetUp runs before every test of the fixture, so this call and the two
        // registrations must bear being repeated within one process.
        guiApplication();
        RegisterComponentClasses();
        RegisterWindowDescriptions();
        viewer = std::make_unique<TFrmMain>(nullptr);
        selection = std::make_unique<TFrmSelect>(nullptr);
        viewer->ReadDescription();
        selection->ReadDescription();
    }

    // Any name other than FrmMain gives the selection window. A misspelt window in a row is
    // therefore not noticed here, but at the latest when component() does not find the control or
    // finds one that differs from the row.
    TForm& window(const std::string& name) {
        return name == "FrmMain" ? static_cast<TForm&>(*viewer) : *selection;
    }

    static TComponent& component(TForm& form, const std::string& name) {
        // A form is not among its own components, so its name has to be compared first; without
        // this the tables' first rows would not be found.
        if (form.Name() == name)
            return form;
        TComponent* found = form.FindComponent(name);
        // Throwing ends the running test with a message that names the window and the component,
        // and spares the callers a null check.
        if (!found)
            throw std::runtime_error(form.Name() + " has no " + name);
        return *found;
    }

    void expectStored(TForm& form, const Stored& row) {
        SCOPED_TRACE(form.Name() + "." + row.name);
        auto* control = dynamic_cast<TControl*>(&component(form, row.name));
        // On failure this leaves only expectStored, not the test: expectControls goes on with the
        // next row.
        ASSERT_NE(control, nullptr);
        // The cast above accepts any control, so the exact class is compared by name; a control of
        // a related class would otherwise pass.
        EXPECT_EQ(control->ClassName(), row.className);
        // The window itself has no parent, which becomes the "" of its row.
        const std::string parent = control->Parent() ? control->Parent()->Name() : "";
        EXPECT_EQ(parent, row.parent);
        // Bounds makes a rectangle from place and size: BQuit of the viewer, 29, 385, 65, 26,
        // becomes left 29, top 385, right 94, bottom 411. Both sides are compared as text.
        EXPECT_EQ(boundsText(control->BoundsRect()),
                  boundsText(Bounds(row.left, row.top, row.width, row.height)));
        EXPECT_EQ(control->Visible(), row.visible);
        EXPECT_EQ(control->Tag(), row.tag);
        const std::optional<bool> autoSize = autoSizeOf(*control);
        // A control without the property must give no value; comparing it with false would let a
        // missing property pass as AutoSize off.
        if (row.sizing == noAutoSize)
            EXPECT_FALSE(autoSize.has_value());
        else
            EXPECT_EQ(autoSize, std::optional<bool>(row.sizing == fitted));
        EXPECT_EQ(control->Color(), row.color);
        // The tables are UTF-8, so the window's text is converted before it is compared.
        EXPECT_EQ(toUtf8(control->Caption()), row.caption);
        TFont& font = control->Font();
        EXPECT_EQ(toUtf8(font.Name()), row.font.name);
        // A negative height means the height of the characters, a positive one that of the whole
        // line cell; the sign is thus part of what is checked. 13 pixels in a row expects -13.
        EXPECT_EQ(font.Height(), -row.font.pixels);
        EXPECT_EQ(font.Charset(), row.font.charset);
        EXPECT_EQ(font.Color(), row.font.color);
        // The whole set is compared, so an unexpected italic or underline fails too.
        EXPECT_EQ(font.Style(), row.font.bold ? TFontStyles{fsBold} : TFontStyles{});
    }

    // N is deduced from the table, so a row can be added without a count to keep in step. extra
    // names the components that are not controls and so have no row.
    template <std::size_t N>
    void expectControls(TForm& form, const Stored (&rows)[N], std::vector<std::string> extra) {
        std::vector<std::string> expected, actual;
        for (const Stored& row : rows) {
            // The window's own row is checked like the others, but kept out of the expected list
            // because the form does not list itself.
            if (row.parent[0] != '\0')
                expected.push_back(row.name);
            expectStored(form, row);
        }
        // The extra names go at the end, so they must be created after the last control of the
        // table, and in the order given.
        expected.insert(expected.end(), extra.begin(), extra.end());
        for (int i = 0; i < form.ComponentCount(); ++i)
            actual.push_back(form.Components(i)->Name());
        // This finds what the rows cannot: a component without a row, or one in the wrong place in
        // the order. A row without a component does not get this far, because component() throws.
        EXPECT_EQ(actual, expected) << "the window's components, in the order of creation";
    }

    template <std::size_t N>
    static void expectHandlers(TForm& form, const Handler (&rows)[N]) {
        // The list starts with the form's own events, since the loop over its components does not
        // reach them.
        std::vector<std::string> expected, actual = boundEvents(form);
        // The text must have the form boundEvents builds, for example "BRight.OnMouseUp =
        // BLRMouseUp".
        for (const Handler& row : rows)
            expected.push_back(std::string(row.component) + "." + row.event + " = " + row.method);
        for (int i = 0; i < form.ComponentCount(); ++i) {
            const std::vector<std::string> bound = boundEvents(*form.Components(i));
            actual.insert(actual.end(), bound.begin(), bound.end());
        }
        // Both lists are sorted because the tables follow no fixed order. Sorting keeps
        // duplicates, so a row entered twice still fails.
        std::sort(expected.begin(), expected.end());
        std::sort(actual.begin(), actual.end());
        EXPECT_EQ(actual, expected);
    }

    std::unique_ptr<TFrmMain> viewer;
    std::unique_ptr<TFrmSelect> selection;
};

TEST_F(Descriptions, ViewerControlsAreStoredAsDesigned) {
    // The settings and the timer have no place or look to compare, so they are given by name only;
    // their values have a test of their own.
    expectControls(*viewer, viewerControls, {"Ini", "Tmr"});
}

TEST_F(Descriptions, SelectionControlsAreStoredAsDesigned) {
    expectControls(*selection, selectionControls, {});
}

TEST_F(Descriptions, WindowsHaveAFixedFrameWithoutMaximiseBox) {
    EXPECT_EQ(viewer->BorderIcons(), (TBorderIcons{biSystemMenu, biMinimize}));
    EXPECT_EQ(viewer->BorderStyle(), bsSingle);
    // The same 688 by 485 as the bounds in the window's row of viewerControls: with only the
    // description read, the frame adds nothing to the client area.
    EXPECT_EQ(viewer->ClientWidth(), 688);
    EXPECT_EQ(viewer->ClientHeight(), 485);
    EXPECT_EQ(selection->BorderIcons(), (TBorderIcons{biSystemMenu, biMinimize}));
    // Sizeable as stored; the frame applied at start-up fixes it.
    EXPECT_EQ(selection->BorderStyle(), bsSizeable);
    EXPECT_EQ(selection->ClientWidth(), 651);
    EXPECT_EQ(selection->ClientHeight(), 435);
}

TEST_F(Descriptions, HandlersAreBoundByName) {
    expectHandlers(*viewer, viewerHandlers);
    expectHandlers(*selection, selectionHandlers);
}

TEST_F(Descriptions, TextBoxesAreReadOnlyBorderlessAndWrapped) {
    for (const Memo& row : viewerMemos) {
        SCOPED_TRACE(row.name);
        // A cast to a reference throws when the control is no TMemo, which ends the test at this
        // row.
        auto& memo = dynamic_cast<TMemo&>(component(*viewer, row.name));
        EXPECT_TRUE(memo.ReadOnly());
        EXPECT_EQ(memo.BorderStyle(), bsNone);
        EXPECT_TRUE(memo.WordWrap());
        EXPECT_EQ(memo.ScrollBars(), row.scrollBars);
        std::vector<std::string> lines;
        for (int i = 0; i < memo.Lines().Count(); ++i)
            lines.push_back(memo.Lines().Get(i));
        EXPECT_EQ(lines, row.lines);
    }
}

TEST_F(Descriptions, PicturePanelsDoNotHideWhilePressed) {
    for (TTechPanel* panel : {viewer->PMain, viewer->PTitle, viewer->PSub, viewer->PBuy,
                              viewer->POpen, selection->PSelect}) {
        SCOPED_TRACE(panel->Name());
        EXPECT_FALSE(panel->DoVisibleChange());
    }
}

TEST_F(Descriptions, SettingsAndTimerAreStoredAsDesigned) {
    EXPECT_EQ(viewer->Ini->DefaultDir(), ddApplication);
    EXPECT_EQ(viewer->Ini->Fence(), fnNone);
    EXPECT_FALSE(viewer->Tmr->Enabled()) << "the selection window's creation enables it";
    // In milliseconds, so two seconds.
    EXPECT_EQ(viewer->Tmr->Interval(), 2000);
}

TEST_F(Descriptions, FourteenStoredPicturesHaveTheirSizeAndDepth) {
    for (const StoredPicture& row : storedPictures) {
        SCOPED_TRACE(std::string(row.window) + "." + row.control);
        auto& image = dynamic_cast<TImage&>(component(window(row.window), row.control));
        TGraphic* graphic = image.Picture().Graphic();
        // These two are ASSERTs because the lines below depend on them: the pointer must not be
        // null, and the static_cast is only valid once the class name has shown the graphic to be
        // a bitmap.
        ASSERT_NE(graphic, nullptr);
        ASSERT_EQ(graphic->ClassName(), "TBitmap");
        const auto& bitmap = static_cast<const TBitmap&>(*graphic);
        EXPECT_EQ(bitmap.Width(), row.width);
        EXPECT_EQ(bitmap.Height(), row.height);
        EXPECT_EQ(bitmap.BitCount(), row.bits);
        // Saving the bitmap gives the size of a complete BMP file, which also shows a colour table
        // or row padding that width, height and depth would not reveal.
        TMemoryStream file;
        bitmap.SaveToStream(file);
        EXPECT_EQ(file.Size(), row.fileBytes);
    }
}

// The descriptions are written by tools/stored_pictures; running it on the
// committed ones must change nothing, or the next person to run it commits
// changes nobody asked for.
TEST(StoredPicturesTool, WritesTheCommittedDescriptionsAgain) {
    // Declared first so that the folder outlives both the tool and the comparison.
    const TempDir output;
    QProcess tool;
    // With both channels merged, the readAll below also shows what the tool wrote to its standard
    // error.
    tool.setProcessChannelMode(QProcess::MergedChannels);
    // The tool gets the folder to read from and the folder to write to. The second is temporary,
    // so the committed files are not its target.
    tool.start(QString::fromUtf8(KOMA_STORED_PICTURES),
               {QString::fromUtf8(KOMA_APP_SOURCE_DIR), QString::fromStdString(output.path())});
    // The limit is in milliseconds. The wait also gives false for a tool that could not be
    // started.
    ASSERT_TRUE(tool.waitForFinished(60'000)) << "the tool did not end";
    // Checked before the exit code, which means something only after a normal exit.
    ASSERT_EQ(tool.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAll().toStdString();
    for (const char* name : {"Main.form", "Select.form"}) {
        SCOPED_TRACE(name);
        const std::string committed = readFile(std::string(KOMA_APP_SOURCE_DIR) + "/" + name);
        // The name is added without a slash, so folder() has to end in one, unlike the source
        // folder above.
        const std::string written = readFile(output.folder() + name);
        // Without this, two files that could not be read would both be empty and count as equal.
        ASSERT_FALSE(committed.empty());
        // EXPECT_TRUE rather than EXPECT_EQ, so that a failure prints the first differing line and
        // not two whole descriptions.
        EXPECT_TRUE(written == committed) << firstDifference(committed, written);
    }
}

} // namespace
