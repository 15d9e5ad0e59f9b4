/*
 * Converts a cell's four borders and fill to and from the nine-character look code. Pairs of width
 * and colour come in the order left, top, right, bottom, and the fill comes last. Encoding writes
 * "*" for any value the code cannot hold, and decoding leaves the field as it was for "*" or any
 * unknown character. Values outside the code must therefore come from their own records, and a
 * caller that reads such a record after the code has it override the code.
 */
#include "editor/document/CellLook.h"

#include <array>
#include <optional>

namespace bilvor {
namespace {

// The named colours of the look code, in the order of their letters.
constexpr std::array<std::pair<char, TColour>, 4> kLetterColours = {{
    {'a', kColourSilver},
    {'b', kColourLightYellow},
    {'c', kColourLightCream},
    {'d', kColourWhite},
}};

// Only widths 0 and 1 fit the code: width 2 becomes "*".
char WidthChar(int width) {
    return width == 0 ? '0' : width == 1 ? '1' : '*';
}

// Letters come from the table; a colour not in it, including black, becomes "*".
char LetterOf(TColour colour) {
    for (const auto& [letter, value] : kLetterColours)
        if (value == colour)
            return letter;
    return '*';
}

// Black is a border colour of its own, written "0".
char BorderColourChar(TColour colour) {
    return colour == kColourBlack ? '0' : LetterOf(colour);
}

// The grid colour gets "x" in the fill position only. ColourOf does not know "x", so decoding an
// "x" fill leaves the fill as it was.
char FillChar(TColour colour) {
    return colour == kColourGrid ? 'x' : LetterOf(colour);
}

// Decodes "0" as black and "a" to "d" through the table, in border and fill positions alike.
// Anything else gives nothing.
std::optional<TColour> ColourOf(char code) {
    if (code == '0')
        return kColourBlack;
    for (const auto& [letter, value] : kLetterColours)
        if (letter == code)
            return value;
    return std::nullopt;
}

// Width and colour are applied separately: "0*" sets the width to 0 and keeps the colour.
void DecodeBorder(char widthCode, char colourCode, TBorder& border) {
    if (widthCode == '0' || widthCode == '1')
        border.Width = widthCode - '0';
    if (const auto colour = ColourOf(colourCode))
        border.Colour = *colour;
}

} // namespace

std::string EncodeCellLook(const TCellProps& props) {
    // Every position is written below; the spaces never reach the result.
    std::string code(9, ' ');
    const TBorder* borders[] = {&props.Left, &props.Top, &props.Right, &props.Bottom};
    for (int i = 0; i < 4; ++i) {
        code[2 * i] = WidthChar(borders[i]->Width);
        code[2 * i + 1] = BorderColourChar(borders[i]->Colour);
    }
    code[8] = FillChar(props.CellColor);
    return code;
}

void DecodeCellLook(std::string_view code, TCellProps& props) {
    TBorder* borders[] = {&props.Left, &props.Top, &props.Right, &props.Bottom};
    // Only complete pairs are applied: "0a1" sets the left border alone, and the fill needs all
    // nine characters.
    for (std::size_t i = 0; i < 4 && 2 * i + 1 < code.size(); ++i)
        DecodeBorder(code[2 * i], code[2 * i + 1], *borders[i]);
    if (code.size() >= 9)
        if (const auto colour = ColourOf(code[8]))
            props.CellColor = *colour;
}

} // namespace bilvor
