// What the board says to a player who listens: each cell's name and description, and the answers to
// the questions about a row, a column, a box and the digits placed.
#include "board/cellwords.h"

#include <gtest/gtest.h>

using namespace kalvo;

namespace {

struct CellCase {
    const char* name;
    int col;
    int row;
    const char* text;
    const char* committed;
    bool given;
    unsigned marks;
    const char* spokenName;
    const char* description;
};

class CellNames : public ::testing::TestWithParam<CellCase> {};

TEST_P(CellNames, SayThePlaceRowFirstThenTheContentAndWhoseItIs) {
    const CellCase& c = GetParam();
    const CellSpeech speech = DescribeCell(c.col, c.row, QString::fromUtf8(c.text),
                                           QString::fromUtf8(c.committed), c.given, c.marks);
    EXPECT_EQ(speech.name, QString::fromUtf8(c.spokenName));
    EXPECT_EQ(speech.description, QString::fromUtf8(c.description));
}

INSTANTIATE_TEST_SUITE_P(
    Cells, CellNames,
    ::testing::Values(
        // Each kind at a corner and in the middle; col and row differ, so a swap shows.
        CellCase{"GivenTopLeft", 0, 0, "9", "9", true, 0, "第1行第1列，9", "题目数字"},
        CellCase{"GivenMiddle", 4, 4, "5", "5", true, 0, "第5行第5列，5", "题目数字"},
        CellCase{"OwnTopRight", 8, 0, "3", "3", false, 0, "第1行第9列，3", "你填的数字"},
        CellCase{"OwnMiddle", 3, 5, "7", "7", false, 0, "第6行第4列，7", "你填的数字"},
        CellCase{"TentativeBottomLeft", 0, 8, "4", "", false, 0, "第9行第1列，4", "预测数字"},
        CellCase{"TentativeMiddle", 5, 3, "2", "", false, 0, "第4行第6列，2", "预测数字"},
        CellCase{"EmptyBottomRight", 8, 8, "", "", false, 0, "第9行第9列，空", ""},
        CellCase{"EmptyMiddle", 4, 4, "", "", false, 0, "第5行第5列，空", ""},
        // The picture is what shows; a tentative digit under it is what the check reads, so it is
        // told. An emptied text is not: the player still sees the digit.
        CellCase{"TentativeUnderOwnPicture", 1, 2, "4", "5", false, 0, "第3行第2列，5",
                 "你填的数字，下面是预测数字4"},
        CellCase{"TextClearedUnderPicture", 2, 1, "", "6", false, 0, "第2行第3列，6", "你填的数字"},
        // Pencil marks are what a cell without a digit shows; after a tentative digit they follow
        // whatever else is said. Only the nine digits count.
        CellCase{"MarksOnEmpty", 0, 0, "", "", false, 0b100000101, "第1行第1列，笔记：1 3 9", ""},
        CellCase{"MarksAfterTentative", 0, 0, "8", "", false, 0x205, "第1行第1列，8", "预测数字，笔记：1 3"}),
    [](const auto& p) { return std::string(p.param.name); });

// A board with digits in known places, in CellIndex order (col * 9 + row).
CellArray boardOf(std::initializer_list<std::tuple<int, int, const char*>> digits) {
    CellArray board;
    for (auto [col, row, digit] : digits)
        board[std::size_t(CellIndex(col, row))] = QString::fromLatin1(digit);
    return board;
}

TEST(Questions, ReadTheRowColumnAndBoxOfTheSelectedCellInReadingOrder) {
    const CellArray board = boardOf({{0, 0, "1"},
                                     {8, 0, "2"},
                                     {0, 8, "3"},
                                     {1, 1, "4"},
                                     {4, 3, "5"},
                                     {3, 4, "6"},
                                     {5, 5, "7"},
                                     {4, 8, "8"},
                                     {8, 4, "9"}});
    const struct {
        const char* name;
        int col;
        int row;
        const char* words;
    } cases[] = {
        {"corner", 0, 0,
         "第1行：1 空 空 空 空 空 空 空 2\n"
         "第1列：1 空 空 空 空 空 空 空 3\n"
         "第1宫：1 空 空 空 4 空 空 空 空"},
        {"middle", 4, 4,
         "第5行：空 空 空 6 空 空 空 空 9\n"
         "第5列：空 空 空 5 空 空 空 空 8\n"
         "第5宫：空 5 空 6 空 空 空 空 7"},
        {"last box", 8, 8,
         "第9行：3 空 空 空 8 空 空 空 空\n"
         "第9列：2 空 空 空 9 空 空 空 空\n"
         "第9宫：空 空 空 空 空 空 空 空 空"},
        // Column 2, row 7: the box is the seventh, bottom left.
        {"column before row", 1, 6,
         "第7行：空 空 空 空 空 空 空 空 空\n"
         "第2列：空 4 空 空 空 空 空 空 空\n"
         "第7宫：空 空 空 空 空 空 3 空 空"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HouseWords(board, c.col, c.row), QString::fromUtf8(c.words));
    }
}

TEST(Questions, CountEachDigitAndNameTheCompleteOnes) {
    EXPECT_EQ(DigitCountWords(CellArray{}),
              QStringLiteral("1：0个，还差9个\n2：0个，还差9个\n3：0个，还差9个\n4：0个，还差9个\n"
                             "5：0个，还差9个\n6：0个，还差9个\n7：0个，还差9个\n8：0个，还差9个\n"
                             "9：0个，还差9个\n已填齐：无"));
    // Nine 1s, ten 2s (a board with a mistake), one 9; anything but a digit counts for nothing.
    CellArray board;
    int next = 0;
    for (int i = 0; i < 9; ++i)
        board[std::size_t(next++)] = QStringLiteral("1");
    for (int i = 0; i < 10; ++i)
        board[std::size_t(next++)] = QStringLiteral("2");
    board[std::size_t(next++)] = QStringLiteral("9");
    board[std::size_t(next++)] = QStringLiteral("0");
    board[std::size_t(next++)] = QStringLiteral("12");
    const QStringList lines = DigitCountWords(board).split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 10);
    EXPECT_EQ(lines[0], QStringLiteral("1：9个，齐了"));
    EXPECT_EQ(lines[1], QStringLiteral("2：10个，多了1个"));
    EXPECT_EQ(lines[2], QStringLiteral("3：0个，还差9个"));
    EXPECT_EQ(lines[8], QStringLiteral("9：1个，还差8个"));
    EXPECT_EQ(lines[9], QStringLiteral("已填齐：1"));

    // A full valid grid: every digit complete.
    CellArray full;
    for (int col = 0; col < 9; ++col)
        for (int row = 0; row < 9; ++row)
            full[std::size_t(CellIndex(col, row))] = QString::number((row * 3 + row / 3 + col) % 9 + 1);
    EXPECT_TRUE(DigitCountWords(full).endsWith(QStringLiteral("已填齐：1 2 3 4 5 6 7 8 9")));
}

} // namespace
