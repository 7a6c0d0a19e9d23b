// The program's output on Windows. A console shows bytes in its own code page
// (932 on a Japanese Windows, 437 or 1252 on others), so it is given the
// characters themselves; a file or a pipe gets the UTF-8 bytes, each line
// ending in CR LF as the C library's text mode writes it.
#include "NativeSystem.h"
#include "WideCharacters.h"

#include <algorithm>
#include <io.h>
#include <windows.h>

namespace {

// The console that `stream` writes to, if it writes to one.
HANDLE consoleOf(std::FILE* stream) {
    const int descriptor = _fileno(stream);
    if (descriptor < 0)
        return nullptr;
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) ? handle : nullptr;
}

} // namespace

void writeNativeText(std::FILE* stream, std::string_view text) {
    const HANDLE console = consoleOf(stream);
    if (!console) {
        std::fwrite(text.data(), 1, text.size(), stream);
        return;
    }
    // What the stream holds goes first, so that the two keep their order.
    std::fflush(stream);
    const std::wstring wide = WideFromUtf8(text);
    // Older consoles take a limited amount at once; a pair of surrogates is
    // never cut.
    constexpr std::size_t chunk = 8192;
    for (std::size_t at = 0; at < wide.size();) {
        std::size_t count = std::min(chunk, wide.size() - at);
        if (at + count < wide.size() && wide[at + count - 1] >= 0xD800 &&
            wide[at + count - 1] <= 0xDBFF)
            --count;
        DWORD written = 0;
        if (!WriteConsoleW(console, wide.data() + at, static_cast<DWORD>(count), &written,
                           nullptr) ||
            written == 0)
            return; // a console that takes nothing more: the rest is lost with it
        at += written;
    }
}
