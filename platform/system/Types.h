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

// The rectangle of `width` × `height` at `left`, `top`. An edge that would lie
// beyond the range of int stops at its end: a place that far off shows nothing
// either way, and the sum must not overflow.
inline TRect Bounds(int left, int top, int width, int height) {
    const auto edge = [](int from, int length) {
        return static_cast<int>(std::clamp(static_cast<long long>(from) + length,
                                           static_cast<long long>(INT_MIN),
                                           static_cast<long long>(INT_MAX)));
    };
    return {left, top, edge(left, width), edge(top, height)};
}
