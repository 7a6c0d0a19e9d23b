// TIniFile: reads strings and integers from an INI file through the profile
// read. It keeps only the path; every read is a profile read of the file (what
// that keeps between reads: Profile.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// A string read gives at most this many bytes of a value (its buffer of 1024
// bytes holds the terminating NUL too); a longer value comes back cut.
inline constexpr std::size_t ProfileValueLimit = 1023;

class TIniFile {
public:
    // Binds the reader to `fileName`, stored unchanged; touches no file.
    explicit TIniFile(std::string fileName) : fileName_(std::move(fileName)) {}

    const std::string& FileName() const { return fileName_; }

    // The value of `ident` in `section`, or `defaultValue` (trailing spaces
    // cut) when the file, the section or the key is missing: one profile read
    // with a buffer of 1024 bytes, so at most ProfileValueLimit bytes come back.
    std::string ReadString(const std::string& section, const std::string& ident,
                           const std::string& defaultValue) const;

    // The value of `ident` in `section` converted by IniTextToInt, or
    // `defaultValue` when it is missing or does not convert.
    std::int32_t ReadInteger(const std::string& section, const std::string& ident,
                             std::int32_t defaultValue) const;

private:
    std::string fileName_;
};

// The integer conversion of ReadInteger. A text longer than 2 bytes that
// starts with "0x" or "0X" has those two replaced by "$". Then, after leading
// spaces: an optional "+" or "-" and decimal digits up to the end, within the
// signed 32-bit range; or "$" and hexadecimal digits up to the end whose value
// fits in 32 bits, taken as the 32 bits of the result ("$FFFFFFFF" is -1).
// Leading zeros count towards neither limit. Anything else gives
// `defaultValue`.
std::int32_t IniTextToInt(std::string_view text, std::int32_t defaultValue);
