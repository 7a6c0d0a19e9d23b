/*
 * Turns Qt images into the platform's bitmaps and into GIF bytes. Each conversion first brings the
 * image to one known pixel format, then copies it a scan line at a time, since a QImage may pad
 * its rows. ToGif only fills a GifPicture and leaves the encoding to writeGif, whose exceptions
 * reach the caller. Nothing is kept between calls.
 */
#include "Painting.h"

#include "Bitmap.h"
#include "GifWriter.h"

#include <QFont>

namespace {

// Pixel values mean something only with the table made in the same conversion, so callers keep
// this result and take both colours and pixels from it.
QImage indexed(const QImage& image) {
    return image.convertToFormat(QImage::Format_Indexed8,
                                 Qt::ThresholdDither | Qt::AvoidDither | Qt::NoOpaqueDetection);
}

// The colours of an indexed image's table.
std::vector<GifColor> colorsOf(const QImage& image) {
    // The table may hold fewer than 256 colours; the GIF writer pads it. Alpha is dropped.
    std::vector<GifColor> colors;
    for (const QRgb color : image.colorTable())
        colors.push_back({static_cast<std::uint8_t>(qRed(color)),
                          static_cast<std::uint8_t>(qGreen(color)),
                          static_cast<std::uint8_t>(qBlue(color))});
    return colors;
}

// An indexed image's pixels, row by row without padding.
std::vector<std::uint8_t> pixelsOf(const QImage& image) {
    const auto width = static_cast<std::size_t>(image.width());
    // Qt aligns scan lines to 4 bytes: a row 5 pixels wide takes 8 bytes in the image but 5 here,
    // so row y starts at y * width.
    std::vector<std::uint8_t> pixels(width * static_cast<std::size_t>(image.height()));
    for (int y = 0; y < image.height(); ++y)
        std::copy_n(image.constScanLine(y), width,
                    pixels.begin() +
                        static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * width));
    return pixels;
}

} // namespace

void ToBitmap8(const QImage& image, TBitmap& bitmap) {
    const QImage source = indexed(image);
    bitmap.SetSize(source.width(), source.height(), pf8bit);
    // Always 256 entries, with the image's table at the front, so the indices stay valid and the
    // rows can be copied unchanged.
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
        // RGB888 stores red first and the bitmap blue first: the bytes 10, 20, 30 become 30, 20,
        // 10.
        for (int x = 0; x < source.width(); ++x) {
            out[3 * x] = in[3 * x + 2];
            out[3 * x + 1] = in[3 * x + 1];
            out[3 * x + 2] = in[3 * x];
        }
    }
    bitmap.Changed();
}

std::string ToGif(const std::vector<QImage>& frames, const GifOptions& options) {
    // A single picture gets neither the loop nor a control, so it needs no extension.
    const bool animated = frames.size() > 1;
    GifPicture picture;
    picture.loop = animated;
    for (std::size_t f = 0; f < frames.size(); ++f) {
        const QImage frame = indexed(frames[f]);
        GifFrame& out = picture.frames.emplace_back();
        out.width = frame.width();
        out.height = frame.height();
        out.interlaced = options.interlaced;
        out.pixels = pixelsOf(frame);
        // The first frame alone sets the screen's size; later frames keep their own size and lie
        // at 0, 0.
        if (f == 0) {
            picture.width = frame.width();
            picture.height = frame.height();
            // The screen has the first frame's colours; with local tables it
            // has a plain black and white one.
            picture.globalColors = options.localColorTable
                                       ? std::vector<GifColor>{{0, 0, 0}, {255, 255, 255}}
                                       : colorsOf(frame);
        }
        // Every frame after the first, and the first with local tables,
        // carries its own colours.
        if (f > 0 || options.localColorTable)
            out.localColors = colorsOf(frame);
        if (animated)
            out.control = GifControl{1 /* keep */, options.delayCentiseconds, -1};
    }
    return writeGif(picture);
}

QFont GothicFont(int pixelSize, bool bold) {
    // Bold changes the family as well as the weight.
    QFont font(bold ? "IPAPGothic" : "IPAGothic");
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}
