/*
 * Turns GIF files, cut-outs and plain colours into Picture values that can be compared pixel by
 * pixel. Loading goes through koma's own bitmap and flattens it to packed 0xRRGGBB; cropping reads
 * back through Picture::at, so all three builders share the same row-by-row layout.
 */
#include "Pictures.h"

#include "Bitmap.h"
#include "GifLoader.h"
#include "Processes.h"

#include <algorithm>

Picture loadGifPicture(const std::string& path) {
    TBitmap bitmap;
    LoadGifFile(path, bitmap);
    if (bitmap.Empty())
        throw MeasureError{path + ": no GIF picture there"};
    Picture picture{bitmap.Width(), bitmap.Height(), {}};
    picture.pixels.reserve(static_cast<std::size_t>(picture.width) *
                           static_cast<std::size_t>(picture.height));
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            // Only the three colour bytes are packed, so 0x33, 0x66, 0x99 becomes 0x336699 with
            // the top byte zero.
            const TRGBQuad color = bitmap.Pixel(x, y);
            picture.pixels.push_back(std::uint32_t{color.Red} << 16 |
                                     std::uint32_t{color.Green} << 8 | color.Blue);
        }
    return picture;
}

Picture cropPicture(const Picture& picture, int left, int top, int width, int height) {
    // Clipped to what lies right of and below the corner: 100 columns asked at left 550 of a
    // 600-wide picture give 50, at left 700 none.
    Picture part{std::max(0, std::min(width, picture.width - left)),
                 std::max(0, std::min(height, picture.height - top)),
                 {}};
    for (int y = 0; y < part.height; ++y)
        for (int x = 0; x < part.width; ++x)
            part.pixels.push_back(picture.at(left + x, top + y));
    return part;
}

Picture solidPicture(int width, int height, std::uint32_t color) {
    return {width, height,
            std::vector<std::uint32_t>(
                static_cast<std::size_t>(width) * static_cast<std::size_t>(height), color)};
}
