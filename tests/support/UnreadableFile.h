// A name under which something exists that no one can open for reading while
// the object lives, wherever the tests run: on Linux a loop of symbolic links,
// which even root cannot follow; on Windows a file held open by a handle that
// shares nothing with anyone.
#pragma once

#include <stdexcept>
#include <string>

#ifdef _WIN32
#include <filesystem>
#include <windows.h>
#else
#include <unistd.h>
#endif

class UnreadableFile {
public:
    // `path` is ASCII, or UTF-8 on Windows.
    explicit UnreadableFile(const std::string& path) {
#ifdef _WIN32
        const std::u8string utf8(path.begin(), path.end());
        handle_ = CreateFileW(std::filesystem::path(utf8).c_str(), GENERIC_READ, 0, nullptr,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle_ == INVALID_HANDLE_VALUE)
            throw std::runtime_error("cannot hold " + path);
#else
        const std::string name = path.substr(path.find_last_of('/') + 1);
        if (symlink(name.c_str(), path.c_str()) != 0)
            throw std::runtime_error("cannot make a loop of links at " + path);
#endif
    }
    ~UnreadableFile() {
#ifdef _WIN32
        CloseHandle(handle_);
#endif
    }
    UnreadableFile(const UnreadableFile&) = delete;
    UnreadableFile& operator=(const UnreadableFile&) = delete;

private:
#ifdef _WIN32
    HANDLE handle_;
#endif
};
