// The mark around the focused control. It shows from the first key until
// the next mouse press, in any window, so that a mouse user never sees it.
#pragma once

#include "Types.h"

class TCanvas;
class TControl;

namespace FocusMark {

// Whether the keyboard is in use: from a key until the next mouse press,
// whichever window takes them. Each gives whether it changed.
bool KeyboardInUse();
bool KeyPressed();
bool MousePressed();

// The ring of the mark around `control`, in its parent's pixels: three pixels
// wide, just outside the control, its edges stopping three pixels outside the
// parent's area.
TRect Ring(const TControl& control);
// Paints the mark in `ring`, gold with a black edge inside and out, to show
// on light and dark pictures alike.
void Paint(TCanvas& canvas, const TRect& ring);

} // namespace FocusMark
