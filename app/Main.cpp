/*
 * Runs the viewer: sets it up, turns its pages and comics, and opens the purchase text over the
 * page. Keys are mapped to controls and sent through those controls' clicks, so keyboard and mouse
 * end in the same handlers. The handlers change CurrentComic or CurrentPage first and then load
 * pictures, because OpenComic and showPage read these shared values. FormCreate must finish before
 * the selection window is built, which needs the settings loaded here; in turn OpenComic takes its
 * sample picture from that window. The two windows take turns on the screen, the next one shown
 * before the current one hides.
 */
#include "Main.h"

#include "Accessibility.h"
#include "Application.h"
#include "ClassBuilder.h"
#include "CodePage.h"
#include "Koma.h"
#include "Select.h"
#include "SysUtils.h"

// Must be set by the time FormCreate runs, since LoadSettings reads through FrmMain->Ini.
TFrmMain* FrmMain = nullptr;

namespace {

// The counter's colour: red 253, green 200, blue 213.
constexpr TColor counterColor = 0xD5C8FD;

} // namespace

// Ties names to the handlers and controls, so that they can be found by name. The names are plain
// strings the compiler does not check against the members: a renamed member needs its row changed
// by hand. The table is built at the first call and shared afterwards.
const TClass& TFrmMain::StaticClass() {
    static const TClass frmMainClass = TClassBuilder<TFrmMain>("TFrmMain", TForm::StaticClass())
                                           .Method("FormCreate", &TFrmMain::FormCreate)
                                           .Method("FormShow", &TFrmMain::FormShow)
                                           .Method("FormClose", &TFrmMain::FormClose)
                                           .Method("FormCloseQuery", &TFrmMain::FormCloseQuery)
                                           .Method("FormDestroy", &TFrmMain::FormDestroy)
                                           .Method("FormKeyDown", &TFrmMain::FormKeyDown)
                                           .Method("TmrTimer", &TFrmMain::TmrTimer)
                                           .Method("POpenClick", &TFrmMain::POpenClick)
                                           .Method("BLRMouseUp", &TFrmMain::BLRMouseUp)
                                           .Method("BLRSkipMouseUp", &TFrmMain::BLRSkipMouseUp)
                                           .Method("BBuyMouseUp", &TFrmMain::BBuyMouseUp)
                                           .Method("BSelectMouseUp", &TFrmMain::BSelectMouseUp)
                                           .Method("BQuitMouseUp", &TFrmMain::BQuitMouseUp)
                                           .Field("PMain", &TFrmMain::PMain)
                                           .Field("BBuy", &TFrmMain::BBuy)
                                           .Field("BSelect", &TFrmMain::BSelect)
                                           .Field("BQuit", &TFrmMain::BQuit)
                                           .Field("LComicNo", &TFrmMain::LComicNo)
                                           .Field("BRight", &TFrmMain::BRight)
                                           .Field("BLeft", &TFrmMain::BLeft)
                                           .Field("BRightSkip", &TFrmMain::BRightSkip)
                                           .Field("BLeftSkip", &TFrmMain::BLeftSkip)
                                           .Field("ISample", &TFrmMain::ISample)
                                           .Field("LStory", &TFrmMain::LStory)
                                           .Field("BLeftDis", &TFrmMain::BLeftDis)
                                           .Field("BLeftSkipDis", &TFrmMain::BLeftSkipDis)
                                           .Field("BRightSkipDis", &TFrmMain::BRightSkipDis)
                                           .Field("BRightDis", &TFrmMain::BRightDis)
                                           .Field("MData", &TFrmMain::MData)
                                           .Field("PTitle", &TFrmMain::PTitle)
                                           .Field("PSub", &TFrmMain::PSub)
                                           .Field("PBuy", &TFrmMain::PBuy)
                                           .Field("MBuy", &TFrmMain::MBuy)
                                           .Field("POpen", &TFrmMain::POpen)
                                           .Field("PBBuy", &TFrmMain::PBBuy)
                                           .Field("IBuy1", &TFrmMain::IBuy1)
                                           .Field("IBuy2", &TFrmMain::IBuy2)
                                           .Field("MStory", &TFrmMain::MStory)
                                           .Field("Ini", &TFrmMain::Ini)
                                           .Field("Tmr", &TFrmMain::Tmr)
                                           .Build();
    return frmMainClass;
}

