// The profile read: our stand-in for the Windows call GetPrivateProfileStringA,
// reading INI files as Windows does.
//
// The syntax, as Windows reads it (the README's settings section says the same
// for publishers):
// - A line ends at LF, CR or CR LF; the last line needs none. Each line is
//   trimmed of space, TAB and VT at both ends; blank lines are ignored. Lines
//   have no length limit.
// - A line that starts with "[" heads a section; its name runs to the first
//   "]" (or the end of the line) and is trimmed. Text after the "]" is ignored.
// - Any other line with "=" is a key: the name is the text before the first
//   "=", the value the rest, both trimmed. A line whose first character is ";"
//   is a comment. There are no end-of-line comments, and "#" is plain text.
// - Section and key names match whole and regardless of the case of ASCII
//   letters; spaces around the section and key asked for are ignored. Only the
//   first section of a name is searched, and in it the first key of a name
//   counts. Keys before the first section header cannot be read.
// - A value of two or more bytes that starts and ends with the same quote, '
//   or ", loses that one pair. "k=" gives the empty value, not the default.
// - Text is code page 932: the second byte of a double-byte character never
//   counts as "]" and is never case-folded. A file that starts with the
//   UTF-16LE byte order mark is read as UTF-16 and converted to code page 932
//   ("?" for what it cannot hold); a UTF-8 byte order mark is not recognised
//   and stays part of the first line. A NUL byte is an ordinary byte.
// - Only the first 16 MiB of a file are read (MaxProfileBytes): a settings
//   file holds a few kilobytes, and a larger one must not take the program's
//   memory. A key beyond them is not found and gives its default.
//
// The text of the last file read is kept between reads (ProfileCache says
// when); the results are always those of reading the file afresh.
//
// A batch (ScopedProfileBatch) looks at a file once for all its reads: a
// window's settings are read as one, and a file that opens slowly (on
// Windows, looking at a file's stamp opens it) is opened once rather than
// once for every key.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::size_t MaxProfileBytes = std::size_t{16} << 20;

// The settings text of a file's bytes: the bytes themselves, or for a file with
// the UTF-16LE byte order mark, its text converted to code page 932.
std::string ProfileText(std::string_view fileBytes);

// The value of `key` in `section` of the settings text `text`, by the rules
// above; nullopt when the section or the key is missing.
std::optional<std::string> FindProfileString(std::string_view text, std::string_view section,
                                             std::string_view key);

// One line of settings text that the profile read takes notice of: a section
// header, or a key line (a comment or a line without "=" is none).
struct ProfileLine {
    int Line = 0;                   // 1-based
    std::string Section;            // the section it heads or lies in; "" before the first
    std::optional<std::string> Key; // trimmed; nullopt for a section header
    std::string Value;              // as the read gives it: trimmed, one pair of quotes removed
    bool Quoted = false;            // the read removed a pair of quotes
};

// Every such line of the settings text `text`, in order, by the rules above;
// what a publisher's tool needs to list the sections and keys a file holds.
std::vector<ProfileLine> ProfileLines(std::string_view text);

// While one lives, the reads on its thread look at each file once: the
// first read of a file takes its text as any read does (kept, or read
// afresh), and the later reads of that file take the same text, or find the
// file missing again, without looking at it, as if they were made at the
// first read's moment. A change of the file meanwhile shows in the first
// read after the batch. Batches nest; the outermost one ends the batch.
class ScopedProfileBatch {
public:
    ScopedProfileBatch();
    ~ScopedProfileBatch();
    ScopedProfileBatch(const ScopedProfileBatch&) = delete;
    ScopedProfileBatch& operator=(const ScopedProfileBatch&) = delete;
};

// Stand-in for the Windows call of that name, for non-null section and key.
// Writes the value of `key` in `section` of the file `fileName` into `buffer`,
// or `defaultValue` (null counts as "") with its trailing spaces cut when the
// file, the section or the key is missing; a null section or key counts as
// missing. A file name without a folder is looked for in WindowsDirectory().
// A folder, an unreadable file or an empty name counts as a missing file.
// At most `size` - 1 bytes are written, then a NUL; a text cut there loses a
// lead byte left without its second byte. Returns the number of bytes written
// before the NUL; 0, with the buffer untouched, when `size` is 0.
std::uint32_t GetPrivateProfileStringA(const char* section, const char* key,
                                       const char* defaultValue, char* buffer, std::uint32_t size,
                                       const char* fileName);

// For tests and benchmarks: while it lives, the read judges whether a file has
// settled by `now` (nanoseconds since 1970) instead of the system's clock.
class ScopedProfileClock {
public:
    explicit ScopedProfileClock(std::function<std::int64_t()> now);
    ~ScopedProfileClock();
    ScopedProfileClock(const ScopedProfileClock&) = delete;
    ScopedProfileClock& operator=(const ScopedProfileClock&) = delete;

private:
    std::function<std::int64_t()> previous_;
};
