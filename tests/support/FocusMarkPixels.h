// What the focus mark paints around a control, worked out on its own in 64
// bits, for judging a window's pixels: three rings a pixel wide just outside
// the control's bounds, black, gold and black from the outside in.
#pragma once

#include "Colors.h"
#include "Types.h"

#include <algorithm>
#include <optional>

inline constexpr TColor focusMarkGold = 0x00D7FF;

// The colour the mark around `bounds` gives the pixel (x, y); nothing where
// it paints nothing.
inline std::optional<TColor> focusMarkAt(const TRect& bounds, int x, int y) {
    const long long fromEdge = std::min({x - (bounds.Left - 3LL), bounds.Right + 2LL - x,
                                         y - (bounds.Top - 3LL), bounds.Bottom + 2LL - y});
    if (fromEdge < 0 || fromEdge >= 3)
        return std::nullopt;
    return fromEdge == 1 ? focusMarkGold : clBlack;
}
