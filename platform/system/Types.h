// Small geometric types of the platform.
#pragma once

#include <algorithm>
#include <climits>

struct TPoint {
    int X = 0;
    int Y = 0;
    bool operator==(const TPoint&) const = default;
};

// A rectangle by its edges; Right and Bottom lie just outside it.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool Contains(TPoint point) const {
        return point.X >= Left && point.X < Right && point.Y >= Top && point.Y < Bottom;
    }
    bool operator==(const TRect&) const = default;
};

// `value`, or the end of the range of int that it lies beyond. Places come
// from the settings as any 32-bit number, so sums and differences of them are
// worked out in 64 bits and brought back with this.
constexpr int ClampedToInt(long long value) {
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// The rectangle of `width` × `height` at `left`, `top`. An edge that would lie
// beyond the range of int stops at its end: a place that far off shows nothing
// either way, and the sum must not overflow.
inline TRect Bounds(int left, int top, int width, int height) {
    return {left, top, ClampedToInt(static_cast<long long>(left) + width),
            ClampedToInt(static_cast<long long>(top) + height)};
}
