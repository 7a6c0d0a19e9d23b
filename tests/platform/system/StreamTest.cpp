/*
 * Checks that a memory stream's reads, writes and seeks share one position, and that Read may
 * return fewer bytes than asked while ReadBuffer and CopyFrom throw.
 */
#include "MemoryStream.h"

#include <gtest/gtest.h>

namespace {

TEST(MemoryStream, ReadsWritesAndSeeks) {
    TMemoryStream stream;
    stream.WriteBuffer("hello", 5);
    EXPECT_EQ(stream.Position(), 5);
    // Position 3 of 5: the write overwrites "lo" and extends the stream to 6 bytes.
    stream.Seek(-2, TSeekOrigin::End);
    stream.WriteBuffer("LOW", 3);
    EXPECT_EQ(stream.Bytes(), "helLOW");
    stream.SetPosition(1);
    char buffer[8] = {};
    EXPECT_EQ(stream.Read(buffer, sizeof buffer), 5u);
    EXPECT_STREQ(buffer, "elLOW");
    EXPECT_EQ(stream.Read(buffer, 1), 0u) << "at the end";
    EXPECT_THROW(stream.Seek(-1, TSeekOrigin::Beginning), EReadError);
}

TEST(MemoryStream, ExactReadsAndCopiesFailWhenBytesAreMissing) {
    TMemoryStream source("abcdef");
    char buffer[8];
    source.SetPosition(4);
    EXPECT_THROW(source.ReadBuffer(buffer, 3), EReadError);

    TMemoryStream copy;
    source.SetPosition(1);
    EXPECT_EQ(copy.CopyFrom(source, 3), 3);
    EXPECT_EQ(copy.Bytes(), "bcd");
    // The first copy left the source at 4, so only two bytes remain.
    EXPECT_THROW(copy.CopyFrom(source, 3), EReadError);
    EXPECT_EQ(copy.CopyFrom(source, 0), 6) << "0 copies the whole source from its start";
    EXPECT_EQ(copy.Bytes(), "bcdabcdef");
}

} // namespace
