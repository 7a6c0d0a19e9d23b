// Pictures scaled smoothly, for the previews' frames: in plain C++, so that a
// sheet looks the same whichever window system painted its screens.
#pragma once

class TBitmap;

// Fills `scaled` with `source` scaled to `width` x `height` (each at least 1),
// 24 bits a pixel, each direction on its own: where a direction shrinks,
// each pixel is the mean of the source pixels it covers, weighed by how much
// of each it covers (the 2 x 2 mean at half the size); where it grows, each
// pixel blends the two source pixels nearest its centre, as far as it lies
// from each, so that the edges stay their outer pixels' colours. Rounded
// down, as Qt's smooth scaling rounds, so that the previews look as they did
// when Qt scaled them. `source` may have any pixel format; an empty source
// gives an empty bitmap.
void ScaleSmoothly(const TBitmap& source, int width, int height, TBitmap& scaled);
