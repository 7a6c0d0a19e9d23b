/*
 * Enters each timer in the window system's map under its own id, by which an arriving WM_TIMER
 * finds it.
 */
#include "Win32Timer.h"

#include "Win32WindowSystem.h"

#include <algorithm>

namespace {

UINT_PTR nextId = 1;

} // namespace

Win32Timer::Win32Timer(Win32WindowSystem& system, std::function<void()> tick)
    : system_(system), tick_(std::move(tick)), id_(nextId++) {
    system_.AddTimer(id_, *this);
}

Win32Timer::~Win32Timer() {
    Stop();
    // KillTimer leaves ticks already queued; with the id gone they find no timer.
    system_.RemoveTimer(id_);
}

// Setting a running timer again starts its count anew.
void Win32Timer::Start(int milliseconds) {
    // A negative wait, say -5, becomes 0, not a huge UINT.
    started_ = SetTimer(system_.Parking(), id_, static_cast<UINT>(std::max(milliseconds, 0)),
                        nullptr) != 0;
}

void Win32Timer::Stop() {
    if (started_)
        KillTimer(system_.Parking(), id_);
    started_ = false;
}
