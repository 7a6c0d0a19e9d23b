// TStream: a sequence of bytes with a position. Read and Write move as many
// bytes as they can; ReadBuffer and WriteBuffer move exactly the number asked
// or raise the stream read or write error.
#pragma once

#include "Exception.h"

#include <cstddef>
#include <cstdint>
#include <string>

// A stream that ends before the bytes asked for, or a count that does not fit
// the bytes present.
class EReadError : public Exception {
public:
    using Exception::Exception;
};

class EWriteError : public Exception {
public:
    using Exception::Exception;
};

enum class TSeekOrigin { Beginning, Current, End };

class TStream {
public:
    TStream() = default;
    virtual ~TStream() = default;
    TStream(const TStream&) = delete;
    TStream& operator=(const TStream&) = delete;

    // Up to `count` bytes into `buffer`; the number read, 0 at the end.
    virtual std::size_t Read(void* buffer, std::size_t count) = 0;
    // Up to `count` bytes from `buffer`; the number written.
    virtual std::size_t Write(const void* buffer, std::size_t count) = 0;
    // Moves the position; returns the new one. Throws EReadError for a
    // stream that cannot move there.
    virtual std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) = 0;

    std::int64_t Position() { return Seek(0, TSeekOrigin::Current); }
    void SetPosition(std::int64_t position) { Seek(position, TSeekOrigin::Beginning); }
    virtual std::int64_t Size();

    // Exactly `count` bytes, or EReadError ("Stream read error").
    void ReadBuffer(void* buffer, std::size_t count);
    // Exactly `count` bytes as a string, or EReadError.
    virtual std::string ReadBytes(std::size_t count);
    // Exactly `count` bytes, or EWriteError ("Stream write error").
    void WriteBuffer(const void* buffer, std::size_t count);

    // Copies exactly `count` bytes from the position of `source` to this
    // stream; with `count` 0 the whole of `source` from its start. A source
    // that ends sooner raises EReadError; what was copied before stays.
    // Returns the number of bytes copied.
    std::int64_t CopyFrom(TStream& source, std::int64_t count);
};
