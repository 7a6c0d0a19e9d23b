/*
 * Checks bitmaps down to their stored bytes, then icons and the picture that holds either kind.
 * Most bitmap tests fill a pattern, save it, and compare the bytes or load them into another
 * bitmap and save again. Damaged files come from changing a good one, and a failed load must leave
 * the old content in place. Other tests cover when a bitmap's cached display form is dropped. The
 * picture tests count change notifications, so an extra one fails as surely as a missing one.
 */
#include "Bitmap.h"

#include "BmpLayout.h"
#include "Bytes.h"
#include "Icon.h"
#include "MemoryStream.h"
#include "Picture.h"
#include "Pictures.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

namespace {

// The file comes from the bitmap's own saving code, so tests that load it rely on the layout that
// SavesACompleteBmpFile pins byte by byte.
std::string bmpFile(int width, int height, TPixelFormat format) {
    TBitmap bitmap;
    fillPattern(bitmap, width, height, format);
    return savedBytes(bitmap);
}

// Loads `bytes` into a new bitmap.
std::unique_ptr<TBitmap> loaded(const std::string& bytes) {
    auto bitmap = std::make_unique<TBitmap>();
    TMemoryStream stream(bytes);
    bitmap->LoadFromStream(stream);
    return bitmap;
}

// The offsets here are written out as numbers on purpose: they pin the BMP
// layout that the named offsets of BmpLayout.h stand for.
TEST(Bitmap, SavesACompleteBmpFile) {
    // 35 × 25 at 8 bits: 14 + 40 + 1024 + 25 rows of 36 bytes.
    const std::string file = bmpFile(35, 25, pf8bit);
    // The colour table takes 256 * 4 = 1024 bytes, and rows of 35 bytes are padded to 36, the next
    // multiple of four.
    ASSERT_EQ(file.size(), 1978u);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(file.data());
    EXPECT_EQ(file.substr(0, 2), "BM");
    EXPECT_EQ(loadLE32(bytes + 2), 1978u) << "file size";
    // 14 + 40 + 1024: the pixels start right after the full colour table.
    EXPECT_EQ(loadLE32(bytes + 10), 1078u) << "pixel offset";
    EXPECT_EQ(loadLE32(bytes + 14), 40u) << "info header size";
    EXPECT_EQ(loadLE32(bytes + 18), 35u);
    EXPECT_EQ(loadLE32(bytes + 22), 25u) << "positive: bottom row first";
    EXPECT_EQ(loadLE16(bytes + 26), 1u) << "planes";
    EXPECT_EQ(loadLE16(bytes + 28), 8u);
    EXPECT_EQ(loadLE32(bytes + 30), 0u) << "no compression";
    EXPECT_EQ(loadLE32(bytes + 34), 25u * 36u) << "image size";
    EXPECT_EQ(loadLE32(bytes + 46), 0u) << "a full colour table counts as 0";
    // The bottom row comes first: its first byte is the pattern's for y = 24.
    EXPECT_EQ(bytes[1078], static_cast<std::uint8_t>(24 * 17 + 5));
    // Pixels fill bytes 0 to 34 of the row, so byte 35 is the only padding. It has to be zero for
    // equal bitmaps to give equal files.
    EXPECT_EQ(bytes[1078 + 35], 0) << "row padding";
    // No colour table at 24 bits: 65 * 3 = 195 bytes pad to 196, and 54 + 26 * 196 = 5150.
    EXPECT_EQ(bmpFile(65, 26, pf24bit).size(), 5150u);

    // Three colours of 256: the table holds three entries and says so.
    TBitmap partial;
    partial.SetSize(2, 1, pf8bit);
    partial.SetColorTable({{1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 9, 0}});
    const std::string partialFile = savedBytes(partial);
    const auto* partialBytes = reinterpret_cast<const std::uint8_t*>(partialFile.data());
    EXPECT_EQ(loadLE32(partialBytes + 46), 3u) << "colours used";
    EXPECT_EQ(loadLE32(partialBytes + 10), 54u + 12u) << "pixel offset";
    // The length is given because the bytes contain zeros, at which a plain string literal would
    // end. Eight and nine are in hex since neither is an octal digit.
    EXPECT_EQ(partialFile.substr(54, 12), std::string("\1\2\3\0\4\5\6\0\7\x08\x09\0", 12));
}

TEST(Bitmap, OneBitRowsArePaddedToWholeFourByteWords) {
    const struct {
        int width;
        std::size_t bytesPerRow;
    } cases[] = {{1, 4}, {31, 4}, {32, 4}, {33, 8}, {64, 8}, {65, 12}};
    // A row takes four bytes for every 32 pixels begun: 32 pixels fit one word, while the 33rd
    // starts a second and gives 8 bytes.
    for (const auto& c : cases) {
        TBitmap bitmap;
        fillPattern(bitmap, c.width, 3, pf1bit);
        EXPECT_EQ(bitmap.BytesPerRow(), c.bytesPerRow) << "width " << c.width;
        // 14 + 40 + two colours of 4 bytes, then three rows.
        const std::string file = savedBytes(bitmap);
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(file.data());
        ASSERT_EQ(file.size(), 62 + 3 * c.bytesPerRow) << "width " << c.width;
        EXPECT_EQ(loadLE32(bytes + BmpFileSizeOffset), file.size()) << "width " << c.width;
        EXPECT_EQ(loadLE32(bytes + BmpPixelOffsetOffset), 62u) << "width " << c.width;
        EXPECT_EQ(loadLE32(bytes + BmpImageSizeOffset), 3 * c.bytesPerRow)
            << "image size, width " << c.width;
    }
}

TEST(Bitmap, LoadThenSaveGivesTheSameBytesForEveryDepth) {
    // A width of 13 leaves padding in the rows at every depth but 32 bits; at 24 bits, for
    // example, 39 bytes become 40.
    for (const TPixelFormat format : {pf1bit, pf4bit, pf8bit, pf16bit, pf24bit, pf32bit}) {
        const std::string file = bmpFile(13, 7, format);
        const auto bitmap = loaded(file);
        EXPECT_EQ(bitmap->PixelFormat(), format);
        EXPECT_EQ(bitmap->Width(), 13);
        EXPECT_EQ(bitmap->Height(), 7);
        EXPECT_EQ(savedBytes(*bitmap), file) << "format " << format;
    }
}

TEST(Bitmap, KeepsTopDownRowsAndBitMasks) {
    std::string file = bmpFile(2, 2, pf32bit);
    auto* bytes = reinterpret_cast<std::uint8_t*>(file.data());
    // A negative height marks rows stored top first. Only the header changes, so the same stored
    // rows are now read in the other order.
    storeLE32(static_cast<std::uint32_t>(-2), bytes + BmpHeightOffset); // top row first
    // 32 bits with bit masks after the header (compression 3, written out to pin
    // the value): red 0xFF, green 0xFF00, blue 0xFF0000.
    storeLE32(3, bytes + BmpCompressionOffset);
    std::string masks(BmpBitMasksSize, '\0');
    // The masks follow in the order red, green, blue, four bytes each.
    storeLE32(0xFF, reinterpret_cast<std::uint8_t*>(masks.data()));
    storeLE32(0xFF00, reinterpret_cast<std::uint8_t*>(masks.data()) + 4);
    storeLE32(0xFF0000, reinterpret_cast<std::uint8_t*>(masks.data()) + 8);
    file.insert(BmpHeadersSize, masks);
    // The insertion may have moved the string's storage, so the old pointer can no longer be used.
    bytes = reinterpret_cast<std::uint8_t*>(file.data());
    constexpr std::size_t pixelOffset = BmpHeadersSize + BmpBitMasksSize;
    // The masks push the pixels back and lengthen the file, so both the file size and the pixel
    // offset have to be written again.
    storeLE32(static_cast<std::uint32_t>(file.size()), bytes + BmpFileSizeOffset);
    storeLE32(pixelOffset, bytes + BmpPixelOffsetOffset);
    const std::string pixels("\x01\x02\x03\x00", 4);
    file.replace(pixelOffset, 4, pixels); // the first pixel of the top row

    const auto bitmap = loaded(file);
    EXPECT_EQ(savedBytes(*bitmap), file);
    EXPECT_EQ(bitmap->ScanLine(0)[0], 1) << "row 0 is the first stored";
    // The four bytes read as 0x00030201. The masks take red 1 from the low byte, green 2 and blue
    // 3, and the quad lists blue first.
    EXPECT_EQ(bitmap->Pixel(0, 0), (TRGBQuad{3, 2, 1, 0})) << "red in the low byte by the masks";
}

TEST(Bitmap, MadeTopDownKeepsItsRowsTopFirst) {
    TBitmap bitmap;
    bitmap.SetSize(3, 2, pf8bit, TRowOrder::TopDown);
    EXPECT_EQ(bitmap.RowOrder(), TRowOrder::TopDown);
    bitmap.ScanLine(0)[0] = 7; // the top row
    const std::string file = savedBytes(bitmap);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(file.data());
    // Read as signed, because the minus sign is what records the row order in the file.
    EXPECT_EQ(static_cast<std::int32_t>(loadLE32(bytes + BmpHeightOffset)), -2);
    EXPECT_EQ(bytes[loadLE32(bytes + BmpPixelOffsetOffset)], 7) << "stored first";
    const auto reloaded = loaded(file);
    EXPECT_EQ(reloaded->RowOrder(), TRowOrder::TopDown);
    EXPECT_EQ(reloaded->ScanLine(0)[0], 7);
    EXPECT_EQ(savedBytes(*reloaded), file);
}

// The display form that painting keeps goes with every change of the pixels,
// the colour table or the size, and stays while they are only read or shared.
TEST(Bitmap, DisplayFormGoesWithEveryChangeOfThePixels) {
    // `apply` does one thing to a bitmap that holds a display form, and `kept` tells whether the
    // form should still be there afterwards.
    struct Case {
        const char* change;
        std::function<void(TBitmap&)> apply;
        bool kept;
    };
    // Handing out a writable row counts as a change in itself, since the bitmap cannot see what is
    // later written through the pointer. The reading overload, chosen by as_const, keeps the form.
    const std::vector<Case> cases = {
        {"row read", [](TBitmap& b) { std::as_const(b).ScanLine(0); }, true},
        {"pixel read", [](TBitmap& b) { b.Pixel(1, 1); }, true},
        {"copied from", [](TBitmap& b) { TBitmap().Assign(b); }, true},
        {"row handed out for writing", [](TBitmap& b) { b.ScanLine(1); }, false},
        {"new colour table",
         [](TBitmap& b) {
             b.SetColorTable({{1, 2, 3, 0}});
         },
         false},
        {"new size", [](TBitmap& b) { b.SetSize(4, 3, pf8bit); }, false},
        {"loaded",
         [](TBitmap& b) {
             TMemoryStream file;
             TBitmap other;
             other.SetSize(2, 2, pf8bit);
             other.SaveToStream(file);
             // Saving leaves the stream at its end, so without going back the load would find
             // nothing to read.
             file.SetPosition(0);
             b.LoadFromStream(file);
         },
         false},
        {"assigned another",
         [](TBitmap& b) {
             TBitmap other;
             other.SetSize(2, 2);
             b.Assign(other);
         },
         false},
    };
    for (const Case& c : cases) {
        TBitmap bitmap;
        // The "new size" case sets this very size and format again, so SetSize must drop the form
        // even when the measures stay equal.
        bitmap.SetSize(4, 3, pf8bit);
        // The test holds its own share, so the address stays valid and cannot be reused while it
        // is compared, even after the bitmap lets go.
        const auto form = std::make_shared<TDisplayForm>();
        bitmap.KeepDisplayForm(form);
        c.apply(bitmap);
        EXPECT_EQ(bitmap.DisplayForm() == form.get(), c.kept) << c.change;
    }
}

TEST(Bitmap, PixelsReadThroughTheColourTable) {
    TBitmap bitmap;
    bitmap.SetSize(9, 2, pf4bit);
    bitmap.SetColorTable({{0, 0, 0, 0}, {10, 20, 30, 0}, {40, 50, 60, 0}});
    // Two pixels share a byte, the left one in the high half. Byte 4 therefore starts with pixel
    // 8, whose index 2 picks the third colour; the low half lies beyond the width of 9.
    bitmap.ScanLine(1)[4] = 0x21; // pixels 8 and 9 of the bottom row
    EXPECT_EQ(bitmap.Pixel(8, 1), (TRGBQuad{40, 50, 60, 0}));
    EXPECT_EQ(bitmap.Pixel(0, 0), (TRGBQuad{0, 0, 0, 0}));
    // Pixel 0 gets index 0 and pixel 1 gets index 15, where the table has only three entries.
    bitmap.ScanLine(0)[0] = 0x0F;
    EXPECT_EQ(bitmap.Pixel(1, 0), TRGBQuad{}) << "an index beyond the table is black";

    TBitmap rgb;
    rgb.SetSize(1, 1, pf16bit);
    storeLE16(0x7C00, rgb.ScanLine(0)); // 5-5-5: full red
    // The five red bits are all set, and 31 must widen to the full 255, not to the 248 that a
    // plain shift by three would give.
    EXPECT_EQ(rgb.Pixel(0, 0), (TRGBQuad{0, 0, 255, 0}));
}

TEST(Bitmap, EmptyBitmapSavesNothingAndLoadsFromNothing) {
    TBitmap bitmap;
    EXPECT_TRUE(bitmap.Empty());
    EXPECT_EQ(savedBytes(bitmap), "");
    // Filled first, so that Empty() at the end shows that loading from an empty stream clears the
    // old picture instead of keeping it.
    fillPattern(bitmap, 3, 3, pf24bit);
    EXPECT_EQ(loaded("")->Width(), 0);
    TMemoryStream nothing;
    bitmap.LoadFromStream(nothing);
    EXPECT_TRUE(bitmap.Empty());
}

TEST(Bitmap, BytesThatAreNoBitmapAreInvalidAndLeaveItAsItWas) {
    const std::string good = bmpFile(4, 4, pf8bit);
    // Returns a copy of the good file with one field overwritten. Planes and bit count are
    // two-byte neighbours, so they are written with size 2; four bytes would change both at once.
    const auto damaged = [&](std::size_t offset, std::uint32_t value, int size = 4) {
        std::string file = good;
        auto* bytes = reinterpret_cast<std::uint8_t*>(file.data()) + offset;
        size == 4 ? storeLE32(value, bytes) : storeLE16(static_cast<std::uint16_t>(value), bytes);
        return file;
    };
    // The good file has 54 + 1024 + 16 = 1094 bytes. A pixel offset of 5000 therefore lies past
    // its end, and one of 1054 leaves the colour table 24 bytes short.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"too short for the headers", good.substr(0, BmpHeadersSize - 1)},
        {"no BM", "XM" + good.substr(2)},
        {"other info header size", damaged(BmpInfoSizeOffset, 108)},
        {"zero width", damaged(BmpWidthOffset, 0)},
        {"negative width", damaged(BmpWidthOffset, 0xFFFFFFFF)},
        {"zero height", damaged(BmpHeightOffset, 0)},
        {"two planes", damaged(BmpPlanesOffset, 2, 2)},
        {"bit count 7", damaged(BmpBitCountOffset, 7, 2)},
        {"compressed", damaged(BmpCompressionOffset, 1)},
        {"masks for 8 bits", damaged(BmpCompressionOffset, BmpBitFields)},
        {"pixels before the headers end", damaged(BmpPixelOffsetOffset, 20)},
        {"pixels beyond the file", damaged(BmpPixelOffsetOffset, 5000)},
        {"more colours than the bit count allows", damaged(BmpColorsUsedOffset, 257)},
        {"colour table cut short", damaged(BmpPixelOffsetOffset, BmpHeadersSize + 1000)},
        {"pixel rows cut short", good.substr(0, good.size() - 1)},
        // 100000 × 100000 pixels declared in 1094 bytes: refused before allocating.
        {"huge declared size",
         damaged(BmpHeightOffset, 100000).replace(BmpWidthOffset, 4, "\xA0\x86\x01\x00")},
    };
    for (const auto& c : cases) {
        TBitmap bitmap;
        // The old content differs from the files in size and depth, so even a partly completed
        // load would alter its saved bytes.
        fillPattern(bitmap, 2, 2, pf24bit);
        const std::string before = savedBytes(bitmap);
        TMemoryStream stream(c.bytes);
        try {
            bitmap.LoadFromStream(stream);
            // Unlike FAIL, this does not leave the function, so the remaining cases still run.
            ADD_FAILURE() << c.name << ": no error";
        } catch (const EInvalidGraphic& error) {
            EXPECT_EQ(error.Message(), "Bitmap image is not valid") << c.name;
        }
        EXPECT_EQ(savedBytes(bitmap), before) << c.name;
    }
}

