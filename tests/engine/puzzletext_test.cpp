#include "engine/puzzletext.h"

#include "engine/solvertestdata.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// The line as a printed grid: rows of three groups of three cells between bars, a rule between the
// bands of boxes, and with frame also a rule above and below and bars at both ends.
std::string Printed(const std::string& line, const std::string& rule, bool frame,
                    const std::string& bar = "|") {
    std::string text = frame ? rule + "\n" : "";
    for (int row = 0; row < 9; ++row) {
        text += frame ? bar + " " : "";
        for (int col = 0; col < 9; ++col) {
            text += line[static_cast<std::size_t>(row * 9 + col)];
            text += col == 8 ? (frame ? " " + bar : "") : col % 3 == 2 ? " " + bar + " " : " ";
        }
        text += "\n";
        if (row % 3 == 2 && (row < 8 || frame))
            text += rule + "\n";
    }
    return text;
}

// The text with each digit written as given: 1-9 as digits[d], 0 as empty; anything else kept.
std::string Spelled(const std::string& line, const std::vector<std::string>& digits,
                    const std::string& empty) {
    std::string text;
    for (char c : line) {
        if (c == '0')
            text += empty;
        else if (c >= '1' && c <= '9')
            text += digits[static_cast<std::size_t>(c - '0')];
        else
            text += c;
    }
    return text;
}
// The line as rows of fields: each cell's digit, or empty for an empty cell, with between after each
// cell but the last of a row, and before and after around each row.
std::string Fields(const std::string& line, const std::string& between, const std::string& before = "",
                   const std::string& after = "\n") {
    std::string text;
    for (int row = 0; row < 9; ++row) {
        text += before;
        for (int col = 0; col < 9; ++col) {
            const char c = line[static_cast<std::size_t>(row * 9 + col)];
            text += c == '0' ? std::string() : std::string(1, c);
            if (col < 8)
                text += between;
        }
        text += after;
    }
    return text;
}

// A grid drawn with a bar between every cell (cellBars) or between the boxes, each cell one character
// with nothing around it, empty cells blank, and a rule between the bands.
std::string Drawn(const std::string& line, const std::string& bar, const std::string& rule, bool cellBars) {
    std::string text = rule + "\n";
    for (int row = 0; row < 9; ++row) {
        text += bar;
        for (int col = 0; col < 9; ++col) {
            const char c = line[static_cast<std::size_t>(row * 9 + col)];
            text += c == '0' ? ' ' : c;
            if (cellBars || col % 3 == 2)
                text += bar;
        }
        text += "\n";
        if (cellBars || row % 3 == 2)
            text += rule + "\n";
    }
    return text;
}

const std::vector<std::string> FullWidthDigits = {"\uFF10", "\uFF11", "\uFF12", "\uFF13", "\uFF14",
                                                  "\uFF15", "\uFF16", "\uFF17", "\uFF18", "\uFF19"};