// The order matters: LoadSettings supplies ComicCount, the loop makes that many records, and
// LayoutViewer ends by filling them through ReadCatalogue. With ComicCount = 4, slots 0 to 3 get a
// record and slots 4 and 5 stay null. CurrentComic = 0 marks that no comic has been chosen, which
// POpenClick tests.
void TFrmMain::FormCreate(TObject*) {
    LoadSettings();
    for (int n = 1; n <= ComicCount; ++n)
        Catalogue[static_cast<std::size_t>(n - 1)] = std::make_unique<ComicFiles>();
    ApplyScreenFrame(*this);
    LayoutViewer();
    CurrentComic = 0;
}

void TFrmMain::FormShow(TObject*) {}

void TFrmMain::FormClose(TObject*, TCloseAction&) {}

void TFrmMain::FormCloseQuery(TObject*, bool& CanClose) {
    CanClose = ConfirmQuit();
}

void TFrmMain::FormDestroy(TObject*) {
    for (auto& record : Catalogue)
        record.reset();
}

// A key acts as the control on its side of the screen, through that
// control's own click; Ctrl and Alt are left to the window. While the opening
// shows, only its keys count.
void TFrmMain::FormKeyDown(TObject*, TKeyCode& Key, TShiftState Shift) {
    if (Shift.Contains(ssCtrl) || Shift.Contains(ssAlt))
        return;
    // Tested before the opening is considered, so the key list can be called up there too.
    if (Key == vkF1 || Key == '?') {
        Key = vkNone;
        ShowKeyMap();
        return;
    }
    TControl* control = controlForKey(Key, Shift);
    // During the opening even an unmapped key is used up, so that it cannot act on the controls
    // underneath. Later an unmapped key keeps its value, which leaves Tab, Enter and Space to the
    // focused control.
    if (control || POpen->Visible())
        Key = vkNone;
    if (!control)
        return;
    control->ClickAtCentre();
}

TControl* TFrmMain::controlForKey(TKeyCode key, TShiftState shift) const {
    // Returns before the switch, so the viewer's own keys have no effect until the opening is
    // hidden. Here Escape goes on to the selection; later it closes the buy panel or quits.
    if (POpen->Visible())
        return key == vkReturn || key == vkSpace || key == vkEscape ? POpen : nullptr;
    const bool shifted = shift.Contains(ssShift);
    switch (key) {
    case vkLeft:
        return shifted ? BLeftSkip : BLeft;
    case vkRight:
        return shifted ? BRightSkip : BRight;
    case vkPrior:
        return BLeftSkip;
    case vkNext:
        return BRightSkip;
    case 'B':
        return BBuy;
    case 'M':
    case vkBack:
        return BSelect;
    case 'Q':
        return BQuit;
    case vkEscape:
        // BBuy toggles, so pressing it while the panel is open closes it. From an open panel the
        // first Escape closes it and a second one asks to quit.
        return PBuy->Visible() ? BBuy : BQuit;
    default:
        return nullptr;
    }
}

