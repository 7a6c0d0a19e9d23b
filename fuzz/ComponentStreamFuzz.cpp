// Fuzzes the binary component stream reader: any bytes read as a window of
// the test classes, and written as text. Errors of the platform are expected;
// anything else (another exception, a crash, a sanitizer report) is a find.
#include "ComponentClasses.h"
#include "Exception.h"
#include "MemoryStream.h"
#include "ObjectText.h"
#include "TestWindow.h"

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
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    try {
        TTestWindow window;
        TMemoryStream stream(bytes);
        TReader(stream).ReadRootComponent(window);
    } catch (const Exception&) {
    }
    try {
        TMemoryStream stream(bytes);
        ObjectBinaryToText(stream);
    } catch (const Exception&) {
    }
    return 0;
}
