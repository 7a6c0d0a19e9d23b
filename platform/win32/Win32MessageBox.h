// The message box of the Win32 windows: a dialog of its own rather than the
// system's MessageBoxW, which labels its buttons in the display language and
// ignores Escape in a Yes/No box. Its caption, text and buttons are Japanese
// in a Japanese font on any Windows; its keys are those of the box on Linux:
// Tab and the arrows move between the buttons, Enter and Space press the one
// that has the focus (No in a Yes/No box at first), Y and N press Yes and No,
// and Escape or the close box answer No (Yes/No) or OK.
#pragma once

#include "MessageBox.h"
#include "Win32Api.h"

class Win32Fonts;

// Shows the box modal to the whole application (every other window of the
// thread is disabled while it is open), centred on `owner`'s top-level window
// or, without one shown, on the screen, and returns the answer. Throws
// Exception when the box cannot be made. Its fonts come from `fonts`, the
// window system's, made once for the program.
TMsgBoxResult ShowWin32MessageBox(const TMsgBoxRequest& request, HWND owner, Win32Fonts& fonts);
