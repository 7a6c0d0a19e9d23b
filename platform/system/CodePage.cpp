// Conversions run through iconv, whose "CP932" is Microsoft's code page 932
// (0x5C is the backslash, the NEC and IBM extensions are there). A converter is
// opened once per thread and direction and reset before each use.
#include "CodePage.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>
#include <stdexcept>
#include <utility>
#include <vector>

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

// Length of the well-formed UTF-8 sequence that starts `bytes` (1 for ASCII),
// or 0 when none does: the ranges of the second byte rule out overlong forms,
// surrogates and code points above U+10FFFF.
std::size_t wellFormedUtf8Length(std::string_view bytes) {
    const auto lead = static_cast<unsigned char>(bytes[0]);
    if (lead < 0x80)
        return 1;
    const std::size_t length = announcedUtf8Length(lead);
    if (length == 1 || bytes.size() < length)
        return 0;
    const auto second = static_cast<unsigned char>(bytes[1]);
    const unsigned char lowest = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
    const unsigned char highest = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
    if (second < lowest || second > highest)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if ((static_cast<unsigned char>(bytes[i]) & 0xC0) != 0x80)
            return 0;
    return length;
}

constexpr std::string_view replacementCharacter = "\xEF\xBF\xBD";

// Which double-byte codes iconv converts, filled once from toUtf8 itself, so
// that a text judged valid is one that the viewer shows without a "�".
bool isAssignedDoubleByteCode(unsigned char lead, unsigned char trail) {
    static const std::vector<bool> assigned = [] {
        std::vector<bool> codes(0x10000);
        for (unsigned first = 0x81; first <= 0xFC; ++first)
            for (unsigned second = 0x40; second <= 0xFC; ++second)
                if (isLeadByte(static_cast<unsigned char>(first)) &&
                    isTrailByte(static_cast<unsigned char>(second))) {
                    const char code[] = {static_cast<char>(first), static_cast<char>(second)};
                    codes[(first << 8) | second] =
                        toUtf8(std::string_view(code, 2)).find(replacementCharacter) ==
                        std::string::npos;
                }
        return codes;
    }();
    return assigned[(static_cast<unsigned>(lead) << 8) | trail];
}

// True for a character as charLength cuts it that code page 932 has.
bool isCp932Character(std::string_view character) {
    const auto first = static_cast<unsigned char>(character[0]);
    if (character.size() == 2)
        return isAssignedDoubleByteCode(first, static_cast<unsigned char>(character[1]));
    return !isLeadByte(first) && first != 0x80 && first != 0xA0 && first < 0xFD;
}

// True for a double-byte code in rows 1-8 or 16-84 of the 94 x 94 set, where
// JIS X 0208 has all its characters. Each lead byte holds two rows, counted on
// from 0x81 and again from 0xE0 (row 63); second bytes below 0x9F are the first
// row of the two. Row 13 is NEC's, rows 89-92 the NEC-selected IBM extensions,
// rows 95-120 the user-defined area and the IBM extensions.
bool isJisX0208Row(unsigned char lead, unsigned char trail) {
    const int pair = lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + 31;
    const int row = 2 * pair + (trail < 0x9F ? 1 : 2);
    return (row >= 1 && row <= 8) || (row >= 16 && row <= 84);
}

// The first character of `text` (as charLength cuts it) that `wanted` accepts,
// and its place.
template <typename Wanted>
std::optional<std::pair<TextPlace, std::string_view>> findCharacter(std::string_view text,
                                                                    Wanted wanted) {
    TextPlace place{1, 1};
    bool afterCr = false;
    for (std::size_t i = 0; i < text.size();) {
        const std::string_view character = text.substr(i, charLength(text, i));
        if (wanted(character))
            return std::pair{place, character};
        i += character.size();
        // The LF of a CR LF ends no second line.
        if (character == "\r" || (character == "\n" && !afterCr))
            place = {place.Line + 1, 1};
        else if (character != "\n")
            ++place.Column;
        afterCr = character == "\r";
    }
    return std::nullopt;
}

} // namespace

std::optional<BadBytes> FirstInvalidCp932(std::string_view text) {
    const auto found = findCharacter(
        text, [](std::string_view character) { return !isCp932Character(character); });
    if (!found)
        return std::nullopt;
    return BadBytes{found->first, std::string(found->second)};
}

bool LooksLikeUtf8(std::string_view text) {
    bool multiByte = false;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = wellFormedUtf8Length(text.substr(i));
        if (length == 0)
            return false;
        multiByte = multiByte || length > 1;
        i += length;
    }
    return multiByte;
}

std::optional<OutsideJis> FirstOutsideJisX0208(std::string_view text) {
    const auto found = findCharacter(text, [](std::string_view character) {
        if (character.size() != 2 || !isCp932Character(character))
            return false;
        return !isJisX0208Row(static_cast<unsigned char>(character[0]),
                              static_cast<unsigned char>(character[1]));
    });
    if (!found)
        return std::nullopt;
    return OutsideJis{found->first, toUtf8(found->second)};
}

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
    return converter.convert(ansi, replacementCharacter,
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
            valid += replacementCharacter;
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