void TFrmMain::LayoutViewer() {
    POpen->SetColor(clBlack);
    SetPlace(*POpen, Places::Opening);
    POpen->SetCursor(crHandPoint);
    LoadFixedPicture(*POpen, DataDir + OpeningPicture);
    PMain->SetColor(clBlack);
    SetPlace(*PMain, Places::LeftPanel);
    // Has to come before PSub is placed, because the panel's width afterwards is the page's left
    // edge. A picture 304 wide puts the page at 304 to 600; a cleared one shrinks the panel to 0
    // and the page starts at 0.
    LoadFixedPicture(*PMain, DataDir + ViewerPicture);
    SetPlace(*PTitle, Places::Title);
    SetPlace(*ISample, Places::Sample);
    SetPlace(*LStory, Places::Story);
    SetPlace(*MStory, Places::Story);
    SetPlace(*BQuit, Places::Quit);
    BQuit->SetCursor(crHandPoint);
    // Takes its size from BQuit, which must therefore be placed first.
    BSelect->SetBounds(Places::Select.Left, Places::Select.Top, BQuit->Width(), BQuit->Height());
    BSelect->SetCursor(crHandPoint);
    SetPlace(*BBuy, Places::Buy);
    BBuy->SetCursor(crHandPoint);
    // Child 0 of PBBuy holds the button's look for a closed panel, child 1 the look for an open
    // one; ShowBuyPanel swaps them.
    BBuy->SetPicture(static_cast<TImage*>(PBBuy->Controls(0))->Picture());
    // Each arrow and its disabled look over it; a press at its end does
    // nothing, and a listener hears why.
    const struct {
        TCmprsBtn* arrow;
        TCompressedImage* disabled;
        const TPlace& place;
        const char* end;
    } arrows[] = {{BLeft, BLeftDis, Places::PreviousPage, "最初のページです"},
                  {BRight, BRightDis, Places::NextPage, "最後のページです"},
                  {BLeftSkip, BLeftSkipDis, Places::PreviousComic, "最初の作品です"},
                  {BRightSkip, BRightSkipDis, Places::NextComic, "最後の作品です"}};
    for (const auto& [arrow, disabled, place, end] : arrows) {
        SetPlace(*arrow, place);
        arrow->SetAccessibleUnavailable(fromUtf8(end));
        arrow->SetCursor(crHandPoint);
        SetPlace(*disabled, place);
    }
    SetPlace(*LComicNo, Places::Counter);
    LComicNo->Font().SetColor(counterColor);
    PSub->SetColor(clBlack);
    // The page starts where the left panel, sized to its picture, ends.
    PSub->SetBounds(PMain->Width(), Places::Page.Top, Places::Page.Width, Places::Page.Height);
    PBuy->SetColor(clBlack);
    // Copies the page's bounds, so PSub must have its final place by now.
    PBuy->SetBounds(PSub->Left(), PSub->Top(), PSub->Width(), PSub->Height());
    MBuy->SetAlign(alClient);
    ReadCatalogue();
    Accessibility::Announce(*this, POpen->AccessibleName());
}

// The callers have set CurrentComic to n already and nothing rolls it back,
// so the screen turns to comic n first, with every step that cannot fail:
// counter, arrows, sample, and the title, page and texts emptied. A file that
// then cannot be read leaves comic n on the screen, the failed picture or text
// and those after it empty, never a part of the comic shown before.
void TFrmMain::OpenComic(int n) {
    // Set before showPage, which builds its file name from CurrentPage and CurrentComic rather
    // than from n. A caller must have made CurrentComic equal to n.
    CurrentPage = 1;
    LComicNo->SetCaption(IntToStr(n) + "/" + IntToStr(ComicCount));
    BLeftDis->Show();
    BRightDis->Hide();
    // With six comics, comic 1 covers the left arrow, comic 6 the right one, and comics 2 to 5
    // neither.
    BLeftSkipDis->SetVisible(n == 1);
    BRightSkipDis->SetVisible(n != 1 && n == ComicCount);
    // Reuses the picture the selection screen has loaded, so no file is read in this step.
    ISample->SetPicture(FrmSelect->Thumbnail(CurrentComic)->Picture());
    ClearPicture(*PTitle);
    ClearPicture(*PSub);
    MData->Lines().Clear();
    MStory->Lines().Clear();
    LStory->SetCaption("");

    PTitle->SetGifFileName(DataDir + TitlePicture(n));
    showPage();
    // Spoken before the texts are read, so a listener learns which comic is open even if a text
    // then fails to load.
    Accessibility::Announce(*this, FrmSelect->Thumbnail(n)->AccessibleName() + "、"_sjis +
                                       LComicNo->Caption() + "、"_sjis + PSub->AccessibleName());
    const ComicFiles& record = *Catalogue.at(static_cast<std::size_t>(n - 1));
    MData->Lines().LoadFromFile(record.DataFile);
    MStory->Lines().LoadFromFile(record.StoryFile);
    // MStory does the wrapping and LStory shows the result. Both have the same box, Places::Story,
    // so the breaks found in one suit the other. Display lines "a" and "b" become "a\r\nb\r\n".
    std::string story;
    for (const std::string& line : StoryDisplayLines())
        story += line + "\r\n";
    LStory->SetCaption(story);
}

// All display lines at once: one layout of the story rather than one for
// each line read back.
std::vector<std::string> TFrmMain::StoryDisplayLines() const {
    return MStory->DisplayLines();
}

