// Conversions run through iconv, whose "CP932" is Microsoft's code page 932
// (0x5C is the backslash, the NEC and IBM extensions are there). A converter is
// opened once per thread and direction and reset before each use.
#include "CodePage.h"
#include "Utf8Sequence.h"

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

} // namespace

std::string toUtf8(std::string_view ansi) {
    thread_local const Converter converter("UTF-8", "CP932");
    return converter.convert(ansi, replacementCharacter,
                             [](const char*, std::size_t) { return std::size_t{1}; });
}

std::string fromUtf8(std::string_view utf8) {
    thread_local const Converter converter("CP932", "UTF-8");
    return converter.convert(utf8, "?", utf8SequenceLength);
}
