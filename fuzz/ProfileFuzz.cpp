// Fuzzes the profile read and the integer conversion: any settings file, any
// section, key and default. Besides crashes and sanitizer reports it checks
// what every read promises: at most 1023 bytes, a NUL after them, and either
// a prefix of the value found or of the default.
#include "IniFile.h"
#include "Profile.h"

#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

// The settings text lives in a memory file, so that every input goes through
// the real file layer without touching the disk.
const int settingsFile = memfd_create("settings.ini", 0);
const std::string settingsPath = "/proc/self/fd/" + std::to_string(settingsFile);

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider provider(data, size);
    const std::string section = provider.ConsumeRandomLengthString(64);
    const std::string key = provider.ConsumeRandomLengthString(64);
    const std::string defaultValue = provider.ConsumeRandomLengthString(1100);
    const std::string file = provider.ConsumeRemainingBytesAsString();

    check(ftruncate(settingsFile, 0) == 0);
    check(pwrite(settingsFile, file.data(), file.size(), 0) == static_cast<ssize_t>(file.size()));

    char buffer[1024];
    const std::uint32_t length =
        GetPrivateProfileStringA(section.c_str(), key.c_str(), defaultValue.c_str(), buffer,
                                 sizeof buffer, settingsPath.c_str());
    check(length <= 1023 && buffer[length] == '\0');
    const std::string result(buffer, length);

    // The same read on the text itself, with the names as the C call sees them.
    const auto found = FindProfileString(ProfileText(file), section.c_str(), key.c_str());
    const std::string& expected = found ? *found : defaultValue;
    check(expected.compare(0, length, result) == 0);

    IniTextToInt(result, 0);
    IniTextToInt(file, 0);
    return 0;
}
