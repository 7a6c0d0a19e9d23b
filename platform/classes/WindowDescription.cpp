/*
 * Reads a window from its text by converting the text to a binary component stream in memory and
 * letting TReader fill the root from that; writing goes the other way through TWriter. A map from
 * class name to text and source name lets a window find its description by its own class, which
 * has to be registered before.
 */
#include "WindowDescription.h"

#include "Component.h"
#include "MemoryStream.h"
#include "ObjectText.h"
#include "Reader.h"
#include "Writer.h"

#include <map>

void ReadWindowDescription(TComponent& root, std::string_view text, std::string_view sourceName) {
    TMemoryStream binary;
    std::vector<TLineMark> marks;
    ObjectTextToBinary(text, binary, sourceName, &marks);
    binary.SetPosition(0);
    TReader reader(binary);
    // The locator holds marks by reference; marks is declared before the reader and so outlives
    // it.
    reader.SetLocator(
        [&marks, sourceName](std::int64_t offset) { return LineOf(marks, offset, sourceName); });
    reader.ReadRootComponent(root);
}

std::string WriteWindowDescription(TComponent& root) {
    TMemoryStream binary;
    TWriter(binary).WriteRootComponent(root);
    binary.SetPosition(0);
    return ObjectBinaryToText(binary);
}

namespace {

struct Description {
    std::string text;
    std::string sourceName;
};

std::map<std::string, Description>& descriptions() {
    static std::map<std::string, Description> registered;
    return registered;
}

} // namespace

void RegisterWindowDescription(const std::string& className, std::string_view text,
                               const std::string& sourceName) {
    // The text is copied, so the caller's view may end; registering a class again replaces its
    // entry.
    descriptions()[className] = {std::string(text), sourceName};
}

void ReadRegisteredDescription(TComponent& root) {
    const auto found = descriptions().find(root.ClassName());
    if (found == descriptions().end())
        throw EReadError("No window description for " + root.ClassName());
    ReadWindowDescription(root, found->second.text, found->second.sourceName);
}
