// A timer of the window system's (SetTimer) on the backend's hidden window,
// whose ticks come through the message loop.
#pragma once

#include "Win32Api.h"
#include "WindowSystem.h"

#include <functional>

class Win32WindowSystem;

class Win32Timer : public NativeTimer {
public:
    Win32Timer(Win32WindowSystem& system, std::function<void()> tick);
    ~Win32Timer() override;
    Win32Timer(const Win32Timer&) = delete;
    Win32Timer& operator=(const Win32Timer&) = delete;

    void Start(int milliseconds) override;
    void Stop() override;
    void Tick() { tick_(); }

private:
    Win32WindowSystem& system_;
    std::function<void()> tick_;
    UINT_PTR id_;
    bool started_ = false;
};
