/*
 * Lays out the thumbnails and turns a choice into an open comic in the viewer. It depends on the
 * viewer having been created first, for the settings, DataDir, ComicCount and the timer that ends
 * the opening. Clicks and number keys both reach ISampleMouseUp, which reads the comic's number
 * from the button's tag, sets CurrentComic and hands over to the viewer.
 */
#include "Select.h"

#include "Accessibility.h"
#include "Application.h"
#include "ClassBuilder.h"
#include "CodePage.h"
#include "Koma.h"
#include "Main.h"
#include "SysUtils.h"

TFrmSelect* FrmSelect = nullptr;

// The names here must be kept in step with the members by hand, as in TFrmMain::StaticClass.
const TClass& TFrmSelect::StaticClass() {
    static const TClass frmSelectClass =
        TClassBuilder<TFrmSelect>("TFrmSelect", TForm::StaticClass())
            .Method("FormCreate", &TFrmSelect::FormCreate)
            .Method("FormShow", &TFrmSelect::FormShow)
            .Method("FormClose", &TFrmSelect::FormClose)
            .Method("FormCloseQuery", &TFrmSelect::FormCloseQuery)
            .Method("FormDestroy", &TFrmSelect::FormDestroy)
            .Method("FormKeyDown", &TFrmSelect::FormKeyDown)
            .Method("ISampleMouseUp", &TFrmSelect::ISampleMouseUp)
            .Method("BQuitMouseUp", &TFrmSelect::BQuitMouseUp)
            .Field("PSelect", &TFrmSelect::PSelect)
            .Field("ISample1", &TFrmSelect::ISample1)
            .Field("ISample2", &TFrmSelect::ISample2)
            .Field("ISample3", &TFrmSelect::ISample3)
            .Field("ISample4", &TFrmSelect::ISample4)
            .Field("ISample5", &TFrmSelect::ISample5)
            .Field("ISample6", &TFrmSelect::ISample6)
            .Field("BQuit", &TFrmSelect::BQuit)
            .Field("PSampleBuf", &TFrmSelect::PSampleBuf)
            .Build();
    return frmSelectClass;
}

// Relies on the order of PSelect's children: thumbnail n must be child n - 1, so the six
// thumbnails take places 0 to 5. Another control put in front of them would shift the numbers.
TTechButton* TFrmSelect::Thumbnail(int n) const {
    return static_cast<TTechButton*>(PSelect->Controls(n - 1));
}

void TFrmSelect::ShowScreen() {
    Accessibility::Announce(*this, "作品の選択"_sjis);
    Show();
}

void TFrmSelect::FormCreate(TObject*) {
    ApplyScreenFrame(*this);
    LayoutSelector();
    // Started last, so that the screen the timer leads to has been laid out.
    FrmMain->Tmr->SetEnabled(true);
}

void TFrmSelect::FormShow(TObject*) {}

void TFrmSelect::FormClose(TObject*, TCloseAction&) {
    // This is not the main window, so closing it would not by itself end the program.
    Application->Terminate();
}

void TFrmSelect::FormCloseQuery(TObject*, bool& CanClose) {
    CanClose = ConfirmQuit();
}

void TFrmSelect::FormDestroy(TObject*) {}

// The arrows move the focus among the thumbnails as they lie on the screen;
// the other keys act as a click on their control. Ctrl and Alt are left to
// the window.
void TFrmSelect::FormKeyDown(TObject*, TKeyCode& Key, TShiftState Shift) {
    if (Shift.Contains(ssCtrl) || Shift.Contains(ssAlt))
        return;
    std::vector<TControl*> thumbnails;
    for (int n = 1; n <= MaxComics; ++n)
        thumbnails.push_back(Thumbnail(n));
    switch (Key) {
    case vkLeft:
        FocusNearest(fdLeft, thumbnails);
        break;
    case vkUp:
        FocusNearest(fdUp, thumbnails);
        break;
    case vkRight:
        FocusNearest(fdRight, thumbnails);
        break;
    case vkDown:
        FocusNearest(fdDown, thumbnails);
        break;
    case vkEscape:
    case 'Q':
        BQuit->ClickAtCentre();
        break;
    case vkF1:
    case '?':
        ShowKeyMap();
        break;
    default:
        // Accepts '1' to '6'. Other keys return with Key unchanged, so that Tab, Enter and Space
        // still reach the focused control. '4' - '0' is 4, the fourth thumbnail.
        if (Key < '1' || Key > '0' + MaxComics)
            return;
        Thumbnail(Key - '0')->ClickAtCentre();
        break;
    }
    // Reached by the handled keys alone; clearing the key keeps it from being acted on again.
    Key = vkNone;
}

void TFrmSelect::LayoutSelector() {
    PSelect->SetColor(clBlack);
    SetPlace(*PSelect, Places::Shelf);
    LoadFixedPicture(*PSelect, DataDir + SelectionPicture);
    const int width = ReadSettingNumber(Settings::ThumbnailWidth);
    const int height = ReadSettingNumber(Settings::ThumbnailHeight);
    for (int n = 1; n <= ComicCount; ++n) {
        const int x = ReadSettingNumber(Settings::ThumbnailX, n);
        const int y = ReadSettingNumber(Settings::ThumbnailY, n);
        TTechButton* thumbnail = Thumbnail(n);
        thumbnail->SetBounds(x, y, width, height);
        // One buffer panel loads the thumbnails' files in turn, so its picture must go to the
        // button before the next round replaces it.
        PSampleBuf->SetGifFileName(DataDir + ThumbnailPicture(n));
        thumbnail->SetPicture(PSampleBuf->Picture());
        thumbnail->SetCursor(crHandPoint);
        // ISampleMouseUp takes this tag as the comic's number.
        thumbnail->SetTag(n);
        // Without a spoken title in the settings the button keeps the accessible name it has.
        if (const std::string title = ReadSettingText(Settings::SpokenTitle, n); !title.empty())
            thumbnail->SetAccessibleName(title);
        thumbnail->Show();
    }
    SetPlace(*BQuit, Places::SelectionQuit);
    BQuit->SetCursor(crHandPoint);
}

void TFrmSelect::ISampleMouseUp(TObject* Sender, TMouseButton, TShiftState, int, int) {
    // Set before OpenComic, which reads it for the sample and the page. The viewer is filled while
    // still hidden and then shown, so the previous comic does not appear first.
    CurrentComic = static_cast<TComponent*>(Sender)->Tag();
    FrmMain->OpenComic(CurrentComic);
    FrmMain->Show();
    Hide();
}

void TFrmSelect::BQuitMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
    Close();
}
