// Helpers of the tools that draw the product's pictures: Qt images turned
// into the platform's bitmaps and into GIF files.
#pragma once

#include <QImage>
#include <string>
#include <vector>

class TBitmap;

// `image` as an 8-bit bitmap with a palette of at most 256 colours (no
// dithering, so flat areas stay flat), or as a 24-bit one.
void ToBitmap8(const QImage& image, TBitmap& bitmap);
void ToBitmap24(const QImage& image, TBitmap& bitmap);

struct GifOptions {
    bool interlaced = false;
    bool localColorTable = false; // the first image's colours as a local table
    int delayCentiseconds = 50;   // between frames of an animation
};

// A GIF file of `frames` (one for a still picture), each reduced to 256
// colours with its own palette.
std::string ToGif(const std::vector<QImage>& frames, const GifOptions& options = {});

// The fonts of the screens.
QFont GothicFont(int pixelSize, bool bold = false);
