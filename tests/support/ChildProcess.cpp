// Children started with posix_spawn, read through pipes without blocking on
// either, and waited for with their resource use.
#include "ChildProcess.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs a program with a time limit and gathers what it printed, its wait status and its peak
// memory. RunChild prepares the environment and arguments, ties the child's two output streams to
// Pipe objects, polls both until end of file or the deadline, and reaps the child last, even after
// killing it. WindowsPath and Lines convert only text, for programs run under Wine.
extern char** environ;

namespace {

// A pipe whose ends close with it.
class Pipe {
public:
    Pipe() {
        // O_CLOEXEC keeps these descriptors out of the started program; the copies dup2 makes lack
        // the flag and stay open.
        if (pipe2(ends_, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe2 failed");
    }
    ~Pipe() {
        closeEnd(0);
        closeEnd(1);
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    int readEnd() const { return ends_[0]; }
    int writeEnd() const { return ends_[1]; }
    void closeEnd(int end) {
        if (ends_[end] >= 0)
            close(ends_[end]);
        // The -1 stops the destructor from closing a number that may since belong to another file.
        ends_[end] = -1;
    }

private:
    int ends_[2];
};

} // namespace

ChildRun RunChild(std::vector<std::string> arguments, std::chrono::seconds deadline) {
    std::vector<std::string> environment;
    for (char** variable = environ; *variable; ++variable)
        if (std::strncmp(*variable, "QT_QPA_PLATFORM=", 16) != 0)
            environment.emplace_back(*variable);
    environment.emplace_back("QT_QPA_PLATFORM=offscreen");
    // Holds pointers into the strings of `environment`, so it is filled only once that vector has
    // stopped growing.
    std::vector<char*> envp;
    for (std::string& variable : environment)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    Pipe out, err;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out.writeEnd(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err.writeEnd(), STDERR_FILENO);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        throw std::runtime_error("cannot start " + arguments[0] + ": " + std::strerror(spawned));
    // While the parent holds a write end, read never reports end of file and the loop would run
    // until the deadline.
    out.closeEnd(1);
    err.closeEnd(1);

    ChildRun run;
    const auto end = std::chrono::steady_clock::now() + deadline;
    pollfd fds[2] = {{out.readEnd(), POLLIN, 0}, {err.readEnd(), POLLIN, 0}};
    std::string* into[2] = {&run.out, &run.err};
    int open = 2;
    while (open > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        // Also keeps a negative timeout from poll, which would wait without limit.
        if (left.count() <= 0) {
            run.hung = true;
            kill(child, SIGKILL);
            break;
        }
        if (poll(fds, 2, static_cast<int>(left.count())) < 0 && errno != EINTR) {
            kill(child, SIGKILL); // nothing more can be read: never wait on it
            break;
        }
        for (int i = 0; i < 2; ++i) {
            // A hang-up without data also sets revents; read then returns 0 and the stream is
            // finished. Poll ignores negative descriptors.
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            char buffer[4096];
            const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                into[i]->append(buffer, static_cast<std::size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                fds[i].fd = -1; // ends when the child ends
                --open;
            }
        }
    }
    rusage usage{};
    while (wait4(child, &run.status, 0, &usage) < 0 && errno == EINTR) {
    }
    run.peakKilobytes = usage.ru_maxrss;
    return run;
}

const char* WindowsProgram(const char* variable) {
    const char* program = std::getenv(variable);
    return program && *program ? program : nullptr;
}

std::string WindowsPath(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    // "/tmp/a.png" becomes "Z:\tmp\a.png"; the path must be absolute.
    return "Z:" + path;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    // "a\r\nb\n" gives "a" and "b": a final line break adds no empty line.
    for (std::string line; std::getline(in, line);)
        result.push_back(line.ends_with('\r') ? line.substr(0, line.size() - 1) : line);
    return result;
}
