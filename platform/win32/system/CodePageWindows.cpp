// Conversions run through Windows' own code page 932, by way of UTF-16.
#include "CodePage.h"
#include "WideCharacters.h"

std::string toUtf8(std::string_view ansi) {
    return Utf8FromWide(WideFromCp932(ansi));
}

std::string fromUtf8(std::string_view utf8) {
    return Cp932FromWide(WideFromUtf8(utf8));
}
