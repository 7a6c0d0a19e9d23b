// Pictures read a few rows at a time, in the order their files hold them,
// as 8-bit RGB over a background: memory stays bounded by a row (or by the
// box's size where a decoder scales) for pictures of any size.
#pragma once

#include "Manifest.h"

#include <cstdint>
#include <functional>
#include <string>

struct TPictureSink {
    // The picture's size, once, before any pixels.
    std::function<void(int width, int height)> Size;
    // `count` pixels of row y as RGB, at columns first, first + step, …; a
    // row may come in parts and the rows in any order, each pixel once.
    std::function<void(int y, int first, int step, int count, const std::uint8_t* rgb)> Pixels;
};

// The largest lossy WebP file read (whole, as libwebp takes it): 256 MB. A
// lossless one is read a row at a time, whatever its size.
inline constexpr std::uint64_t MaxWebpBytes = std::uint64_t{256} << 20;

// Reads the picture at `path` (a name of this file system), to be shown in a
// box of `width` × `height` as `fit` says: PNG (interlaced or not), BMP
// without compression, GIF (its first image, at its place on the GIF's
// screen), lossless WebP (TLosslessWebp) and lossy WebP (decoded by libwebp
// at about the box's size) a few rows at a time; any other format Qt reads,
// decoded by Qt at about the box's size where its reader scales (JPEG) and
// otherwise whole, up to Qt's limit for one image. Transparent pixels show
// the background. Throws TPictureError when the file cannot be read.
void ReadPicture(const std::string& path, int width, int height, TFit fit, TRgb background,
                 const TPictureSink& sink);
