// Fuzzes the GIF loader: any bytes as a GIF file. No input may crash it, hang
// it, or make it allocate more than the file's bytes can back (libFuzzer's
// malloc limit catches that); every outcome is a bitmap or an empty one.
#include "Bitmap.h"
#include "GifLoader.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TBitmap bitmap;
    LoadGifBytes(std::string_view(reinterpret_cast<const char*>(data), size), bitmap);
    if (!bitmap.Empty() && (bitmap.BitCount() != 8 || bitmap.Width() > 65535))
        std::abort();
    return 0;
}
