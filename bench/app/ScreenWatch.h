// The benchmark's eye and hand on the X display: it sees what is on the
// screen through X Damage on the root window and whole-area captures, and
// clicks through XTest.
//
// A frame counts when a capture of every expected area equals its picture,
// all pixels. Captures are taken when damage touches an area; the moment of a
// frame is the moment the capture that shows it was asked for, right after the
// damage that led to it arrived. Should damage ever be missed, a capture is
// also taken after 250 ms without any; frames found that way are counted
// (polledFrames) and their times are late by up to that much.
#pragma once

#include "Pictures.h"
#include "Processes.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

// A top-level window on the screen: where its top-left corner is and its size.
struct WindowPlace {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

class ScreenWatch {
public:
    // Connects to `display`; throws MeasureError when it lacks the Damage,
    // XFixes or XTest extension or is not a 24-bit true-colour screen.
    explicit ScreenWatch(const std::string& display);
    ~ScreenWatch();
    ScreenWatch(const ScreenWatch&) = delete;
    ScreenWatch& operator=(const ScreenWatch&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }

    // Whether every area shows its picture now.
    bool shows(const Expected& expected);

    // Waits until the screen shows `expected` and gives the frame's moment.
    // The frame must be drawn after the damage read last (by the last
    // waitFor or settle): it is looked for when damage touches it, so one
    // already on the screen is only found by the safety capture.
    // `alive` runs at every wake-up and throws to give up (the program
    // ended). Throws MeasureError "WHAT did not show within N s" when
    // `patience` runs out.
    Clock::time_point waitFor(const Expected& expected, const std::string& what,
                              std::chrono::seconds patience, const std::function<void()>& alive);

    // Waits until nothing has been drawn anywhere for `quiet`; throws
    // MeasureError when `patience` runs out first.
    void settle(std::chrono::milliseconds quiet, std::chrono::seconds patience,
                const std::function<void()>& alive);

    // Paints the root window's background (magenta, a colour none of the
    // pictures has) over everything that no window covers.
    void clear();
    // Whether a window is mapped over some of the screen.
    bool hasMappedWindows();
    // The mapped top-level windows that say (_NET_WM_PID) they are process
    // `pid`'s.
    std::vector<WindowPlace> windowsOf(pid_t pid);

    void moveTo(int x, int y);
    void pressButton();
    // Releases the left button and gives the moment the release was sent.
    Clock::time_point releaseButton();

    int polledFrames() const { return polledFrames_; }

private:
    // Reads the events so far and empties the damage; true when the damage
    // touched `expected` (any damage when null).
    bool takeDamage(const Expected* expected);
    // Waits for the X connection until `until`; false when it timed out.
    bool waitForEvents(Clock::time_point until);

    // The connection and its damage record, kept out of this header so that
    // Xlib's macros stay in ScreenWatch.cpp.
    struct Connection;
    std::unique_ptr<Connection> x_;
    int width_ = 0;
    int height_ = 0;
    int polledFrames_ = 0;
};
