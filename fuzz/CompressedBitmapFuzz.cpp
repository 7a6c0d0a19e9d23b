// Fuzzes the CompressedData value and DecompressBitmap with the BMP reader
// behind it. Errors of the platform are expected; anything else is a find, and
// libFuzzer's malloc limit catches allocations that the input cannot back.
#include "Bitmap.h"
#include "CompressedBitmap.h"
#include "MemoryStream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    try {
        TMemoryStream value(bytes);
        if (const auto held = ReadCompressedValue(value)) {
            TBitmap bitmap;
            DecompressBitmap(bitmap, *held);
            TMemoryStream again;
            if (!bitmap.Empty())
                CompressBitmap(bitmap, again);
        }
    } catch (const Exception&) {
    }
    try {
        TBitmap bitmap;
        TMemoryStream file(bytes);
        bitmap.LoadFromStream(file);
    } catch (const Exception&) {
    }
    return 0;
}
