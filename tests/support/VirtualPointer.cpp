// virtual_pointer WIDTH HEIGHT: a mouse for the Wayland end-to-end tests,
// through wlroots' virtual pointer protocol (sway has it; Debian has no tool
// for it). It reads steps from its standard input, one a line, and answers
// each with a line: "ok" once the compositor has taken it, or "error: ..."
// for a step it does not know.
//
//   move X Y     the pointer to X, Y of the output layout, WIDTH x HEIGHT
//                logical pixels (as swaymsg -t get_outputs gives them)
//   press        the left button down
//   release      the left button up
//   click X Y    move, press, release
//
// One pointer device serves every step until the input ends, as a hand's
// mouse does: a press and its release come from the same device, and the
// seat keeps its pointer between steps, so that a window's client never
// loses its pointer to a device that comes and goes. Exits 0 at the end of
// the input, 1 when the compositor cannot be reached, offers no virtual
// pointer or closes the connection, 2 for a wrong command line.
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <linux/input-event-codes.h>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <wayland-client.h>

namespace {

struct Globals {
    wl_seat* seat = nullptr;
    zwlr_virtual_pointer_manager_v1* manager = nullptr;
};

void announced(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
               std::uint32_t) {
    auto* globals = static_cast<Globals*>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && !globals->seat)
        globals->seat =
            static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        globals->manager = static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
}

void withdrawn(void*, wl_registry*, std::uint32_t) {}

const wl_registry_listener registryListener = {announced, withdrawn};

std::uint32_t now() {
    using namespace std::chrono;
    return static_cast<std::uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// A whole number of 0 to 65535, or -1.
long number(const char* text) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && value >= 0 && value <= 65535 ? value : -1;
}

int usage() {
    std::fprintf(stderr, "usage: virtual_pointer WIDTH HEIGHT, then on the standard input\n"
                         "  move X Y | press | release | click X Y\n");
    return 2;
}

struct Step {
    enum Kind { Move, Press, Release, Click } kind;
    std::uint32_t x = 0, y = 0;
};

// The step a line asks for, or none.
std::optional<Step> parseStep(const std::string& line) {
    std::istringstream words(line);
    std::string word, x, y, rest;
    words >> word;
    const struct {
        std::string_view word;
        Step::Kind kind;
        bool place;
    } forms[] = {{"move", Step::Move, true},
                 {"press", Step::Press, false},
                 {"release", Step::Release, false},
                 {"click", Step::Click, true}};
    const auto form = std::find_if(std::begin(forms), std::end(forms),
                                   [&](const auto& f) { return f.word == word; });
    if (form == std::end(forms))
        return std::nullopt;
    Step step{form->kind};
    if (form->place) {
        words >> x >> y;
        const long left = number(x.c_str()), top = number(y.c_str());
        if (left < 0 || top < 0)
            return std::nullopt;
        step.x = static_cast<std::uint32_t>(left);
        step.y = static_cast<std::uint32_t>(top);
    }
    if (words >> rest)
        return std::nullopt;
    return step;
}

class Pointer {
public:
    Pointer(wl_display* display, zwlr_virtual_pointer_v1* pointer, std::uint32_t width,
            std::uint32_t height)
        : display_(display), pointer_(pointer), width_(width), height_(height) {
        // The seat has its pointer from now on, before the first step.
        wl_display_roundtrip(display_);
    }
    ~Pointer() {
        zwlr_virtual_pointer_v1_destroy(pointer_);
        wl_display_roundtrip(display_);
    }
    Pointer(const Pointer&) = delete;
    Pointer& operator=(const Pointer&) = delete;

    bool move(std::uint32_t x, std::uint32_t y) {
        zwlr_virtual_pointer_v1_motion_absolute(pointer_, now(), x, y, width_, height_);
        return frame();
    }
    bool button(bool down) {
        zwlr_virtual_pointer_v1_button(pointer_, now(), BTN_LEFT,
                                       down ? WL_POINTER_BUTTON_STATE_PRESSED
                                            : WL_POINTER_BUTTON_STATE_RELEASED);
        return frame();
    }

private:
    bool frame() {
        zwlr_virtual_pointer_v1_frame(pointer_);
        return wl_display_roundtrip(display_) >= 0;
    }

    wl_display* display_;
    zwlr_virtual_pointer_v1* pointer_;
    std::uint32_t width_, height_;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 3)
        return usage();
    const long width = number(argv[1]), height = number(argv[2]);
    if (width < 1 || height < 1)
        return usage();
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "virtual_pointer: no Wayland compositor to connect to\n");
        return 1;
    }
    Globals globals;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, &globals);
    wl_display_roundtrip(display);
    if (!globals.manager) {
        std::fprintf(stderr, "virtual_pointer: the compositor offers no virtual pointer\n");
        wl_display_disconnect(display);
        return 1;
    }
    bool sent = true;
    {
        Pointer pointer(
            display,
            zwlr_virtual_pointer_manager_v1_create_virtual_pointer(globals.manager, globals.seat),
            static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height));
        for (std::string line; sent && std::getline(std::cin, line);) {
            const std::optional<Step> step = parseStep(line);
            if (!step) {
                std::cout << "error: not a step: " << line << std::endl;
                continue;
            }
            switch (step->kind) {
            case Step::Move:
                sent = pointer.move(step->x, step->y);
                break;
            case Step::Press:
            case Step::Release:
                sent = pointer.button(step->kind == Step::Press);
                break;
            case Step::Click:
                sent =
                    pointer.move(step->x, step->y) && pointer.button(true) && pointer.button(false);
                break;
            }
            if (sent)
                std::cout << "ok" << std::endl;
        }
    }
    zwlr_virtual_pointer_manager_v1_destroy(globals.manager);
    if (globals.seat)
        wl_seat_destroy(globals.seat);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    if (!sent)
        std::fprintf(stderr, "virtual_pointer: the compositor closed the connection\n");
    return sent ? 0 : 1;
}
