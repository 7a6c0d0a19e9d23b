// A picture as a GIF in 6 × 6 × 6 colours (each channel to the nearest of
// six levels), for the tests and benchmarks of the readers that take one.
// The image fills the logical screen unless `screen` is given: then it lies
// at `at` on a screen of that size (part of it beyond the screen if it is
// placed so).
#pragma once

#include "GifWriter.h"

#include <QImage>
#include <QPoint>
#include <QSize>
#include <string>

inline std::string CubeGif(const QImage& image, bool interlaced, QSize screen = {},
                           QPoint at = {}) {
    GifPicture picture;
    picture.width = screen.isValid() ? screen.width() : image.width();
    picture.height = screen.isValid() ? screen.height() : image.height();
    for (int i = 0; i < 216; ++i)
        picture.globalColors.push_back({static_cast<std::uint8_t>(i / 36 * 51),
                                        static_cast<std::uint8_t>(i / 6 % 6 * 51),
                                        static_cast<std::uint8_t>(i % 6 * 51)});
    GifFrame frame;
    frame.left = at.x();
    frame.top = at.y();
    frame.width = image.width();
    frame.height = image.height();
    frame.interlaced = interlaced;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            frame.pixels.push_back(static_cast<std::uint8_t>((qRed(pixel) + 25) / 51 * 36 +
                                                             (qGreen(pixel) + 25) / 51 * 6 +
                                                             (qBlue(pixel) + 25) / 51));
        }
    picture.frames.push_back(std::move(frame));
    return writeGif(picture);
}
