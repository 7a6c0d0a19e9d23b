// The part of TOML that a catalogue's manifest needs, read strictly: tables
// `[name]` and arrays of tables `[[name]]` at the top level, `key = value`
// with bare keys (letters, digits, "_" and "-"), and values that are basic
// strings ("…" with the escapes \" \\ \b \t \n \f \r \uXXXX \UXXXXXXXX),
// literal strings ('…'), decimal integers (an optional sign, "_" between
// digits), booleans, arrays (over several lines, a trailing comma allowed)
// and inline tables ({ key = value, … } on one line). Comments run from "#"
// to the end of the line. Anything else, dotted or quoted keys, multi-line
// strings, floats and dates among it, is an error, as is a key given twice in
// one table, a table given twice, or a file that is not UTF-8.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct TTomlValue;

// A table's entries in the order the file gives them.
using TTomlTable = std::vector<std::pair<std::string, TTomlValue>>;

struct TTomlValue {
    enum Kind { String, Integer, Boolean, Array, Table } What = String;
    std::string Text; // a string's characters, UTF-8
    std::int64_t Number = 0;
    bool Flag = false;
    std::vector<TTomlValue> Items; // an array's values
    TTomlTable Entries;            // a table's (an inline table, or [name])
    // Where the value starts in the file (a table of [name]: its header);
    // 1-based, the column counted in characters.
    int Line = 0;
    int Column = 0;
    // Where its key stands, for a value that is a table's entry.
    int KeyLine = 0;
    int KeyColumn = 0;

    // The entry of `key`, or nullptr.
    const TTomlValue* Find(std::string_view key) const;
};

// A file that breaks the rules above, at its place.
class TTomlError : public std::runtime_error {
public:
    TTomlError(int line, int column, const std::string& message)
        : std::runtime_error(message), Line(line), Column(column) {}
    int Line;
    int Column;
};

// The document in `text` as its top-level table: `[name]` is an entry of kind
// Table, `[[name]]` an Array of Tables. Throws TTomlError at the first
// mistake.
TTomlValue ParseToml(std::string_view text);
