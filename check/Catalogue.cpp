#include "Catalogue.h"

#include "Application.h"
#include "Canvas.h"
#include "CodePage.h"
#include "FileSystem.h"
#include "Koma.h"
#include "Main.h"
#include "MessageBox.h"
#include "Program.h"
#include "Select.h"
#include "SysUtils.h"
#include "SystemPaths.h"

namespace {

// The viewer's values as they are when it starts.
void resetViewer() {
    CurrentComic = 0;
    CurrentPage = 1;
    LastBuyFile.clear();
}

} // namespace

TCatalogue::TCatalogue(const std::string& folder, const std::string& exeName)
    : exe_(SystemExeName(folder + "/" + exeName)) {
    resetViewer();
    // The start-up's boxes are findings, not questions for anyone.
    const ScopedMessageBoxHandler boxes([this](const TMsgBoxRequest& request) {
        startupBoxes_.push_back(toUtf8(request.Text));
        return request.Buttons == TMsgBoxButtons::YesNo ? TMsgBoxResult::No : TMsgBoxResult::Ok;
    });
    CreateWindows();
    settingsPath_ = FrmMain->Ini->IniPath();
    if (FileContents file = ReadWholeFile(settingsPath_); file.Status == FileStatus::Read)
        settingsBytes_ = std::move(file.Bytes);
}

TCatalogue::~TCatalogue() {
    FreeAndNil(FrmSelect);
    FreeAndNil(FrmMain);
    resetViewer();
}

int TCatalogue::ComicCount() const {
    return ::ComicCount;
}

TRect TCatalogue::Thumbnail(int n) const {
    return FrmSelect->Thumbnail(n)->BoundsRect();
}

std::vector<TLookedFor> TCatalogue::LookedFor() const {
    const auto picture = [](std::string path, TRect box) {
        return TLookedFor{TLookedFor::Picture, std::move(path), "", box, true};
    };
    std::vector<TLookedFor> files = {
        picture(DataDir + "Shl00.gif", Bounds(0, 0, 600, 420)),
        picture(DataDir + "Shl01.gif", Bounds(0, 0, 304, 420)),
        picture(DataDir + "Shl02.gif", Bounds(0, 0, 600, 420)),
    };
    for (int n = 1; n <= ::ComicCount; ++n) {
        const ComicFiles& record = *Catalogue.at(static_cast<std::size_t>(n - 1));
        files.push_back(
            {TLookedFor::Picture, DataDir + Format("Ph%.02d.gif", n), "", Thumbnail(n), false});
        files.push_back(picture(DataDir + Format("Title%.02d.gif", n), Bounds(26, 21, 252, 52)));
        for (int page = 1; page <= PagesPerComic; ++page)
            files.push_back(
                picture(DataDir + Format("C%.02d%.02d.gif", n, page), Bounds(304, 0, 296, 420)));
        files.push_back(
            {TLookedFor::Text, record.DataFile, Format("FileName/Data%d", n), {}, false});
        files.push_back(
            {TLookedFor::Text, record.StoryFile, Format("FileName/Story%d", n), {}, false});
        files.push_back({TLookedFor::Text, DataDir + Format("Buy%.02d.txt", n), "", {}, false});
    }
    return files;
}

std::vector<std::string> TCatalogue::StoryLines(int n) const {
    ::CurrentComic = n;
    try {
        FrmMain->OpenComic(n);
    } catch (const Exception&) {
        // The text files are judged on their own; here only the layout counts.
        return {};
    }
    return FrmMain->StoryDisplayLines();
}

int TCatalogue::StoryLinesShown() const {
    return FrmMain->LStory->Height() / TextHeight(FrmMain->LStory->Font());
}

std::string TCatalogue::Name(const std::string& path) const {
    const std::string folder = ExeDir;
    if (path.starts_with(folder))
        return toUtf8(path.substr(folder.size()));
    return DisplayText(path);
}
