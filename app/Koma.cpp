/*
 * Holds the values both windows work from and the steps they share. LoadSettings has to run first:
 * it sets the folder paths and ComicCount, on which ReadCatalogue and the picture paths built from
 * DataDir depend. Settings are read through FrmMain->Ini, so the viewer window must exist before a
 * setting is read. The quit question and the key list take their caption from QuestionCaption,
 * which SetAppTitle fills. ResetApplicationState puts the shared values back to their starting
 * state.
 */
#include "Koma.h"

#include "Application.h"
#include "CodePage.h"
#include "Form.h"
#include "Main.h"
#include "Places.h"
#include "SysUtils.h"
#include "TechPnl.h"
#include "WindowSystem.h"
#include "WindowZoom.h"

std::string ExeDir;
std::string DataDir;
std::string AppTitle;
int ComicCount = 0;
int CurrentComic = 0;
int CurrentPage = 1;
std::string LastBuyFile;
std::string QuestionCaption;
std::array<std::unique_ptr<ComicFiles>, MaxComics> Catalogue;

// The precision in %.02d pads the number to two digits: n = 3 gives Ph03.gif.
std::string ThumbnailPicture(int n) {
    return Format("Ph%.02d.gif", n);
}

std::string TitlePicture(int n) {
    return Format("Title%.02d.gif", n);
}

// Comic number first, then the page, two digits each: comic 3, page 2 is C0302.gif.
std::string PagePicture(int n, int page) {
    return Format("C%.02d%.02d.gif", n, page);
}

std::string PurchaseText(int n) {
    return Format("Buy%.02d.txt", n);
}

// The default is kept as UTF-8 and converted here, so a caller needs no conversion of its own.
std::string ReadSettingText(const TSettingKey& key, int n) {
    return FrmMain->Ini->ReadString(key.Section, key.Name(n), fromUtf8(key.TextDefault));
}

std::int32_t ReadSettingNumber(const TSettingKey& key, int n) {
    return FrmMain->Ini->ReadInteger(key.Section, key.Name(n), key.NumberDefault);
}

void LoadSettings() {
    ExeDir = ExtractFilePath(Application->ExeName());
    DataDir = ExeDir + "Data" + PathDelim;
    AppTitle = ReadSettingText(Settings::Title);
    // A setting of 9 yields 6, which keeps the loops up to ComicCount inside Catalogue.
    ComicCount = std::min(ReadSettingNumber(Settings::MaxComicNum), MaxComics);
}

void ReadCatalogue() {
    for (int n = 1; n <= ComicCount; ++n) {
        // The slot is dereferenced, so the viewer's FormCreate must have made the record already.
        // Comic 1 lies in slot 0.
        ComicFiles& record = *Catalogue[static_cast<std::size_t>(n - 1)];
        record.DataFile = DataDir + ReadSettingText(Settings::DataFile, n);
        record.StoryFile = DataDir + ReadSettingText(Settings::StoryFile, n);
        record.BuyFile = DataDir + ReadSettingText(Settings::BuyFile, n);
    }
}

void ClearPicture(TTechPanel& panel) {
    TPicture empty;
    // Called for its effect on the picture; the result is dropped.
    empty.Bitmap();
    panel.SetPicture(empty);
}

void LoadFixedPicture(TTechPanel& panel, const std::string& file) {
    // Zero means the load went through; on another result the panel is emptied.
    if (Application->RunGuarded([&] { panel.SetGifFileName(file); }) != 0)
        ClearPicture(panel);
}

void SetPlace(TControl& control, const TPlace& place) {
    control.SetBounds(place.Left, place.Top, place.Width, place.Height);
}

TRect PlaceRect(const TPlace& place) {
    return Bounds(place.Left, place.Top, place.Width, place.Height);
}

void ApplyScreenFrame(TForm& form) {
    form.SetCaption(AppTitle);
    form.SetBorderIcons({biSystemMenu, biMinimize});
    form.SetBorderStyle(bsSingle);
    // Set after the border style, so that 600 × 420 is the area inside the final frame.
    form.SetClientWidth(Places::ScreenWidth);
    form.SetClientHeight(Places::ScreenHeight);
}

