// A timer of the event loop: calls its function every interval while started.
#pragma once

#include <QTimer>
#include <functional>

class IntervalTimer {
public:
    explicit IntervalTimer(std::function<void()> tick);

    // Starts the count anew.
    void start(int milliseconds) { timer_.start(milliseconds); }
    void stop() { timer_.stop(); }

private:
    QTimer timer_;
};
