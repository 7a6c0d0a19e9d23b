// A publisher's pictures as the viewer shows them: GIF files of exactly their
// box's size, at most 256 colours.
#pragma once

#include "Manifest.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// A picture that cannot be made: the message says why, in Japanese.
class TPictureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The error for a file of `format` that is damaged or ends too soon.
inline TPictureError BrokenPicture(const char* format) {
    return TPictureError(std::string(format) + " が壊れているか、途中で切れています");
}

struct TMadePicture {
    std::string Gif;
    // The source was already such a GIF (one image of the box's size, no
    // transparent colour, as the viewer's loader reads it) and is the file
    // itself, byte for byte.
    bool Unchanged = false;
    // How close the GIF, read back by the viewer's loader, is to the picture
    // scaled to its box, in dB (infinite when equal; for an unchanged GIF).
    double Psnr = 0;
};

// Below this the reduction to 256 colours shows: koma-make warns.
inline constexpr double LowQualityPsnr = 30.0;

// MakePicture in its three steps, for a caller that reduces pictures on
// several threads: only ReducePicture may run on other threads than the
// application's (the other two make bitmaps, which the viewer's limit on
// the pixels held at once counts on one thread).
//
// The bytes of the file at `path` when it is a GIF that the viewer shows as
// it is in a box of `width` × `height`; nullopt otherwise.
std::optional<std::string> UnchangedGif(const std::string& path, int width, int height);
// The picture scaled to its box (RGBA, opaque, row by row) and its GIF.
struct TReducedPicture {
    std::vector<std::uint8_t> Scaled;
    std::string Gif;
};
TReducedPicture ReducePicture(const std::string& path, const TPictureSource& source, int width,
                              int height);
// The PSNR of the GIF as the viewer's loader reads it against the scaled picture.
double ShownPsnr(const TReducedPicture& reduced, int width, int height);

// Makes the picture at `path` (a name of this file system) into a GIF of
// `width` × `height`. Any format Qt reads (PNG, JPEG, WebP, BMP, GIF …):
// PNG (interlaced or not), BMP without compression and GIF are read a few
// rows at a time, a JPEG and a still WebP are decoded at about the box's
// size, so that memory stays bounded for pictures of any size; others (a
// run-length BMP, an animated WebP) are decoded whole, up to Qt's limit of
// 128 MB for one picture. The picture is scaled to its box as `source` says
// (cover or contain, transparent parts and the rest of a contained box in its
// background colour), each output pixel the mean of
// the source pixels it covers where the picture shrinks and a blend of the
// two nearest where it grows, then reduced to at most 256 colours by
// libimagequant with Floyd–Steinberg dithering, on one thread so that the
// result is the same on every machine. Throws TPictureError when the file
// cannot be read or decoded.
TMadePicture MakePicture(const std::string& path, const TPictureSource& source, int width,
                         int height);
