/*
 * Turns colour values into text and back by way of one constant table. Writing searches the table
 * by value and falls back to hexadecimal; reading searches it by identifier and falls back to
 * parseInteger. The rows for the colour boxes are picked from the same table at compile time, so
 * the two lists cannot drift apart. Both arrays have static storage, so the spans handed out stay
 * valid while the program runs.
 */
#include "platform/colortext.h"

#include <array>
#include <cstdint>

namespace kalvo {

namespace {

// The top byte 0xFF keeps an indexed system colour apart from a plain colour with the same low
// bytes: sys(0x05) is 0xFF000005, not 5.
constexpr TColor sys(std::uint32_t index) {
    return static_cast<TColor>(0xFF000000u | index);
}

// The row order is also the order of the colour boxes. A new row needs the array size raised with
// it; a size larger than the list would leave rows with a null identifier and the value 0.
constexpr std::array<NamedColor, 52> table = {{
    {"clBlack", clBlack},
    {"clMaroon", clMaroon},
    {"clGreen", clGreen},
    {"clOlive", 0x008080},
    {"clNavy", clNavy},
    {"clPurple", clPurple},
    {"clTeal", clTeal},
    {"clGray", 0x808080},
    {"clSilver", clSilver},
    {"clRed", clRed},
    {"clLime", clLime},
    {"clYellow", clYellow},
    {"clBlue", clBlue},
    {"clFuchsia", 0xFF00FF},
    {"clAqua", clAqua},
    {"clWhite", clWhite},
    {"clMoneyGreen", clMoneyGreen},
    {"clSkyBlue", clSkyBlue},
    {"clCream", clCream},
    {"clMedGray", 0xA4A0A0},
    {"clActiveBorder", sys(0x0A)},
    {"clActiveCaption", sys(0x02)},
    {"clAppWorkSpace", sys(0x0C)},
    {"clBackground", sys(0x01)},
    {"clBtnFace", clBtnFace},
    {"clBtnHighlight", sys(0x14)},
    {"clBtnShadow", sys(0x10)},
    {"clBtnText", sys(0x12)},
    {"clCaptionText", sys(0x09)},
    {"clDefault", clDefault},
    {"clGradientActiveCaption", sys(0x1B)},
    {"clGradientInactiveCaption", sys(0x1C)},
    {"clGrayText", sys(0x11)},
    {"clHighlight", sys(0x0D)},
    {"clHighlightText", sys(0x0E)},
    {"clHotLight", sys(0x1A)},
    {"clInactiveBorder", sys(0x0B)},
    {"clInactiveCaption", sys(0x03)},
    {"clInactiveCaptionText", sys(0x13)},
    {"clInfoBk", sys(0x18)},
    {"clInfoText", sys(0x17)},
    {"clMenu", sys(0x04)},
    {"clMenuBar", sys(0x1E)},
    {"clMenuHighlight", sys(0x1D)},
    {"clMenuText", sys(0x07)},
    {"clNone", clNone},
    {"clScrollBar", clScrollBar},
    {"cl3DDkShadow", sys(0x15)},
    {"cl3DLight", sys(0x16)},
    {"clWindow", sys(0x05)},
    {"clWindowFrame", sys(0x06)},
    {"clWindowText", sys(0x08)},
}};

// The size is that of the table less the two rows skipped below, and must change with it. The
// lambda runs at compile time, so one row too many is a compile error, while one too few would
// leave a blank row at the end.
constexpr std::array<NamedColor, 50> boxColors = [] {
    std::array<NamedColor, 50> rows{};
    std::size_t n = 0;
    for (const NamedColor& row : table)
        if (row.value != clDefault && row.value != clNone)
            rows[n++] = row;
    return rows;
}();

// Identifiers match without regard to ASCII letter case only: Unicode folding would let look-alike
// letters (the long s, the Kelvin sign) pass for an identifier.
bool sameIdentifier(const QString& text, const char* identifier) {
    const QLatin1String id(identifier);
    // Equal lengths keep a mere prefix such as "clRe" from matching "clRed", and keep the index
    // below valid for both texts.
    if (text.size() != id.size())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t a = text[i].unicode();
        const char16_t b = static_cast<unsigned char>(id[i].toLatin1());
        auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
        if (lower(a) != lower(b))
            return false;
    }
    return true;
}

// Returns 0 to 15, or -1 for a character that is no hexadecimal digit, which makes the caller
// reject the whole text.
int hexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// Reads from left to right: blanks, one sign, one prefix, then digits to the very end, so a
// trailing blank or any other leftover character means no value.
std::optional<TColor> parseInteger(const QString& text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    bool hex = false;
    if (i < n && (text[i] == u'$' || text[i] == u'x' || text[i] == u'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        hex = true;
        i += 2;
    }
    // Empty text, a lone sign or a lone prefix such as "$" has no digits and is no number, not
    // zero.
    if (i == n)
        return std::nullopt;
    // Hexadecimal spans the full 32 bits, so "$FF000000" is a value; decimal stays within int.
    const std::uint64_t limit = hex ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
    std::uint64_t magnitude = 0;
    for (; i < n; ++i) {
        const int digit = hex ? hexDigit(text[i].unicode())
                              : (text[i] >= u'0' && text[i] <= u'9' ? text[i].unicode() - u'0' : -1);
        if (digit < 0)
            return std::nullopt;
        // The limit is tested after each digit, so the old magnitude is at most 0xFFFFFFFF and the
        // new one stays below 2^36: however long the text, 64 bits cannot overflow.
        magnitude = magnitude * (hex ? 16u : 10u) + static_cast<std::uint64_t>(digit);
        if (magnitude > limit)
            return std::nullopt;
    }
    auto bits = static_cast<std::uint32_t>(magnitude);
    // Unsigned subtraction wraps by definition and gives the two's complement: "-1" becomes
    // 0xFFFFFFFF, and "-2147483648" stays 0x80000000.
    if (negative)
        bits = 0u - bits;
    return static_cast<TColor>(bits);
}

} // namespace

std::span<const NamedColor> ColorTable() {
    return table;
}

std::span<const NamedColor> ColorBoxColors() {
    return boxColors;
}

QString ColorToString(TColor color) {
    for (const NamedColor& row : table)
        if (row.value == color)
            return QLatin1String(row.identifier).toString();
    // The unsigned cast keeps a value with the top bit set from being written with a minus sign.
    // Zeros fill up to eight digits: 0x123456 gives "$00123456".
    return QStringLiteral("$%1").arg(static_cast<std::uint32_t>(color), 8, 16, QLatin1Char('0')).toUpper();
}

// Identifiers must match whole, without blanks around them: " clRed" fails in the table, and then
// parseInteger skips the blank and stops at the "c", so there is no value.
std::optional<TColor> StringToColor(const QString& text) {
    for (const NamedColor& row : table)
        if (sameIdentifier(text, row.identifier))
            return row.value;
    return parseInteger(text);
}

} // namespace kalvo
