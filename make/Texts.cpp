/*
 * Turns a publisher's UTF-8 text into code page 932, and finds the place of the first character
 * that stands in the way. ConvertText evens out the line ends, converts the whole text at once and
 * looks only for signs of loss. When there are such signs, FirstUnconvertible goes through the
 * source text character by character to name the culprit. The usual good text is thus converted
 * once, and the slow search is kept for bad ones.
 */
#include "Texts.h"

#include "CheckReport.h"
#include "CodePage.h"
#include "Memo.h"
#include "Utf8Sequence.h"

#include <cstdint>
#include <cstdio>

namespace {

// `sequence` must be one well-formed UTF-8 character, since neither its length nor its lead byte
// is checked here. Example: E3 81 82 gives 0x3000 | 0x40 | 0x02 = 0x3042.
std::uint32_t codePoint(std::string_view sequence) {
    // The cast through unsigned char keeps bytes from 0x80 up from turning into negative numbers
    // where char is signed.
    const auto byte = [&](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(sequence[i]));
    };
    switch (sequence.size()) {
    case 1:
        return byte(0);
    case 2:
        return (byte(0) & 0x1F) << 6 | (byte(1) & 0x3F);
    case 3:
        return (byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
    default:
        return (byte(0) & 0x07) << 18 | (byte(1) & 0x3F) << 12 | (byte(2) & 0x3F) << 6 |
               (byte(3) & 0x3F);
    }
}

std::string codeName(std::uint32_t code) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(code));
    return buffer;
}

} // namespace

std::optional<TUnconvertible> FirstUnconvertible(std::string_view utf8) {
    int line = 1, column = 1;
    for (std::size_t i = 0; i < utf8.size();) {
        const char c = utf8[i];
        if (c == '\n' || c == '\r') {
            // CR LF counts as one line end and a lone CR as one too, as in ConvertText, so line
            // numbers fit the source file.
            i += c == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n' ? 2u : 1u;
            ++line;
            column = 1;
            continue;
        }
        const std::size_t length = wellFormedUtf8Length(utf8.substr(i));
        if (length == 0) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned char>(c));
            return TUnconvertible{
                line, column, std::string("UTF-8 として読めないバイト（") + hex + "）があります"};
        }
        // A "?" of the text itself has length 1 and is passed over by the test below.
        const std::string_view character = utf8.substr(i, length);
        // "?" is what the conversion makes of a character it cannot hold.
        if (length > 1 && fromUtf8(character) == "?")
            return TUnconvertible{line, column,
                                  "「" + std::string(character) + "」（" +
                                      codeName(codePoint(character)) +
                                      "）は Shift-JIS（コードページ 932）にない文字です"};
        i += length;
        ++column;
    }
    return std::nullopt;
}

std::optional<std::string> ConvertText(const std::string& name, std::string_view utf8,
                                       TCheckReport& report) {
    if (utf8.starts_with("\xEF\xBB\xBF"))
        utf8.remove_prefix(3);
    std::string crlf;
    // A sixteenth more leaves room for the added CRs when LF lines average 16 bytes or more; with
    // shorter lines the string just grows.
    crlf.reserve(utf8.size() + utf8.size() / 16);
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        if (c == '\r' || c == '\n') {
            crlf += "\r\n";
            // Skips the LF of a CR LF, which would otherwise become a second line end.
            if (c == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n')
                ++i;
        } else {
            crlf += c;
        }
    }
    std::string converted = fromUtf8(crlf);
    // Only a text with more "?" than it had can hold a character that did not convert.
    const auto questions = [](std::string_view text) {
        std::size_t count = 0;
        for (const char c : text)
            count += c == '?';
        return count;
    };
    if (questions(converted) != questions(crlf) || FirstInvalidCp932(converted)) {
        // Searches `utf8`, not `crlf` or `converted`, so the place is that of the source. If
        // nothing is found, the conversion stands.
        if (const std::optional<TUnconvertible> bad = FirstUnconvertible(utf8)) {
            report.Add({TSeverity::Error, "make.text-not-cp932", name, bad->Line, bad->Column,
                        bad->Message});
            return std::nullopt;
        }
    }
    // Measured after the conversion, because the sizes differ: a kana takes three bytes in UTF-8
    // and two here, while each bare LF has gained a CR. The message spells the limit out, so it
    // has to change along with MemoTextLimit.
    if (converted.size() > MemoTextLimit) {
        report.Add({TSeverity::Error, "make.text-too-large", name, 0, 0,
                    "Shift-JIS にすると " + std::to_string(converted.size()) +
                        " バイトで、テキスト欄の 65,535 バイトを超えます"});
        return std::nullopt;
    }
    return converted;
}
