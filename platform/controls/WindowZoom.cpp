/*
 * Turns a key or a direct call into a whole-number zoom, limits it to what the screen can hold and
 * passes it to the window system as a scale. TakeKey leads to SetZoom or SetFullScreen, and both
 * rely on LargestZoom, which gives 1 until a frame size is set and reads zoom_ as the zoom now in
 * force.
 */
#include "WindowZoom.h"

#include "Form.h"
#include "WindowSystem.h"

#include <algorithm>
#include <cmath>

void WindowZoom::SetFrameSize(int width, int height) {
    frameWidth_ = width;
    frameHeight_ = height;
}

bool WindowZoom::TakeKey(TKeyCode key, TShiftState shift) {
    const bool ctrl = shift.Contains(ssCtrl) && !shift.Contains(ssAlt);
    // The first matching entry wins, so where a key is listed both with and without Ctrl, the
    // order in keys_ decides.
    const auto found = std::find_if(keys_.begin(), keys_.end(), [&](const TZoomKey& zoomKey) {
        return zoomKey.Key == key && (!zoomKey.WithCtrl || ctrl);
    });
    if (found == keys_.end())
        return false;
    switch (found->Command) {
    case TZoomCommand::ZoomIn:
        SetZoom(zoom_ + 1);
        break;
    case TZoomCommand::ZoomOut:
        SetZoom(zoom_ - 1);
        break;
    case TZoomCommand::ActualSize:
        SetZoom(1);
        break;
    case TZoomCommand::FullScreen:
        SetFullScreen(!fullScreen_);
        break;
    }
    // The key counts as taken even when the limit or full screen left the zoom as it was.
    return true;
}

int WindowZoom::LargestZoom(bool wholeScreen) const {
    const std::optional<ScreenGeometry> screen = WindowSystem::Current().Screen();
    if (!screen || frameWidth_ <= 0 || frameHeight_ <= 0)
        return 1;
    const TRect area = wholeScreen ? screen->Whole : screen->Available;
    // In device pixels, and in those of a window at zoom 1.
    const double ratio = screen->DeviceRatio;
    // DeviceRatio is taken to include the current zoom, so dividing by zoom_ gives the ratio at
    // zoom 1. With ratio 2 at zoom 2, a 960 x 540 area is 1920 x 1080 device pixels and unit is 1;
    // a 640 x 480 frame then fits 3 times across and 2.25 down, giving 2.
    const double unit = ratio / zoom_;
    // A window's frame, drawn by the window manager, does not grow with it.
    double frameWidth = 0;
    double frameHeight = 0;
    if (!wholeScreen)
        for (const TForm* form : TForm::All())
            if (form->Showing()) {
                const TRect frame = form->Frame().FrameBounds();
                frameWidth = (frame.Width() - form->Width()) * ratio;
                frameHeight = (frame.Height() - form->Height()) * ratio;
                break;
            }
    const double across = (area.Width() * ratio - frameWidth) / (frameWidth_ * unit);
    const double down = (area.Height() * ratio - frameHeight) / (frameHeight_ * unit);
    // The small addition keeps a quotient that rounding left just under a whole number from losing
    // a step.
    return std::max(1, static_cast<int>(std::floor(std::min(across, down) + 1e-9)));
}

void WindowZoom::SetZoom(int zoom) {
    zoom = std::clamp(zoom, 1, std::max(1, LargestZoom(false)));
    if (fullScreen_ || zoom == zoom_)
        return;
    zoom_ = zoom;
    WindowSystem::Current().SetScale(factor(zoom_));
}

void WindowZoom::SetFullScreen(bool on) {
    if (on == fullScreen_)
        return;
    if (on) {
        // Both lines read zoom_ before it is replaced: the old value is kept for the return, and
        // LargestZoom needs it to interpret the present ratio.
        zoomBeforeFullScreen_ = zoom_;
        zoom_ = LargestZoom(true);
    } else {
        zoom_ = zoomBeforeFullScreen_;
    }
    fullScreen_ = on;
    WindowSystem::Current().SetFullScreen(on, factor(zoom_));
}

double WindowZoom::factor(int zoom) const {
    return WindowSystem::Current().DesktopScale() * zoom;
}

TPoint CentredIn(const TRect& area, int width, int height) {
    return {area.Left + std::max(0, (area.Width() - width) / 2),
            area.Top + std::max(0, (area.Height() - height) / 2)};
}
