// The window of the bare Win32 programs: a caption, a system menu and a
// minimize box around a client area of 600 x 420, centred on the screen with
// its frame as koma centres its windows, or with its client area's top-left
// corner at a given place.
#pragma once

#include <optional>
#include <windows.h>

// Registers the window class `name` (`procedure`, `background`), shows a
// window of it titled `name` and runs the messages until it is destroyed.
// Gives the exit code PostQuitMessage sent, 1 when the window cannot be made.
int runWindow(HINSTANCE instance, const wchar_t* name, WNDPROC procedure, HBRUSH background,
              std::optional<POINT> clientAt, int show);
