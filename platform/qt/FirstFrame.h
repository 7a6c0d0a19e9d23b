// Work that the first frame on screen does not need waits for it: it runs
// from the event loop once the first window has been painted and flushed, so
// that start-up shows its first picture before it matches fonts or lays out
// text. For the platform's own sources only.
#pragma once

#include <functional>

class QObject;

class FirstFrame {
public:
    // Runs `work` from the event loop after the first frame, or at the loop's
    // next turn when that frame has been painted already; not at all when
    // `context` is destroyed first.
    static void after(QObject* context, std::function<void()> work);
    // Told by every widget that paints; the first call ends the wait.
    static void painted();
    // Whether a window has been painted.
    static bool done();
};
