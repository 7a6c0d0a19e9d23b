// The program's window system: Qt's. Compiled into each program that links
// koma_qt, so that it is registered whatever the linker keeps of the library.
#include "QtWindowSystem.h"

namespace {

const RegisteredWindowSystem<QtWindowSystem> registered;

} // namespace
