// The program's window system: Win32's. Compiled into each program that links
// koma_win32, so that it is registered whatever the linker keeps of the
// library.
#include "Win32WindowSystem.h"

namespace {

const RegisteredWindowSystem<Win32WindowSystem> registered;

} // namespace