// The panel's visibility is itself the record of open or closed that the handlers test. Change it
// through this method, or the button's look no longer matches.
void TFrmMain::ShowBuyPanel(bool show) {
    PBuy->SetVisible(show);
    BBuy->SetPicture(static_cast<TImage*>(PBBuy->Controls(show ? 1 : 0))->Picture());
}

// Call after CurrentPage has changed: page 2 of comic 3 loads C0302.gif and is announced as page 2
// of 4.
void TFrmMain::showPage() {
    PSub->SetGifFileName(DataDir + PagePicture(CurrentComic, CurrentPage));
    PSub->SetAccessibleName(Format("ページ %d / %d"_sjis, CurrentPage, PagesPerComic));
}

// The opening never shows again, so its picture is let go.
void TFrmMain::TmrTimer(TObject*) {
    // Stopped first, so that the change to the selection screen happens once and does not repeat
    // at the next interval.
    Tmr->SetEnabled(false);
    FrmSelect->ShowScreen();
    Hide();
    POpen->Hide();
    POpen->Picture().SetGraphic(nullptr);
}

void TFrmMain::POpenClick(TObject* Sender) {
    // A click ends the opening early by the same path as the timer, which that path also stops.
    // Once a comic has been chosen CurrentComic is no longer 0 and a click here does nothing.
    if (CurrentComic == 0)
        TmrTimer(Sender);
}

// Tag 1 steps back and tag 2 forward. An open buy panel closes first, even when the press then
// stops at the first or last page. From page 3, tag 2 gives page 4 and shows the right arrow's
// disabled look; tag 1 from there gives page 3 and hides it again.
void TFrmMain::BLRMouseUp(TObject* Sender, TMouseButton, TShiftState, int, int) {
    if (PBuy->Visible())
        ShowBuyPanel(false);
    const int tag = static_cast<TComponent*>(Sender)->Tag();
    if (tag == 1) {
        if (CurrentPage == 1)
            return;
        --CurrentPage;
        BLeftDis->SetVisible(CurrentPage == 1);
        BRightDis->Hide();
    }
    if (tag == 2) {
        if (CurrentPage == PagesPerComic)
            return;
        ++CurrentPage;
        BRightDis->SetVisible(CurrentPage == PagesPerComic);
        BLeftDis->Hide();
    }
    showPage();
    Accessibility::Announce(*this, PSub->AccessibleName());
}

// Stops at the first and last comic without wrapping round. CurrentComic is changed before
// OpenComic, which relies on it, and the new comic starts at page 1 whichever page was open.
void TFrmMain::BLRSkipMouseUp(TObject* Sender, TMouseButton, TShiftState, int, int) {
    if (PBuy->Visible())
        ShowBuyPanel(false);
    const int tag = static_cast<TComponent*>(Sender)->Tag();
    if (tag == 1) {
        if (CurrentComic == 1)
            return;
        --CurrentComic;
    }
    if (tag == 2) {
        if (CurrentComic == ComicCount)
            return;
        ++CurrentComic;
    }
    OpenComic(CurrentComic);
}

// The purchase text is read when the panel opens. A second opening on the
// same comic finds LastBuyFile equal to the comic's pattern path and keeps the
// text it has; every other opening reads the comic's Buy<nn>.txt.
void TFrmMain::BBuyMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
    if (!PBuy->Visible()) {
        const std::string file = DataDir + PurchaseText(CurrentComic);
        if (file != LastBuyFile) {
            MBuy->Lines().LoadFromFile(file);
            // Recorded after the load has succeeded. If the file cannot be read, the error leaves
            // the panel closed and the old path in place, so the next press tries again.
            LastBuyFile = file;
        }
    }
    ShowBuyPanel(!PBuy->Visible());
    // Visible() now gives the state after the toggle: an opened panel has its text read out, a
    // closed one is reported as closed.
    Accessibility::Announce(*this, PBuy->Visible()
                                       ? MBuy->AccessibleName() + "。"_sjis + MBuy->AccessibleText()
                                       : "通販の案内を閉じました"_sjis);
}

void TFrmMain::BSelectMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
    if (PBuy->Visible())
        ShowBuyPanel(false);
    // The selection screen appears before the viewer hides, so the program is not left without a
    // window in between.
    FrmSelect->ShowScreen();
    Hide();
}

void TFrmMain::BQuitMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
    // Close asks FormCloseQuery first, so the button and the window's own close command put the
    // same question.
    Close();
}
