// Small GIF files for tests, written with giflib's encoder: one image of two
// colours, red with a green pixel at the top-left corner.
#pragma once

#include <gif_lib.h>
#include <string>
#include <vector>

inline std::string twoColourGif(int width, int height) {
    std::string out;
    int error = 0;
    GifFileType* gif = EGifOpen(
        &out,
        [](GifFileType* file, const GifByteType* bytes, int length) {
            static_cast<std::string*>(file->UserData)
                ->append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
            return length;
        },
        &error);
    GifColorType colors[2] = {{255, 0, 0}, {0, 255, 0}};
    ColorMapObject* map = GifMakeMapObject(2, colors);
    EGifPutScreenDesc(gif, width, height, 1, 0, map);
    EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr);
    std::vector<GifPixelType> row(static_cast<std::size_t>(width));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            row[static_cast<std::size_t>(x)] = x == 0 && y == 0 ? 1 : 0;
        EGifPutLine(gif, row.data(), width);
    }
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return out;
}
