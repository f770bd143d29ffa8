#include "engine/check.h"
#include "engine/generation.h"
#include "enginetestdata.h"

#include <gtest/gtest.h>

#include <functional>

namespace kalvo {
namespace {

using test::BoardOf;
using test::Template1;

CellArray Solved() {
    return BoardOf(Template1);
}

CellArray WithCell(CellArray board, int i, const QString& value) {
    board[static_cast<std::size_t>(i)] = value;
    return board;
}

struct CheckCase {
    const char* name;
    std::function<CellArray()> board;
    Verdict verdict;
};
void PrintTo(const CheckCase& c, std::ostream* os) {
    *os << c.name;
}

class CheckTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckTest, JudgesByTheRule) {
    EXPECT_EQ(CheckAnswer(GetParam().board()), GetParam().verdict);
}

INSTANTIATE_TEST_SUITE_P(
    Boards, CheckTest,
    ::testing::Values(
        CheckCase{"Solution", Solved, Verdict::Right},
        CheckCase{"OtherValidGrid",
                  [] {
                      CellArray other, given;
                      TransformTemplate(Template1, 3, other, given);
                      return other;
                  },
                  Verdict::Right},
        // Columns 0 and 1 of row 0 swapped: rows and boxes still sum to 45, two columns do not.
        CheckCase{"TwoDigitsOfARowSwapped",
                  [] {
                      CellArray b = Solved();
                      std::swap(b[static_cast<std::size_t>(CellIndex(0, 0))],
                                b[static_cast<std::size_t>(CellIndex(1, 0))]);
                      return b;
                  },
                  Verdict::Wrong},
        // Rows 0 and 1 of column 0 swapped, inside box 0: every column and box still holds each digit
        // once, and only rows 0 and 1 repeat one.
        CheckCase{"TwoDigitsOfAColumnSwappedWithinABox",
                  [] {
                      CellArray b = Solved();
                      std::swap(b[static_cast<std::size_t>(CellIndex(0, 0))],
                                b[static_cast<std::size_t>(CellIndex(0, 1))]);
                      return b;
                  },
                  Verdict::Wrong},
        // The same at the other end of the board: rows 7 and 8 of column 8, inside box 8.
        CheckCase{"TwoDigitsOfTheLastColumnSwappedWithinItsBox",
                  [] {
                      CellArray b = Solved();
                      std::swap(b[static_cast<std::size_t>(CellIndex(8, 7))],
                                b[static_cast<std::size_t>(CellIndex(8, 8))]);
                      return b;
                  },
                  Verdict::Wrong},
        // A Latin square: every row and column holds each digit once, every box repeats some.
        CheckCase{"RightRowsAndColumnsWrongBoxes",
                  [] {
                      CellArray b;
                      for (int col = 0; col < 9; ++col)
                          for (int row = 0; row < 9; ++row)
                              b[static_cast<std::size_t>(CellIndex(col, row))] =
                                  QString::number((col + row) % 9 + 1);
                      return b;
                  },
                  Verdict::Wrong},
        // Every unit sums to 45, yet every digit repeats.
        CheckCase{"AllFives", [] { return BoardOf(QString(81, QLatin1Char('5'))); }, Verdict::Wrong},
        CheckCase{"Zero", [] { return WithCell(Solved(), 40, QStringLiteral("0")); }, Verdict::Wrong},
        CheckCase{"Letter", [] { return WithCell(Solved(), 80, QStringLiteral("x")); }, Verdict::Wrong},
        CheckCase{"TwoCharacters", [] { return WithCell(Solved(), 0, QStringLiteral("12")); },
                  Verdict::Wrong},
        CheckCase{"FullwidthDigit", [] { return WithCell(Solved(), 9, QString(QChar(0xFF15))); },
                  Verdict::Wrong}),
    [](const auto& c) { return std::string(c.param.name); });

// One empty cell anywhere leaves the board unfinished, even where a full row already repeats a digit.
TEST(CheckAnswer, OneEmptyCellAnywhereIsUnfinished) {
    CellArray wrong = Solved();
    std::swap(wrong[0], wrong[9]);
    for (int i = 0; i < 81; ++i) {
        EXPECT_EQ(CheckAnswer(WithCell(Solved(), i, QString())), Verdict::Unfinished) << i;
        EXPECT_EQ(CheckAnswer(WithCell(wrong, i, QString())), Verdict::Unfinished) << i;
    }
}

} // namespace
} // namespace kalvo