TEST(Icon, KeepsItsFileAsItIs) {
    // An icon directory with one 16 × 16 entry, then four bytes of image data.
    const std::string file("\0\0\1\0\1\0\x10\x10\0\0\1\0\x20\0\4\0\0\0\x16\0\0\0ABCD", 26);
    TIcon icon;
    TMemoryStream stream(file);
    icon.LoadFromStream(stream);
    // The size has to come from the directory entry, because the four bytes ABCD are no image that
    // could be measured.
    EXPECT_EQ(icon.Width(), 16);
    EXPECT_EQ(savedBytes(icon), file);
    TMemoryStream notIcon("BM");
    EXPECT_THROW(icon.LoadFromStream(notIcon), EInvalidGraphic);
    // The refused stream must not have displaced the file loaded before.
    EXPECT_EQ(savedBytes(icon), file);
}

TEST(Picture, CopiesGraphicsAndTellsEveryChange) {
    TPicture picture;
    // Counts over the whole test: one for setting the graphic, one for Changed() and one for
    // clearing.
    int changes = 0;
    TObject* sender = nullptr;
    picture.OnChange = TNotifyEvent([&](TObject* s) {
        ++changes;
        sender = s;
    });
    TBitmap source;
    fillPattern(source, 3, 2, pf8bit);
    picture.SetGraphic(&source);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(sender, &picture);
    ASSERT_NE(picture.Graphic(), &source) << "a copy";
    EXPECT_EQ(savedBytes(*picture.Graphic()), savedBytes(source));

    // Asking for the bitmap and writing to its row do not notify; the single step from 1 to 2
    // comes from Changed() alone.
    picture.Bitmap().ScanLine(0)[0] = 9;
    picture.Bitmap().Changed();
    EXPECT_EQ(changes, 2) << "the content changed";
    EXPECT_EQ(&picture.Bitmap(), picture.Graphic()) << "a bitmap is kept";

    TPicture other;
    other.Assign(picture);
    EXPECT_EQ(savedBytes(*other.Graphic()), savedBytes(*picture.Graphic()));
    // Resizing the copy must reach neither the first picture's size nor its change count, which is
    // checked again at the end.
    other.Bitmap().SetSize(1, 1);
    EXPECT_EQ(picture.Width(), 3) << "the copies are independent";

    picture.SetGraphic(nullptr);
    EXPECT_EQ(picture.Graphic(), nullptr);
    EXPECT_EQ(changes, 3);
}

