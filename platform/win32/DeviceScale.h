// The device pixels of a window to a pixel of the platform's: the display's
// scale (its dots an inch over 96) times the reader's zoom. The controls lay
// out and paint in the platform's pixels; the windows, the screen and the
// mouse are in device pixels. A rectangle maps edge by edge, each edge to the
// nearest device pixel, so that rectangles that meet still meet and none
// overlap; a device pixel maps back to the platform's pixel it lies in. An
// edge that would lie beyond the range of int stops at its end.
#pragma once

#include "Types.h"

struct DeviceScale {
    double Factor = 1;

    // The dots an inch at which the platform's pixel is a device pixel.
    static constexpr int BaseDpi = 96;
    static DeviceScale OfDpi(int dpi) { return {dpi > 0 ? double(dpi) / BaseDpi : 1.0}; }

    bool Identity() const { return Factor == 1; }
    // The device pixel nearest to the platform's coordinate `value`.
    int ToDevice(int value) const;
    TPoint ToDevice(TPoint point) const;
    TRect ToDevice(const TRect& rect) const;
    // The platform's pixel that device pixel `value` lies in.
    int FromDevice(int value) const;
    TPoint FromDevice(TPoint point) const;
    // The platform's pixels that cover the device pixels of `rect`.
    TRect Covering(const TRect& rect) const;

private:
    // The device pixel of `value` before it is held to the range of int.
    long long unclampedDevice(long long value) const;
};
