/*
 * Converts window descriptions between text and the binary component stream, in one pass each way
 * and without building a tree. TextParser walks the text by recursive descent and writes every
 * item through a TWriter as soon as it is recognised; TextWriter pulls items from a TReader and
 * appends their text to one string. Both depend on the stream's order: class name, component name,
 * properties, an empty string, children, another empty string. While parsing, line marks can be
 * collected, which LineOf later uses to turn a stream offset back into a source line.
 */
#include "ObjectText.h"

#include "CodePage.h"
#include "Reader.h"
#include "Stream.h"
#include "SysUtils.h"
#include "Writer.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

// ---- text to binary ----

class TextParser {
public:
    // `marks` may be null, and then no lines are recorded. The text and the source name are held
    // as views, so both must outlive the parser.
    TextParser(std::string_view text, TStream& output, std::string_view sourceName,
               std::vector<TLineMark>* marks)
        : text_(text), output_(output), writer_(output), sourceName_(sourceName), marks_(marks) {}

    void parse() {
        writer_.WriteSignature();
        skipBlanks();
        parseObject();
        skipBlanks();
        // One description holds exactly one outermost object; only blanks and comments may follow
        // its end.
        if (pos_ < text_.size())
            error("text after the final end");
    }

private:
    // Parses one object from "object" to its "end" and calls itself for the child objects. The
    // position must be at the word "object", with or without blanks before it.
    void parseObject() {
        const DepthGuard guard(*this);
        // Marked before anything is written, so the offset is that of the class name's count,
        // where the binary component starts.
        mark();
        if (identifier() != "object")
            error("object expected");
        std::string name = identifier();
        std::string className;
        if (peek() == ':') {
            ++pos_;
            className = identifier();
        } else {
            // Without a colon the one name read was the class: "object TFoo" gives the class TFoo
            // and an empty component name.
            className = std::exchange(name, std::string());
        }
        // The stream has the class first, the reverse of the text's "name: class".
        writer_.WriteCountedString(className);
        writer_.WriteCountedString(name);
        // Properties come before child objects; both end at "end".
        while (true) {
            skipBlanks();
            const std::size_t start = pos_;
            const int line = line_;
            const std::string word = identifier();
            if (word == "object" || word == "end") {
                // The word belongs to the code after the loop, which reads it again, so the
                // position goes back to its start.
                pos_ = start;
                line_ = line;
                break;
            }
            // Uses the line where the property's name stands; a value that spans several lines
            // would have moved line_ on.
            markLine(line);
            writer_.WriteCountedString(word);
            expect('=');
            parseValue();
        }
        // Ends the properties. It is written even when there are none, since a reader takes the
        // first empty string as the change to children.
        writer_.WriteCountedString("");
        for (std::string word = peekIdentifier(); word == "object"; word = peekIdentifier())
            parseObject();
        // Gives the empty string that ends the children the line of "end", so a failure found
        // there points to the end of the object and not to its last child.
        mark();
        if (identifier() != "end")
            error("end expected");
        writer_.WriteCountedString("");
    }

    // The first character alone decides the kind of value. Whatever fits no other case is read as
    // a name, and of the names only True and False, in exactly this spelling, become Booleans.
    void parseValue() {
        const char c = peek();
        if (c == '\'' || c == '#') {
            writer_.WriteString(stringValue());
        } else if (c == '-' || c == '$' || (c >= '0' && c <= '9')) {
            writer_.WriteInteger(integerValue());
        } else if (c == '[') {
            ++pos_;
            std::vector<std::string> names;
            while (peek() != ']') {
                // A comma is required before each name but the first, so "[a b]" fails here, and
                // "[a,]" fails in identifier, which finds no name after the comma.
                if (!names.empty())
                    expect(',');
                names.push_back(identifier());
            }
            ++pos_;
            writer_.WriteSet(names);
        } else if (c == '(') {
            // Lists call parseValue again, so they count towards the same depth as objects.
            const DepthGuard guard(*this);
            ++pos_;
            writer_.WriteListBegin();
            // List items have no separator; each parseValue stops where its own value ends.
            while (peek() != ')')
                parseValue();
            ++pos_;
            writer_.WriteListEnd();
        } else if (c == '{') {
            ++pos_;
            writer_.WriteBinary(binaryValue());
        } else {
            const std::string word = identifier();
            if (word == "True" || word == "False")
                writer_.WriteBoolean(word == "True");
            else
                writer_.WriteIdent(word);
        }
    }

