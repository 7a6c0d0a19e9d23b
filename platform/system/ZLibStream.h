// zlib streams over other streams: TCompressionStream writes a zlib stream
// (RFC 1950) of what is written to it, TDecompressionStream reads back what a
// zlib stream holds.
#pragma once

#include "Stream.h"

#include <memory>

// A zlib stream that cannot be inflated: no zlib header, damaged deflate data
// or a wrong Adler-32. Its message is "error".
class EDecompressionError : public Exception {
public:
    using Exception::Exception;
};

class ECompressionError : public Exception {
public:
    using Exception::Exception;
};

// Compresses what is written to it into `dest`, from dest's position on, with
// deflate method 8, 15 window bits, memory level 8, the default strategy and
// `level` (-1: zlib's default, 6). Finish ends the zlib stream; without it
// the stream is left unfinished.
class TCompressionStream : public TStream {
public:
    explicit TCompressionStream(TStream& dest, int level = -1);
    ~TCompressionStream() override;

    std::size_t Read(void* buffer, std::size_t count) override;
    std::size_t Write(const void* buffer, std::size_t count) override;
    // Only the position (bytes written so far) can be asked.
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;

    // Flushes all input, writes the final block and the Adler-32 to `dest`.
    void Finish();

private:
    struct State;
    void deflateInto(int flush);

    TStream& dest_;
    std::unique_ptr<State> state_;
};

// Inflates the zlib stream that starts at the position of `source`. Reads
// return 0 once the zlib stream has ended (bytes after it are not looked at
// as data) or once `source` ends: a stream cut short is no error, it simply
// yields what it holds. Damaged data raises EDecompressionError.
class TDecompressionStream : public TStream {
public:
    explicit TDecompressionStream(TStream& source);
    ~TDecompressionStream() override;

    std::size_t Read(void* buffer, std::size_t count) override;
    std::size_t Write(const void* buffer, std::size_t count) override;
    // Only the position (bytes inflated so far) can be asked.
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;

private:
    struct State;

    TStream& source_;
    std::unique_ptr<State> state_;
};
