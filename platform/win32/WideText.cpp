/*
 * Converts between code page 932 and UTF-16 by way of UTF-8: toUtf8 and fromUtf8 deal with the
 * code page, and Windows only changes one Unicode form into the other, asked first for the length
 * and then for the characters.
 */
#include "WideText.h"

#include "CodePage.h"
#include "Win32Api.h"

#include <climits>
#include <new>

namespace {

int checkedLength(std::size_t length) {
    if (length > static_cast<std::size_t>(INT_MAX))
        throw std::bad_alloc();
    return static_cast<int>(length);
}

} // namespace

std::wstring ToWide(std::string_view cp932) {
    const std::string utf8 = toUtf8(cp932);
    // The Win32 conversion rejects a length of zero, so empty text returns before it.
    if (utf8.empty())
        return {};
    const int length = checkedLength(utf8.size());
    const int wideLength = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, wide.data(), wideLength);
    return wide;
}

std::string FromWide(std::wstring_view wide) {
    if (wide.empty())
        return {};
    const int length = checkedLength(wide.size());
    const int utf8Length =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(utf8Length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, utf8.data(), utf8Length, nullptr, nullptr);
    return fromUtf8(utf8);
}
