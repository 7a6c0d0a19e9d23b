// The text form of window descriptions, converted to the binary component
// stream (Filer.h) and back. The text is UTF-8:
//
//   object FrmSelect: TFrmSelect          // "object TFoo" for no name
//     Caption = 'FrmSelect'               // strings: '…', '' for a quote,
//     Tag = -3                            //   #13 or #$83 for single bytes
//     Visible = False                     // True, False
//     BorderIcons = [biSystemMenu, biMinimize]
//     OnMouseUp = BQuitMouseUp            // names: enumeration values, methods
//     Lines.Strings = (
//       'one'
//       'two')
//     Picture.Data = {
//       0754426974...}                    // binary values in hex
//     object BQuit: TCmprsBtn
//     end
//   end
//
// A "//" starts a comment that runs to the end of its line. Strings in the
// binary stream are code page 932; the text shows each character that code
// page 932 and UTF-8 carry alike as itself, and any other byte as #$XX, so a
// binary stream written as text and read back gives the same bytes.
#pragma once

#include "Exception.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TStream;

// Text that is no window description; the message gives the line.
class EParserError : public Exception {
public:
    using Exception::Exception;
};

// Where the binary item (component or property) that starts at `Offset` came
// from in the text.
struct TLineMark {
    std::int64_t Offset;
    int Line;
};

// Converts `text` to a binary component stream written at `output`'s position.
// Throws EParserError ("<sourceName> line N: …") for text that breaks the form
// above or holds a character that code page 932 cannot carry. With `marks`,
// records the line of every component and property.
void ObjectTextToBinary(std::string_view text, TStream& output, std::string_view sourceName,
                        std::vector<TLineMark>* marks = nullptr);

// The text form of the binary component stream at `input`'s position.
// Throws EReadError for a damaged stream.
std::string ObjectBinaryToText(TStream& input);

// "<sourceName> line N" for the item at `offset` by `marks` (sorted by offset).
std::string LineOf(const std::vector<TLineMark>& marks, std::int64_t offset,
                   std::string_view sourceName);
