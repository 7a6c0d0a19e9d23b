#include "SysUtils.h"

#include "CodePage.h"
#include "Exception.h"

#include <algorithm>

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
    const auto magnitude = negative ? std::uint64_t{0} - static_cast<std::uint64_t>(value)
                                    : static_cast<std::uint64_t>(value);
    std::string digits = std::to_string(magnitude);
    if (digits.size() < minDigits)
        digits.insert(0, minDigits - digits.size(), '0');
    return negative ? "-" + digits : digits;
}

std::size_t readNumber(std::string_view format, std::size_t& i) {
    std::size_t number = 0;
    while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
        number = number * 10 + static_cast<std::size_t>(format[i] - '0');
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
        if (i >= format.size() || arg == args.end())
            badFormat(format);
        const char type = format[i];
        const auto& value = (arg++)->Value();
        if (type == 'd' && std::holds_alternative<std::int64_t>(value)) {
            result +=
                pad(formatInteger(std::get<std::int64_t>(value), precision), width, leftJustify);
        } else if (type == 's' && std::holds_alternative<std::string>(value)) {
            const std::string& text = std::get<std::string>(value);
            result += pad(hasPrecision ? text.substr(0, precision) : text, width, leftJustify);
        } else {
            badFormat(format);
        }
    }
    if (arg != args.end())
        badFormat(format);
    return result;
}

bool SameText(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [&](char x, char y) { return lower(x) == lower(y); });
}

std::string IntToStr(std::int64_t value) {
    return formatInteger(value, 0);
}

std::size_t LastDelimiter(std::string_view delimiters, std::string_view text) {
    std::size_t found = std::string_view::npos;
    for (std::size_t i = 0; i < text.size(); i += charLength(text, i))
        if (delimiters.find(text[i]) != std::string_view::npos)
            found = i;
    return found;
}

std::string ExtractFilePath(std::string_view path) {
    const std::size_t last = LastDelimiter(pathDelimiters, path);
    return last == std::string_view::npos ? std::string() : std::string(path.substr(0, last + 1));
}

std::string ExtractFileName(std::string_view path) {
    const std::size_t last = LastDelimiter(pathDelimiters, path);
    return std::string(last == std::string_view::npos ? path : path.substr(last + 1));
}
