// The controls published to screen readers through Qt's accessibility (the
// AT-SPI bus on Linux): each window's widget answers for its control, and
// what the controls decide to tell is sent as Qt's events.
#pragma once

#include "WindowSystem.h"

namespace ScreenReader {

// Makes the windows' widgets answer for their controls.
void Install();
bool Listens();
void Tell(TControl& control, AccessibleChange change);
void Forget(TControl& control);

} // namespace ScreenReader
