#include "Win32Keys.h"

#include <array>

namespace {

struct NamedKey {
    UINT virtualKey;
    TKeyCode code;
};

constexpr std::array namedKeys{
    NamedKey{VK_BACK, vkBack},     NamedKey{VK_TAB, vkTab},     NamedKey{VK_RETURN, vkReturn},
    NamedKey{VK_ESCAPE, vkEscape}, NamedKey{VK_SPACE, vkSpace}, NamedKey{VK_PRIOR, vkPrior},
    NamedKey{VK_NEXT, vkNext},     NamedKey{VK_HOME, vkHome},   NamedKey{VK_END, vkEnd},
    NamedKey{VK_LEFT, vkLeft},     NamedKey{VK_UP, vkUp},       NamedKey{VK_RIGHT, vkRight},
    NamedKey{VK_DOWN, vkDown},     NamedKey{VK_F1, vkF1},       NamedKey{VK_F11, vkF11},
    NamedKey{VK_ADD, '+'},         NamedKey{VK_SUBTRACT, '-'},
};

// The character a key types with Shift as it is held, Ctrl and Alt left out,
// so that Ctrl with the key of "+" is "+" on any keyboard layout. The
// keyboard's state of dead keys is left as it is (flag 4).
wchar_t typedCharacter(UINT virtualKey, LPARAM lParam) {
    BYTE state[256]{};
    if (!GetKeyboardState(state))
        return 0;
    for (int key : {VK_CONTROL, VK_LCONTROL, VK_RCONTROL, VK_MENU, VK_LMENU, VK_RMENU})
        state[key] = 0;
    wchar_t typed[4]{};
    const UINT scanCode = (static_cast<UINT>(lParam) >> 16) & 0xFF;
    const int count = ToUnicode(virtualKey, scanCode, state, typed, 4, 4);
    return count == 1 ? typed[0] : 0;
}

} // namespace

std::optional<TKeyCode> Win32Keys::Translate(UINT virtualKey, wchar_t character) {
    if ((virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9'))
        return static_cast<TKeyCode>(virtualKey);
    if (virtualKey >= VK_NUMPAD0 && virtualKey <= VK_NUMPAD9)
        return static_cast<TKeyCode>('0' + (virtualKey - VK_NUMPAD0));
    for (const NamedKey& named : namedKeys)
        if (named.virtualKey == virtualKey)
            return named.code;
    switch (character) {
    case L'?':
    case L'+':
    case L'-':
    case L'=':
        return static_cast<TKeyCode>(character);
    default:
        return std::nullopt;
    }
}

// One look at the keyboard's state for the three keys: under Wine each
// GetKeyState is a request to its server, and every mouse event asks.
TShiftState Win32Keys::ShiftHeld() {
    TShiftState shift;
    BYTE state[256]{};
    if (!GetKeyboardState(state))
        return shift;
    const auto held = [&state](int key) { return (state[key] & 0x80) != 0; };
    if (held(VK_SHIFT))
        shift.Include(ssShift);
    if (held(VK_CONTROL))
        shift.Include(ssCtrl);
    if (held(VK_MENU))
        shift.Include(ssAlt);
    return shift;
}

std::optional<std::pair<TKeyCode, TShiftState>> Win32Keys::FromMessage(const MSG& message) {
    const auto virtualKey = static_cast<UINT>(message.wParam);
    // Only keys that type none of the platform's named keys are asked for
    // their character.
    const bool oemKey = virtualKey >= VK_OEM_1 && virtualKey <= VK_OEM_102;
    const std::optional<TKeyCode> key =
        Translate(virtualKey, oemKey ? typedCharacter(virtualKey, message.lParam) : 0);
    if (!key)
        return std::nullopt;
    return std::pair{*key, ShiftHeld()};
}
