/*
 * Reads a small part of TOML into a tree of TTomlValue: bare keys, tables one level below the
 * root, arrays of tables, one-line strings, integers, booleans, arrays and inline tables.
 * ParseToml hands the text to a Parser, which goes over it once, looking with peek and moving with
 * advance, which also keeps the line and column for errors. For each line with content, document
 * calls header, which picks the table to fill, or keyValue, which fills it; value calls itself
 * through arrays and inline tables. The first error ends the parse with a TTomlError, so no
 * partial tree comes out.
 */
#include "Toml.h"

#include "Utf8Sequence.h"

#include <limits>
#include <set>
#include <unordered_map>

// Searches in file order and gives nullptr when the key is missing. Tables made by the parser hold
// a key once at most, so the first match is the only one. The pointer goes into Entries and lasts
// only until that changes.
const TTomlValue* TTomlValue::Find(std::string_view key) const {
    for (const auto& [name, value] : Entries)
        if (name == key)
            return &value;
    return nullptr;
}

namespace {

// How deeply arrays and inline tables may nest. A manifest needs two or three
// levels; the limit keeps a file of nothing but "[" from exhausting the stack.
constexpr int maxNesting = 32;

// The names a table has taken, each with its place among the table's entries,
// so that a second one is found without a search through them.
using TNames = std::unordered_map<std::string, std::size_t>;

// Besides delimiting keys, this tells boolean and integer whether a word or number really ends
// where they stopped.
bool isBareKeyChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
}

class Parser {
public:
    // Keeps only a view, so the text must outlive the parser. The position and the taken names are
    // not reset, so a parser serves for one document.
    explicit Parser(std::string_view text) : text_(text) {}

    TTomlValue document() {
        TTomlValue root;
        root.What = TTomlValue::Table;
        root.Line = 1;
        root.Column = 1;
        // Points into `root`, whose vectors may move their elements when a header adds one; it is
        // therefore replaced by header's result each time. Once a header has been read it does not
        // come back to the root, so root keys must stand before the first header.
        TTomlValue* current = &root;
        TNames currentNames;
        while (!atEnd()) {
            skipBlanks();
            if (atEnd())
                break;
            if (peek() == '\n' || peek() == '#' || peek() == '\r') {
                endOfLine();
                continue;
            }
            if (peek() == '[') {
                current = header(root);
                // A header always yields a new, empty table, so the names start afresh: two [[a]]
                // tables may both have the key `x`.
                currentNames.clear();
            } else {
                keyValue(*current, current == &root ? rootNames_ : currentNames);
            }
            endOfLine();
        }
        return root;
    }

private:
    bool atEnd() const { return pos_ >= text_.size(); }
    // Gives '\0' at the end, so callers can compare without asking atEnd first. A NUL byte in the
    // text looks the same, which is why loops that run to the end ask atEnd as well.
    char peek() const { return atEnd() ? '\0' : text_[pos_]; }

    // Reports the current position. Errors about something already read, such as a name used
    // twice, throw with a saved place instead.
    [[noreturn]] void fail(const std::string& message) const {
        throw TTomlError(line_, column_, message);
    }

    // Moves over one character (a whole UTF-8 sequence), counting lines and
    // columns.
    void advance() {
        if (text_[pos_] == '\n') {
            ++line_;
            column_ = 1;
            ++pos_;
            return;
        }
        // Every character passed over is checked here, those in comments and strings included, so
        // what is copied into keys and texts is well-formed UTF-8. Must not be called at the end
        // of the text, as it reads the byte at pos_.
        const std::size_t length = wellFormedUtf8Length(text_.substr(pos_));
        if (length == 0)
            fail("UTF-8 ではないバイトがあります");
        pos_ += length;
        ++column_;
    }

    void expect(char c, const char* what) {
        if (peek() != c)
            fail(std::string("「") + c + "」がありません（" + what + "）");
        advance();
    }

    void skipBlanks() {
        while (peek() == ' ' || peek() == '\t')
            advance();
    }

