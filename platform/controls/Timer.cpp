/*
 * Wraps one native timer for the component's whole life; the constructor and both setters end in
 * update, which alone starts or stops it.
 */
#include "Timer.h"

#include "ClassBuilder.h"
#include "WindowEvents.h"
#include "WindowSystem.h"

TTimer::TTimer(TComponent* owner)
    : TComponent(owner), timer_(WindowSystem::Current().CreateTimer([this] {
          WindowEvents::Enter([this] {
              // Looked up at each tick, so a handler may be set or cleared while the timer runs.
              if (OnTimer)
                  OnTimer(this);
          });
      })) {
    update();
}

TTimer::~TTimer() = default;

const TClass& TTimer::StaticClass() {
    static const TClass timerClass =
        TClassBuilder<TTimer>("TTimer", TComponent::StaticClass())
            .Boolean("Enabled", &TTimer::Enabled, &TTimer::SetEnabled, true)
            .Integer("Interval", &TTimer::Interval, &TTimer::SetInterval, 1000)
            .Event("OnTimer", &TTimer::OnTimer)
            .Build();
    return timerClass;
}

void TTimer::SetEnabled(bool enabled) {
    enabled_ = enabled;
    update();
}

void TTimer::SetInterval(int interval) {
    interval_ = interval;
    update();
}

// Enabling or changing the interval starts the count anew.
void TTimer::update() {
    // Stopping first leaves a disabled timer, or one with an interval of 0 or less, at rest.
    timer_->Stop();
    if (enabled_ && interval_ > 0)
        timer_->Start(interval_);
}
