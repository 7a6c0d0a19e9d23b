// Fuzzes the GIF loader and what painting does with its picture: any bytes as
// a GIF file, decoded, then drawn as the picture panel draws a page (at its
// own size, into the area being repainted) and as the sample picture
// stretches a thumbnail. No input may crash it, hang it, or make it allocate
// more than the file's bytes can back (libFuzzer's malloc limit catches that);
// every outcome is a bitmap or an empty one. InspectGif reads the same bytes
// first and must agree with the load on whether and at what size the first
// image shows.
#include "Application.h"
#include "Bitmap.h"
#include "Canvas.h"
#include "GifLoader.h"

#include <cstdlib>

namespace {

// What a repaint of the page panel (296 × 420) and of the sample picture
// (98 × 138) converts, the repainted area chosen by the input's last bytes,
// painted by the window system on Qt's offscreen platform.
void paint(const TBitmap& bitmap, const std::uint8_t* data, std::size_t size) {
    static const bool started = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        (new TApplication())->Initialize();
        return true;
    }();
    (void)started;
    const int x = size >= 2 ? data[size - 2] : 0;
    const int y = size >= 1 ? data[size - 1] : 0;
    TBitmap pixels;
    PaintOffscreen(
        296, 420,
        [&](TCanvas& canvas) {
            canvas.PaintWithin({x, y, x + 296 - x / 2, 420}, [&](TCanvas& repainted) {
                repainted.Draw(-x, -y, bitmap);
                repainted.StretchDraw({x / 4 - x, y / 4 - y, x / 4 - x + 98, y / 4 - y + 138},
                                      bitmap);
            });
        },
        pixels);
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
