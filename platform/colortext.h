// Colour values written as text and read back, over the table of named colours that the saves file
// and the colour boxes share.
#pragma once

#include "platform/tcolor.h"

#include <QString>

#include <optional>
#include <span>

namespace kalvo {

// The special and system colours that the plain constants leave out.
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;
constexpr TColor clScrollBar = static_cast<TColor>(0xFF000000u);
constexpr TColor clBtnFace = static_cast<TColor>(0xFF00000Fu);

struct NamedColor {
    const char* identifier;
    TColor value;
};

// The 52 named colours in their fixed order: standard, extended, then system and special colours.
// No two rows share a value.
std::span<const NamedColor> ColorTable();

// The 50 rows a colour box offers: the table in its order without clDefault and clNone, which name
// no colour that can be painted.
std::span<const NamedColor> ColorBoxColors();

// The identifier of the row with this value, or "$" and 8 upper-case hexadecimal digits.
QString ColorToString(TColor color);

// An identifier in any letter case, or an integer: blanks and a sign may lead, then decimal digits,
// or hexadecimal digits after "$", "x" or "0x". Hexadecimal covers all 32 bits, so every text that
// ColorToString writes reads back. Anything else has no colour value; nothing is thrown.
std::optional<TColor> StringToColor(const QString& text);

} // namespace kalvo
