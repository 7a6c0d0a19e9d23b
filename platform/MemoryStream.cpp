/*
 * Keeps a growable byte buffer with one position shared by reading, writing and seeking; a seek
 * may pass the end, where reads return 0 and only a write grows the buffer.
 */
#include "MemoryStream.h"

#include <algorithm>
#include <cstring>

std::size_t TMemoryStream::Read(void* buffer, std::size_t count) {
    // The comparison guards an unsigned subtraction: with 4 bytes and position 6 it would wrap to
    // a huge count instead of giving 0.
    const std::size_t available = position_ < data_.size() ? data_.size() - position_ : 0;
    const std::size_t read = std::min(count, available);
    if (read > 0)
        std::memcpy(buffer, data_.data() + position_, read);
    position_ += read;
    return read;
}

std::size_t TMemoryStream::Write(const void* buffer, std::size_t count) {
    if (count == 0)
        return 0;
    if (position_ + count > data_.size())
        data_.resize(position_ + count); // a position past the end leaves zeros between
    std::memcpy(data_.data() + position_, buffer, count);
    position_ += count;
    return count;
}

std::int64_t TMemoryStream::Seek(std::int64_t offset, TSeekOrigin origin) {
    std::int64_t base = 0;
    if (origin == TSeekOrigin::Current)
        base = static_cast<std::int64_t>(position_);
    else if (origin == TSeekOrigin::End)
        base = static_cast<std::int64_t>(data_.size());
    const std::int64_t target = base + offset;
    // Checked before position_ changes, so a failed seek leaves the stream where it was.
    if (target < 0)
        throw EReadError("Stream read error");
    position_ = static_cast<std::size_t>(target);
    return target;
}

void TMemoryStream::Clear() {
    data_.clear();
    position_ = 0;
}
