// Keys as Windows reports them (WM_KEYDOWN, WM_SYSKEYDOWN) in the platform's
// terms.
#pragma once

#include "Control.h"
#include "Keys.h"
#include "Win32Api.h"

#include <optional>
#include <utility>

class Win32Keys {
public:
    // The key of a virtual-key code, given the character the key types
    // without Ctrl and Alt (0 when it types none); none for a key the
    // windows do not know.
    static std::optional<TKeyCode> Translate(UINT virtualKey, wchar_t character);
    // The key of a key-down message, with the shift state held now.
    static std::optional<std::pair<TKeyCode, TShiftState>> FromMessage(const MSG& message);
    // Shift, Ctrl and Alt as the thread's keyboard state holds them now.
    static TShiftState ShiftHeld();
};
