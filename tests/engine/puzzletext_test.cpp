#include "engine/puzzletext.h"

#include "engine/solvertestdata.h"

#include <gtest/gtest.h>

#include <string>

using namespace kalvo::solver;
using kalvo::test::At;
using kalvo::test::FromRows;

namespace {

// A published puzzle with one solution, in its common one-line form.
const std::string Line = "000000010400000000020000000000050604008000300001090000300400200050100000000807000";

std::string Replace(std::string s, char from, char to) {
    for (char& c : s)
        if (c == from)
            c = to;
    return s;
}

// The line as nine lines of nine, joined by end.
std::string Grid(const std::string& line, const std::string& end, const std::string& between = "") {
    std::string text;
    for (int row = 0; row < 9; ++row) {
        for (int col = 0; col < 9; ++col) {
            text += line[static_cast<std::size_t>(row * 9 + col)];
            if (col < 8)
                text += between;
        }
        text += end;
    }
    return text;
}

struct AcceptedCase {
    const char* name;
    std::string text;
};

void PrintTo(const AcceptedCase& c, std::ostream* os) {
    *os << c.name;
}

class AcceptedTest : public ::testing::TestWithParam<AcceptedCase> {};

TEST_P(AcceptedTest, ReadsTheSameGivens) {
    const ParsedPuzzle p = ReadPuzzleText(GetParam().text);
    ASSERT_EQ(p.error, PuzzleTextError::None);
    EXPECT_EQ(p.givens, FromRows(Line));
    EXPECT_EQ(p.solution, Solve(FromRows(Line)));
    EXPECT_FALSE(p.several);
    EXPECT_EQ(PuzzleText(p.givens), Replace(Line, '0', '.'));
}

INSTANTIATE_TEST_SUITE_P(
    Forms, AcceptedTest,
    ::testing::Values(AcceptedCase{"Zeros", Line}, AcceptedCase{"Dots", Replace(Line, '0', '.')},
                      AcceptedCase{"ZerosAndDots", Replace(Line.substr(0, 40), '0', '.') + Line.substr(40)},
                      AcceptedCase{"WithLineEnd", Line + "\n"}, AcceptedCase{"NineLines", Grid(Line, "\n")},
                      AcceptedCase{"NineLinesCrLf", Grid(Replace(Line, '0', '.'), "\r\n")},
                      AcceptedCase{"SpacedGrid", Grid(Line, "\n", " ")},
                      AcceptedCase{"TabsAndBlankLines", "\n\t" + Grid(Line, "\n\n", "\t") + "  "},
                      AcceptedCase{"ByteOrderMark", "\xEF\xBB\xBF" + Line}),
    [](const auto& param) { return std::string(param.param.name); });

struct RefusedCase {
    const char* name;
    std::string text;
    PuzzleTextError error;
    int count; // WrongLength: cells; BadCharacter: offset
    int cell;  // BreaksTheRules
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}

class RefusedTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedTest, SaysWhy) {
    const RefusedCase& c = GetParam();
    const ParsedPuzzle p = ReadPuzzleText(c.text);
    EXPECT_EQ(p.error, c.error);
    if (c.error == PuzzleTextError::WrongLength || c.error == PuzzleTextError::BadCharacter) {
        EXPECT_EQ(p.count, c.count);
    }
    if (c.error == PuzzleTextError::BreaksTheRules) {
        EXPECT_EQ(p.cell, c.cell);
    }
}

const std::string Empty(81, '.');

INSTANTIATE_TEST_SUITE_P(
    Texts, RefusedTest,
    ::testing::Values(
        RefusedCase{"Nothing", "", PuzzleTextError::WrongLength, 0, -1},
        RefusedCase{"OnlyBlanks", " \r\n\t", PuzzleTextError::WrongLength, 0, -1},
        RefusedCase{"OneShort", Line.substr(1), PuzzleTextError::WrongLength, 80, -1},
        RefusedCase{"OneOver", Line + "0", PuzzleTextError::WrongLength, 82, -1},
        RefusedCase{"TwoPuzzles", Line + "\n" + Line, PuzzleTextError::WrongLength, 162, -1},
        RefusedCase{"ALetter", Line.substr(0, 40) + "x" + Line.substr(41), PuzzleTextError::BadCharacter, 40,
                    -1},
        // The first bad character counts, after the blanks before it.
        RefusedCase{"GridLines", " 1|2", PuzzleTextError::BadCharacter, 2, -1},
        RefusedCase{"AStar", "*" + Line.substr(1), PuzzleTextError::BadCharacter, 0, -1},
        RefusedCase{"AMinus", Line.substr(0, 80) + "-", PuzzleTextError::BadCharacter, 80, -1},
        RefusedCase{"FullWidthDigit", "\xEF\xBC\x95" + Line.substr(1), PuzzleTextError::BadCharacter, 0, -1},
        RefusedCase{"ByteOrderMarkInside", Line.substr(0, 9) + "\xEF\xBB\xBF" + Line.substr(9),
                    PuzzleTextError::BadCharacter, 9, -1},
        RefusedCase{"NulByte", std::string("1\0", 2) + Line.substr(2), PuzzleTextError::BadCharacter, 1, -1},
        RefusedCase{"VerticalTab", "\v" + Line, PuzzleTextError::BadCharacter, 0, -1},
        // Two 5s in row 1 (columns 2 and 7): the later one is named, as CellIndex.
        RefusedCase{"TwiceInARow",
                    "........."
                    "..5....5." +
                        Empty.substr(18),
                    PuzzleTextError::BreaksTheRules, 0, At(1, 7)},
        RefusedCase{"TwiceInAColumn", "...4....." + Empty.substr(9, 63) + "...4.....",
                    PuzzleTextError::BreaksTheRules, 0, At(8, 3)},
        RefusedCase{"TwiceInABox",
                    "......9.."
                    "........9" +
                        Empty.substr(18),
                    PuzzleTextError::BreaksTheRules, 0, At(1, 8)},
        // Row 0 lacks only 9, which column 8 already holds.
        RefusedCase{"NoSolution", "12345678." + Empty.substr(9, 63) + "........9",
                    PuzzleTextError::NoSolution, 0, -1}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(ReadPuzzleText, SeveralSolutionsStillGiveOne) {
    const ParsedPuzzle p = ReadPuzzleText(Empty);
    ASSERT_EQ(p.error, PuzzleTextError::None);
    EXPECT_TRUE(p.several);
    EXPECT_TRUE(KeepsTheRules(p.solution));
    EXPECT_EQ(kalvo::test::Filled(p.solution), 81);

    // The published puzzle less one given has several, and its solution keeps the other givens.
    const std::string fewer = "000000000" + Line.substr(9);
    const ParsedPuzzle q = ReadPuzzleText(fewer);
    ASSERT_EQ(q.error, PuzzleTextError::None);
    EXPECT_TRUE(q.several);
    EXPECT_TRUE(kalvo::test::Extends(q.solution, q.givens));
    EXPECT_TRUE(KeepsTheRules(q.solution));
}

TEST(PuzzleText, WritesRowByRowFromTheColumnFirstBoard) {
    Digits board{};
    board[static_cast<std::size_t>(At(0, 1))] = 7; // row 0, column 1: the second character
    board[static_cast<std::size_t>(At(1, 0))] = 3; // row 1, column 0: the tenth
    board[80] = 9;
    const std::string text = PuzzleText(board);
    EXPECT_EQ(text, ".7......."
                    "3........" +
                        std::string(62, '.') + "9");
    EXPECT_EQ(ReadPuzzleText(text).givens, board);
}

} // namespace
