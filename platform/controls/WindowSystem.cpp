#include "WindowSystem.h"

#include "Exception.h"

#include <cassert>

namespace {

WindowSystem* running = nullptr;
std::unique_ptr<WindowSystem> (*registered)() = nullptr;

} // namespace

WindowSystem::WindowSystem() {
    assert(!running && "one window system at a time");
    running = this;
}

WindowSystem::~WindowSystem() {
    if (running == this)
        running = nullptr;
}

WindowSystem& WindowSystem::Current() {
    assert(running && "the application's Initialize starts the window system");
    return *running;
}

bool WindowSystem::Running() {
    return running != nullptr;
}

void RegisterWindowSystem(std::unique_ptr<WindowSystem> (*start)()) {
    registered = start;
}

std::unique_ptr<WindowSystem> StartWindowSystem() {
    if (!registered)
        throw Exception("No window system");
    return registered();
}
