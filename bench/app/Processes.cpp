/*
 * Runs the measured programs and the X server they draw on, and ends them again. Xvfb starts the
 * server and waits for its display number; a Child is then started with a display name in its
 * environment and its output caught in a nameless file. Both own their process by pid, so each
 * process is killed and reaped by its owner.
 */
#include "Processes.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

extern char** environ;

namespace {

// The environment of a measured program: ours, on the private display.
std::vector<std::string> childEnvironment(const std::string& display) {
    std::vector<std::string> result;
    for (char** entry = environ; *entry; ++entry) {
        // Old entries are left out rather than overridden later in the list, since a lookup
        // commonly stops at the first match.
        const std::string variable = *entry;
        if (variable.starts_with("DISPLAY=") || variable.starts_with("WAYLAND_DISPLAY=") ||
            variable.starts_with("QT_QPA_PLATFORM="))
            continue;
        result.push_back(variable);
    }
    result.push_back("DISPLAY=" + display);
    result.push_back("QT_QPA_PLATFORM=xcb");
    return result;
}

// The result points into `strings`, which must outlive it unchanged. The closing null is the end
// mark execve needs.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> result;
    for (std::string& text : strings)
        result.push_back(text.data());
    result.push_back(nullptr);
    return result;
}

std::string describeStatus(int status) {
    if (WIFEXITED(status))
        return "ended with status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return "was killed by signal " + std::to_string(WTERMSIG(status));
    return "stopped";
}

} // namespace

Child::Child(const std::vector<std::string>& argv, const std::string& display) {
    // Prepared before fork(): the child only calls what is safe after it.
    std::vector<std::string> arguments = argv;
    std::vector<std::string> environment = childEnvironment(display);
    std::vector<char*> argumentPointers = pointers(arguments);
    std::vector<char*> environmentPointers = pointers(environment);

    char outputName[] = "/tmp/app_bench-output-XXXXXX";
    outputFd_ = mkstemp(outputName);
    if (outputFd_ < 0)
        throw MeasureError{"cannot create a file for the output of " + argv[0]};
    // The file loses its name at once but lives until its last descriptor closes, so nothing is
    // left in /tmp. The copies dup2 makes on 1 and 2 do not inherit the close-on-exec flag and
    // survive execve.
    unlink(outputName);
    fcntl(outputFd_, F_SETFD, FD_CLOEXEC);
    const int nullFd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    const std::string execFailed = "cannot run " + argv[0] + "\n";

    // Taken before fork(), so the measured time includes creating the process and loading the
    // program.
    started_ = Clock::now();
    pid_ = fork();
    if (pid_ < 0)
        throw MeasureError{"cannot start " + argv[0] + ": " + std::strerror(errno)};
    if (pid_ == 0) {
        // The kernel kills the program if the bench dies first, without any destructor running.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        dup2(nullFd, 0);
        dup2(outputFd_, 1);
        dup2(outputFd_, 2);
        execve(argumentPointers[0], argumentPointers.data(), environmentPointers.data());
        // Reached only when execve fails. The text lands in the output file, where checkRunning
        // finds it beside status 127.
        [[maybe_unused]] const ssize_t written = write(2, execFailed.data(), execFailed.size());
        _exit(127);
    }
    close(nullFd);
}

// The source is left with -1 twice, so its destructor neither kills the process nor closes the
// file.
Child::Child(Child&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)), outputFd_(std::exchange(other.outputFd_, -1)),
      started_(other.started_) {}

Child::~Child() {
    stop();
    if (outputFd_ >= 0)
        close(outputFd_);
}

void Child::checkRunning(const std::string& what) {
    if (pid_ < 0)
        throw MeasureError{what + ": the program is not running"};
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
        // waitpid has reaped the process, and its number may be reused; forgetting it keeps stop()
        // from killing a stranger.
        pid_ = -1;
        throw MeasureError{what + ": the program " + describeStatus(status) + "; its output:\n" +
                           output()};
    }
}

// Needs a live process: an ended one has no VmHWM line, and this throws.
long Child::peakResidentKiB() const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with("VmHWM:"))
            return std::strtol(line.c_str() + 6, nullptr, 10);
    throw MeasureError{"no VmHWM in /proc/" + std::to_string(pid_) + "/status"};
}

std::string Child::output() const {
    // The program shares this file offset, so it may only be moved to the end; pread leaves it
    // there. At most the last 2000 bytes are returned: of 5000, those from 3000 on.
    const off_t size = lseek(outputFd_, 0, SEEK_END);
    const off_t from = size > 2000 ? size - 2000 : 0;
    std::string text(static_cast<std::size_t>(size - from), '\0');
    const ssize_t read = pread(outputFd_, text.data(), text.size(), from);
    text.resize(read > 0 ? static_cast<std::size_t>(read) : 0);
    return text;
}

void Child::stop() {
    if (pid_ < 0)
        return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

Xvfb::Xvfb(int width, int height) {
    int ready[2];
    // Both ends close on exec, so Xvfb keeps only descriptor 3. If ready[1] already is 3, dup2
    // would change nothing and leave the flag set, hence the fcntl below.
    if (pipe2(ready, O_CLOEXEC) != 0)
        throw MeasureError{std::string("cannot start Xvfb: ") + std::strerror(errno)};
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const int nullFd = open("/dev/null", O_RDWR | O_CLOEXEC);
    pid_ = fork();
    if (pid_ < 0)
        throw MeasureError{std::string("cannot start Xvfb: ") + std::strerror(errno)};
    if (pid_ == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // Xvfb writes the display's number to descriptor 3 once it accepts clients.
        if (ready[1] == 3)
            fcntl(3, F_SETFD, 0);
        else
            dup2(ready[1], 3);
        dup2(nullFd, 0);
        dup2(nullFd, 1);
        dup2(nullFd, 2);
        execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", screen.c_str(), "-nolisten",
               "tcp", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(nullFd);
    // With our writing end closed, a server that dies ends the pipe, and the loop stops at once
    // instead of waiting out the 10 s.
    close(ready[1]);
    std::string number;
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(10);
    while (!number.ends_with('\n')) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        // Each wait gets only what remains until the fixed deadline, so bytes arriving slowly
        // cannot extend it.
        pollfd waiting{ready[0], POLLIN, 0};
        char byte = 0;
        if (left.count() <= 0 || poll(&waiting, 1, static_cast<int>(left.count())) <= 0 ||
            read(ready[0], &byte, 1) != 1)
            break;
        number += byte;
    }
    close(ready[0]);
    if (!number.ends_with('\n')) {
        // A constructor that throws gets no destructor call, so the server is ended and reaped
        // here.
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        throw MeasureError{"Xvfb did not start within 10 s (is it installed?)"};
    }
    // "99\n" becomes ":99".
    number.pop_back();
    display_ = ":" + number;
}

Xvfb::~Xvfb() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}
