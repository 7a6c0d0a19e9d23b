/*
 * Turns a list of lines into one text and back. Assigning, loading from a file and reading from a
 * component stream each build a whole text and hand it to the virtual SetText, so a derived list
 * has a single place to replace its lines; Text and the stream writer walk Count and Get instead.
 */
#include "Strings.h"

#include "ClassBuilder.h"
#include "FileSystem.h"

#include <cstdint>

const TClass& TStrings::StaticClass() {
    static const TClass stringsClass =
        TClassBuilder<TStrings>("TStrings", TPersistent::StaticClass()).Build();
    return stringsClass;
}

const TClass& TStringList::StaticClass() {
    static const TClass stringListClass =
        TClassBuilder<TStringList>("TStringList", TStrings::StaticClass()).Build();
    return stringListClass;
}

std::string TStrings::Text() const {
    std::string text;
    for (int i = 0; i < Count(); ++i)
        text += Get(i) + "\r\n";
    return text;
}

void TStrings::LoadFromFile(const std::string& fileName) {
    // Adding one to SIZE_MAX would wrap to 0, so an unlimited list passes its limit on unchanged.
    const std::size_t limit = MaxTextSize();
    SetText(ReadFileHeadOrThrow(fileName, limit < SIZE_MAX ? limit + 1 : limit));
}

std::size_t TStrings::MaxTextSize() const {
    return SIZE_MAX;
}

void TStrings::Assign(const TPersistent& source) {
    if (const auto* strings = dynamic_cast<const TStrings*>(&source))
        SetText(strings->Text());
    else
        TPersistent::Assign(source);
}

void TStrings::DefineProperties(TFiler& filer) {
    TPersistent::DefineProperties(filer);
    filer.DefineProperty(
        "Strings",
        [this](TReader& reader) {
            // The items are gathered first and set once, so a read that fails midway leaves the
            // old lines in place.
            std::string text;
            reader.ReadListBegin();
            while (!reader.EndOfList())
                text += reader.ReadString() + "\r\n";
            reader.ReadListEnd();
            SetText(text);
        },
        [this](TWriter& writer) {
            writer.WriteListBegin();
            for (int i = 0; i < Count(); ++i)
                writer.WriteString(Get(i));
            writer.WriteListEnd();
        },
        !Empty());
}

std::vector<std::string> TStrings::SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        // "a\r\n\r\nb" breaks at 1 and 3: a CR LF pair counts as one break, so start goes 0, 3, 5
        // and the lines are "a", "" and "b".
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}
