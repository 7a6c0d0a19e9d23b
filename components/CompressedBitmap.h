// The compressed bitmap format of the CompressedData values that the
// compressed picture controls store in window descriptions.
//
// A value is a 32-bit little-endian length L and then L bytes: one zlib stream
// (deflate method 8, 15 window bits, memory level 8, default strategy, level
// 6, so it begins 78 9C) whose inflated content is one stride byte n (0 to 4)
// and the picture's complete saved file after a byte-wise delta filter with
// distance n (0: unfiltered). The zlib stream's Adler-32 is the only check.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

class TGraphic;
class TMemoryStream;
class TStream;

// The filter distance for a bitmap's bit count: its whole bytes per pixel k
// (bit count / 8, low 8 bits kept); k = 0 gives 1, k = 1 to 4 gives k, a
// larger k gives 0 (no filter).
int StrideForBitCount(std::uint16_t bitCount);

// bytes[i] -= bytes[i - n] (mod 256) for i from the end down to n, so that
// each difference uses the unfiltered predecessor. Nothing when n is 0 or
// size <= n.
void DeltaFilter(std::uint8_t* bytes, std::size_t size, int n);
// bytes[i] += bytes[i - n] (mod 256) for i from n up, undoing DeltaFilter.
void InverseDeltaFilter(std::uint8_t* bytes, std::size_t size, int n);

// Appends to `dest`, at its position, the zlib stream of `graphic`: the graphic
// saves itself; a TBitmap (or subclass) is filtered with the stride of the bit
// count in its info header, any other graphic stored with stride 0.
// A bitmap whose file is shorter than its two headers (an empty bitmap saves
// no bytes) raises EReadError before anything is written to `dest`.
void CompressBitmap(TGraphic& graphic, TStream& dest);

// Inflates the zlib stream at the position of `source`, undoes the filter and
// lets `graphic` load the restored file.
// - No zlib stream, damaged data or a wrong Adler-32: EDecompressionError
//   ("error"); `graphic` is not touched.
// - A stream cut short is no error: what it holds is taken as the file, and
//   the graphic's own reader judges it (a TBitmap raises EInvalidGraphic).
// - Nothing inflates, not even the stride byte: EReadError.
// - Only the stride byte: the graphic loads from no bytes (a TBitmap becomes
//   empty without error).
void DecompressBitmap(TGraphic& graphic, TStream& source);

// Writes a CompressedData value: the size of `held` (a zlib stream) as 4
// bytes little-endian, then all its bytes.
void WriteCompressedValue(TStream& value, TMemoryStream& held);

// Reads a CompressedData value given as a stream at offset 0: null when its
// length is 0 or less or fewer than 4 bytes are there (no picture, no error);
// otherwise a new stream holding exactly the L counted bytes. Fewer than L
// bytes raise EReadError before any memory is taken for them; bytes after the
// first L are ignored.
std::unique_ptr<TMemoryStream> ReadCompressedValue(TStream& value);
