/*
 * Gives colours their names for storing and their red, green and blue parts for drawing.
 * ColorNames is one table shared by its callers, such as the Color property of TFont, while
 * ColorToRGB resolves the listed system colours first and splits other values into bytes.
 */
#include "Colors.h"

const std::vector<std::pair<std::string, std::int32_t>>& ColorNames() {
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid.
    static const std::vector<std::pair<std::string, std::int32_t>> names = {
        {"clBlack", clBlack},
        {"clMaroon", clMaroon},
        {"clGreen", clGreen},
        {"clOlive", clOlive},
        {"clNavy", clNavy},
        {"clPurple", clPurple},
        {"clTeal", clTeal},
        {"clGray", clGray},
        {"clSilver", clSilver},
        {"clRed", clRed},
        {"clLime", clLime},
        {"clYellow", clYellow},
        {"clBlue", clBlue},
        {"clFuchsia", clFuchsia},
        {"clAqua", clAqua},
        {"clWhite", clWhite},
        {"clNone", clNone},
        {"clWindow", clWindow},
        {"clWindowText", clWindowText},
        {"clBtnFace", clBtnFace},
        {"clBtnShadow", clBtnShadow},
        {"clBtnText", clBtnText},
        {"clBtnHighlight", clBtnHighlight},
    };
    return names;
}

TRGB ColorToRGB(TColor color) {
    // The classic Windows look, which the screens were drawn against.
    switch (color) {
    // These must be caught before the split below, which would read clWindow, 0x80000005, as a
    // nearly black red of 5.
    case clWindow:
        return {255, 255, 255};
    case clWindowText:
        return {0, 0, 0};
    case clBtnFace:
        return {212, 208, 200};
    case clBtnShadow:
        return {128, 128, 128};
    case clBtnText:
        return {0, 0, 0};
    case clBtnHighlight:
        return {255, 255, 255};
    default:
        break;
    }
    // Red is the lowest byte: clMaroon, 0x000080, gives 128, 0, 0. The top byte is dropped, so
    // clNone comes out as white.
    const auto bits = static_cast<std::uint32_t>(color);
    return {static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
            static_cast<std::uint8_t>(bits >> 16)};
}
