// Fuzzes the text form of window descriptions: any text read as a window of
// the test classes. Errors of the platform are expected; anything else is a
// find.
#include "Exception.h"
#include "PlatformClasses.h"
#include "TestWindow.h"
#include "WindowDescription.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool registered = (RegisterPlatformClasses(), registerTestClasses(), true);
    (void)registered;
    try {
        TTestWindow window;
        ReadWindowDescription(window, std::string_view(reinterpret_cast<const char*>(data), size),
                              "Fuzz.form");
        // What was read must store itself and read back.
        TTestWindow again;
        ReadWindowDescription(again, WriteWindowDescription(window), "Again.form");
    } catch (const Exception&) {
    }
    return 0;
}
