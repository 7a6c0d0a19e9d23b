// Fuzzes the text form of window descriptions: any text read as a window of
// the test classes. Errors of the platform are expected; anything else is a
// find.
#include "ComponentClasses.h"
#include "Exception.h"
#include "TestWindow.h"
#include "WindowDescription.h"

#include <QApplication>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool registered = [] {
        // Descriptions may name any registered class, controls among them,
        // whose widgets need the window system (offscreen here).
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "fuzz";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
        RegisterComponentClasses();
        registerTestClasses();
        return true;
    }();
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
