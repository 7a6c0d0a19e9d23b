#include "Koma.h"

#include "Application.h"
#include "CodePage.h"
#include "Form.h"
#include "Main.h"
#include "SysUtils.h"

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
