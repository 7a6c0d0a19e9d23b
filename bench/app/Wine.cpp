/*
 * Finds Wine's programs, controls wineserver through its command-line options, and builds commands
 * and paths for Windows programs. The constructor clears away a running server, startServer may
 * then start a lasting one, and the destructor ends it. All of this acts on the prefix in
 * WINEPREFIX, which the child processes inherit.
 */
#include "Wine.h"

#include "Processes.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string findOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const std::filesystem::path candidate = std::filesystem::path(folder) / name;
        // An empty PATH entry would make the candidate relative to the current folder, so it is
        // skipped.
        if (!folder.empty() && access(candidate.c_str(), X_OK) == 0)
            return candidate.string();
    }
    throw MeasureError{name + " is not on the PATH (is Wine installed?)"};
}

} // namespace

Wine::Wine() : wine_(findOnPath("wine")), wineserver_(findOnPath("wineserver")) {
    const char* prefix = std::getenv("WINEPREFIX");
    if (!prefix || !*prefix)
        throw MeasureError{"WINEPREFIX is not set: the Windows programs are measured in a "
                           "private prefix (./run --bench --windows makes one)"};
    // Wine keeps a prefix's registry in this file, so a folder without it has not been set up as
    // one.
    if (!std::filesystem::exists(std::filesystem::path(prefix) / "system.reg"))
        throw MeasureError{std::string("WINEPREFIX ") + prefix + " is not a Wine prefix"};
    prefix_ = prefix;
    server("-k");
    // Returns once the server has ended, so nothing of it is left when the constructor is done.
    server("-w");
}

Wine::~Wine() {
    // An exception leaving a destructor would terminate the benchmark, so a failure is just
    // reported.
    try {
        server("-k");
        server("-w");
    } catch (const MeasureError& error) {
        std::fprintf(stderr, "app_bench: %s\n", error.message.c_str());
    }
}

void Wine::startServer() {
    server("-p");
}

void Wine::server(const char* option) const {
    const pid_t pid = fork();
    if (pid < 0)
        throw MeasureError{"cannot start wineserver"};
    if (pid == 0) {
        execl(wineserver_.c_str(), wineserver_.c_str(), option, static_cast<char*>(nullptr));
        // Reached when execl fails. _exit skips the exit handlers and output buffers copied from
        // the parent; the parent takes 127 as a failure.
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // -k ends with 1 when no server was running.
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 127)
        throw MeasureError{std::string("wineserver ") + option + " failed"};
}

std::vector<std::string> Wine::command(const std::string& program,
                                       const std::vector<std::string>& arguments) const {
    std::vector<std::string> result{wine_, program};
    result.insert(result.end(), arguments.begin(), arguments.end());
    return result;
}

std::string Wine::windowsPath(const std::string& path) {
    // "/tmp/a.txt" becomes "Z:\tmp\a.txt".
    std::string result = "Z:" + path;
    for (char& c : result)
        if (c == '/')
            c = '\\';
    return result;
}

std::string Wine::version() const {
    const std::string command = wine_ + " --version 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> output(popen(command.c_str(), "r"), pclose);
    char line[200] = {};
    // Covers a wine that cannot be run as well as one that prints nothing.
    if (!output || !std::fgets(line, sizeof line, output.get()))
        return "unknown";
    std::string text = line;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}
