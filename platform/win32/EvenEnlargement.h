// A picture enlarged by a fractional scale (a display at 125 %, 150 % or
// 175 %) so that it stays even: enlarged by nearest neighbour, each of its
// pixels would be one or two device pixels wide in turn. Enlarged instead to
// the next whole multiple, every pixel an even block, and reduced from there
// to the device's size by area, every pixel of the picture takes the same
// share of the device pixels; that is each device pixel the average, by
// area, of the picture's pixels under it, which is how it is worked out.
#pragma once

#include "Types.h"

class TBitmap;

// Of `bitmap` enlarged to `width` x `height` device pixels, the part `part`
// (in those device pixels) into `out`, at 24 bits a pixel; black where the
// part does not lie within them.
void EnlargeEvenly(const TBitmap& bitmap, int width, int height, const TRect& part, TBitmap& out);
