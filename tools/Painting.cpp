#include "Painting.h"

#include "Bitmap.h"

#include <QFont>
#include <gif_lib.h>
#include <stdexcept>

namespace {

QImage indexed(const QImage& image) {
    return image.convertToFormat(QImage::Format_Indexed8,
                                 Qt::ThresholdDither | Qt::AvoidDither | Qt::NoOpaqueDetection);
}

int writeOutput(GifFileType* gif, const GifByteType* bytes, int length) {
    static_cast<std::string*>(gif->UserData)
        ->append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
    return length;
}

ColorMapObject* colorMapOf(const QImage& image) {
    const QList<QRgb> table = image.colorTable();
    int size = 2;
    while (size < table.size())
        size *= 2;
    std::vector<GifColorType> colors(static_cast<std::size_t>(size));
    for (qsizetype i = 0; i < table.size(); ++i)
        colors[static_cast<std::size_t>(i)] = {static_cast<GifByteType>(qRed(table[i])),
                                               static_cast<GifByteType>(qGreen(table[i])),
                                               static_cast<GifByteType>(qBlue(table[i]))};
    return GifMakeMapObject(size, colors.data());
}

void check(int result, const char* what) {
    if (result == GIF_ERROR)
        throw std::runtime_error(std::string("giflib: ") + what);
}

} // namespace

void ToBitmap8(const QImage& image, TBitmap& bitmap) {
    const QImage source = indexed(image);
    bitmap.SetSize(source.width(), source.height(), pf8bit);
    std::vector<TRGBQuad> palette(256);
    const QList<QRgb> table = source.colorTable();
    for (qsizetype i = 0; i < table.size(); ++i)
        palette[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(qBlue(table[i])),
                                                static_cast<std::uint8_t>(qGreen(table[i])),
                                                static_cast<std::uint8_t>(qRed(table[i])), 0};
    bitmap.SetColorTable(palette);
    for (int y = 0; y < source.height(); ++y)
        std::copy_n(source.constScanLine(y), source.width(), bitmap.ScanLine(y));
    bitmap.Changed();
}

void ToBitmap24(const QImage& image, TBitmap& bitmap) {
    const QImage source = image.convertToFormat(QImage::Format_RGB888);
    bitmap.SetSize(source.width(), source.height(), pf24bit);
    for (int y = 0; y < source.height(); ++y) {
        const uchar* in = source.constScanLine(y);
        std::uint8_t* out = bitmap.ScanLine(y);
        for (int x = 0; x < source.width(); ++x) {
            out[3 * x] = in[3 * x + 2];
            out[3 * x + 1] = in[3 * x + 1];
            out[3 * x + 2] = in[3 * x];
        }
    }
    bitmap.Changed();
}

std::string ToGif(const std::vector<QImage>& frames, const GifOptions& options) {
    std::string out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, writeOutput, &error);
    if (!gif)
        throw std::runtime_error("giflib: cannot open the encoder");
    EGifSetGifVersion(gif, frames.size() > 1);
    const QImage first = indexed(frames.front());
    ColorMapObject* global = options.localColorTable ? nullptr : colorMapOf(first);
    // The screen has a global table; with local tables it is a plain grey one.
    ColorMapObject* screenMap = global;
    GifColorType greys[2] = {{0, 0, 0}, {255, 255, 255}};
    if (!screenMap)
        screenMap = GifMakeMapObject(2, greys);
    check(EGifPutScreenDesc(gif, first.width(), first.height(), 8, 0, screenMap), "screen");
    if (frames.size() > 1) {
        // Loop for ever.
        const GifByteType netscape[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
        const GifByteType loop[] = {1, 0, 0};
        EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE);
        EGifPutExtensionBlock(gif, sizeof netscape, netscape);
        EGifPutExtensionBlock(gif, sizeof loop, loop);
        EGifPutExtensionTrailer(gif);
    }
    for (std::size_t f = 0; f < frames.size(); ++f) {
        const QImage frame = indexed(frames[f]);
        if (frames.size() > 1) {
            GraphicsControlBlock block{DISPOSE_DO_NOT, false, options.delayCentiseconds,
                                       NO_TRANSPARENT_COLOR};
            GifByteType extension[4];
            EGifGCBToExtension(&block, extension);
            EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension);
        }
        // Every frame after the first, and the first with local tables,
        // carries its own colours.
        ColorMapObject* local = (f > 0 || options.localColorTable) ? colorMapOf(frame) : nullptr;
        check(EGifPutImageDesc(gif, 0, 0, frame.width(), frame.height(), options.interlaced, local),
              "image");
        std::vector<int> rows;
        if (options.interlaced) {
            const int starts[] = {0, 4, 2, 1};
            const int steps[] = {8, 8, 4, 2};
            for (int pass = 0; pass < 4; ++pass)
                for (int y = starts[pass]; y < frame.height(); y += steps[pass])
                    rows.push_back(y);
        } else {
            for (int y = 0; y < frame.height(); ++y)
                rows.push_back(y);
        }
        for (const int y : rows)
            check(
                EGifPutLine(gif, const_cast<GifPixelType*>(frame.constScanLine(y)), frame.width()),
                "line");
        GifFreeMapObject(local);
    }
    check(EGifCloseFile(gif, &error), "close");
    if (screenMap != global)
        GifFreeMapObject(screenMap);
    GifFreeMapObject(global);
    return out;
}

QFont GothicFont(int pixelSize, bool bold) {
    QFont font(bold ? "IPAPGothic" : "IPAGothic");
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}
