#include "FileCheck.h"

#include "Catalogue.h"
#include "CheckReport.h"
#include "FileSystem.h"
#include "SystemPaths.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

namespace {

// The name as the settings give it leaves the catalogue folder: an absolute
// path, or a ".." among its parts ("\" separating as "/" does).
bool leavesTheFolder(const std::string& name) {
    // A drive letter makes a name absolute too, hence the test for a colon in second place.
    if (name.starts_with("/") || name.starts_with("\\") || (name.size() > 1 && name[1] == ':'))
        return true;
    std::size_t start = 0;
    // Parts are compared whole, so "a..b" passes while "a/../b" is caught at its second part. The
    // bound includes the size itself: after a trailing separator one empty part is compared, and
    // start is then past the end.
    while (start <= name.size()) {
        std::size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = name.size();
        if (name.compare(start, end - start, "..") == 0)
            return true;
        start = end + 1;
    }
    return false;
}

void checkFile(const TCatalogue& catalogue, const TLookedFor& file, TCheckReport& report) {
    const std::string name = catalogue.Name(file.Path);
    const bool picture = file.What == TLookedFor::Picture;
    const auto add = [&](TSeverity severity, const char* kind, const std::string& message) {
        report.Add({severity, kind, name, 0, 0, message});
    };
    if (!file.Setting.empty() &&
        leavesTheFolder(name.substr(std::min(name.size(), std::size_t{5}))))
        add(TSeverity::Error, "file.outside-folder",
            "設定 " + file.Setting +
                " の名前はカタログのフォルダーの外を指しています。読者の環境にはありません");

    // The file system is given the name up to a NUL in it.
    const std::string path = file.Path.substr(0, file.Path.find('\0'));
    const std::string native = NativePath(path);
    std::error_code error;
    const std::filesystem::file_status status =
        std::filesystem::status(FileSystemPath(native), error);
    if (!std::filesystem::exists(status)) {
        add(TSeverity::Error, "file.missing",
            picture ? "ファイルがありません。読者には何も表示されません"
                    : "ファイルがありません。読者にはエラーが表示されます");
        return;
    }
    if (std::filesystem::is_directory(status)) {
        add(TSeverity::Error, "file.folder",
            picture ? "ファイルではなくフォルダーです。読者には何も表示されません"
                    : "ファイルではなくフォルダーです。読者にはエラーが表示されます");
        return;
    }
    if (ReadFileHead(path, 1).Status != FileStatus::Read) {
        add(TSeverity::Error, "file.unreadable",
            picture ? "ファイルを読めません。読者にはエラーが表示されます"
                    : "ファイルを読めません。読者にはエラーが表示されます");
        return;
    }
    // The file layer found it under another case of its letters.
    std::string asNamed = name;
    std::replace(asNamed.begin(), asNamed.end(), '\\', '/');
    const std::string onDisk = NameOnDisk(path);
    const std::string found = onDisk.substr(std::min(onDisk.size(), ExeFolder().size()));
    if (found != asNamed)
        add(TSeverity::Note, "file.other-case",
            "この名前のファイルはなく、大文字と小文字の違う " + found +
                " が読まれます。Koma はどこでもこう読みますが、名前をそろえると確実です");
}

} // namespace

void CheckFiles(const TCatalogue& catalogue, TCheckReport& report) {
    // Comics may share a file (without settings every comic's data is
    // Data1.txt): each is told once.
    std::set<std::string> checked;
    for (const TLookedFor& file : catalogue.LookedFor())
        if (checked.insert(file.Path).second)
            checkFile(catalogue, file, report);
}
