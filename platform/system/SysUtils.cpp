/*
 * Formats text and numbers, compares text without regard to ASCII case, and splits paths. Where
 * text may be code page 932, the loops advance by character length, so a second byte that looks
 * like a letter or a delimiter is passed over. FormatArgs reads each directive from left to right
 * and sends every mismatch to badFormat, which throws.
 */
#include "SysUtils.h"

#include "CodePage.h"
#include "Exception.h"

namespace {

constexpr std::string_view pathDelimiters = "\\/:";

[[noreturn]] void badFormat(std::string_view format) {
    throw EConvertError("Format '" + std::string(format) +
                        "' invalid or incompatible with argument");
}

std::string pad(std::string text, std::size_t width, bool leftJustify) {
    if (text.size() >= width)
        return text;
    const std::string fill(width - text.size(), ' ');
    return leftJustify ? text + fill : fill + text;
}

std::string formatInteger(std::int64_t value, std::size_t minDigits) {
    // The magnitude of the most negative value does not fit the signed type.
    const bool negative = value < 0;
    // Negating in unsigned arithmetic wraps correctly: -5 becomes 2^64 - 5, and 0 minus that is 5.
    const auto magnitude = negative ? std::uint64_t{0} - static_cast<std::uint64_t>(value)
                                    : static_cast<std::uint64_t>(value);
    std::string digits = std::to_string(magnitude);
    // The sign is not counted as a digit, so -3 with two digits gives "-03".
    if (digits.size() < minDigits)
        digits.insert(0, minDigits - digits.size(), '0');
    return negative ? "-" + digits : digits;
}

// The length of the character at `index`, as the case-blind routines read it.
std::size_t characterLength(std::string_view text, std::size_t index, TextBytes bytes) {
    return bytes == TextBytes::CodePage932 ? charLength(text, index) : 1;
}

std::size_t readNumber(std::string_view format, std::size_t& i) {
    std::size_t number = 0;
    while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
        number = number * 10 + static_cast<std::size_t>(format[i] - '0');
        // Checked after every digit, so the number never passes 40969 before the throw and cannot
        // overflow. With no digits the result is 0 and i stays put.
        if (number > 4096)
            badFormat(format);
        ++i;
    }
    return number;
}

} // namespace

std::string FormatArgs(std::string_view format, std::initializer_list<FormatArg> args) {
    std::string result;
    const FormatArg* arg = args.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            result += format[i];
            continue;
        }
        if (++i < format.size() && format[i] == '%') {
            result += '%';
            continue;
        }
        const bool leftJustify = i < format.size() && format[i] == '-';
        if (leftJustify)
            ++i;
        const std::size_t width = readNumber(format, i);
        bool hasPrecision = false;
        std::size_t precision = 0;
        if (i < format.size() && format[i] == '.') {
            ++i;
            hasPrecision = true;
            precision = readNumber(format, i);
        }
        // Catches a format that ends inside a directive, such as "50%", as well as one with more
        // directives than arguments.
        if (i >= format.size() || arg == args.end())
            badFormat(format);
        const char type = format[i];
        const auto& value = (arg++)->Value();
        if (type == 'd' && std::holds_alternative<std::int64_t>(value)) {
            // Precision is applied before width: "%5.2d" of -3 makes "-03", then pads it to "
            // -03".
            result +=
                pad(formatInteger(std::get<std::int64_t>(value), precision), width, leftJustify);
        } else if (type == 's' && std::holds_alternative<std::string>(value)) {
            const std::string& text = std::get<std::string>(value);
            // Precision and width both count bytes, not characters.
            result += pad(hasPrecision ? text.substr(0, precision) : text, width, leftJustify);
        } else {
            badFormat(format);
        }
    }
    if (arg != args.end())
        badFormat(format);
    return result;
}

std::string asciiLowerCase(std::string_view text, TextBytes bytes) {
    std::string lowered(text);
    // Visits only the first byte of each character; a lead byte lies outside A to Z, so asciiLower
    // leaves it alone.
    for (std::size_t i = 0; i < lowered.size(); i += characterLength(lowered, i, bytes))
        lowered[i] = asciiLower(lowered[i]);
    return lowered;
}

bool sameIgnoringAsciiCase(std::string_view a, std::string_view b, TextBytes bytes) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size();) {
        // Lengths are taken from a alone. That is enough because everything before i has matched,
        // and a double-byte character must equal the same bytes of b: 83 41 and 83 61 differ in
        // code page 932 but match under Single.
        const std::size_t length = characterLength(a, i, bytes);
        if (length == 1 ? asciiLower(a[i]) != asciiLower(b[i])
                        : a.substr(i, length) != b.substr(i, length))
            return false;
        i += length;
    }
    return true;
}

bool SameText(std::string_view a, std::string_view b) {
    return sameIgnoringAsciiCase(a, b, TextBytes::Single);
}

int hexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string IntToStr(std::int64_t value) {
    return formatInteger(value, 0);
}

std::string IntToHex(std::uint64_t value, int digits) {
    constexpr char hexDigits[] = "0123456789ABCDEF";
    std::string reversed;
    // Runs at least once so that 0 still gives a digit. Digits come out lowest first: 0x1F4
    // collects "4F1", which is reversed at the end.
    do {
        reversed += hexDigits[value & 15];
        value >>= 4;
    } while (value != 0 || static_cast<int>(reversed.size()) < digits);
    return {reversed.rbegin(), reversed.rend()};
}

std::size_t LastDelimiter(std::string_view delimiters, std::string_view text) {
    std::size_t found = std::string_view::npos;
    // Scans from the front, since whether a byte is the second half of a character depends on what
    // precedes it.
    for (std::size_t i = 0; i < text.size(); i += charLength(text, i))
        if (delimiters.find(text[i]) != std::string_view::npos)
            found = i;
    return found;
}

std::string ExtractFilePath(std::string_view path) {
    const std::size_t last = LastDelimiter(pathDelimiters, path);
    // Keeps the delimiter, so this and ExtractFileName join back to the full path: "C:\a\b.ini"
    // splits into "C:\a\" and "b.ini".
    return last == std::string_view::npos ? std::string() : std::string(path.substr(0, last + 1));
}

std::string ExtractFileName(std::string_view path) {
    // A path that ends in a delimiter gives an empty name.
    const std::size_t last = LastDelimiter(pathDelimiters, path);
    return std::string(last == std::string_view::npos ? path : path.substr(last + 1));
}
