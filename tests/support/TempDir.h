// A fresh folder under the system's temporary folder, removed with everything
// in it when the object goes.
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>

// The file system's path for `name`: its bytes as they are on Linux, UTF-8 on
// Windows, whose names are wide.
inline std::filesystem::path fileSystemPath(const std::string& name) {
#ifdef _WIN32
    return std::filesystem::path(std::u8string(name.begin(), name.end()));
#else
    return name;
#endif
}

// `path` in the form in which the system forms folders: "/" after each folder.
inline std::string systemPath(const std::filesystem::path& path) {
#ifdef _WIN32
    const std::u8string utf8 = path.generic_u8string();
    return std::string(utf8.begin(), utf8.end());
#else
    return path.string();
#endif
}

class TempDir {
public:
    TempDir() {
        // A name no other folder has: creating it fails when one exists.
        std::random_device random;
        for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
            const std::filesystem::path candidate =
                std::filesystem::temp_directory_path() /
                ("koma-test-" + std::to_string(random()) + std::to_string(random()));
            if (std::filesystem::create_directory(candidate))
                path_ = candidate;
        }
        if (path_.empty())
            throw std::runtime_error("cannot create a temporary folder");
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The folder with a final "/", as the system forms folders.
    std::string folder() const { return systemPath(path_) + "/"; }

    // Writes `bytes` to the file `name` (UTF-8, "/" separators) below the
    // folder, creating folders on the way; returns its full path.
    std::string write(const std::string& name, std::string_view bytes) const {
        const std::filesystem::path file = path_ / fileSystemPath(name);
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return systemPath(file);
    }

private:
    std::filesystem::path path_;
};