    // Joins quoted runs and # codes that touch, as in 'a'#13'b', or that a + connects. After a
    // blank without + the value ends, which is what keeps 'one' and 'two' on successive lines of a
    // list apart. The result is in code page 932 bytes.
    std::string stringValue() {
        std::string value;
        for (;;) {
            if (pos_ < text_.size() && text_[pos_] == '\'') {
                value += quotedRun();
            } else if (pos_ < text_.size() && text_[pos_] == '#') {
                ++pos_;
                const bool hex = pos_ < text_.size() && text_[pos_] == '$';
                pos_ += hex ? 1 : 0;
                const std::int64_t code = digits(hex ? 16 : 10);
                // Each code stands for a single byte, so a double-byte character needs two of
                // them.
                if (code > 255)
                    error("a character code above 255");
                value += static_cast<char>(code);
            } else if (peek() == '+') { // 'long' + 'string', across lines
                ++pos_;
                skipBlanks();
                // Checked here because the loop would otherwise accept a second + or end the
                // string quietly.
                if (pos_ >= text_.size() || (text_[pos_] != '\'' && text_[pos_] != '#'))
                    error("string expected after +");
            } else {
                return value;
            }
        }
    }

    // One '…' run, converted to code page 932.
    std::string quotedRun() {
        std::string utf8;
        // Starts past the opening quote. A doubled quote adds one quote and goes on, so 'it''s'
        // gives it's; a single one ends the run. A line break inside the run is an error, so line_
        // needs no update here.
        for (++pos_;; ++pos_) {
            if (pos_ >= text_.size() || text_[pos_] == '\n')
                error("unterminated string");
            if (text_[pos_] == '\'') {
                if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '\'') {
                    utf8 += '\'';
                    ++pos_;
                    continue;
                }
                ++pos_;
                break;
            }
            utf8 += text_[pos_];
        }
        std::string ansi = fromUtf8(utf8);
        // Converting back and comparing finds any character that the code page replaced or
        // changed, so text is refused rather than altered without notice.
        if (toUtf8(ansi) != utf8)
            error("a character that code page 932 cannot carry (write it as #$XX bytes)");
        return ansi;
    }

    // Reads an optional minus sign, then decimal digits or $ and hexadecimal digits. The caller
    // must have peeked at a character already, since the first one is used without an end check.
    std::int32_t integerValue() {
        skipBlanks();
        const bool negative = text_[pos_] == '-';
        pos_ += negative ? 1 : 0;
        const bool hex = pos_ < text_.size() && text_[pos_] == '$';
        pos_ += hex ? 1 : 0;
        std::int64_t value = digits(hex ? 16 : 10);
        value = negative ? -value : value;
        // Hexadecimal may use all 32 bits, decimal only the signed range: $FFFFFFFF is accepted
        // and comes out as -1, while 4294967295 is refused.
        if (value < std::numeric_limits<std::int32_t>::min() ||
            value > (hex ? std::int64_t{0xFFFFFFFF} : std::numeric_limits<std::int32_t>::max()))
            error("integer out of range");
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    }

    // Reads digits up to the first character that is none in this base; at least one is required.
    // The sign and the $ are the caller's business.
    std::int64_t digits(int base) {
        const std::size_t start = pos_;
        std::int64_t value = 0;
        for (; pos_ < text_.size(); ++pos_) {
            const int digit = hexDigitValue(text_[pos_]);
            if (digit < 0 || digit >= base)
                break;
            value = value * base + digit;
            // Checked after every digit, so the value is at most 2^40 before the next
            // multiplication and cannot overflow 64 bits. The callers apply their own, narrower
            // limits.
            if (value > std::int64_t{1} << 40)
                error("number too large");
        }
        if (pos_ == start)
            error("digits expected");
        return value;
    }

    // Reads hexadecimal pairs up to the closing brace, with the opening one already passed. Blanks
    // may stand anywhere, even inside a pair, but comments may not.
    std::string binaryValue() {
        std::string bytes;
        // The first half of a pair, or -1 when none is waiting. For "4D" it holds 4 until D
        // arrives, and 4 << 4 | 13 gives the byte 77.
        int high = -1;
        for (;; ++pos_) {
            if (pos_ >= text_.size())
                error("} expected");
            const char c = text_[pos_];
            if (c == '}')
                break;
            // This loop does not go through skipBlanks, so it has to count lines itself for later
            // messages and marks.
            if (c == '\n')
                ++line_;
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
                continue;
            const int digit = hexDigitValue(c);
            if (digit < 0 || digit > 15)
                error("hexadecimal digit expected");
            if (high < 0) {
                high = digit;
            } else {
                bytes += static_cast<char>(high << 4 | digit);
                high = -1;
            }
        }
        ++pos_;
        if (high >= 0)
            error("odd number of hexadecimal digits");
        return bytes;
    }

    // Digits and dots may follow the first character but not start a name; the dot lets a path
    // such as Font.Height be read as one word.
    static bool identifierChar(char c, bool first) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' ||
               (!first && ((c >= '0' && c <= '9') || c == '.'));
    }

    std::string identifier() {
        skipBlanks();
        const std::size_t start = pos_;
        while (pos_ < text_.size() && identifierChar(text_[pos_], pos_ == start))
            ++pos_;
        if (pos_ == start)
            error("name expected");
        return std::string(text_.substr(start, pos_ - start));
    }

    // Looks at the next word without consuming it; only blanks are passed. Unlike identifier, it
    // returns an empty string when no name is there, which leaves the error to the caller.
    std::string peekIdentifier() {
        skipBlanks();
        std::size_t end = pos_;
        while (end < text_.size() && identifierChar(text_[end], end == pos_))
            ++end;
        return std::string(text_.substr(pos_, end - pos_));
    }

    // Returns the next character that is not blank and leaves the position on it. The end of the
    // text is an error, so loops that wait for a closing bracket cannot run past it.
    char peek() {
        skipBlanks();
        if (pos_ >= text_.size())
            error("unexpected end of text");
        return text_[pos_];
    }

    void expect(char c) {
        if (peek() != c)
            error(std::string("'") + c + "' expected");
        ++pos_;
    }

    void skipBlanks() {
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == '\n') {
                ++line_;
                ++pos_;
            } else if (c == ' ' || c == '\t' || c == '\r') {
                ++pos_;
            } else if (text_.substr(pos_).starts_with("//")) {
                // Stops on the line break, not after it, so that the next round counts the line. A
                // comment on the last line may have no break; then the position becomes the end of
                // the text.
                pos_ = std::min(text_.find('\n', pos_), text_.size());
            } else {
                break;
            }
        }
    }

    void mark() {
        skipBlanks();
        markLine(line_);
    }

    void markLine(int line) {
        // Marks are added as the output grows, which gives the ascending offsets that LineOf
        // searches.
        if (marks_)
            marks_->push_back({output_.Position(), line});
    }

    [[noreturn]] void error(const std::string& what) const {
        throw EParserError(std::string(sourceName_) + " line " + IntToStr(line_) + ": " + what);
    }

    // Objects and lists nest at most maxNesting deep, so that no text can
    // exhaust the stack.
    struct DepthGuard {
        explicit DepthGuard(TextParser& parser) : parser_(parser) {
            // Level 64 is still allowed and level 65 fails, objects and lists counted together.
            if (++parser_.depth_ > maxNesting)
                parser_.error("nested too deeply");
        }
        ~DepthGuard() { --parser_.depth_; }
        TextParser& parser_;
    };

    std::string_view text_;
    TStream& output_;
    TWriter writer_;
    std::string_view sourceName_;
    std::vector<TLineMark>* marks_;
    std::size_t pos_ = 0;
    int line_ = 1;
    int depth_ = 0;
};

