// TColor: a colour as the window descriptions store it, 0x00BBGGRR, or a
// system colour (0x80000000 and the index of a Windows system colour).
// Descriptions write a colour by its name when it has one (clBlack, clBtnFace)
// and as a number otherwise.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using TColor = std::int32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clNone = 0x1FFFFFFF;

// System colours.
inline constexpr TColor clWindow = static_cast<TColor>(0x80000005);
inline constexpr TColor clWindowText = static_cast<TColor>(0x80000008);
inline constexpr TColor clBtnFace = static_cast<TColor>(0x8000000F);
inline constexpr TColor clBtnShadow = static_cast<TColor>(0x80000010);
inline constexpr TColor clBtnText = static_cast<TColor>(0x80000012);
inline constexpr TColor clBtnHighlight = static_cast<TColor>(0x80000014);

// The names of the colours above, for storing.
const std::vector<std::pair<std::string, std::int32_t>>& ColorNames();

// The red, green and blue of a colour, system colours resolved to this
// platform's look.
struct TRGB {
    std::uint8_t Red, Green, Blue;
    bool operator==(const TRGB&) const = default;
};
TRGB ColorToRGB(TColor color);
