// TMemoryStream: a stream held in memory, growing as it is written.
#pragma once

#include "Stream.h"

#include <string>
#include <string_view>

class TMemoryStream : public TStream {
public:
    TMemoryStream() = default;
    // A stream holding `bytes`, positioned at its start.
    explicit TMemoryStream(std::string_view bytes) : data_(bytes) {}

    std::size_t Read(void* buffer, std::size_t count) override;
    std::size_t Write(const void* buffer, std::size_t count) override;
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
    std::int64_t Size() override { return static_cast<std::int64_t>(data_.size()); }
    std::string ReadBytes(std::size_t count) override;

    // The whole content, whatever the position.
    const std::string& Bytes() const { return data_; }
    std::string& Bytes() { return data_; }

private:
    std::string data_;
    std::size_t position_ = 0;
};