// ---- binary to text ----

// A string as text: characters that survive code page 932 to UTF-8 and back
// between quotes, any other byte as #$XX (#NN below 0x80).
std::string quoteString(std::string_view ansi) {
    std::string out;
    bool quoted = false;
    // Writes a quote only when the state changes, so neighbouring characters share one run. The
    // bytes of A, 13, 10, B become 'A'#13#10'B'.
    const auto openQuote = [&](bool open) {
        if (quoted != open)
            out += '\'';
        quoted = open;
    };
    for (std::size_t i = 0; i < ansi.size();) {
        // Goes by whole characters, since a byte of a double-byte character means nothing when
        // converted alone.
        const std::size_t length = charLength(ansi, i);
        const std::string_view ch = ansi.substr(i, length);
        const auto first = static_cast<unsigned char>(ch[0]);
        const bool printable = first >= 0x20 && first != 0x7F;
        const std::string utf8 = printable ? toUtf8(ch) : std::string();
        if (printable && fromUtf8(utf8) == ch && utf8 != "\xEF\xBF\xBD") {
            openQuote(true);
            out += ch == "'" ? "''" : utf8;
        } else {
            openQuote(false);
            for (const char byte : ch) {
                const auto code = static_cast<unsigned char>(byte);
                out += code < 0x80 ? "#" + IntToStr(code) : "#$" + IntToHex(code, 2);
            }
        }
        i += length;
    }
    openQuote(false);
    // An empty string still needs its quotes, or no value would follow the equals sign.
    return out.empty() ? "''" : out;
}

