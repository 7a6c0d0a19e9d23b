// The program's output on Linux: a terminal takes UTF-8 as it is.
#include "NativeSystem.h"

void writeNativeText(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
}
