/*
 * Every timeout runs the tick through EnterFromEventLoop, which catches its std::exceptions.
 */
#include "IntervalTimer.h"

#include "EventEntry.h"

IntervalTimer::IntervalTimer(std::function<void()> tick) {
    QObject::connect(&timer_, &QTimer::timeout,
                     [tick = std::move(tick)] { EnterFromEventLoop(tick); });
}