class TextWriter {
public:
    explicit TextWriter(TStream& input) : reader_(input) {}

    // Can be called once per object: it uses up the stream and moves the text out.
    std::string write() {
        reader_.ReadSignature();
        writeObject(reader_.ReadCountedString(), 0);
        return std::move(out_);
    }

private:
    // The caller has already read the class name, because only that string tells whether another
    // child follows or the list ends.
    void writeObject(const std::string& className, int indent) {
        // Each level indents by two, so the indent also gives the depth: the outermost object is
        // level 0, and an indent of 128 is level 64, which is refused.
        if (indent / 2 >= maxNesting)
            reader_.PropertyError("components nested too deeply");
        const std::string name = reader_.ReadCountedString();
        const std::string pad(static_cast<std::size_t>(indent), ' ');
        out_ += pad + "object " + (name.empty() ? className : name + ": " + className) + "\n";
        for (std::string property; !(property = reader_.ReadCountedString()).empty();) {
            out_ += pad + "  " + property + " = ";
            writeValue(indent + 2);
            out_ += "\n";
        }
        for (std::string child; !(child = reader_.ReadCountedString()).empty();)
            writeObject(child, indent + 2);
        out_ += pad + "end\n";
    }

    // Peeks at the type, then calls the matching read method, which consumes the type byte with
    // the data. `indent` is that of the line the value starts on; list items and binary lines go
    // two further in.
    void writeValue(int indent) {
        const std::string pad(static_cast<std::size_t>(indent + 2), ' ');
        switch (reader_.NextValue()) {
        case TValueType::vaList:
            reader_.ReadListBegin();
            out_ += "(";
            while (!reader_.EndOfList()) {
                out_ += "\n" + pad;
                writeValue(indent + 2);
            }
            reader_.ReadListEnd();
            out_ += ")";
            break;
        // The stored width is not shown; all three sizes become plain decimal numbers.
        case TValueType::vaInt8:
        case TValueType::vaInt16:
        case TValueType::vaInt32:
            out_ += IntToStr(reader_.ReadInteger());
            break;
        case TValueType::vaString:
            out_ += quoteString(reader_.ReadString());
            break;
        case TValueType::vaIdent:
            out_ += reader_.ReadIdent();
            break;
        case TValueType::vaFalse:
        case TValueType::vaTrue:
            out_ += reader_.ReadBoolean() ? "True" : "False";
            break;
        case TValueType::vaBinary:
            writeBinary(reader_.ReadBinary(), pad);
            break;
        case TValueType::vaSet: {
            const std::vector<std::string> names = reader_.ReadSet();
            out_ += "[";
            for (std::size_t i = 0; i < names.size(); ++i)
                out_ += (i > 0 ? ", " : "") + names[i];
            out_ += "]";
            break;
        }
        case TValueType::vaNull:
            reader_.PropertyError("a value expected");
        }
    }

    void writeBinary(std::string_view bytes, const std::string& pad) {
        constexpr std::size_t bytesPerLine = 32;
        out_ += "{";
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            // Breaks the line before every 32nd byte, starting with the first, so a full line has
            // 64 digits and an empty block is just "{}".
            if (i % bytesPerLine == 0)
                out_ += "\n" + pad;
            out_ += IntToHex(static_cast<unsigned char>(bytes[i]), 2);
        }
        out_ += "}";
    }

    TReader reader_;
    std::string out_;
};

} // namespace

void ObjectTextToBinary(std::string_view text, TStream& output, std::string_view sourceName,
                        std::vector<TLineMark>* marks) {
    TextParser(text, output, sourceName, marks).parse();
}

std::string ObjectBinaryToText(TStream& input) {
    return TextWriter(input).write();
}

std::string LineOf(const std::vector<TLineMark>& marks, std::int64_t offset,
                   std::string_view sourceName) {
    const auto after = std::upper_bound(
        marks.begin(), marks.end(), offset,
        [](std::int64_t value, const TLineMark& mark) { return value < mark.Offset; });
    const int line = after == marks.begin() ? 1 : std::prev(after)->Line;
    return std::string(sourceName) + " line " + IntToStr(line);
}
