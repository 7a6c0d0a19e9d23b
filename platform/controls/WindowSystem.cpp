/*
 * Keeps track of the running window system and of the function that starts one, and works out
 * which source pixels a sampled stretch needs.
 */
#include "WindowSystem.h"

#include "Exception.h"

#include <algorithm>
#include <cassert>

namespace {

WindowSystem* running = nullptr;
// Null before any static object is constructed, so a backend that registers from one is not
// overwritten.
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

// A later registration replaces an earlier one.
void RegisterWindowSystem(std::unique_ptr<WindowSystem> (*start)()) {
    registered = start;
}

std::unique_ptr<WindowSystem> StartWindowSystem() {
    if (!registered)
        throw Exception("No window system");
    return registered();
}

std::vector<int> StretchSamples(int first, int count, int start, int span, int length) {
    std::vector<int> positions(static_cast<std::size_t>(std::max(count, 0)));
    for (std::size_t i = 0; i < positions.size(); ++i) {
        // Twice the distance to the pixel's centre, to stay in whole numbers: 4 source pixels over
        // a span of 2 give offsets 1 and 3, hence positions 1 and 3. The 64-bit type keeps the
        // product from overflowing.
        const std::int64_t offset =
            2 * (std::int64_t{first} + static_cast<std::int64_t>(i) - start) + 1;
        positions[i] = static_cast<int>(
            std::min<std::int64_t>(offset * length / (2 * std::int64_t{span}), length - 1));
    }
    return positions;
}
