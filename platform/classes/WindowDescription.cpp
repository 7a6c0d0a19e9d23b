#include "WindowDescription.h"

#include "Component.h"
#include "MemoryStream.h"
#include "ObjectText.h"
#include "Reader.h"
#include "Writer.h"

void ReadWindowDescription(TComponent& root, std::string_view text, std::string_view sourceName) {
    TMemoryStream binary;
    std::vector<TLineMark> marks;
    ObjectTextToBinary(text, binary, sourceName, &marks);
    binary.SetPosition(0);
    TReader reader(binary);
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