    // Blanks, then a comment or nothing, then the line's end or the file's.
    void endOfLine() {
        skipBlanks();
        if (peek() == '#')
            while (!atEnd() && peek() != '\n') {
                // CR is let through because the loop runs up to the LF and so also takes the CR of
                // a CR LF. The CR test further down serves lines without a comment.
                if (peek() != '\t' && static_cast<unsigned char>(peek()) < 0x20 && peek() != '\r')
                    fail("注釈に制御文字があります");
                advance();
            }
        if (peek() == '\r') {
            advance();
            if (peek() != '\n')
                fail("CR の後に LF がありません");
        }
        // The last line needs no line end.
        if (atEnd())
            return;
        if (peek() != '\n')
            fail("行の終わりに余計な文字があります");
        advance();
    }

    // Blanks, line ends and comments, as arrays allow between their values.
    void skipSpaceInArray() {
        for (;;) {
            skipBlanks();
            if (peek() == '#' || peek() == '\n' || peek() == '\r')
                endOfLine();
            else
                return;
        }
    }

    // Leaves the position after the blanks that follow the name, so callers can expect '=' or ']'
    // directly. Quoted and dotted keys get errors of their own instead of a puzzling one about a
    // missing sign.
    std::string key() {
        if (peek() == '"' || peek() == '\'')
            fail("引用符で囲んだキーは使えません");
        std::string name;
        while (isBareKeyChar(peek())) {
            name += peek();
            advance();
        }
        if (name.empty())
            fail("キーがありません");
        skipBlanks();
        if (peek() == '.')
            fail("ドットで区切ったキーは使えません");
        return name;
    }

    // Starts at '[' and returns the table that the following keys go into. As key refuses dots,
    // each header names a direct child of the root. A [name] may appear once; [[name]] may repeat,
    // each time adding one table to the same array.
    TTomlValue* header(TTomlValue& root) {
        const int line = line_, column = column_;
        advance();
        // The two brackets must touch: with a blank between them, the second '[' reaches key,
        // which fails.
        const bool array = peek() == '[';
        if (array)
            advance();
        skipBlanks();
        const std::string name = key();
        expect(']', "表の見出し");
        if (array)
            expect(']', "表の配列の見出し");
        const auto taken = rootNames_.find(name);
        // Found by index, not by a stored pointer, because root.Entries may have moved since the
        // name was taken.
        TTomlValue* existing =
            taken == rootNames_.end() ? nullptr : &root.Entries[taken->second].second;
        TTomlValue table;
        table.What = TTomlValue::Table;
        table.Line = line;
        table.Column = column;
        if (array) {
            if (existing == nullptr) {
                TTomlValue list;
                list.What = TTomlValue::Array;
                list.Line = line;
                list.Column = column;
                // The index is the size before the entry is added, so this must come before
                // emplace_back.
                rootNames_.emplace(name, root.Entries.size());
                root.Entries.emplace_back(name, std::move(list));
                existing = &root.Entries.back().second;
            } else if (existing->What != TTomlValue::Array || !arrayOfTables_.contains(name)) {
                throw TTomlError(line, column, "「" + name + "」はすでに定義されています");
            }
            // May move the array's earlier tables, so pointers returned for them no longer hold.
            existing->Items.push_back(std::move(table));
            arrayOfTables_.insert(name);
            return &existing->Items.back();
        }
        if (existing != nullptr)
            throw TTomlError(line, column, "「" + name + "」はすでに定義されています");
        rootNames_.emplace(name, root.Entries.size());
        root.Entries.emplace_back(name, std::move(table));
        return &root.Entries.back().second;
    }

    // `names` holds the keys `table` already has.
    void keyValue(TTomlValue& table, TNames& names) {
        const int line = line_, column = column_;
        const std::string name = key();
        expect('=', "キーと値の間");
        skipBlanks();
        // The value is read before the name is checked, so a fault inside the value of a repeated
        // key is reported ahead of the repetition.
        TTomlValue item = value();
        item.KeyLine = line;
        item.KeyColumn = column;
        // As in header, the index is taken before the entry is added; emplace changes nothing and
        // gives false when the name is taken.
        if (!names.emplace(name, table.Entries.size()).second)
            throw TTomlError(line, column, "キー「" + name + "」が二度あります");
        table.Entries.emplace_back(name, std::move(item));
    }

