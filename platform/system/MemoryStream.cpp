/*
 * Keeps a byte string and one position that reading, writing and seeking share. Read hands over
 * what is left, while ReadBytes gives the full count or throws. Seek may go past the end, where
 * Read returns 0.
 */
#include "MemoryStream.h"

#include <algorithm>
#include <cstring>

std::size_t TMemoryStream::Read(void* buffer, std::size_t count) {
    const std::size_t available = position_ < data_.size() ? data_.size() - position_ : 0;
    const std::size_t read = std::min(count, available);
    if (read > 0)
        std::memcpy(buffer, data_.data() + position_, read);
    position_ += read;
    return read;
}

std::string TMemoryStream::ReadBytes(std::size_t count) {
    // The first test keeps the subtraction from wrapping when the position lies past the end.
    if (position_ > data_.size() || count > data_.size() - position_)
        throw EReadError("Stream read error");
    std::string bytes = data_.substr(position_, count);
    position_ += count;
    return bytes;
}

std::size_t TMemoryStream::Write(const void* buffer, std::size_t count) {
    if (count == 0)
        return 0;
    const auto* bytes = static_cast<const char*>(buffer);
    if (position_ >= data_.size()) {
        data_.resize(position_); // a position past the end leaves zeros between
        data_.append(bytes, count);
    } else {
        // Replaces up to the old end and grows by the rest: with 10 bytes, position 8 and count 5,
        // 2 bytes give way to 5, making 13.
        const std::size_t inside = std::min(count, data_.size() - position_);
        data_.replace(position_, inside, bytes, count);
    }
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
    if (target < 0)
        throw EReadError("Stream read error");
    position_ = static_cast<std::size_t>(target);
    return target;
}
