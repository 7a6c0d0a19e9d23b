#include "Profile.h"

#include "CodePage.h"
#include "ProfileCache.h"
#include "SysUtils.h"
#include "SystemPaths.h"
#include "Utf8Sequence.h"

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <utility>

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v';
}

std::string_view trim(std::string_view text, bool (*blank)(char)) {
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Index of the first `mark` that starts a character, or npos.
std::size_t findChar(std::string_view text, char mark) {
    // Steps by whole characters because "]" (0x5D) can also be the second byte of a double-byte
    // character, where a plain find would stop too early.
    for (std::size_t i = 0; i < text.size(); i += charLength(text, i))
        if (text[i] == mark)
            return i;
    return std::string_view::npos;
}

std::string_view unquote(std::string_view value) {
    // The length test keeps a lone quote from counting as both ends of a pair.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

// UTF-16LE to UTF-8; an unpaired surrogate becomes U+FFFD, an odd last byte
// is dropped.
std::string utf16leToUtf8(std::string_view bytes) {
    std::string out;
    // An upper bound: a two-byte unit gives at most three bytes, and a surrogate pair turns four
    // bytes into four.
    out.reserve(bytes.size() * 3 / 2);
    const auto unit = [&](std::size_t i) {
        return static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                     static_cast<unsigned char>(bytes[i + 1]) << 8);
    };
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const char16_t first = unit(i);
        // A high surrogate needs a full second unit, so all of bytes i to i + 3 must exist;
        // otherwise it falls through to U+FFFD.
        if (first >= 0xD800 && first <= 0xDBFF && i + 3 < bytes.size()) {
            const char16_t second = unit(i + 2);
            if (second >= 0xDC00 && second <= 0xDFFF) {
                // Joins ten bits from each half: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
                // 0x1F600. The extra step of i skips the second half.
                appendUtf8(out, 0x10000 + ((char32_t{first} - 0xD800) << 10) + (second - 0xDC00));
                i += 2;
                continue;
            }
        }
        appendUtf8(out, first >= 0xD800 && first <= 0xDFFF ? char32_t{0xFFFD} : first);
    }
    return out;
}

// The kept text of the process's reads.
ProfileCache& processCache() {
    static ProfileCache cache(ProfileSources::System());
    return cache;
}

// The files a batch on this thread has looked at, with what it found (null
// for a file that could not be read); none outside a batch.
struct Batch {
    int depth = 0;
    std::map<std::string, std::shared_ptr<const std::string>, std::less<>> looked;
};

// Each thread has its own batch, so this state needs no lock and a batch does not affect reads on
// other threads.
thread_local Batch batch;

// The settings text of the file at `path`, or null when it cannot be read:
// within a batch, what the batch's first look at the file found.
std::shared_ptr<const std::string> settingsText(const std::string& path) {
    if (batch.depth == 0)
        return processCache().Text(path);
    if (const auto found = batch.looked.find(path); found != batch.looked.end())
        return found->second;
    // A null result is stored too, so a missing file is not looked for again. The key is the path
    // as spelled; two spellings of one file are two entries.
    auto text = processCache().Text(path);
    batch.looked.emplace(path, text);
    return text;
}

} // namespace

// The clock belongs to the shared process cache, so the swap reaches reads on every thread.
// Overlapping objects must end in reverse order of creation, or an earlier clock is put back too
// soon.
ScopedProfileClock::ScopedProfileClock(ProfileClock now)
    : previous_(processCache().SetClock(std::move(now))) {}

ScopedProfileClock::~ScopedProfileClock() {
    processCache().SetClock(std::move(previous_));
}

ScopedProfileBatch::ScopedProfileBatch() {
    ++batch.depth;
}

ScopedProfileBatch::~ScopedProfileBatch() {
    // Only the outermost batch clears the map; an inner one ending must leave its entries for the
    // reads still to come.
    if (--batch.depth == 0)
        batch.looked.clear();
}

std::string ProfileText(std::string_view fileBytes) {
    if (fileBytes.starts_with("\xFF\xFE"))
        return fromUtf8(utf16leToUtf8(fileBytes.substr(2)));
    return std::string(fileBytes);
}

