#include "Previews.h"

#include "Application.h"
#include "CodePage.h"
#include "Exception.h"
#include "FileSystem.h"
#include "Form.h"
#include "Koma.h"
#include "Main.h"
#include "Select.h"
#include "SysUtils.h"

#include <filesystem>
#include <functional>
#include <utility>
#include <vector>

namespace {

// One click of the reader's. An error that the viewer would show in its box
// ends the click there, as in the viewer; the frame shows what is left.
void click(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const Exception&) {
    }
}

// What waits in the loop runs first (a text box lays its text out once the
// first window has been painted), so the frame is what a reader would see.
TSheetFrame frame(TForm& window, std::string label) {
    Application->ProcessMessages();
    TSheetFrame shown;
    GrabWindow(window, shown.Picture);
    shown.Label = std::move(label);
    return shown;
}

std::vector<TSheetFrame> comicFrames(int n) {
    std::vector<TSheetFrame> frames;
    click([n] { FrmSelect->ISampleMouseUp(FrmSelect->Thumbnail(n), mbLeft, {}, 0, 0); });
    // A comic that cannot be read leaves the selection screen showing; the
    // viewer is shown as it holds the comic then (a hidden window's text boxes
    // may not have caught up with their texts).
    if (!FrmMain->Visible()) {
        FrmMain->Show();
        FrmSelect->Hide();
    }
    for (int page = 1; page <= PagesPerComic; ++page) {
        if (page > 1)
            click([] { FrmMain->BLRMouseUp(FrmMain->BRight, mbLeft, {}, 0, 0); });
        frames.push_back(frame(*FrmMain, Format("作品 %d ページ %d"_sjis, n, page)));
    }
    // A purchase text that cannot be read leaves the panel closed.
    click([] { FrmMain->BBuyMouseUp(FrmMain->BBuy, mbLeft, {}, 0, 0); });
    frames.push_back(frame(*FrmMain, Format("作品 %d 通販"_sjis, n)));
    click([] { FrmMain->BSelectMouseUp(FrmMain->BSelect, mbLeft, {}, 0, 0); });
    return frames;
}

} // namespace

void WritePreviews(const TCatalogue& catalogue, const std::string& dir) {
    std::error_code ignored; // a folder that cannot be made fails at the first sheet, named
    std::filesystem::create_directories(FileSystemPath(dir), ignored);
    // The opening stays until it is painted, however long the start took.
    FrmMain->Tmr->SetEnabled(false);
    std::vector<TSheetFrame> index;
    index.push_back(frame(*FrmMain, "オープニング"_sjis));
    FrmMain->TmrTimer(FrmMain->Tmr);
    index.push_back(frame(*FrmSelect, "作品選択"_sjis));
    for (int n = 1; n <= catalogue.ComicCount(); ++n) {
        const std::vector<TSheetFrame> frames = comicFrames(n);
        index.push_back(frames.front());
        WriteContactSheet(frames, ComicSheetLayout, Format("%s/comic-%.02d.png", dir, n));
    }
    WriteContactSheet(index, IndexSheetLayout, dir + "/index.png");
}
