#include "Koma.h"

#include "Application.h"
#include "CodePage.h"
#include "Form.h"
#include "Main.h"
#include "SysUtils.h"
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

void LoadSettings() {
    ExeDir = ExtractFilePath(Application->ExeName());
    DataDir = ExeDir + "Data/";
    AppTitle = FrmMain->Ini->ReadString("Application", "Title", "タイトル"_sjis);
    ComicCount = std::min(FrmMain->Ini->ReadInteger("Application", "MaxComicNum", 6), MaxComics);
}

void ReadCatalogue() {
    for (int n = 1; n <= ComicCount; ++n) {
        ComicFiles& record = *Catalogue[static_cast<std::size_t>(n - 1)];
        record.DataFile =
            DataDir + FrmMain->Ini->ReadString("FileName", Format("Data%d", n), "Data1.txt");
        record.StoryFile =
            DataDir + FrmMain->Ini->ReadString("FileName", Format("Story%d", n), "Story1.txt");
        record.BuyFile =
            DataDir + FrmMain->Ini->ReadString("FileName", Format("Buy%d", n), "Story1.txt");
    }
}

void ApplyScreenFrame(TForm& form) {
    form.SetCaption(AppTitle);
    form.SetBorderIcons({biSystemMenu, biMinimize});
    form.SetBorderStyle(bsSingle);
    form.SetClientWidth(600);
    form.SetClientHeight(420);
}

void ApplyWindowZoom() {
    WindowZoom& zoom = Application->Zoom();
    zoom.SetFrameSize(600, 420);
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

bool AskYesNo(const std::string& text, const std::string& caption) {
    return Application->MessageBox(text, caption, TMsgBoxIcon::Question, TMsgBoxButtons::YesNo) ==
           TMsgBoxResult::Yes;
}

bool ConfirmQuit() {
    return AskYesNo("終了しますか？"_sjis, QuestionCaption);
}

// Each key stands for the control on its side of the screen.
constexpr char keyMapText[] = "キー操作\n"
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
                              "　Tab・Shift+Tab：ボタンを選ぶ　Enter・Space：押す\n"
                              "\n"
                              "Ctrl++・Ctrl+-・Ctrl+0：拡大・縮小・元の大きさ\n"
                              "F11：全画面（もう一度で戻る）\n"
                              "F1・?：このキー操作";

void ShowKeyMap() {
    Application->MessageBox(fromUtf8(keyMapText), QuestionCaption, TMsgBoxIcon::Information,
                            TMsgBoxButtons::Ok);
}
