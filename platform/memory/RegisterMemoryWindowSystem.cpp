// The program's window system: the one in memory. Compiled into each program
// that links koma_memory, so that it is registered whatever the linker keeps
// of the library.
#include "MemoryWindowSystem.h"

namespace {

const bool registered = [] {
    RegisterWindowSystem(
        []() -> std::unique_ptr<WindowSystem> { return std::make_unique<MemoryWindowSystem>(); });
    return true;
}();

} // namespace
