// How large the windows show: a zoom in whole multiples of the desktop's own
// scale, the same for every window, and full screen, where the windows show
// at the largest whole multiple that fits, centred on black. The
// application tells the size of its windows' client area and the keys that
// zoom. Nothing of it is kept between runs.
#pragma once

#include "Control.h"
#include "Keys.h"

#include <vector>

enum class TZoomCommand { ZoomIn, ZoomOut, ActualSize, FullScreen };

// A key that zooms: with Ctrl held (and Alt not) when `WithCtrl`, else with
// any shift state.
struct TZoomKey {
    TKeyCode Key;
    bool WithCtrl;
    TZoomCommand Command;
};

class WindowZoom {
public:
    // The frame the zoom fits to the screen: the client size of the
    // application's windows. Without one, the zoom stays at 1.
    void SetFrameSize(int width, int height);
    void SetKeys(std::vector<TZoomKey> keys) { keys_ = std::move(keys); }
    // Carries out the command of a zoom key; false for any other key.
    bool TakeKey(TKeyCode key, TShiftState shift);

    int Zoom() const { return zoom_; }
    // The largest zoom at which the frame fits the screen's available area
    // (its whole area for full screen), a window's frame drawn around it;
    // at least 1.
    int LargestZoom(bool wholeScreen) const;
    // Scales every window to `zoom` (from 1 to LargestZoom) times the
    // desktop's scale, each keeping its size in the platform's pixels and
    // centred on the screen again. Ignored in full screen.
    void SetZoom(int zoom);

    bool FullScreen() const { return fullScreen_; }
    void SetFullScreen(bool on);

private:
    double factor(int zoom) const;

    int frameWidth_ = 0;
    int frameHeight_ = 0;
    std::vector<TZoomKey> keys_;
    int zoom_ = 1;
    int zoomBeforeFullScreen_ = 1;
    bool fullScreen_ = false;
};

// Where a `width` x `height` window lies centred in `area`: never above or
// left of it.
TPoint CentredIn(const TRect& area, int width, int height);
