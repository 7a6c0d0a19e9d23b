#include "DeviceScale.h"

#include <algorithm>
#include <cmath>

namespace {

// `value`, a whole number, as a long long; far beyond the range of int it
// stops where the conversion is still defined, which ClampedToInt then takes
// to int's end.
long long wholeNumber(double value) {
    constexpr double limit = 0x1p62;
    return static_cast<long long>(std::clamp(value, -limit, limit));
}

} // namespace

// Halves round up for either sign, so that a pixel's device pixels are the
// same run whichever side of the origin it lies on, and FromDevice can find
// the pixel a device pixel lies in.
long long DeviceScale::unclampedDevice(long long value) const {
    return wholeNumber(std::floor(static_cast<double>(value) * Factor + 0.5));
}

int DeviceScale::ToDevice(int value) const {
    return ClampedToInt(unclampedDevice(value));
}

TPoint DeviceScale::ToDevice(TPoint point) const {
    return {ToDevice(point.X), ToDevice(point.Y)};
}

TRect DeviceScale::ToDevice(const TRect& rect) const {
    return {ToDevice(rect.Left), ToDevice(rect.Top), ToDevice(rect.Right), ToDevice(rect.Bottom)};
}

// The last platform's pixel whose left edge, rounded, is at or before it.
// The division estimates it; a factor that is no exact binary fraction can
// put the estimate one off what ToDevice's own rounding gives, so it is
// checked against that.
int DeviceScale::FromDevice(int value) const {
    long long pixel = wholeNumber(std::ceil((value + 0.5) / Factor)) - 1;
    if (unclampedDevice(pixel + 1) <= value)
        ++pixel;
    else if (unclampedDevice(pixel) > value)
        --pixel;
    return ClampedToInt(pixel);
}

TPoint DeviceScale::FromDevice(TPoint point) const {
    return {FromDevice(point.X), FromDevice(point.Y)};
}

TRect DeviceScale::Covering(const TRect& rect) const {
    if (rect.Right <= rect.Left || rect.Bottom <= rect.Top)
        return {FromDevice(rect.Left), FromDevice(rect.Top), FromDevice(rect.Left),
                FromDevice(rect.Top)};
    return {FromDevice(rect.Left), FromDevice(rect.Top),
            ClampedToInt(FromDevice(rect.Right - 1) + 1LL),
            ClampedToInt(FromDevice(rect.Bottom - 1) + 1LL)};
}
