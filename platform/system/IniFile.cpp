#include "IniFile.h"

#include "Profile.h"
#include "SysUtils.h"

#include <optional>

namespace {

constexpr std::uint32_t profileBufferSize = ProfileValueLimit + 1;

std::optional<std::int32_t> convertHex(std::string_view digits) {
    if (digits.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : digits) {
        const int digit = hexDigitValue(c);
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + static_cast<std::uint64_t>(digit);
        // Checked after each digit, so `value` is at most 0xFFFFFFFF before the next
        // multiplication and cannot wrap 64 bits, however long the text.
        if (value > 0xFFFFFFFFu)
            return std::nullopt;
    }
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

std::optional<std::int32_t> convertDecimal(std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '-' || text.front() == '+'))
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;
    // The negative side reaches one further: "-2147483648" converts, "2147483648" does not.
    const std::uint64_t limit = negative ? 2147483648u : 2147483647u;
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        if (value > limit)
            return std::nullopt;
    }
    // Negated in 64 bits, since 2147483648 does not fit a positive std::int32_t.
    const auto magnitude = static_cast<std::int64_t>(value);
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

} // namespace

std::string TIniFile::ReadString(const std::string& section, const std::string& ident,
                                 const std::string& defaultValue) const {
    char buffer[profileBufferSize];
    const std::uint32_t length =
        GetPrivateProfileStringA(section.c_str(), ident.c_str(), defaultValue.c_str(), buffer,
                                 profileBufferSize, fileName_.c_str());
    return std::string(buffer, length);
}

std::int32_t TIniFile::ReadInteger(const std::string& section, const std::string& ident,
                                   std::int32_t defaultValue) const {
    return IniTextToInt(ReadString(section, ident, ""), defaultValue);
}

std::int32_t IniTextToInt(std::string_view text, std::int32_t defaultValue) {
    std::string converted(text);
    // Runs before leading spaces are skipped: "0x1F" becomes "$1F" and gives 31, while " 0x1F"
    // keeps its "x", fails as decimal and gives the default.
    if (converted.size() > 2 && converted[0] == '0' && (converted[1] == 'x' || converted[1] == 'X'))
        converted.replace(0, 2, "$");
    std::string_view rest = converted;
    while (!rest.empty() && rest.front() == ' ')
        rest.remove_prefix(1);
    const std::optional<std::int32_t> value =
        !rest.empty() && rest.front() == '$' ? convertHex(rest.substr(1)) : convertDecimal(rest);
    return value.value_or(defaultValue);
}
