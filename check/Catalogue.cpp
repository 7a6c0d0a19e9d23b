#include "Catalogue.h"

#include "Application.h"
#include "Canvas.h"
#include "CodePage.h"
#include "FileSystem.h"
#include "Koma.h"
#include "Main.h"
#include "MessageBox.h"
#include "Profile.h"
#include "Program.h"
#include "SysUtils.h"
#include "SystemPaths.h"

#include <algorithm>

TCatalogue::TCatalogue(const std::string& folder, const std::string& exeName)
    : exe_(SystemExeName(folder + "/" + exeName)) {
    ResetApplicationState();
    // The start-up's boxes are findings, not questions for anyone.
    const ScopedMessageBoxHandler boxes([this](const TMsgBoxRequest& request) {
        startupBoxes_.push_back(DisplayText(request.Text));
        return DefaultAnswer(request);
    });
    CreateWindows();
    settingsPath_ = FrmMain->Ini->IniPath();
    if (FileContents file = ReadFileHead(settingsPath_, MaxProfileBytes + 1);
        file.Status == FileStatus::Read) {
        settingsBeyondTheRead_ = file.Bytes.size() > MaxProfileBytes;
        file.Bytes.resize(std::min(file.Bytes.size(), MaxProfileBytes));
        settingsBytes_ = std::move(file.Bytes);
    }
}

TCatalogue::~TCatalogue() {
    DestroyWindows();
}

int TCatalogue::ComicCount() const {
    // The `::` picks the global; the bare name would be this method.
    return ::ComicCount;
}

std::int32_t TCatalogue::SettingNumber(const TSettingKey& key, int n) const {
    return ReadSettingNumber(key, n);
}

std::vector<TLookedFor> TCatalogue::LookedFor() const {
    const auto picture = [](std::string path, TRect box) {
        return TLookedFor{TLookedFor::Picture, std::move(path), "", box, true};
    };
    std::vector<TLookedFor> files = {
        picture(DataDir + OpeningPicture, PlaceRect(Places::Opening)),
        picture(DataDir + ViewerPicture, PlaceRect(Places::LeftPanel)),
        picture(DataDir + SelectionPicture, PlaceRect(Places::Shelf)),
    };
    // A thumbnail's button is never smaller than nothing.
    const TRect thumbnail = Bounds(0, 0, std::max(SettingNumber(Settings::ThumbnailWidth), 0),
                                   std::max(SettingNumber(Settings::ThumbnailHeight), 0));
    for (int n = 1; n <= ::ComicCount; ++n) {
        const ComicFiles& record = *Catalogue.at(static_cast<std::size_t>(n - 1));
        files.push_back({TLookedFor::Picture, DataDir + ThumbnailPicture(n), "", thumbnail, false});
        files.push_back(picture(DataDir + TitlePicture(n), PlaceRect(Places::Title)));
        for (int page = 1; page <= PagesPerComic; ++page)
            files.push_back(picture(DataDir + PagePicture(n, page), PlaceRect(Places::Page)));
        files.push_back(
            {TLookedFor::Text, record.DataFile, Settings::DataFile.Path(n), {}, false, n});
        files.push_back(
            {TLookedFor::Text, record.StoryFile, Settings::StoryFile.Path(n), {}, false, n});
        files.push_back({TLookedFor::Text, DataDir + PurchaseText(n), "", {}, false, n});
    }
    return files;
}

std::vector<std::string> TCatalogue::StoryLines(int n) const {
    ::CurrentComic = n;
    // Opening the comic changes the main form and the current comic, which stay that way after the
    // call although the method is const.
    try {
        FrmMain->OpenComic(n);
    } catch (const Exception&) {
        // The text files are judged on their own; here only the layout counts.
        return {};
    }
    return FrmMain->StoryDisplayLines();
}

int TCatalogue::StoryLinesShown() const {
    // A line cut off at the bottom does not count: a height of 100 with lines of 16 gives 6.
    return FrmMain->LStory->Height() / TextHeight(FrmMain->LStory->Font());
}

std::string TCatalogue::Name(const std::string& whole) const {
    // The file system takes a name up to a NUL in it, as the viewer's opening
    // does. The data folder is written "Data/" wherever the viewer runs (it
    // forms "Data\" on Windows), so that a finding names a file alike on
    // every system; what the settings give follows as they give it.
    const std::string path = whole.substr(0, whole.find('\0'));
    if (path.starts_with(DataDir))
        return "Data/" + toUtf8(path.substr(DataDir.size()));
    const std::string folder = ExeDir;
    if (path.starts_with(folder))
        return toUtf8(path.substr(folder.size()));
    return DisplayText(path);
}
