// Pixels to look for on the screen: pictures as 0xRRGGBB values, rows top to
// bottom, and where on the screen each is expected.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels; // width * height, row by row

    std::uint32_t at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
    bool operator==(const Picture&) const = default;
};

// The first image of a GIF file as koma shows it, decoded by koma's own
// loader. Throws MeasureError when the file gives no picture.
Picture loadGifPicture(const std::string& path);

// The part of `picture` at (left, top), at most width x height.
Picture cropPicture(const Picture& picture, int left, int top, int width, int height);

// A picture of one colour.
Picture solidPicture(int width, int height, std::uint32_t color);

// A picture expected at (left, top) of the screen.
struct Area {
    int left = 0;
    int top = 0;
    Picture picture;
};

// What one step waits for: every area showing its picture, all pixels alike.
using Expected = std::vector<Area>;
