#include "SparseFile.h"

#include "TempDir.h"

#include <filesystem>
#include <stdexcept>

#ifdef _WIN32
#include <windows.h>
#include <winioctl.h>
#endif

void growSparse(const std::string& path, std::uint64_t size) {
#ifdef _WIN32
    // The C library's sizes stop at 2 GiB here; the system's do not.
    const HANDLE file = CreateFileW(fileSystemPath(path).c_str(), GENERIC_WRITE, 0, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        throw std::runtime_error("cannot open " + path);
    DWORD returned = 0;
    // Where a file system has no sparse files, the size is still set.
    DeviceIoControl(file, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr);
    LARGE_INTEGER end{};
    end.QuadPart = static_cast<LONGLONG>(size);
    const bool grown = SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file);
    CloseHandle(file);
    if (!grown)
        throw std::runtime_error("cannot grow " + path);
#else
    std::filesystem::resize_file(fileSystemPath(path), size);
#endif
}
