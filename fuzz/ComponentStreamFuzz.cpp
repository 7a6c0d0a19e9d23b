// Fuzzes the binary component stream reader: any bytes read as a window of
// the test classes, and written as text. Errors of the platform are expected;
// anything else (another exception, a crash, a sanitizer report) is a find.
#include "Exception.h"
#include "FuzzWindowSystem.h"
#include "MemoryStream.h"
#include "ObjectText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    startFuzzWindowSystem();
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
