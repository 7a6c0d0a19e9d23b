// String and path routines of the platform: formatting, integer to text, and
// taking a path apart into its folder and file name.
//
// Paths are byte strings in code page 932. A path delimiter is "\", "/" or
// ":"; a 0x5C byte that is the second byte of a double-byte character (as in
// "ソ", 0x83 0x5C) is part of that character, not a delimiter.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

// The separator that this platform puts after a folder name; "\" and "/"
// are both read as one wherever a path is taken apart.
#ifdef _WIN32
inline constexpr char PathDelim = '\\';
#else
inline constexpr char PathDelim = '/';
#endif

// One argument of Format: a string for %s or an integer for %d.
class FormatArg {
public:
    FormatArg(std::string_view text) : value_(std::string(text)) {}
    FormatArg(const std::string& text) : value_(text) {}
    FormatArg(const char* text) : value_(std::string(text)) {}
    FormatArg(std::int64_t number) : value_(number) {}
    FormatArg(int number) : value_(static_cast<std::int64_t>(number)) {}

    const std::variant<std::string, std::int64_t>& Value() const { return value_; }

private:
    std::variant<std::string, std::int64_t> value_;
};

// Formats as printf does, for the directives %s and %d with an optional "-"
// (left-justify), width and precision, and %% for "%". For %d the precision is
// the least number of digits, zero-filled ("%.02d" of 1 gives "01"); for %s
// it is the most bytes taken from the argument.
// Throws EConvertError when a directive is unknown, an argument is missing or
// of the other kind, or arguments are left over.
std::string FormatArgs(std::string_view format, std::initializer_list<FormatArg> args);

template <typename... Args>
std::string Format(std::string_view format, const Args&... args) {
    return FormatArgs(format, {FormatArg(args)...});
}

// Case folding of the letters A to Z only; every other byte stays as it is.
constexpr char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
constexpr char asciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// How the case-blind routines below read a text's bytes.
enum class TextBytes : std::uint8_t {
    // Every byte on its own: identifiers and UTF-8 names, where no ASCII byte
    // is part of another character.
    Single,
    // Code page 932: the second byte of a double-byte character (which may be
    // 0x41-0x5A, "A" to "Z") is part of that character and never folded.
    CodePage932,
};

// `text` with the letters A to Z lowered, read as `bytes` says.
std::string asciiLowerCase(std::string_view text, TextBytes bytes);

// True when `a` and `b` are equal but for the case of the letters A to Z,
// read as `bytes` says; a double-byte character must match byte for byte.
bool sameIgnoringAsciiCase(std::string_view a, std::string_view b, TextBytes bytes);

// True when `a` and `b` are equal but for the case of ASCII letters, every
// byte on its own (TextBytes::Single). Only for identifiers and UTF-8 names.
bool SameText(std::string_view a, std::string_view b);

// The value of the hexadecimal digit `c` (0-9, a-f, A-F), or -1 for any
// other byte.
int hexDigitValue(char c);

// The decimal text of `value`, with "-" for a negative one.
std::string IntToStr(std::int64_t value);

// The hexadecimal text of `value` in capitals, zero-filled to at least
// `digits` digits: IntToHex(0x3D, 2) is "3D", IntToHex(0x1F4, 2) is "1F4",
// IntToHex(0, 0) is "0".
std::string IntToHex(std::uint64_t value, int digits);

// Index of the last byte of `text` that is one of `delimiters` and not the
// second byte of a double-byte character; std::string_view::npos when none is.
std::size_t LastDelimiter(std::string_view delimiters, std::string_view text);

// The folder part of `path`: the text up to and including its last "\", "/"
// or ":"; empty when there is none.
std::string ExtractFilePath(std::string_view path);

// The file name of `path`: the text after its last "\", "/" or ":".
std::string ExtractFileName(std::string_view path);
