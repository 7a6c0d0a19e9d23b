// A catalogue folder as the viewer reads it, for the checks: the viewer is
// started on it (its windows made on the application's window system and
// never shown to a reader), so that every value the checks judge is the one
// the viewer itself read, by its own code.
#pragma once

#include "Settings.h"
#include "SystemPaths.h"
#include "Types.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A file the viewer looks for.
struct TLookedFor {
    enum Kind { Picture, Text } What = Picture;
    std::string Path;    // as the viewer forms it (code page 932, from its folder)
    std::string Setting; // the settings key that names it ("FileName/Data1"), or ""
    TRect Box;           // for a picture: the box it fills on its screen (a thumbnail's at 0, 0,
                         // sized as the settings say: its place may lie anywhere)
    bool SizedToPicture = false; // the box takes the picture's size (a picture panel)
    int Comic = 0;               // for a text: the comic it belongs to
};

class TCatalogue {
public:
    // Starts the viewer on `folder` as the executable `exeName` there; the
    // windows live until the catalogue goes.
    TCatalogue(const std::string& folder, const std::string& exeName);
    ~TCatalogue();
    TCatalogue(const TCatalogue&) = delete;
    TCatalogue& operator=(const TCatalogue&) = delete;

    // The settings file's path, and the bytes of it that the viewer reads
    // (the first MaxProfileBytes) when it could be read; whether the file
    // goes on beyond them.
    const std::string& SettingsPath() const { return settingsPath_; }
    const std::optional<std::string>& SettingsBytes() const { return settingsBytes_; }
    bool SettingsBeyondTheRead() const { return settingsBeyondTheRead_; }
    int ComicCount() const;
    // The setting `key` (comic n's, for a key of one comic) as the viewer
    // reads it, by its own read: its default when missing or no number.
    std::int32_t SettingNumber(const TSettingKey& key, int n = 0) const;
    // Every file the viewer looks for, in the order it looks.
    std::vector<TLookedFor> LookedFor() const;
    // Comic n's story as the viewer lays it out in its story box, a display
    // line each; none when the comic cannot be opened (a text that cannot be
    // read). Leaves the viewer on comic n.
    std::vector<std::string> StoryLines(int n) const;
    // How many display lines the story box shows whole.
    int StoryLinesShown() const;
    // `path` (the viewer's form) relative to the folder, in UTF-8, to name it:
    // up to a NUL in it, the name that the file system is given; the data
    // folder is "Data/" on every system.
    std::string Name(const std::string& path) const;
    // The boxes the start-up showed (their texts in UTF-8).
    const std::vector<std::string>& StartupBoxes() const { return startupBoxes_; }

private:
    ScopedExeName exe_;
    std::string settingsPath_;
    std::optional<std::string> settingsBytes_;
    bool settingsBeyondTheRead_ = false;
    std::vector<std::string> startupBoxes_;
};
