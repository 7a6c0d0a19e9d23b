// A publisher's UTF-8 texts as the viewer reads them: code page 932 with
// CR LF line ends.
#pragma once

#include <optional>
#include <string>
#include <string_view>

class TCheckReport;

// `utf8`, the text of the source file `name` (for findings), in code page 932
// with every line end (LF, CR LF or a lone CR) written CR LF; a UTF-8 byte
// order mark at its start is dropped. Errors in `report`, each with its line
// and column (in characters): a byte that is no UTF-8, a character that code
// page 932 cannot hold (with the character and its code), a text over the
// text box's 65,535 bytes once converted; nullopt then. Characters that only
// Windows' Shift-JIS has are converted: koma-check's own check of the
// catalogue made gives its note on them.
std::optional<std::string> ConvertText(const std::string& name, std::string_view utf8,
                                       TCheckReport& report);

// The first character of `utf8` that code page 932 cannot hold, as an error
// message naming it ("「…」(U+XXXX) は Shift-JIS にありません"), with its
// place; nullopt when every character converts. Bytes that are no UTF-8 are
// such a character too.
struct TUnconvertible {
    int Line = 0;
    int Column = 0;
    std::string Message;
};
std::optional<TUnconvertible> FirstUnconvertible(std::string_view utf8);
