/*
 * Checks the byte format in which pictures are stored compressed, and what decoding does with
 * good, damaged and shortened data. A picture is saved as a file, run through a byte delta filter
 * and written as one zlib stream that begins with the stride; decoding goes the other way. The
 * helpers open and build such streams without CompressBitmap, so the expected bytes are formed
 * apart from it. Decoding tests start from a filled target bitmap, so that a failure can be seen
 * to leave it alone. The last tests cover the stored value, a length followed by the stream.
 */
#include "CompressedBitmap.h"

#include "Bytes.h"
#include "CaseName.h"
#include "Icon.h"
#include "MemoryStream.h"
#include "Pictures.h"
#include "ZLibStream.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace {

std::string zlibCompress(const std::string& bytes, int level = 6) {
    // compressBound gives the most the result can need; compress2 then lowers `size` to what it
    // wrote, so the string has to be cut to it before it can be compared.
    uLongf size = compressBound(bytes.size());
    std::string out(size, '\0');
    EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                        reinterpret_cast<const Bytef*>(bytes.data()), bytes.size(), level),
              Z_OK);
    out.resize(size);
    return out;
}

std::string zlibInflate(const std::string& stream) {
    TMemoryStream source(stream);
    TDecompressionStream decompressor(source);
    std::string out;
    char buffer[512];
    while (const std::size_t read = decompressor.Read(buffer, sizeof buffer))
        out.append(buffer, read);
    return out;
}

std::string compressed(TGraphic& graphic) {
    TMemoryStream dest;
    CompressBitmap(graphic, dest);
    return dest.Bytes();
}

// Takes the bytes by value because DeltaFilter works in place and the caller still needs the
// unfiltered ones.
std::string filtered(std::string bytes, int n) {
    DeltaFilter(reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size(), n);
    return bytes;
}

