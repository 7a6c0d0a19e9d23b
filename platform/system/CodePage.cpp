#include "CodePage.h"

#include "Utf8Sequence.h"

#include <utility>
#include <vector>

namespace {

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

std::optional<BadBytes> FindCharacter(std::string_view text,
                                      const std::function<bool(std::string_view)>& wanted) {
    const auto found = findCharacter(text, wanted);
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
