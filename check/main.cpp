// koma-check: checks a publisher's catalogue folder before it ships.
//
//   koma-check [--exe NAME] [--json] FOLDER
//
// reads the catalogue in FOLDER as the viewer placed there would (as the
// executable NAME, "koma" unless told, and so its settings file), prints every
// finding and exits 0 when clean, 1 with warnings only, 2 with errors, 3 when
// it could not check at all (a wrong argument, no such folder).
#include "Application.h"
#include "CatalogueCheck.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace {

int usage() {
    std::fputs("使い方: koma-check [--exe 名前] [--json] フォルダー\n", stderr);
    return 3;
}

} // namespace

int main(int argc, char** argv) {
    std::string exeName = "koma";
    std::string folder;
    bool json = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--json")
            json = true;
        else if (argument == "--exe" && i + 1 < argc)
            exeName = argv[++i];
        else if (!argument.starts_with("-") && folder.empty())
            folder = argument;
        else
            return usage();
    }
    if (folder.empty() || exeName.empty() || exeName.find('/') != std::string::npos)
        return usage();
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        std::fprintf(stderr, "koma-check: フォルダー %s がありません\n", folder.c_str());
        return 3;
    }
    // The viewer's windows are made to read the catalogue, never shown.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    TApplication application;
    int status = 3;
    application.RunGuarded([&] {
        application.Initialize();
        const TCheckReport report =
            CheckCatalogue(std::filesystem::absolute(folder).lexically_normal().string(), exeName);
        std::fputs((json ? report.Json() : report.Text()).c_str(), stdout);
        status = report.ExitCode();
    });
    return status;
}