const std::vector<std::string> HalfWidthDigits = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};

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
    ::testing::Values(
        AcceptedCase{"Zeros", Line}, AcceptedCase{"Dots", Replace(Line, '0', '.')},
        AcceptedCase{"ZerosAndDots", Replace(Line.substr(0, 40), '0', '.') + Line.substr(40)},
        AcceptedCase{"WithLineEnd", Line + "\n"}, AcceptedCase{"NineLines", Grid(Line, "\n")},
        AcceptedCase{"NineLinesCrLf", Grid(Replace(Line, '0', '.'), "\r\n")},
        AcceptedCase{"SpacedGrid", Grid(Line, "\n", " ")},
        AcceptedCase{"TabsAndBlankLines", "\n\t" + Grid(Line, "\n\n", "\t") + "  "},
        AcceptedCase{"ByteOrderMark", "\xEF\xBB\xBF" + Line},
        // Printed grids: bars and rules are no cells.
        AcceptedCase{"PrintedWithFrame", Printed(Replace(Line, '0', '.'), "+-------+-------+-------+", true)},
        AcceptedCase{"PrintedWithoutFrame", Printed(Line, "------+-------+------", false)},
        AcceptedCase{"PrintedRulesOfDashesAlone", Printed(Line, "---------------------", false)},
        AcceptedCase{"PrintedWithDashesForEmpty",
                     Printed(Replace(Line, '0', '-'), "------+-------+------", false)},
        AcceptedCase{"PrintedWithEquals", Printed(Line, "+=======+=======+=======+", true)},
        AcceptedCase{"BoxDrawing",
                     Printed(Replace(Line, '0', '.'),
                             "\u251C\u2500\u2500\u2500\u2500\u2500\u253C\u2500\u2524", true, "\u2502")},
        // Other marks for an empty cell.
        AcceptedCase{"Minus", Replace(Line, '0', '-')}, AcceptedCase{"Underscore", Replace(Line, '0', '_')},
        AcceptedCase{"Star", Replace(Line, '0', '*')},
        AcceptedCase{"LetterX", Grid(Replace(Line, '0', 'x'), "\n", " ")},
        AcceptedCase{"CapitalX", Replace(Line, '0', 'X')},
        // Comma-separated, as a spreadsheet saves it: with 0s, with empty fields, with a
        // comma after each cell.
        AcceptedCase{"Commas", Grid(Line, "\n", ",")},
        AcceptedCase{"CommasAndSpaces", Grid(Line, "\r\n", ", ")},
        AcceptedCase{"EmptyFields", Grid(Replace(Line, '0', ' '), "\n", ",")},
        AcceptedCase{"CommaAfterEachCell", Grid(Line, ",\n", ",")},
        AcceptedCase{"OneLineOfCommas", Grid(Line, ",", ",")},
        // A title line before the puzzle.
        AcceptedCase{"ChineseTitle", "\u7B2C 17 \u9898\uFF08\u56F0\u96BE\uFF09\n" + Grid(Line, "\n")},
        AcceptedCase{"EnglishTitle", "Puzzle #17 (hard)\r\n" + Line},
        AcceptedCase{"TitleBeforeAPrintedGrid",
                     "Sudoku 17\n" + Printed(Line, "------+-------+------", false)},
        // What a Chinese input method types.
        AcceptedCase{"FullWidthDigitsAndDots", Spelled(Line, FullWidthDigits, "\uFF0E")},
        AcceptedCase{"FullWidthZeros", Spelled(Grid(Line, "\n"), FullWidthDigits, "\uFF10")},
        AcceptedCase{"FullWidthBarsAndSpaces",
                     Spelled(Printed(Line, "\uFF0B\uFF0D\uFF0D\uFF0D\uFF0B", true, "\uFF5C"), FullWidthDigits,
                             "\uFF0E\u3000")},
        AcceptedCase{"IdeographicFullStops", Spelled(Line, HalfWidthDigits, "\u3002")},
        // A spreadsheet's or a web table's rows: a tab between cells, nothing in an empty one.
        AcceptedCase{"TabSeparatedRows", Fields(Line, "\t")},
        AcceptedCase{"TabSeparatedRowsCrLf", Fields(Line, "\t", "", "\r\n")},
        AcceptedCase{"TabSeparatedWithBlanks", Fields(Line, " \t ", "", " \n")},
        AcceptedCase{"TabSeparatedIndented", Fields(Line, "\t", "\t")},
        AcceptedCase{"TabSeparatedWithATabAfterEachRow", Fields(Line, "\t", "", "\t\n")},
        AcceptedCase{"TabSeparatedOneLine",
                     Fields(Line, "\t", "", "\t").substr(0, Fields(Line, "\t", "", "\t").size() - 1)},
        AcceptedCase{"TabSeparatedIndentedWithATabAfterEachRow", Fields(Line, "\t", "\t", "\t\n")},
        AcceptedCase{"TabSeparatedAfterATitle", "Sudoku 17\n" + Fields(Line, "\t")},
        // Grids drawn with lines, the empty cells left blank: the lines fix where each cell is.
        AcceptedCase{"BlankCellsInABoxDrawing",
                     Printed(Replace(Line, '0', ' '),
                             "\u251C\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u253C"
                             "\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u253C\u2500\u2500\u2500\u2500\u2500"
                             "\u2500\u2500\u2524",
                             true, "\u2502")},
        AcceptedCase{"BlankCellsInAPrintedGrid",
                     Printed(Replace(Line, '0', ' '), "+-------+-------+-------+", true)},
        AcceptedCase{"BlankCellsWithoutFrame",
                     Printed(Replace(Line, '0', ' '), "------+-------+------", false)},
        AcceptedCase{"BlankCellsTight", Drawn(Line, "|", "+---+---+---+", false)},
        AcceptedCase{"BlankCellsTightBoxDrawing",
                     Drawn(Line, "\u2503",
                           "\u2523\u2501\u2501\u2501\u254B\u2501\u2501\u2501\u254B\u2501\u2501\u2501\u252B",
                           false)},
        AcceptedCase{"BlankCellsEachBetweenBars",
                     Drawn(Line, "\u2502",
                           "\u251C\u2500\u253C\u2500\u253C\u2500\u253C\u2500\u253C\u2500\u253C\u2500\u253C"
                           "\u2500\u253C\u2500\u253C\u2500\u2524",
                           true)},
        AcceptedCase{"BlankCellsAndDotsMixed",
                     Printed(Line.substr(0, 40) + Replace(Line.substr(40), '0', ' '),
                             "+-------+-------+-------+", true)}),
    [](const auto& param) { return std::string(param.param.name); });

