// Fuzzes the text form of window descriptions: any text read as a window of
// the test classes. Errors of the platform are expected; anything else is a
// find.
#include "Exception.h"
#include "FuzzWindowSystem.h"
#include "WindowDescription.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    startFuzzWindowSystem();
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
