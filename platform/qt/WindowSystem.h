// The window system under the application: Qt's application object and its
// event loop, in the platform's own terms.
#pragma once

#include <memory>

class QApplication;
class WindowKeys;
class WindowScale;

class WindowSystem {
public:
    // Starts Qt, unless it runs already (tests start their own), makes the
    // pointer be checked whenever the event loop waits, hands the keys to the
    // windows and shows the controls to screen readers. With no window
    // system to reach, says why on the standard error and ends the process
    // with a failure status rather than Qt's abort.
    WindowSystem();
    ~WindowSystem();
    WindowSystem(const WindowSystem&) = delete;
    WindowSystem& operator=(const WindowSystem&) = delete;

    // Runs the event loop until exit.
    static void run();
    static void exit();
    // Processes every event waiting, paints included, then checks the pointer.
    static void processEvents();
    // Processes events, the user's input left waiting, until a window has been
    // painted, or for a second at most.
    static void waitForFirstFrame();

private:
    std::unique_ptr<QApplication> application_;
    std::unique_ptr<WindowKeys> keys_;
    std::unique_ptr<WindowScale> scale_;
};
