/*
 * Builds exact-count transfers on the virtual Read, Write and Seek: short reads are repeated until
 * done, while a short write throws at once.
 */
#include "Stream.h"

#include <algorithm>

std::int64_t TStream::Size() {
    // Measures by seeking to the end, then restores the position.
    const std::int64_t position = Position();
    const std::int64_t size = Seek(0, TSeekOrigin::End);
    Seek(position, TSeekOrigin::Beginning);
    return size;
}

void TStream::ReadBuffer(void* buffer, std::size_t count) {
    auto* bytes = static_cast<char*>(buffer);
    while (count > 0) {
        const std::size_t read = Read(bytes, count);
        if (read == 0)
            throw EReadError("Stream read error");
        bytes += read;
        count -= read;
    }
}

std::string TStream::ReadBytes(std::size_t count) {
    std::string bytes(count, '\0');
    ReadBuffer(bytes.data(), count);
    return bytes;
}

void TStream::WriteBuffer(const void* buffer, std::size_t count) {
    if (count > 0 && Write(buffer, count) != count)
        throw EWriteError("Stream write error");
}

std::int64_t TStream::CopyFrom(TStream& source, std::int64_t count) {
    // Rewinding first matters: Size puts the position back at 0, where the copy starts.
    if (count == 0) {
        source.SetPosition(0);
        count = source.Size();
    }
    char buffer[65536];
    for (std::int64_t left = count; left > 0;) {
        // Copying 100000 bytes takes chunks of 65536 and 34464.
        const auto chunk =
            static_cast<std::size_t>(std::min<std::int64_t>(left, std::int64_t{sizeof buffer}));
        source.ReadBuffer(buffer, chunk);
        WriteBuffer(buffer, chunk);
        left -= static_cast<std::int64_t>(chunk);
    }
    return count;
}