namespace {

// Calls `visit` with each non-blank line of `text`, trimmed, and its 1-based
// number, until `visit` returns false.
template <typename Visit>
void forEachLine(std::string_view text, Visit visit) {
    std::size_t lineStart = 0;
    int number = 0;
    while (lineStart < text.size()) {
        std::size_t lineEnd = text.find_first_of("\r\n", lineStart);
        if (lineEnd == std::string_view::npos)
            lineEnd = text.size();
        const std::string_view line = trim(text.substr(lineStart, lineEnd - lineStart), isBlank);
        lineStart = lineEnd + (text.substr(lineEnd).starts_with("\r\n") ? 2 : 1);
        ++number;
        if (!line.empty() && !visit(number, line))
            return;
    }
}

// The name a section header line gives, trimmed.
std::string_view sectionName(std::string_view header) {
    // Without a "]", findChar gives npos and substr then takes the whole rest of the line.
    return trim(header.substr(1, findChar(header.substr(1), ']')), isBlank);
}

} // namespace

std::optional<std::string> FindProfileString(std::string_view text, std::string_view section,
                                             std::string_view key) {
    // Only spaces are cut from the names asked for, while names in the text also lose TAB and VT.
    // A name asked for with a TAB at either end therefore matches nothing.
    const auto isSpace = [](char c) { return c == ' '; };
    section = trim(section, isSpace);
    key = trim(key, isSpace);

    bool inSection = false;
    bool passed = false;
    std::optional<std::string> value;
    forEachLine(text, [&](int, std::string_view line) {
        if (line.front() == '[') {
            // Only the first section of the name counts.
            passed = inSection;
            // When the section was already entered, this header ends the search, even if it
            // repeats the name.
            inSection = sameIgnoringAsciiCase(sectionName(line), section, TextBytes::CodePage932);
            return !passed;
        }
        if (!inSection || line.front() == ';')
            return true;
        const std::size_t equals = findChar(line, '=');
        if (equals == std::string_view::npos ||
            !sameIgnoringAsciiCase(trim(line.substr(0, equals), isBlank), key,
                                   TextBytes::CodePage932))
            return true;
        // Trimming comes before unquoting, so blanks inside the quotes survive: k = " a " gives
        // the value with both its spaces.
        value = std::string(unquote(trim(line.substr(equals + 1), isBlank)));
        return false;
    });
    return value;
}

// Unlike FindProfileString, this keeps repeated sections and keys, and keys before the first
// header, whose section is empty.
std::vector<ProfileLine> ProfileLines(std::string_view text) {
    std::vector<ProfileLine> lines;
    std::string section;
    forEachLine(text, [&](int number, std::string_view line) {
        if (line.front() == '[') {
            section = std::string(sectionName(line));
            lines.push_back({number, section, std::nullopt, {}, false});
            return true;
        }
        const std::size_t equals = findChar(line, '=');
        if (line.front() == ';' || equals == std::string_view::npos)
            return true;
        const std::string_view written = trim(line.substr(equals + 1), isBlank);
        const std::string_view value = unquote(written);
        // A differing length shows that unquote removed a pair, as it returns its input unchanged
        // otherwise.
        lines.push_back({number, section, std::string(trim(line.substr(0, equals), isBlank)),
                         std::string(value), value.size() != written.size()});
        return true;
    });
    return lines;
}

std::uint32_t GetPrivateProfileStringA(const char* section, const char* key,
                                       const char* defaultValue, char* buffer, std::uint32_t size,
                                       const char* fileName) {
    // Must come first: size - 1 below would wrap around for 0, and there is no room even for the
    // NUL.
    if (size == 0)
        return 0;

    std::optional<std::string> value;
    if (section && key && fileName && *fileName) {
        std::string path = fileName;
        // Any delimiter counts as a folder, so "C:koma.ini" is used as it stands, while "koma.ini"
        // is put under WindowsDirectory().
        if (ExtractFilePath(path).empty())
            path = WindowsDirectory() + PathDelim + path;
        if (const auto text = settingsText(path))
            value = FindProfileString(*text, section, key);
    }
    if (!value) {
        std::string_view fallback = defaultValue ? defaultValue : "";
        // Only the default is cut here; a found value keeps trailing spaces that its quotes
        // protected.
        while (!fallback.empty() && fallback.back() == ' ')
            fallback.remove_suffix(1);
        value = std::string(fallback);
    }

    // With size 4, "ab" followed by a double-byte character has room for three bytes; the lone
    // lead byte is dropped and 2 is returned.
    const std::string_view written = cutAtCharBoundary(*value, size - 1);
    std::memcpy(buffer, written.data(), written.size());
    buffer[written.size()] = '\0';
    return static_cast<std::uint32_t>(written.size());
}
