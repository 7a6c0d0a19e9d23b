// Work that the first frame on screen does not need waits for it: it runs
// from the event loop once the first window has been painted and flushed, so
// that start-up shows its first picture before it matches fonts or lays out
// text.
#pragma once

#include <functional>
#include <memory>

class FirstFrame {
public:
    // Runs `work` from the event loop after the first frame, or at the loop's
    // next turn when that frame has been painted already; not at all once
    // the returned token has been destroyed.
    [[nodiscard]] static std::shared_ptr<void> After(std::function<void()> work);
    // Told by every paint; the first call ends the wait.
    static void Painted();
    // Whether a window has been painted.
    static bool Done();
    // Processes events, the user's input left waiting, until a window has
    // been painted, or for a second at most.
    static void Wait();
    // Forgets the painted frame, as at a program's start, for a process that
    // starts programs one after another (the tests): the next paint is the
    // first again. Work given to After is kept.
    static void StartAnew();
};
