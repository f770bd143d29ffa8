// Pencil marks without a window: which cells take a mark, filling from the candidates, the clean-up
// after a commit, the save's text of them, and their place in the undo history.
#include "board/history.h"
#include "board/pencilmarks.h"
#include "engine/check.h"
#include "engine/solver.h"

#include <gtest/gtest.h>

using namespace kalvo;

namespace {

std::size_t idx(int col, int row) {
    return std::size_t(CellIndex(col, row));
}

MarkSet marksOf(std::initializer_list<int> digits) {
    MarkSet m = 0;
    for (int d : digits)
        m |= MarkBit(d);
    return m;
}

struct CanMarkCase {
    const char* what;
    bool active;
    const char* given;
    const char* text;
    const char* committed;
    bool can;
};

TEST(PencilMarks, OnlyAnEmptyCellOfABoardInPlayTakesAMark) {
    const CanMarkCase cases[] = {
        {"empty cell", true, "", "", "", true},
        {"no game", false, "", "", "", false},
        {"given cell", true, "4", "4", "4", false},
        {"committed digit", true, "", "4", "4", false},
        {"picture over an emptied text", true, "", "", "4", false},
        {"prediction digit over nothing", true, "", "4", "", false},
        {"committed value that shows no picture", true, "", "", "x", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CanMark(c.active, QString::fromLatin1(c.given), QString::fromLatin1(c.text),
                          QString::fromLatin1(c.committed)),
                  c.can)
            << c.what;
}

// The peers of (4,4) lose the digit's mark; every other cell, and every other digit, keeps its own.
TEST(PencilMarks, ACommitTakesItsDigitFromItsRowColumnAndBoxOnly) {
    MarkArray marks;
    marks.fill(marksOf({5, 6}));
    CellArray before;
    CellArray after;
    // In every box, those off the diagonal among them: a box whose band of rows and stack of columns
    // were taken the wrong way round would be its mirror image, which only these tell apart.
    for (const auto& [at, atRow] :
         {std::pair(4, 4), std::pair(7, 1), std::pair(1, 7), std::pair(5, 0), std::pair(0, 5),
          std::pair(8, 3), std::pair(3, 8), std::pair(2, 2), std::pair(6, 6)}) {
        const int atCol = at;
        SCOPED_TRACE(testing::Message() << "digit in column " << atCol << ", row " << atRow);
        CellArray one;
        one[idx(atCol, atRow)] = QStringLiteral("5");
        const MarkArray cleaned = MarksAfterCommits(marks, before, one);
        for (int col = 0; col < 9; ++col)
            for (int row = 0; row < 9; ++row) {
                const bool peer =
                    col == atCol || row == atRow || (col / 3 == atCol / 3 && row / 3 == atRow / 3);
                const bool self = col == atCol && row == atRow;
                const MarkSet expected = peer && !self ? marksOf({6}) : marksOf({5, 6});
                EXPECT_EQ(cleaned[idx(col, row)], expected) << col << "," << row;
            }
    }
    after[idx(4, 4)] = QStringLiteral("5");

    // A committed digit that stays as it was (a given, a digit typed again) and an emptied one take
    // nothing; nor does a value without a picture.
    CellArray same = after;
    EXPECT_EQ(MarksAfterCommits(marks, same, after), marks);
    EXPECT_EQ(MarksAfterCommits(marks, after, before), marks);
    CellArray odd;
    odd[idx(0, 0)] = QStringLiteral("0");
    EXPECT_EQ(MarksAfterCommits(marks, before, odd), marks);
}

// Each cell that shows no digit gets exactly its candidates from the cell texts; a cell under a
// digit or a picture keeps its marks, hidden as they are.
TEST(PencilMarks, FillingGivesEveryEmptyCellItsCandidates) {
    CellArray texts;
    CellArray committed;
    texts[idx(0, 0)] = committed[idx(0, 0)] = QStringLiteral("1");
    texts[idx(4, 0)] = QStringLiteral("5");     // a prediction digit counts, as for the candidates key
    committed[idx(8, 8)] = QStringLiteral("9"); // a picture over an emptied text
    MarkArray marks{};
    marks[idx(0, 0)] = marksOf({2});
    marks[idx(8, 8)] = marksOf({3});
    marks[idx(1, 1)] = marksOf({1}); // replaced, not added to
    const MarkArray filled = FilledMarks(marks, texts, committed);
    const solver::Digits board = DigitsOf(texts);
    for (int i = 0; i < 81; ++i) {
        const auto k = std::size_t(i);
        const bool showsDigit = !texts[k].isEmpty() || !committed[k].isEmpty();
        EXPECT_EQ(filled[k], showsDigit ? marks[k] : solver::Candidates(board, i)) << i;
    }
    EXPECT_EQ(filled[idx(1, 1)], marksOf({2, 3, 4, 5, 6, 7, 8, 9})) << "replaced, not added to";
    EXPECT_EQ(filled[idx(4, 5)], AllMarks & ~marksOf({5})) << "the column of the 5";
}

TEST(PencilMarks, TheSaveTextRoundTripsAndRefusesDamage) {
    EXPECT_EQ(EncodeMarks(MarkArray{}), QString()) << "a board without marks writes nothing";
    EXPECT_EQ(DecodeMarks(QString()), MarkArray{}) << "an old save without marks loads none";

    MarkArray marks{};
    marks[0] = AllMarks;
    marks[idx(2, 5)] = marksOf({1, 2, 5});
    marks[80] = marksOf({9});
    const QString text = EncodeMarks(marks);
    EXPECT_TRUE(text.startsWith(QStringLiteral("123456789,,"))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral(",9")));
    EXPECT_EQ(text.count(QLatin1Char(',')), 80);
    EXPECT_EQ(text.split(QLatin1Char(','))[23], QStringLiteral("125")) << "CellIndex 23";
    EXPECT_EQ(DecodeMarks(text), marks);
    MarkArray full;
    full.fill(AllMarks);
    EXPECT_EQ(EncodeMarks(full).size(), 809) << "fits the 2047 characters a value is read to";
    EXPECT_EQ(DecodeMarks(EncodeMarks(full)), full);

    const QString fields80 = QString(80, QLatin1Char(','));
    struct Damaged {
        const char* what;
        QString text;
    };
    const Damaged damaged[] = {
        {"80 fields", QString(79, QLatin1Char(','))},
        {"82 fields", QString(81, QLatin1Char(','))},
        {"a zero", QStringLiteral("0") + fields80},
        {"a letter", QStringLiteral("1a") + fields80},
        {"falling digits", QStringLiteral("21") + fields80},
        {"a digit twice", QStringLiteral("11") + fields80},
        {"a blank", QStringLiteral(" 1") + fields80},
        {"another separator", QString(80, QLatin1Char(';'))},
    };
    for (const auto& d : damaged)
        EXPECT_FALSE(DecodeMarks(d.text).has_value()) << d.what;
    EXPECT_EQ(DecodeMarks(fields80), MarkArray{}) << "81 empty fields are no damage";
}

// Marks are a layer of the history like the texts: a step keeps the cells whose marks it changed,
// and undo and redo put them back.
TEST(PencilMarks, HistoryStepsKeepTheMarksTheyChanged) {
    CellArray givens;
    givens[idx(0, 0)] = QStringLiteral("1");
    BoardLayers start;
    start.marks[idx(3, 3)] = marksOf({4});
    BoardLayers after = start;
    after.marks[idx(3, 3)] = marksOf({4, 7});
    after.marks[idx(5, 5)] = marksOf({2});
    after.texts[idx(1, 1)] = after.committed[idx(1, 1)] = QStringLiteral("8");
    History history;
    ASSERT_TRUE(history.Record(start, after, givens));
    EXPECT_FALSE(history.Record(after, after, givens)) << "the same marks are no step";
    BoardLayers board = after;
    ASSERT_NE(history.Undo(board), nullptr);
    EXPECT_EQ(board, start);
    ASSERT_NE(history.Redo(board), nullptr);
    EXPECT_EQ(board, after);
}

} // namespace
