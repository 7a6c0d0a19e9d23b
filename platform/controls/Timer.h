// TTimer: fires OnTimer every Interval milliseconds while Enabled, through the
// message loop.
#pragma once

#include "Component.h"
#include "Event.h"

#include <memory>

// Enough for the pointer below, as the constructor and destructor are defined where the type is
// complete.
class NativeTimer;

class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* owner);
    ~TTimer() override;

    static const TClass& StaticClass();
    const TClass& ClassType() const override { return StaticClass(); }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    int Interval() const { return interval_; }
    void SetInterval(int interval);

    TNotifyEvent OnTimer;

private:
    void update();

    // Its callback holds this object's address, so the timer must not outlive the component;
    // owning it here ensures that.
    std::unique_ptr<NativeTimer> timer_;
    bool enabled_ = true;
    int interval_ = 1000;
};
