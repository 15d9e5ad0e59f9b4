#pragma once

#include <cstdint>

namespace bilvor {

// Colours are stored as in the documents: 0xBBGGRR, red in the low byte. Convert only when painting.
using TColour = std::uint32_t;

constexpr TColour kColourBlack = 0;
constexpr TColour kColourSilver = 12632256;
constexpr TColour kColourLightYellow = 13823483;
constexpr TColour kColourLightCream = 14479868;
constexpr TColour kColourWhite = 16777215;
constexpr TColour kColourGrid = 15398909;  // the sheet's own colour
constexpr TColour kColourSumator = 12189625; // cells filled by the summing calculator

constexpr int RedOf(TColour c) { return static_cast<int>(c & 0xFF); }
constexpr int GreenOf(TColour c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int BlueOf(TColour c) { return static_cast<int>((c >> 16) & 0xFF); }
constexpr TColour ColourFromRgb(int r, int g, int b) {
    return static_cast<TColour>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

} // namespace bilvor