TEST(CompressedBitmap, StrideFollowsTheWholeBytesPerPixel) {
    // The expected stride is bitCount / 8, rounded down and kept to 8 bits, where 0 becomes 1 and
    // anything above 4 becomes 0, meaning no filter. So 15 gives 1, 39 gives 4, 40 gives 5 and
    // thus 0, and 2056 gives 257, whose low 8 bits are 1.
    const struct {
        std::uint16_t bitCount;
        int stride;
    } cases[] = {{0, 1},
                 {1, 1},
                 {4, 1},
                 {8, 1},
                 {15, 1},
                 {16, 2},
                 {23, 2},
                 {24, 3},
                 {31, 3},
                 {32, 4},
                 {39, 4},
                 {40, 0},
                 {2047, 0},
                 // 2048 / 8 = 256 keeps only its low 8 bits: 0, so stride 1.
                 {2048, 1},
                 {2056, 1},
                 {65535, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(StrideForBitCount(c.bitCount), c.stride) << c.bitCount;
}

TEST(CompressedBitmap, DeltaFilterDiffersFromTheUnfilteredPredecessor) {
    std::uint8_t wrap[] = {10, 5};
    DeltaFilter(wrap, 2, 1);
    EXPECT_EQ(wrap[1], 251);
    InverseDeltaFilter(wrap, 2, 1);
    EXPECT_EQ(wrap[1], 5);

    // The first 3 bytes have no predecessor and stay. The last byte tells the right order of work:
    // 5 minus the original 10 is 251 modulo 256, while subtracting the already filtered 9 would
    // give 252.
    std::uint8_t bytes[] = {1, 2, 3, 10, 20, 30, 5};
    DeltaFilter(bytes, sizeof bytes, 3);
    EXPECT_EQ(std::vector<int>(bytes, bytes + 7), (std::vector<int>{1, 2, 3, 9, 18, 27, 251}));

    std::uint8_t short3[] = {7, 8, 9};
    DeltaFilter(short3, 3, 3);
    InverseDeltaFilter(short3, 3, 3);
    EXPECT_EQ(std::vector<int>(short3, short3 + 3), (std::vector<int>{7, 8, 9})) << "size <= n";

    for (int n = 0; n <= 4; ++n) {
        std::string data;
        // Squares modulo 251 rise and fall, so the differences wrap below zero too; n = 0 must
        // also come back unchanged.
        for (int i = 0; i < 300; ++i)
            data += static_cast<char>(i * i % 251);
        std::string copy = filtered(data, n);
        InverseDeltaFilter(reinterpret_cast<std::uint8_t*>(copy.data()), copy.size(), n);
        EXPECT_EQ(copy, data) << n;
    }
}

TEST(CompressedBitmap, WritesTheStrideAndFilteredFileAsAZlibStreamAtLevel6) {
    TBitmap bitmap;
    fillPattern(bitmap, 35, 25, pf8bit);
    const std::string file = savedBytes(bitmap);
    const std::string stream = compressed(bitmap);
    EXPECT_EQ(stream.substr(0, 2), "\x78\x9C");
    // The stride byte stands in front of the filtered bytes and is not filtered itself; the filter
    // starts afresh at the first byte of the file.
    const std::string content = std::string(1, '\1') + filtered(file, 1);
    EXPECT_EQ(zlibInflate(stream), content);
    EXPECT_EQ(stream, zlibCompress(content)) << "byte for byte what zlib writes at level 6";
}

TEST(CompressedBitmap, RoundTripsEveryDepthWithItsStride) {
    const struct {
        TPixelFormat format;
        char stride;
    } cases[] = {{pf1bit, 1}, {pf4bit, 1}, {pf8bit, 1}, {pf16bit, 2}, {pf24bit, 3}, {pf32bit, 4}};
    for (const auto& c : cases) {
        TBitmap bitmap;
        fillPattern(bitmap, 65, 26, c.format);
        TMemoryStream stream;
        CompressBitmap(bitmap, stream);
        EXPECT_EQ(zlibInflate(stream.Bytes())[0], c.stride) << c.format;
        // Writing left the position at the end; decoding reads from the current position.
        stream.SetPosition(0);
        TBitmap restored;
        DecompressBitmap(restored, stream);
        EXPECT_EQ(savedBytes(restored), savedBytes(bitmap)) << c.format;
    }
}

TEST(CompressedBitmap, OtherGraphicsAreStoredUnfiltered) {
    const std::string iconFile("\0\0\1\0\1\0\x10\x10\0\0\1\0\x20\0\4\0\0\0\x16\0\0\0ABCD", 26);
    TIcon icon;
    TMemoryStream iconStream(iconFile);
    icon.LoadFromStream(iconStream);
    // A leading 0 tells the decoder that no filter was used, so the icon's own bytes follow as
    // they are.
    EXPECT_EQ(zlibInflate(compressed(icon)), std::string(1, '\0') + iconFile);
}

TEST(CompressedBitmap, EmptyBitmapFailsBeforeWritingAnything) {
    TBitmap empty;
    TMemoryStream dest;
    EXPECT_THROW(CompressBitmap(empty, dest), EReadError);
    EXPECT_EQ(dest.Size(), 0);
}

class CompressedBitmapDecoding : public testing::Test {
protected:
    void SetUp() override {
        fillPattern(original, 35, 25, pf8bit);
        // Differs from `original` in size and depth, so a target left alone, one emptied and one
        // overwritten all save differently.
        fillPattern(target, 3, 3, pf24bit);
        targetBefore = savedBytes(target);
    }

    // Decodes `stream` into `target`.
    void decode(const std::string& stream) {
        TMemoryStream source(stream);
        DecompressBitmap(target, source);
    }

    TBitmap original;
    TBitmap target;
    std::string targetBefore;
};

TEST_F(CompressedBitmapDecoding, IgnoresBytesAfterTheZlibStream) {
    decode(compressed(original) + "trailing bytes");
    EXPECT_EQ(savedBytes(target), savedBytes(original));
}

TEST_F(CompressedBitmapDecoding, DamagedStreamsFailWithErrorAndLeaveTheBitmap) {
    std::string badAdler = compressed(original);
    // Damages only the checksum at the very end. The pixels still inflate correctly, so this case
    // passes only if the stream is read to its end before the target is changed.
    badAdler.back() = static_cast<char>(badAdler.back() ^ 1);
    std::string badData = compressed(original);
    badData[20] = static_cast<char>(badData[20] ^ 0x55);
    for (const std::string& stream : {std::string("no zlib stream"), badAdler, badData}) {
        try {
            decode(stream);
            ADD_FAILURE() << "no error";
        } catch (const EDecompressionError& error) {
            EXPECT_EQ(error.Message(), "error");
        }
        EXPECT_EQ(savedBytes(target), targetBefore);
    }
}

TEST_F(CompressedBitmapDecoding, StreamCutShortHandsWhatItHoldsToTheBitmapReader) {
    // Unlike a damaged stream, a shortened one is no decompression error: the bytes that could be
    // inflated are passed on. Cutting 20 bytes removes the 4 of the Adler-32 and 16 of the
    // compressed data.
    const std::string stream = compressed(original);
    // Cut inside the pixels: the file is short, the bitmap reader refuses it.
    EXPECT_THROW(decode(stream.substr(0, stream.size() - 20)), EInvalidGraphic);
    EXPECT_EQ(savedBytes(target), targetBefore);
    // Cut only in the Adler-32: every byte of the file is there.
    decode(stream.substr(0, stream.size() - 2));
    EXPECT_EQ(savedBytes(target), savedBytes(original));
    // Every other cut decodes or fails as one of these (EReadError while the
    // first deflate block is too short to give the stride byte); any other
    // error fails the test.
    for (std::size_t length = 0; length < stream.size(); ++length) {
        try {
            decode(stream.substr(0, length));
        } catch (const EReadError&) {
        } catch (const EInvalidGraphic&) {
        }
    }
}

TEST_F(CompressedBitmapDecoding, NothingOrOnlyTheStrideByte) {
    EXPECT_THROW(decode(zlibCompress("")), EReadError);
    EXPECT_EQ(savedBytes(target), targetBefore);
    decode(zlibCompress(std::string(1, '\3')));
    EXPECT_TRUE(target.Empty()) << "an empty file makes an empty bitmap";
}

TEST(CompressedValue, IsTheLengthThenTheZlibStream) {
    // The literal is split because a hex escape takes every hex digit after it, and "abc" would be
    // read as part of \x9C.
    TMemoryStream held("\x78\x9C"
                       "abc");
    TMemoryStream value;
    WriteCompressedValue(value, held);
    // The length is 4 bytes, lowest first, and counts only what follows it: 5 here, for 9 bytes in
    // all.
    EXPECT_EQ(value.Bytes(), std::string("\5\0\0\0\x78\x9C"
                                         "abc",
                                         9));

    value.SetPosition(0);
    const auto back = ReadCompressedValue(value);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Bytes(), held.Bytes());
}

TEST(CompressedValue, ReadingKeepsExactlyTheCountedBytes) {
    const struct {
        const char* name;
        std::string value;
        const char* held; // null: no picture
    } cases[] = {
        {"Zero", std::string("\0\0\0\0abc", 7), nullptr},
        {"Negative",
         std::string("\xFF\xFF\xFF\xFF"
                     "abc",
                     7),
         nullptr},
        {"NoLength", std::string("\3\0\0", 3), nullptr},
        {"Empty", "", nullptr},
        {"Exact", std::string("\3\0\0\0abc", 7), "abc"},
        {"TrailingBytesIgnored", std::string("\2\0\0\0abc", 7), "ab"},
    };
    for (const auto& c : cases) {
        TMemoryStream value(c.value);
        const auto held = ReadCompressedValue(value);
        if (c.held)
            EXPECT_EQ(held ? held->Bytes() : "(none)", c.held) << c.name;
        else
            EXPECT_EQ(held, nullptr) << c.name;
    }
    // A length beyond the bytes present fails before anything is taken for it.
    TMemoryStream tooLong(std::string("\xFF\xFF\xFF\x7F"
                                      "abc",
                                      7));
    // The length is the largest positive 32-bit number, with 3 bytes behind it. Too few bytes
    // raise an error, whereas a zero, negative or incomplete length only means no picture.
    EXPECT_THROW(ReadCompressedValue(tooLong), EReadError);
}

} // namespace
