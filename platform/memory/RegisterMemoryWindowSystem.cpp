// The program's window system: the one in memory. Compiled into each program
// that links koma_memory, so that it is registered whatever the linker keeps
// of the library.
#include "MemoryWindowSystem.h"

namespace {

const RegisteredWindowSystem<MemoryWindowSystem> registered;

} // namespace
