// The programs the benchmark starts: a private Xvfb, and the measured
// programs on its display. Each is killed and waited for when its object
// goes, and dies with the benchmark if the benchmark is killed first.
#pragma once

#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

using Clock = std::chrono::steady_clock;

// A failed measurement: the message says what did not happen.
struct MeasureError {
    std::string message;
};

// A program on the display `display` (":N"), its output kept aside in a file
// that `output()` gives back when something goes wrong. The Qt platform is
// forced to xcb, so that a QT_QPA_PLATFORM=offscreen around the benchmark
// does not hide the windows.
class Child {
public:
    // Starts `argv[0]` with those arguments; started() is the clock taken
    // just before fork(). Throws MeasureError when it cannot be started.
    Child(const std::vector<std::string>& argv, const std::string& display);
    ~Child();
    Child(Child&& other) noexcept;
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    Clock::time_point started() const { return started_; }
    pid_t pid() const { return pid_; }
    // Throws MeasureError naming `what` when the program has ended.
    void checkRunning(const std::string& what);
    // VmHWM of /proc/PID/status: the peak resident memory, in KiB.
    long peakResidentKiB() const;
    // The program's standard output and error so far, the last 2000 bytes.
    std::string output() const;
    // Kills the program (SIGKILL) and waits for it.
    void stop();

private:
    pid_t pid_ = -1;
    int outputFd_ = -1;
    Clock::time_point started_;
};

// A private Xvfb of one screen WIDTH x HEIGHT x 24, on a display it picks
// itself (-displayfd). Throws MeasureError when it does not start within 10 s.
class Xvfb {
public:
    Xvfb(int width, int height);
    ~Xvfb();
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};