TEST(Picture, AskingForTheBitmapReplacesOtherKindsAndNone) {
    TPicture picture;
    int changes = 0;
    picture.OnChange = TNotifyEvent([&](TObject*) { ++changes; });
    // An empty picture makes a bitmap on request, so that the caller can have a reference, and
    // this counts as a change.
    TBitmap& fromNone = picture.Bitmap();
    EXPECT_TRUE(fromNone.Empty());
    EXPECT_EQ(changes, 1);

    // A directory with one 16 × 16 entry that declares no image bytes, which the icon accepts
    // since it keeps its file as it is.
    const std::string iconFile("\0\0\1\0\1\0\x10\x10\0\0\1\0\x20\0\0\0\0\0\x16\0\0\0", 22);
    TIcon icon;
    TMemoryStream stream(iconFile);
    icon.LoadFromStream(stream);
    picture.SetGraphic(&icon);
    EXPECT_EQ(picture.Graphic()->ClassName(), "TIcon");
    // The icon is not converted: asking for the bitmap discards it and puts an empty bitmap in its
    // place. Code that wants to keep an icon has to look at Graphic() instead.
    EXPECT_TRUE(picture.Bitmap().Empty());
    EXPECT_EQ(picture.Graphic()->ClassName(), "TBitmap");
    // Assigning does not convert an icon either, but here the caller gets an error instead of an
    // empty bitmap.
    EXPECT_THROW(picture.Bitmap().Assign(icon), EConvertError);
}

} // namespace
