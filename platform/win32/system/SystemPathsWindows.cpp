// The executable's paths on Windows.
#include "NativeSystem.h"
#include "WideCharacters.h"

#include <memory>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

// Asks Windows for the executable's path, the arguments and the Windows folder in UTF-16 and hands
// them on as byte strings: the path and arguments in UTF-8, but the Windows folder in code page
// 932.
std::string_view nativeSeparators() {
    return "\\/";
}

std::string runningExePath() {
    // The buffer grows until the whole path fits: a path may be far longer
    // than MAX_PATH.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        // A length equal to the buffer's size means that the path was cut, so only a smaller one
        // is taken; otherwise the buffer doubles, from 260 to 520 and on.
        if (length < path.size()) {
            path.resize(length);
            return Utf8FromWide(path);
        }
        if (path.size() >= 32768 * 2)
            return {};
        path.resize(path.size() * 2);
    }
}

std::vector<std::string> nativeArguments(int, char**) {
    int count = 0;
    const std::unique_ptr<LPWSTR, HLOCAL (*)(HLOCAL)> wide(
        CommandLineToArgvW(GetCommandLineW(), &count), LocalFree);
    std::vector<std::string> arguments;
    for (int i = 1; wide && i < count; ++i)
        arguments.push_back(Utf8FromWide(wide.get()[i]));
    return arguments;
}

std::string systemWindowsDirectory() {
    const UINT length = GetWindowsDirectoryW(nullptr, 0);
    std::wstring directory(length, L'\0');
    const UINT written =
        length == 0 ? 0 : GetWindowsDirectoryW(directory.data(), static_cast<UINT>(length));
    // When it succeeds, the second call leaves the ending zero out of its count.
    directory.resize(written < length ? written : 0);
    return Cp932FromWide(directory);
}
