// Bounds as "left, top, width x height": comparing these instead of TRect
// values makes a failure say which control is where.
#pragma once

#include "Types.h"

#include <string>

inline std::string boundsText(const TRect& rect) {
    return std::to_string(rect.Left) + ", " + std::to_string(rect.Top) + ", " +
           std::to_string(rect.Width()) + " x " + std::to_string(rect.Height());
}
