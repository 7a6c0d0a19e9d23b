// koma-make: makes a catalogue folder from a publisher's source folder.
//
//   koma-make [--json] [--previews DIR] [--bundle] SOURCE OUT
//
// reads SOURCE/catalogue.toml and the pictures and texts it names, makes OUT
// (Koma.ini and Data) and checks it as koma-check does. Exits 0 when clean
// (notes at most), 1 with warnings only, 2 with errors (with errors in
// SOURCE nothing is written), 3 when it could not work at all (a wrong
// argument, OUT not writable).
#include "Application.h"
#include "Catalogue.h"
#include "CatalogueCheck.h"
#include "CatalogueMaker.h"
#include "CheckReport.h"
#include "MessageBox.h"
#include "Previews.h"
#include "ProgramOptions.h"
#include "SystemPaths.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr char help[] =
    "使い方: koma-make [--json] [--previews 出力フォルダー] [--bundle] 素材フォルダー "
    "出力フォルダー\n"
    "Usage: koma-make [--json] [--previews DIR] [--bundle] SOURCE OUT\n"
    "  Makes the catalogue OUT (Koma.ini and Data) from SOURCE/catalogue.toml and\n"
    "  the pictures and texts it names, then checks it as koma-check does.\n"
    "\n"
    "  --json          the findings as JSON\n"
    "  --previews DIR  also write contact sheets of every screen into DIR\n"
    "  --bundle        make OUT a portable folder with the viewer (./run --bundle)\n"
    "  --help          this help\n"
    "  --version       the version\n"
    "\n"
    "Exit status: 0 clean, 1 warnings only, 2 errors, 3 not made.\n";

int usage() {
    std::fputs(help, stderr);
    return 3;
}

// The portable folder's viewer, libraries and plugins, added by the build's
// own script around the catalogue in `folder`.
void bundle(const fs::path& folder) {
    std::error_code error;
    if (!fs::is_regular_file(KOMA_BUNDLE_SCRIPT, error) || !fs::is_regular_file(KOMA_VIEWER, error))
        throw std::runtime_error("--bundle にはビルドの scripts/bundle.sh と koma が要ります");
    fs::copy_file(KOMA_VIEWER, folder / "koma");
    const fs::path made = folder.string() + "-bundle";
    fs::remove_all(made, error);
    // The script runs with its arguments as they are, never through a shell:
    // OUT's name may hold any character. What it prints goes to stderr, so
    // that stdout holds the findings alone.
    std::vector<std::string> arguments{KOMA_BUNDLE_SCRIPT, folder.string(), made.string()};
    if (fs::is_regular_file(KOMA_WINDOWS_VIEWER, error))
        arguments.emplace_back(KOMA_WINDOWS_VIEWER);
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
    pid_t child = 0;
    int status = -1;
    if (posix_spawn(&child, KOMA_BUNDLE_SCRIPT, &actions, nullptr, argv.data(), environ) == 0)
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    posix_spawn_file_actions_destroy(&actions);
    const bool ran = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!ran || !fs::is_directory(made, error)) {
        fs::remove_all(made, error);
        throw std::runtime_error("ポータブルフォルダーを作れません（bundle.sh が失敗しました）");
    }
    // The catalogue's folder gives way to the portable one; should that fail,
    // the portable one goes too, leaving nothing beside OUT.
    fs::remove_all(folder, error);
    if (!error)
        fs::rename(made, folder, error);
    if (error) {
        const std::string cause = error.message();
        fs::remove_all(made, error);
        throw std::runtime_error("ポータブルフォルダーを作れません（" + cause + "）");
    }
}

} // namespace

int main(int argc, char** argv) {
    std::string source, out, previews;
    bool json = false, portable = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (AnswerVersionOrHelp(argument, "koma-make " KOMA_VERSION, help))
            return 0;
        if (argument == "--json")
            json = true;
        else if (argument == "--bundle")
            portable = true;
        else if (argument == "--previews" && i + 1 < argc && argv[i + 1][0] != '\0')
            previews = argv[++i];
        else if (!argument.starts_with("-") && source.empty())
            source = argument;
        else if (!argument.starts_with("-") && out.empty())
            out = argument;
        else
            return usage();
    }
    if (source.empty() || out.empty())
        return usage();
    std::error_code error;
    if (!fs::is_directory(source, error)) {
        std::fprintf(stderr, "koma-make: フォルダー %s がありません\n", source.c_str());
        return 3;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    TApplication application;
    const ScopedMessageBoxHandler boxes([](const TMsgBoxRequest& request) {
        std::fprintf(stderr, "koma-make: %s\n", DisplayText(request.Text).c_str());
        return DefaultAnswer(request);
    });
    int status = 3;
    application.RunGuarded([&] {
        application.Initialize();
        TCheckReport report;
        bool written = false;
        std::string failure;
        try {
            written = MakeCatalogue(source, out, report,
                                    portable ? bundle : std::function<void(const fs::path&)>{});
        } catch (const std::runtime_error& problem) {
            failure = problem.what();
        }
        const std::string path = fs::absolute(out).lexically_normal().string();
        if (written) {
            const TCheckReport checked = CheckCatalogue(path, "koma");
            for (const TFinding& finding : checked.Findings())
                report.Add(finding);
        }
        // The findings of the making are told even when OUT could not be written.
        std::fputs((json ? report.Json() : report.Text()).c_str(), stdout);
        std::fflush(stdout);
        if (!failure.empty()) {
            std::fprintf(stderr, "koma-make: %s\n", failure.c_str());
            return;
        }
        if (written && !previews.empty()) {
            const TCatalogue catalogue(path, "koma");
            WritePreviews(catalogue, previews);
        }
        status = report.ExitCode();
    });
    return status;
}
