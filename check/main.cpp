// koma-check: checks a publisher's catalogue folder before it ships.
//
//   koma-check [--exe NAME] [--json] [--previews DIR] FOLDER
//
// reads the catalogue in FOLDER as the viewer placed there would (as the
// executable NAME, "koma" unless told, and so its settings file), prints every
// finding and exits 0 when clean, 1 with warnings only, 2 with errors, 3 when
// it could not check at all (a wrong argument, no such folder) or could not
// write the previews. With --previews it also writes contact sheets of the
// viewer's screens into DIR (see Previews.h).
#include "Application.h"
#include "Catalogue.h"
#include "CatalogueCheck.h"
#include "FileSystem.h"
#include "MessageBox.h"
#include "Previews.h"
#include "ProgramOptions.h"
#include "SystemPaths.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr char help[] =
    "使い方: koma-check [--exe 名前] [--json] [--previews 出力フォルダー] フォルダー\n"
    "Usage: koma-check [--exe NAME] [--json] [--previews DIR] FOLDER\n"
    "  Checks the catalogue in FOLDER as the viewer placed there reads it.\n"
    "\n"
    "  --exe NAME      the viewer's executable name (koma), hence NAME.ini\n"
    "  --json          the findings as JSON\n"
    "  --previews DIR  also write contact sheets of every screen into DIR\n"
    "  --help          this help\n"
    "  --version       the version\n"
    "\n"
    "Exit status: 0 clean, 1 warnings only, 2 errors, 3 not checked.\n";

int usage() {
    PrintText(stderr, help);
    return 3;
}

} // namespace

int main(int argc, char** argv) {
    // The arguments as the file system names things (on Windows from the
    // wide command line, whatever the code page holds).
    const std::vector<std::string> arguments = ProgramArguments(argc, argv);
    std::string exeName = "koma";
    std::string folder;
    std::string previews;
    bool json = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        const bool valueFollows = i + 1 < arguments.size();
        if (AnswerVersionOrHelp(argument, "koma-check " KOMA_VERSION, help))
            return 0;
        if (argument == "--json")
            json = true;
        else if (argument == "--exe" && valueFollows)
            exeName = arguments[++i];
        else if (argument == "--previews" && valueFollows && !arguments[i + 1].empty())
            previews = arguments[++i];
        else if (!argument.starts_with("-") && folder.empty())
            folder = argument;
        else
            return usage();
    }
    if (folder.empty() || exeName.empty() || exeName.find_first_of("/\\") != std::string::npos)
        return usage();
    std::error_code error;
    if (!std::filesystem::is_directory(FileSystemPath(folder), error)) {
        PrintText(stderr, "koma-check: フォルダー " + folder + " がありません\n");
        return 3;
    }
#ifndef _WIN32
    // The viewer's windows are made to read the catalogue, never shown; on
    // Windows they are made hidden and stay so.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
#endif
    TApplication application;
    // Nobody is there to answer a box (an error that escapes goes to one):
    // its text goes to the standard error.
    const ScopedMessageBoxHandler boxes([](const TMsgBoxRequest& request) {
        PrintText(stderr, "koma-check: " + DisplayText(request.Text) + "\n");
        return DefaultAnswer(request);
    });
    int status = 3;
    application.RunGuarded([&] {
        application.Initialize();
        const std::string path =
            FileSystemName(std::filesystem::absolute(FileSystemPath(folder)).lexically_normal());
        const TCheckReport report = CheckCatalogue(path, exeName);
        PrintText(stdout, json ? report.Json() : report.Text());
        std::fflush(stdout);
        if (!previews.empty()) {
            // A viewer of its own, started afresh, so that its opening shows.
            const TCatalogue catalogue(path, exeName);
            WritePreviews(catalogue, previews);
        }
        status = report.ExitCode();
    });
    return status;
}
