// Conversions run through iconv, whose "CP932" is Microsoft's code page 932
// (0x5C is the backslash, the NEC and IBM extensions are there). A converter is
// opened once per thread and direction and reset before each use.
#include "CodePage.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>
#include <stdexcept>

namespace {

class Converter {
public:
    Converter(const char* to, const char* from) : handle_(iconv_open(to, from)) {
        if (handle_ == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("iconv cannot convert from ") + from + " to " +
                                     to);
    }
    ~Converter() { iconv_close(handle_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts `input`; where iconv stops at a sequence that it cannot convert,
    // `skipLength` tells how many bytes to pass over and `replacement` is
    // written in their place.
    template <typename SkipLength>
    std::string convert(std::string_view input, std::string_view replacement,
                        SkipLength skipLength) const {
        iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        std::string output;
        output.reserve(input.size() * 3 / 2 + 4);
        char buffer[1024];
        auto* in = const_cast<char*>(input.data());
        std::size_t inLeft = input.size();
        while (inLeft > 0) {
            char* out = buffer;
            std::size_t outLeft = sizeof buffer;
            const std::size_t result = iconv(handle_, &in, &inLeft, &out, &outLeft);
            output.append(buffer, sizeof buffer - outLeft);
            if (result != static_cast<std::size_t>(-1))
                continue;
            if (errno == E2BIG)
                continue;
            // EILSEQ, or EINVAL for a sequence cut off at the end of the input.
            const std::size_t skip = std::min(inLeft, skipLength(in, inLeft));
            output.append(replacement);
            in += skip;
            inLeft -= skip;
            iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        }
        return output;
    }

private:
    iconv_t handle_;
};

// Length of the UTF-8 sequence that a lead byte announces; 1 for ASCII and
// for a byte that cannot start one.
std::size_t announcedUtf8Length(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 1;
}

// Length of the UTF-8 sequence at `bytes` as far as it goes: the announced
// length when all its continuation bytes are there, otherwise how many are,
// so that a broken sequence is passed over byte by byte.
std::size_t utf8SequenceLength(const char* bytes, std::size_t available) {
    const std::size_t length = announcedUtf8Length(static_cast<unsigned char>(bytes[0]));
    for (std::size_t i = 1; i < length; ++i)
        if (i >= available || (static_cast<unsigned char>(bytes[i]) & 0xC0) != 0x80)
            return i;
    return length;
}

} // namespace

bool isCharStart(std::string_view text, std::size_t index) {
    std::size_t position = 0;
    while (position < index)
        position += charLength(text, position);
    return position == index;
}

std::string_view cutAtCharBoundary(std::string_view text, std::size_t maxBytes) {
    if (maxBytes >= text.size())
        return text;
    return text.substr(0, isCharStart(text, maxBytes) ? maxBytes : maxBytes - 1);
}

std::string toUtf8(std::string_view ansi) {
    thread_local const Converter converter("UTF-8", "CP932");
    return converter.convert(ansi, "\xEF\xBF\xBD",
                             [](const char*, std::size_t) { return std::size_t{1}; });
}

std::string validUtf8(std::string_view bytes) {
    std::string valid;
    valid.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        const std::size_t length = utf8SequenceLength(bytes.data() + i, bytes.size() - i);
        // A byte that announces no sequence, or one cut short, stands alone.
        const bool broken = lead >= 0x80 && (length == 1 || length != announcedUtf8Length(lead));
        if (broken) {
            valid += "\xEF\xBF\xBD";
            ++i;
        } else {
            valid.append(bytes.substr(i, length));
            i += length;
        }
    }
    return valid;
}

std::string fromUtf8(std::string_view utf8) {
    thread_local const Converter converter("CP932", "UTF-8");
    return converter.convert(utf8, "?", utf8SequenceLength);
}
