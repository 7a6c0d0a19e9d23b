// Keys as the windows hear them: a printable key is its character (letters
// in upper case, digits, "?", "+", "-", "="), the others have codes of their own above the
// characters. Shift, Ctrl and Alt come beside the key as a TShiftState.
#pragma once

using TKeyCode = int;

inline constexpr TKeyCode vkNone = 0;
inline constexpr TKeyCode vkBack = 0x100;
inline constexpr TKeyCode vkTab = 0x101;
inline constexpr TKeyCode vkReturn = 0x102;
inline constexpr TKeyCode vkEscape = 0x103;
inline constexpr TKeyCode vkSpace = 0x104;
inline constexpr TKeyCode vkPrior = 0x105; // Page Up
inline constexpr TKeyCode vkNext = 0x106;  // Page Down
inline constexpr TKeyCode vkHome = 0x107;
inline constexpr TKeyCode vkEnd = 0x108;
inline constexpr TKeyCode vkLeft = 0x109;
inline constexpr TKeyCode vkUp = 0x10A;
inline constexpr TKeyCode vkRight = 0x10B;
inline constexpr TKeyCode vkDown = 0x10C;
inline constexpr TKeyCode vkF1 = 0x10D;
inline constexpr TKeyCode vkF11 = 0x10E;
