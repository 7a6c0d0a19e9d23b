// Writing GIF files: the sample catalogue's pictures, and the pictures that
// tests and benchmarks give the loader. Pixels are colour indices, row by row
// from the top; the writer puts the rows of an interlaced image in the order
// of its four passes itself. No Qt.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct GifColor {
    std::uint8_t red = 0, green = 0, blue = 0;
    friend bool operator==(const GifColor&, const GifColor&) = default;
};

// A graphic control extension, written just before its image.
struct GifControl {
    int disposal = 0; // 0 unspecified, 1 keep, 2 background, 3 previous
    int delayCentiseconds = 0;
    int transparentIndex = -1; // -1: none
};

struct GifFrame {
    int left = 0, top = 0, width = 0, height = 0;
    bool interlaced = false;
    std::vector<GifColor> localColors; // none: the frame uses the global table
    std::vector<std::uint8_t> pixels;  // width × height colour indices
    std::optional<GifControl> control;
};

struct GifPicture {
    int width = 0, height = 0;          // the logical screen
    std::vector<GifColor> globalColors; // none: no global table
    bool loop = false;                  // the application extension that loops for ever
    std::vector<GifFrame> frames;
};

// `picture` as a GIF file, written with giflib's encoder: GIF89a when it
// carries an extension (a loop or a control), GIF87a otherwise; colour
// resolution 8; background colour 0. Colour tables are padded with black to
// a power of two of at least 2 entries; pixel values are meant to lie within
// the frame's table (giflib does not check them). Throws
// std::invalid_argument when a frame's pixels are not width × height or a
// table has more than 256 colours, and std::runtime_error when giflib
// refuses a step (a frame with neither a local nor a global table, for one).
std::string writeGif(const GifPicture& picture);

// One image of two colours, red with a green pixel at the top-left corner.
std::string twoColourGif(int width, int height);

// A GIF89a of one colour (`red`, `green`, `blue`) of any size up to 65535 ×
// 65535, written directly: its LZW data repeats runs of 1, 2, 3 … pixels, so
// even the largest image takes a few megabytes and no time to write.
std::string oneColourGif(int width, int height, std::uint8_t red = 255, std::uint8_t green = 0,
                         std::uint8_t blue = 0);
