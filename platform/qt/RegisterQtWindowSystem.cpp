// The program's window system: Qt's. Compiled into each program that links
// koma_qt, so that it is registered whatever the linker keeps of the library.
#include "QtWindowSystem.h"

namespace {

const bool registered = [] {
    RegisterWindowSystem(
        []() -> std::unique_ptr<WindowSystem> { return std::make_unique<QtWindowSystem>(); });
    return true;
}();

} // namespace