    // The first character decides the kind. A string sets only Text and leaves What as it was
    // made; the other readers set What themselves.
    TTomlValue value() {
        TTomlValue result;
        result.Line = line_;
        result.Column = column_;
        const char c = peek();
        if (c == '"' || c == '\'')
            result.Text = string(c);
        else if (c == '[' || c == '{') {
            // Checked before going deeper: 32 levels may be open, and the bracket that would open
            // the 33rd fails. The count is not lowered when an error is thrown, which does no harm
            // as the parse ends there.
            if (nesting_ == maxNesting)
                fail("配列とインライン表の入れ子は " + std::to_string(maxNesting) + " 段までです");
            ++nesting_;
            if (c == '[')
                array(result);
            else
                inlineTable(result);
            --nesting_;
        } else if (c == 't' || c == 'f')
            boolean(result);
        else if (c == '+' || c == '-' || (c >= '0' && c <= '9'))
            integer(result);
        else
            fail("値がありません");
        return result;
    }

    // A string in `quote`s on one line; a basic string ('"') knows escapes,
    // a literal one ('\'') none.
    std::string string(char quote) {
        advance();
        // The opening quote is already passed, so two more mean a triple quote. An empty string
        // shows just one here, followed by something else, and is closed by the loop below.
        if (text_.substr(pos_, 2) == std::string(2, quote))
            fail("複数行の文字列は使えません");
        std::string out;
        for (;;) {
            if (atEnd() || peek() == '\n' || peek() == '\r')
                fail("文字列が閉じていません");
            const char c = peek();
            if (c == quote) {
                advance();
                return out;
            }
            if (c == '\\' && quote == '"') {
                advance();
                escape(out);
                continue;
            }
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t')
                fail("文字列に制御文字があります");
            // Copies the whole UTF-8 sequence that advance has checked, not just its first byte.
            const std::size_t start = pos_;
            advance();
            out.append(text_.substr(start, pos_ - start));
        }
    }

    void escape(std::string& out) {
        const char c = peek();
        const char* simple = nullptr;
        switch (c) {
        case '"':
            simple = "\"";
            break;
        case '\\':
            simple = "\\";
            break;
        case 'b':
            simple = "\b";
            break;
        case 't':
            simple = "\t";
            break;
        case 'n':
            simple = "\n";
            break;
        case 'f':
            simple = "\f";
            break;
        case 'r':
            simple = "\r";
            break;
        default:
            break;
        }
        // Each simple escape is one character long, so a single advance passes it.
        if (simple != nullptr) {
            out += simple;
            advance();
            return;
        }
        if (c != 'u' && c != 'U')
            fail("使えないエスケープです");
        const int digits = c == 'u' ? 4 : 8;
        advance();
        std::uint32_t code = 0;
        for (int i = 0; i < digits; ++i) {
            const char d = peek();
            int v = -1;
            if (d >= '0' && d <= '9')
                v = d - '0';
            else if (d >= 'a' && d <= 'f')
                v = d - 'a' + 10;
            else if (d >= 'A' && d <= 'F')
                v = d - 'A' + 10;
            if (v < 0)
                fail("エスケープの 16 進数字が足りません");
            code = code * 16 + static_cast<std::uint32_t>(v);
            advance();
        }
        // Surrogates are refused even in pairs; a character above U+FFFF has to be written with \U
        // and eight digits.
        if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            fail("エスケープが Unicode の文字ではありません");
        appendUtf8(out, static_cast<char32_t>(code));
    }

    void boolean(TTomlValue& result) {
        result.What = TTomlValue::Boolean;
        // The character after the word must not be one a key could hold, so `true,` is read and
        // `trueish` is not. The end of the text counts as a blank.
        for (const std::string_view word : {std::string_view("true"), std::string_view("false")})
            if (text_.substr(pos_, word.size()) == word &&
                !isBareKeyChar(pos_ + word.size() < text_.size() ? text_[pos_ + word.size()]
                                                                 : ' ')) {
                result.Flag = word == "true";
                for (std::size_t i = 0; i < word.size(); ++i)
                    advance();
                return;
            }
        fail("値が読めません");
    }

