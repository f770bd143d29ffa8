// Colour values as text, both ways, over the table of named colours.
#include "platform/colortext.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>

namespace kalvo {
namespace {

// Checks the conversion between colour values and their texts, using the table of named colours as
// the reference. One test pins the table itself: its size, a few fixed rows, and that no value
// occurs twice. The list for colour boxes is then held against it row by row. ColorToString and
// StringToColor are run as a pair over the rows and over values outside them. A parameterised
// suite covers the texts that StringToColor accepts or refuses.
TEST(ColorText, TableHasItsRowsInOrderWithDistinctValues) {
    const auto table = ColorTable();
    ASSERT_EQ(table.size(), 52u);
    EXPECT_STREQ(table[0].identifier, "clBlack");
    EXPECT_STREQ(table[18].identifier, "clCream");
    EXPECT_EQ(table[18].value, 0x00F0FBFF);
    EXPECT_STREQ(table[29].identifier, "clDefault");
    EXPECT_STREQ(table[45].identifier, "clNone");
    EXPECT_EQ(table[45].value, 0x1FFFFFFF);
    EXPECT_STREQ(table[51].identifier, "clWindowText");
    std::set<TColor> values;
    for (const NamedColor& row : table)
        EXPECT_TRUE(values.insert(row.value).second) << row.identifier;
}

// The expected list is derived from the table rather than spelled out: the two special rows are
// skipped and the rest must match in the same order, so 52 rows leave 50.
TEST(ColorText, ColourBoxesOfferTheTableWithoutDefaultAndNone) {
    const auto table = ColorTable();
    const auto box = ColorBoxColors();
    ASSERT_EQ(box.size(), 50u);
    std::size_t b = 0;
    for (const NamedColor& row : table) {
        if (row.value == clDefault || row.value == clNone)
            continue;
        // Stops the test before box[b] could be read past the end; b moves on only for rows that
        // were not skipped.
        ASSERT_LT(b, box.size());
        EXPECT_STREQ(box[b].identifier, row.identifier);
        EXPECT_EQ(box[b].value, row.value);
        ++b;
    }
}

// The way back from value to identifier has one answer because the table holds no value twice.
TEST(ColorText, EveryRowIsWrittenAsItsIdentifierAndReadBack) {
    for (const NamedColor& row : ColorTable()) {
        const QString text = ColorToString(row.value);
        EXPECT_EQ(text, QLatin1String(row.identifier));
        EXPECT_EQ(StringToColor(text), row.value) << row.identifier;
    }
}

TEST(ColorText, ValuesOutsideTheTableAreEightUpperCaseHexDigits) {
    struct Case {
        TColor value;
        const char* text;
    };
    // The casts start from unsigned literals because these values lie above the range of a signed
    // 32-bit integer. The text shows the bit pattern, not the sign: -1 has all 32 bits set and is
    // written as "$FFFFFFFF".
    for (const Case& c : {Case{0x00ABCDEF, "$00ABCDEF"}, Case{0x00000001, "$00000001"},
                          Case{static_cast<TColor>(0xFF000099u), "$FF000099"},
                          Case{static_cast<TColor>(0x80000000u), "$80000000"}, Case{-1, "$FFFFFFFF"}}) {
        EXPECT_EQ(ColorToString(c.value), QLatin1String(c.text));
        EXPECT_EQ(StringToColor(QLatin1String(c.text)), c.value) << c.text;
    }
}

// An empty optional keeps a text without a colour apart from "0", which is the valid value 0.
struct ReadCase {
    const char* text;
    std::optional<TColor> value;
};

class ColorTextRead : public ::testing::TestWithParam<ReadCase> {};

// The rows hold letters outside ASCII, so they are decoded as UTF-8; the quotes in the message
// make blanks visible.
TEST_P(ColorTextRead, Value) {
    const ReadCase& c = GetParam();
    EXPECT_EQ(StringToColor(QString::fromUtf8(c.text)), c.value) << '"' << c.text << '"';
}

// Hex may fill all 32 bits, so "$FFFFFFFF" is -1, while decimal must fit the signed range and
// "2147483648" is refused. Leading zeros do not count towards the width. A sign goes before the
// prefix: "-$10" is -16, but "0x-1" is no value.
INSTANTIATE_TEST_SUITE_P(
    ColorText, ColorTextRead,
    ::testing::Values(
        // Identifiers, letter case aside; a special value in the table is a value like any other.
        ReadCase{"clCream", clCream}, ReadCase{"CLCREAM", clCream}, ReadCase{"clpurple", clPurple},
        ReadCase{"clNone", clNone}, ReadCase{"cldefault", clDefault}, ReadCase{"clScrollBar", clScrollBar},
        ReadCase{"cl3ddkshadow", static_cast<TColor>(0xFF000015u)},
        // Integers: decimal, signs, leading blanks, hex after "$", "x" or "0x" in either case.
        ReadCase{"0", 0}, ReadCase{"255", 255}, ReadCase{"+255", 255}, ReadCase{"-1", -1},
        ReadCase{"  \t42", 42}, ReadCase{"2147483647", 2147483647},
        ReadCase{"-2147483648", std::numeric_limits<TColor>::min()}, ReadCase{"$FF", 255},
        ReadCase{"$ff", 255}, ReadCase{"$00F0FBFF", clCream}, ReadCase{"x1F", 31}, ReadCase{"X1f", 31},
        ReadCase{"0x10", 16}, ReadCase{"0X10", 16}, ReadCase{"-$10", -16}, ReadCase{"$FFFFFFFF", -1},
        ReadCase{"$0000000000FF", 255},
        // No colour value: empty, prefixes without digits, junk, trailing blanks, out of range,
        // identifiers with extra text, letters that only fold to ASCII under Unicode rules.
        ReadCase{"", std::nullopt}, ReadCase{" ", std::nullopt}, ReadCase{"$", std::nullopt},
        ReadCase{"0x", std::nullopt}, ReadCase{"x", std::nullopt}, ReadCase{"-", std::nullopt},
        ReadCase{"$junk", std::nullopt}, ReadCase{"$FG", std::nullopt}, ReadCase{"12a", std::nullopt},
        ReadCase{"12 ", std::nullopt}, ReadCase{"1.5", std::nullopt}, ReadCase{"2147483648", std::nullopt},
        ReadCase{"$100000000", std::nullopt}, ReadCase{"clCream ", std::nullopt},
        ReadCase{" clCream", std::nullopt}, ReadCase{"Cream", std::nullopt},
        ReadCase{"clCreamy", std::nullopt}, ReadCase{"clſilver", std::nullopt},
        ReadCase{"红色", std::nullopt}, ReadCase{"0x-1", std::nullopt}, ReadCase{"--1", std::nullopt}));

} // namespace
} // namespace kalvo
