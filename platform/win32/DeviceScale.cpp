#include "DeviceScale.h"

#include <cmath>

int DeviceScale::ToDevice(int value) const {
    return static_cast<int>(std::lround(value * Factor));
}

TPoint DeviceScale::ToDevice(TPoint point) const {
    return {ToDevice(point.X), ToDevice(point.Y)};
}

TRect DeviceScale::ToDevice(const TRect& rect) const {
    return {ToDevice(rect.Left), ToDevice(rect.Top), ToDevice(rect.Right), ToDevice(rect.Bottom)};
}

// The last platform's pixel whose left edge, rounded, is at or before it:
// the rounding of ToDevice takes halves up.
int DeviceScale::FromDevice(int value) const {
    return static_cast<int>(std::ceil((value + 0.5) / Factor)) - 1;
}

TPoint DeviceScale::FromDevice(TPoint point) const {
    return {FromDevice(point.X), FromDevice(point.Y)};
}

TRect DeviceScale::Covering(const TRect& rect) const {
    if (rect.Right <= rect.Left || rect.Bottom <= rect.Top)
        return {FromDevice(rect.Left), FromDevice(rect.Top), FromDevice(rect.Left),
                FromDevice(rect.Top)};
    return {FromDevice(rect.Left), FromDevice(rect.Top), FromDevice(rect.Right - 1) + 1,
            FromDevice(rect.Bottom - 1) + 1};
}