    void integer(TTomlValue& result) {
        result.What = TTomlValue::Integer;
        bool negative = false;
        if (peek() == '+' || peek() == '-') {
            negative = peek() == '-';
            advance();
        }
        if (peek() < '0' || peek() > '9')
            fail("数が読めません");
        // A lone 0 passes, and so does -0; 007 does not.
        if (peek() == '0' && pos_ + 1 < text_.size() && text_[pos_ + 1] >= '0' &&
            text_[pos_ + 1] <= '9')
            fail("数の頭に 0 は付けられません");
        // Gathered as a negative number, so that the smallest one fits too.
        std::int64_t value = 0;
        bool digitBefore = false;
        for (;;) {
            const char c = peek();
            if (c >= '0' && c <= '9') {
                const int digit = c - '0';
                // Tests before multiplying, as signed overflow is undefined. The division rounds
                // towards zero, which makes the bound exact: with -922337203685477580 gathered, a
                // digit 8 reaches the smallest number, while a 9 gives the bound
                // -922337203685477579 and fails.
                if (value < (std::numeric_limits<std::int64_t>::min() + digit) / 10)
                    fail("数が大きすぎます");
                // For 42 the value goes 0, -4, -42, and the sign is turned at the end.
                value = value * 10 - digit;
                digitBefore = true;
                advance();
            } else if (c == '_' && digitBefore) {
                // An underscore needs a digit on both sides: 1_000 is read, 1__0 and 1_ are not.
                advance();
                digitBefore = false;
                if (peek() < '0' || peek() > '9')
                    fail("「_」の後に数字がありません");
            } else {
                break;
            }
        }
        // Catches fractions, exponents, 0x numbers, dates and times, whose leading digits would
        // otherwise pass for an integer: 1979-05-27 stops at its first '-'.
        if (peek() == '.' || peek() == 'e' || peek() == 'E' || peek() == 'x' || peek() == ':' ||
            isBareKeyChar(peek()))
            fail("整数のほかの数は使えません");
        // The smallest number has no positive counterpart, so 9223372036854775808 without a minus
        // must fail before the sign is turned below.
        if (!negative && value == std::numeric_limits<std::int64_t>::min())
            throw TTomlError(result.Line, result.Column, "数が大きすぎます");
        result.Number = negative ? value : -value;
    }

    void array(TTomlValue& result) {
        result.What = TTomlValue::Array;
        advance();
        for (;;) {
            skipSpaceInArray();
            // Tested at the top of each round, so both `[]` and a comma after the last value are
            // accepted; `[,]` fails in value.
            if (peek() == ']') {
                advance();
                return;
            }
            result.Items.push_back(value());
            skipSpaceInArray();
            if (peek() == ',') {
                advance();
                continue;
            }
            if (peek() != ']')
                fail("配列の値の間に「,」がありません");
        }
    }

    // Only blanks are skipped here, so the table's own parts stay on one line, though an array
    // inside it may span several. Unlike in an array, a comma must be followed by another key: `{a
    // = 1,}` fails in key.
    void inlineTable(TTomlValue& result) {
        result.What = TTomlValue::Table;
        advance();
        skipBlanks();
        if (peek() == '}') {
            advance();
            return;
        }
        TNames names;
        for (;;) {
            skipBlanks();
            keyValue(result, names);
            skipBlanks();
            if (peek() == ',') {
                advance();
                continue;
            }
            expect('}', "インライン表の終わり");
            return;
        }
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    int line_ = 1;
    int column_ = 1;
    int nesting_ = 0; // arrays and inline tables open around the value being read
    // Filled by root keys and headers alike, so `a = 1` followed by [a] is caught; gives each
    // name's index in the root's Entries.
    TNames rootNames_;
    // The root names that a [[name]] header made, and that further ones may add to.
    std::set<std::string> arrayOfTables_;
};

} // namespace

// Throws TTomlError at the first fault. The result holds its own copies of keys and strings, so
// `text` is needed only during the call.
TTomlValue ParseToml(std::string_view text) {
    // A byte order mark is allowed, and is no part of the first line.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    return Parser(text).document();
}