void ApplyWindowZoom() {
    WindowZoom& zoom = Application->Zoom();
    zoom.SetFrameSize(Places::ScreenWidth, Places::ScreenHeight);
    // A window system that cannot zoom leaves the keys to the screens.
    if (!WindowSystem::Current().Zooms()) {
        // An empty list takes back keys set by an earlier call.
        zoom.SetKeys({});
        return;
    }
    // The flag says whether Ctrl must be held. Both + and = are listed because they share a key on
    // many keyboards, where + alone would also need Shift.
    zoom.SetKeys({
        {'+', true, TZoomCommand::ZoomIn},
        {'=', true, TZoomCommand::ZoomIn},
        {'-', true, TZoomCommand::ZoomOut},
        {'0', true, TZoomCommand::ActualSize},
        {vkF11, false, TZoomCommand::FullScreen},
    });
}

void SetAppTitle(const std::string& title) {
    Application->SetTitle(title);
    QuestionCaption = std::string(cutAtCharBoundary(title, QuestionCaptionLimit));
}

// A result other than Yes counts as No, so a caller acts only on a clear Yes.
bool AskYesNo(const std::string& text, const std::string& caption) {
    return Application->MessageBox(text, caption, TMsgBoxIcon::Question, TMsgBoxButtons::YesNo) ==
           TMsgBoxResult::Yes;
}

bool ConfirmQuit() {
    return AskYesNo("終了しますか？"_sjis, QuestionCaption);
}

// Each key stands for the control on its side of the screen.
constexpr char keyMapScreens[] = "キー操作\n"
                                 "\n"
                                 "オープニング\n"
                                 "　Enter・Space・Esc：作品選択へ進む\n"
                                 "\n"
                                 "作品選択\n"
                                 "　←↑→↓：作品を選ぶ（画面上の並びのとおり）\n"
                                 "　Tab・Shift+Tab：作品の順に選び、終了へ\n"
                                 "　Enter・Space：選んだ作品を開く\n"
                                 "　1～6：その番号の作品を開く\n"
                                 "　Esc・Q：終了\n"
                                 "\n"
                                 "作品の画面\n"
                                 "　←・→：左・右のページ矢印\n"
                                 "　Shift+←・Shift+→、PageUp・PageDown：左・右の作品矢印\n"
                                 "　B：通販（開く・閉じる）\n"
                                 "　M・BackSpace：メニュー\n"
                                 "　Esc：通販を閉じる（閉じているときは終了）\n"
                                 "　Q：終了\n"
                                 "　Tab・Shift+Tab：ボタンとあらすじを選ぶ　Enter・Space：押す\n"
                                 "\n";
constexpr char keyMapZoom[] = "Ctrl++・Ctrl+-・Ctrl+0：拡大・縮小・元の大きさ\n"
                              "F11：全画面（もう一度で戻る）\n";
constexpr char keyMapHelp[] = "F1・?：このキー操作";

std::string KeyMapText(bool zooms) {
    // The zoom lines go in the middle so that the help key stays the last line with or without
    // them. The joined text is converted once, as a whole.
    return fromUtf8(std::string(keyMapScreens) + (zooms ? keyMapZoom : "") + keyMapHelp);
}

void ShowKeyMap() {
    Application->MessageBox(KeyMapText(WindowSystem::Current().Zooms()), QuestionCaption,
                            TMsgBoxIcon::Information, TMsgBoxButtons::Ok);
}

void ResetApplicationState() {
    ExeDir.clear();
    DataDir.clear();
    AppTitle.clear();
    ComicCount = 0;
    CurrentComic = 0;
    CurrentPage = 1;
    // Must be cleared with the windows: a new viewer's purchase memo starts without the text, and
    // an old path left here would make BBuyMouseUp skip loading it.
    LastBuyFile.clear();
    QuestionCaption.clear();
    for (auto& record : Catalogue)
        record.reset();
}
