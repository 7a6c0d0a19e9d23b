// Fuzzes the GIF loader and what painting does with its picture: any bytes as
// a GIF file, decoded, then drawn as the picture panel draws a page (at its
// own size, into the area being repainted) and as the sample picture
// stretches a thumbnail. No input may crash it, hang it, or make it allocate
// more than the file's bytes can back (libFuzzer's malloc limit catches that);
// every outcome is a bitmap or an empty one. InspectGif reads the same bytes
// first and must agree with the load on whether and at what size the first
// image shows.
#include "Bitmap.h"
#include "Canvas.h"
#include "GifLoader.h"
#include "NativePainter.h"

#include <QImage>
#include <QPainter>
#include <cstdlib>

namespace {

// What a repaint of the page panel (296 × 420) and of the sample picture
// (98 × 138) converts, the repainted area chosen by the input's last bytes.
void paint(const TBitmap& bitmap, const std::uint8_t* data, std::size_t size) {
    QImage surface(296, 420, QImage::Format_RGB32);
    if (surface.isNull())
        std::abort();
    const int x = size >= 2 ? data[size - 2] : 0;
    const int y = size >= 1 ? data[size - 1] : 0;
    QPainter painter(&surface);
    painter.setClipRect(x, y, 296 - x / 2, 420 - y);
    NativePainter native(painter);
    TCanvas canvas(native);
    canvas.Draw(0, 0, bitmap);
    canvas.StretchDraw({x / 4, y / 4, x / 4 + 98, y / 4 + 138}, bitmap);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const GifFacts facts = InspectGif(bytes);
    TBitmap bitmap;
    LoadGifBytes(bytes, bitmap);
    if (!bitmap.Empty() && (bitmap.BitCount() != 8 || bitmap.Width() > 65535))
        std::abort();
    if (facts.FirstImageDecodes == bitmap.Empty() || (facts.CutShort && facts.FirstImageDecodes) ||
        facts.ImageCount < 0 || facts.ImageCount > GifCountedImagesMax)
        std::abort();
    if (facts.FirstImageDecodes &&
        (facts.Width != bitmap.Width() || facts.Height != bitmap.Height() || facts.ImageCount < 1))
        std::abort();
    paint(bitmap, data, size);
    return 0;
}
