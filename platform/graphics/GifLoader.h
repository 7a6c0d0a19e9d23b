// The GIF loader: the first image of a GIF file as a bitmap. Only that image
// is decoded; loading reads nothing after it (InspectGif walks the rest).
//
// Outcomes:
// - no file of that name, or a folder: an empty bitmap, no error (a missing
//   picture is silent by design);
// - a file that exists but cannot be read: EFOpenError ("ﾌｧｲﾙ %s は開けません"),
//   the bitmap untouched;
// - an empty file, one that does not start with "GIF", one without an image,
//   one whose first image is 0 pixels wide or high or cannot be decoded (a
//   minimum code size of 0, an LZW code not yet defined, a file cut short
//   inside the image): an empty bitmap, no error;
// - a first image too large to hold, refused before anything is allocated
//   for it: an empty bitmap, no error, as for a file that is no GIF. That is
//   one of more than 41,943,040 pixels (40 Mi, width × height; an A4 page
//   scanned at 600 dpi, 4960 × 7016, still decodes), or one whose rows would
//   take the rows of all bitmaps alive in the process (TBitmap::
//   LivePixelBytes, copies sharing rows counted once) past 96 MiB;
// - otherwise an 8-bit bitmap of the first image's own width and height, rows
//   in order (interlaced images put back), colours from the local colour table,
//   else the global one. Transparency is not applied.
//
// Memory: only the first 64 MiB of a file are read (LoadGifFile), so a first
// image that does not end within them counts as cut short. With the two
// limits above this keeps the whole program under 256 MiB, however many
// pictures its screens hold at once; GifLoader.cpp has the arithmetic.
//
// Points the format leaves to us, decided here:
// - A first image at an offset (left, top) is drawn at that offset within a
//   bitmap of its own size, so its right and bottom parts are cut off; the
//   uncovered strip takes the logical screen's background colour.
// - Extension blocks of any label are skipped, known or not, so an unknown
//   extension before the image does not hide it.
// - Without any colour table the pixels are grey levels (index i: i, i, i);
//   pixel values beyond the table's size are black.
// - A file cut short anywhere before the image's last pixel gives an empty
//   bitmap, never a partial one, and nothing is read beyond the file's end.
//   An image whose size its remaining bytes could not fill even at LZW's best
//   ratio counts as cut short before anything is allocated for it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// How much of a GIF file the viewer reads: the first 64 MiB.
inline constexpr std::size_t GifReadLimit = std::size_t{64} << 20;

class TBitmap;

// Loads the first image of the GIF file at `path` (as the system forms
// paths) into `bitmap`.
void LoadGifFile(const std::string& path, TBitmap& bitmap);

// The same for a file's bytes in memory.
void LoadGifBytes(std::string_view bytes, TBitmap& bitmap);

// What a GIF file's bytes hold, as the loader reads them: for a checker that
// judges a catalogue's pictures by the viewer's own rules.
struct GifFacts {
    // The bytes start with "GIF" and giflib opens them: the screen
    // descriptor and the global colour table are there in full.
    bool IsGif = false;
    // LoadGifBytes gives a non-empty bitmap for the same bytes (at the same
    // moment: the limit on the rows of all live bitmaps counts).
    bool FirstImageDecodes = false;
    // The first image does not decode because the bytes run out: they end
    // inside it or anywhere before it (in the header too, when they start
    // with "GIF": such a file is cut short but not IsGif), or its size could
    // not fit in the bytes left even at LZW's best ratio. False for a first
    // image broken otherwise (a bad LZW code, data that ends before its last
    // pixel while the file goes on), too large to hold or 0 pixels wide or
    // high, and for a file without any image.
    bool CutShort = false;
    // The first image's own size, as its descriptor gives it, whether or not
    // it decodes (0 × 0 when no descriptor was read in full).
    int Width = 0, Height = 0;
    // The images whose descriptor the file holds in full, at most
    // GifCountedImagesMax; 2 or more is an animation, of which the viewer
    // shows the first image only. Images after the first are walked through,
    // their data skipped undecoded, up to the first broken record; when the
    // first image does not decode, the count stops at it (1).
    int ImageCount = 0;
    // The transparent index of the graphic control extension that applies to
    // the first image: the last one before it, unless a plain-text extension
    // came between (it takes that control for itself). None without such an
    // extension or when its transparency flag is off.
    std::optional<int> TransparentIndex;
};

// Where counting images stops: giflib keeps a record of every image
// descriptor it reads (with a copy of its colour table), so an uncapped
// count would let a file of many tiny images take memory several times its
// size. The count only has to tell a still picture from an animated one.
inline constexpr int GifCountedImagesMax = 1024;

// The facts of `bytes`, read with LoadGifBytes's own code and limits: the
// first image is decoded (into a bitmap freed before the return), the rest
// only walked. Any bytes give facts, no error. For a file, give it what
// LoadGifFile reads (the first 64 MiB), so that the facts hold for the viewer.
GifFacts InspectGif(std::string_view bytes);

// The rows of an image of `height` rows in the order a GIF file stores them:
// top to bottom, or the four passes of an interlaced image (every eighth row
// from 0, every eighth from 4, every fourth from 2, every second from 1).
std::vector<int> gifStoredRowOrder(int height, bool interlaced);