struct RefusedCase {
    const char* name;
    std::string text;
    PuzzleTextError error;
    int count; // WrongLength: cells; BadCharacter: offset; Ambiguous: line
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
    if (c.error == PuzzleTextError::WrongLength || c.error == PuzzleTextError::BadCharacter ||
        c.error == PuzzleTextError::Ambiguous) {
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
        RefusedCase{"ALetter", Line.substr(0, 40) + "q" + Line.substr(41), PuzzleTextError::BadCharacter, 40,
                    -1},
        RefusedCase{"ALetterO", Line.substr(0, 40) + "O" + Line.substr(41), PuzzleTextError::BadCharacter, 40,
                    -1},
        // Bars are no cells: two cells here.
        RefusedCase{"GridLines", " 1|2", PuzzleTextError::WrongLength, 2, -1},
        RefusedCase{"ARuleAlone", "+---+---+", PuzzleTextError::WrongLength, 0, -1},
        // A title alone is no puzzle; after one, the rest is counted.
        RefusedCase{"OnlyATitle", "Sudoku", PuzzleTextError::BadCharacter, 0, -1},
        RefusedCase{"TitleAndTooFew", "Sudoku\n" + Line.substr(1), PuzzleTextError::WrongLength, 80, -1},
        RefusedCase{"TwoTitles", "Sudoku\nHard\n" + Line, PuzzleTextError::BadCharacter, 7, -1},
        // A first row with a stray letter is a row, not a title: the count says so.
        RefusedCase{"StrayLetterInTheFirstRow", "q" + Grid(Line, "\n").substr(1),
                    PuzzleTextError::BadCharacter, 0, -1},
        RefusedCase{"StrayLetterLater", Grid(Line, "\n").substr(0, 12) + "q" + Grid(Line, "\n").substr(13),
                    PuzzleTextError::BadCharacter, 12, -1},
        RefusedCase{"ChineseComma", Grid(Line, "\n").substr(0, 20) + "\uFF1B" + Grid(Line, "\n").substr(20),
                    PuzzleTextError::BadCharacter, 20, -1},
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
                    PuzzleTextError::NoSolution, 0, -1},
        // Which cell an empty field leaves empty cannot be told where other fields hold several.
        RefusedCase{"TabsBetweenGroupsOfCells", Grid(Line, "\n").substr(0, 30) + "53\t\t7\n" + Grid(Line, "\n").substr(30),
                    PuzzleTextError::Ambiguous, 4, -1},
        // A tab before every row, where no row has both its first and last cell filled: an indent or an
        // empty first or last cell, none can tell.
        RefusedCase{"TabsWhereNoRowTellsItsEnds",
                    [] {
                        std::string rows = Line;
                        for (int row = 0; row < 9; ++row)
                            rows[static_cast<std::size_t>(row * 9)] = rows[static_cast<std::size_t>(row * 9 + 8)] = '0';
                        return Fields(rows, "\t", "\t");
                    }(),
                    PuzzleTextError::Ambiguous, 1, -1},
        // A row whose bars stand elsewhere: its blanks could be any cells.
        RefusedCase{"BlankCellsOutOfLine", [] {
                        std::string text = Printed(Replace(Line, '0', ' '), "+-------+-------+-------+", true);
                        const std::size_t row = text.find('\n', text.find('\n', text.find('\n') + 1) + 1) + 1;
                        return text.substr(0, row) + " " + text.substr(row);
                    }(),
                    PuzzleTextError::Ambiguous, 4, -1},
        // A blank row of a grid without bars cannot be told from an empty line.
        RefusedCase{"BlankCellsWithoutBars", Grid(Replace(Line, '0', ' '), "\n"), PuzzleTextError::WrongLength, 17, -1}),
    [](const auto& param) { return std::string(param.param.name); });

// A row with no given, written with dashes or as empty fields, is a row; a line of dashes between
// the bands is a rule: the count of 81 tells them apart.
TEST(ReadPuzzleText, ALineOfDashesIsARowOrARuleAsTheCountSays) {
    const std::string rows = Line.substr(0, 18) + std::string(9, '0') + Line.substr(27);
    const std::string texts[] = {
        Printed(Replace(rows, '0', '-'), "---------------------", false),
        Printed(Replace(rows, '0', '-'), "-----------------------", true),
        Grid(Replace(rows, '0', '-'), "\n"),
        Printed(Replace(rows, '0', '-'), "\u251C\u2500\u253C\u2500\u2524", true, "\u2502"),
        Grid(Replace(rows, '0', ' '), "\n", ",")};
    for (const std::string& text : texts) {
        const ParsedPuzzle p = ReadPuzzleText(text);
        EXPECT_NE(p.error, PuzzleTextError::WrongLength) << text << p.count;
        EXPECT_EQ(p.givens, FromRows(rows)) << text;
    }
}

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
