// The words of the solver's commands, from values built by hand: what a player reads for each
// technique, outcome, check, candidate list, count and refused paste.
#include "app/stepwords.h"

#include <gtest/gtest.h>

#include <functional>

namespace kalvo {
namespace {

using solver::Digits;
using solver::Elimination;
using solver::House;
using solver::StepOutcome;
using solver::StepResult;
using solver::Technique;

// Both arguments count from 0 to 8, and nothing checks them. The column is the one multiplied, so
// At(2, 4) is 4 * 9 + 2 = 38, and a step of one in the result moves down a row. Exchanging the
// arguments still gives a valid index, but that of the mirrored cell: At(4, 2) is 22.
constexpr int At(int row, int col) {
    return col * 9 + row; // CellIndex, written as a player reads the board
}
// Digit d is held in bit d - 1, so Set({4, 8}) has bits 3 and 7 and equals 136. Digits must be 1
// to 9: a 0 would shift by a negative amount, which is undefined. Repeating a digit changes
// nothing, since the bits are or-ed together.
constexpr solver::DigitSet Set(std::initializer_list<int> digits) {
    solver::DigitSet s = 0;
    for (int d : digits)
        s = static_cast<solver::DigitSet>(s | (1u << (d - 1)));
    return s;
}
// The names carry the number a player reads, while the second field counts from zero: Row3 holds
// 2, Col5 holds 4 and Box2 holds 1. Expected texts below therefore say 第3行, 第5列 and 第2宫 for these
// three.
const House Row3{House::Kind::Row, 2};
const House Col5{House::Kind::Column, 4};
const House Box2{House::Kind::Box, 1};

TEST(StepWords, NamesCellsAndHousesFromOneRowThenColumn) {
    EXPECT_EQ(CellName(At(2, 4)), QStringLiteral("第3行第5列"));
    EXPECT_EQ(CellName(0), QStringLiteral("第1行第1列"));
    EXPECT_EQ(CellName(80), QStringLiteral("第9行第9列"));
    EXPECT_EQ(CellName(8), QStringLiteral("第9行第1列")) << "CellIndex runs down the first column";
    EXPECT_EQ(HouseName(Row3), QStringLiteral("第3行"));
    EXPECT_EQ(HouseName(Col5), QStringLiteral("第5列"));
    EXPECT_EQ(HouseName(Box2), QStringLiteral("第2宫"));
    EXPECT_EQ(HouseName({House::Kind::Box, 8}), QStringLiteral("第9宫"));
}

// The name becomes the last part of the test's name through the lambda that closes the
// instantiation, so it must be unique in the suite and hold only characters GoogleTest accepts
// there: no spaces or hyphens, hence "XWing" for X-Wing.
struct StepCase {
    const char* name;
    StepResult result;
    QString words;
};
// GoogleTest finds this overload by the type of its argument, so it has to stay in the namespace
// of StepCase. Without it a failing case would be printed as raw bytes instead of by its name.
void PrintTo(const StepCase& c, std::ostream* os) {
    *os << c.name;
}

class StepWordsTest : public ::testing::TestWithParam<StepCase> {};

// The whole text is compared, so line breaks, numbering and punctuation count as much as the
// facts. A placement with no eliminations gets one line of reason; with eliminations, each gets a
// numbered line and the placement itself comes last, after 最后.
TEST_P(StepWordsTest, SaysTheStepAndEveryReasonBehindIt) {
    EXPECT_EQ(StepWords(GetParam().result), GetParam().words);
}

// Builds the result for a placement. The house matters for a hidden single, whose words name it;
// the naked single cases pass {} because their reason speaks of the cell alone. The outcomes that
// place nothing are written out below with an empty step instead.
StepResult Found(int cell, int digit, Technique placement, House house,
                 std::vector<Elimination> eliminations = {}) {
    return {StepOutcome::Found, {cell, digit, placement, house, std::move(eliminations)}};
}

// The fields of an elimination are, in order, the technique, its houses, the cells of the pattern,
// the pattern's digits, the cells that lose candidates and the digits they lose. The naked sets
// name the pattern's digits in their conclusion: the pair removes only 4 yet says 4、8. The hidden
// sets name the digits removed, such as 1、5. The X-Wing's targets are indexes 22 and 66, but row 4
// is named before row 5, so targets are put in reading order, whereas the XY-Wing's pattern cells
// keep their given order because position tells pivot from pincers.
INSTANTIATE_TEST_SUITE_P(
    Steps, StepWordsTest,
    ::testing::Values(
        StepCase{
            "NakedSingle", Found(At(2, 4), 7, Technique::NakedSingle, {}),
            QStringLiteral("第3行第5列可以填 "
                           "7。\n唯一余数：第3行第5列所在的行、列、宫里已经有了其他八个数字，只剩 7 可填。")},
        StepCase{"HiddenSingleInABox", Found(At(2, 4), 7, Technique::HiddenSingle, Box2),
                 QStringLiteral("第3行第5列可以填 7。\n摒除：第2宫里只有第3行第5列还能填 7。")},
        StepCase{"HiddenSingleInAColumn", Found(At(8, 4), 1, Technique::HiddenSingle, Col5),
                 QStringLiteral("第9行第5列可以填 1。\n摒除：第5列里只有第9行第5列还能填 1。")},
        StepCase{"LockedCandidates",
                 Found(At(2, 0), 4, Technique::HiddenSingle, Row3,
                       {{Technique::LockedCandidates,
                         {Box2, Row3},
                         {At(2, 3), At(2, 5)},
                         Set({7}),
                         {At(2, 7), At(2, 8)},
                         Set({7})}}),
                 QStringLiteral("第3行第1列可以填 4。\n"
                                "1. 区块摒除：第2宫里的 7 只能在第3行里（第3行第4列、第3行第6列），所以 7 "
                                "不能填在第3行第8列、第3行第9列。\n"
                                "最后，摒除：第3行里只有第3行第1列还能填 4。")},
        StepCase{
            "NakedPairThenNakedTriple",
            Found(At(0, 0), 9, Technique::NakedSingle, {},
                  {{Technique::NakedPair, {Row3}, {At(2, 0), At(2, 1)}, Set({4, 8}), {At(2, 5)}, Set({4})},
                   {Technique::NakedTriple,
                    {Col5},
                    {At(0, 4), At(1, 4), At(5, 4)},
                    Set({1, 2, 3}),
                    {At(7, 4), At(8, 4)},
                    Set({2, 3})}}),
            QStringLiteral(
                "第1行第1列可以填 9。\n"
                "1. 数对：第3行里，第3行第1列、第3行第2列这两格只能填 4、8，所以第3行第6列不能填 4、8。\n"
                "2. 三数组：第5列里，第1行第5列、第2行第5列、第6行第5列这三格只能填 1、2、3，"
                "所以第8行第5列、第9行第5列不能填 1、2、3。\n"
                "最后，唯一余数：第1行第1列只剩 9 可填。")},
        StepCase{"HiddenPairAndTriple",
                 Found(At(0, 0), 9, Technique::NakedSingle, {},
                       {{Technique::HiddenPair,
                         {Box2},
                         {At(0, 3), At(1, 4)},
                         Set({2, 6}),
                         {At(0, 3), At(1, 4)},
                         Set({1, 5})},
                        {Technique::HiddenTriple,
                         {Row3},
                         {At(2, 0), At(2, 2), At(2, 8)},
                         Set({3, 4, 7}),
                         {At(2, 2)},
                         Set({9})}}),
                 QStringLiteral(
                     "第1行第1列可以填 9。\n"
                     "1. 隐性数对：第2宫里，2、6只能填在第1行第4列、第2行第5列，所以这两格不能再填 1、5。\n"
                     "2. 隐性三数组：第3行里，3、4、7只能填在第3行第1列、第3行第3列、第3行第9列，"
                     "所以这三格不能再填 9。\n"
                     "最后，唯一余数：第1行第1列只剩 9 可填。")},
        StepCase{"XWing",
                 Found(At(4, 4), 5, Technique::HiddenSingle, Col5,
                       {{Technique::XWing,
                         {{House::Kind::Row, 1},
                          {House::Kind::Row, 6},
                          {House::Kind::Column, 2},
                          {House::Kind::Column, 7}},
                         {At(1, 2), At(1, 7), At(6, 2), At(6, 7)},
                         Set({5}),
                         {At(4, 2), At(3, 7)}, // CellIndex order: column 3 first
                         Set({5})}}),
                 QStringLiteral("第5行第5列可以填 5。\n"
                                "1. X-Wing：在第2行和第7行里，5 都只能填在第3列和第8列，所以 5 "
                                "不能填在第4行第8列、第5行第3列。\n"
                                "最后，摒除：第5列里只有第5行第5列还能填 5。")},
        // The pivot, then the pincer it shares a row with, then the one it shares a box with.
        StepCase{"XYWing",
                 Found(At(0, 0), 6, Technique::NakedSingle, {},
                       {{Technique::XYWing,
                         {{House::Kind::Row, 3}, Box2},
                         {At(3, 4), At(3, 8), At(1, 4)},
                         Set({2, 4, 9}),
                         {At(1, 8), At(3, 5)},
                         Set({9})}}),
                 QStringLiteral(
                     "第1行第1列可以填 6。\n"
                     "1. XY-Wing：第4行第5列只能填 2、4；第4行第9列（同在第4行）和第2行第5列（同在第2宫）"
                     "各能填其中一个数和 9。不管第4行第5列填哪个，9 总要填在这两格之一，"
                     "所以 9 不能填在第2行第9列、第4行第6列。\n"
                     "最后，唯一余数：第1行第1列只剩 6 可填。")},
        StepCase{"Full", {StepOutcome::Full, {}}, QStringLiteral("棋盘已经填满，没有空格了。")},
        StepCase{"Mistake",
                 {StepOutcome::Mistake, {}},
                 QStringLiteral("现在的盘面无解：有数字填错了。按 Shift+F2 可以查看错误。")},
        // Said only of what holds: a cell may still be the same in every solution, and a digit that
        // clashes with nothing may still leave the board with none.
        StepCase{"Several",
                 {StepOutcome::Several, {}},
                 QStringLiteral("从现在的盘面出发有多个解，用这里的技巧推不出确定的下一步。把棋盘填满且"
                                "不违反规则就算对；“小 助 手”（F3）会给出其中一个解在选中格的数字。按 Ctrl+U "
                                "可以让新游戏只出唯一解的题。")},
        StepCase{"NeedsTrial",
                 {StepOutcome::NeedsTrial, {}},
                 QStringLiteral("这局只有一个解，但下一步用这里的技巧推不出来，要用更难的技巧或者试填。")}),
    [](const auto& c) { return std::string(c.param.name); });

// A pincer in both the column and the box of the pivot is said to be in the box: the box is where
// a player sees the two together.
TEST(StepWords, AnXYWingPincerInTheColumnAndTheBoxOfThePivotIsInTheBox) {
    // Starts with no digits; the loop below then writes the 81 characters in. The string runs
    // along the rows while the array runs down the columns, so the index has to go through At:
    // character 9 opens the second row and lands at index 1, not 9.
    Digits board{};
    const char* rows = "2..153.84.4.2.6.313.1.4..26924361875173...462...724193.1.4.235.832.1.64.4..63.21.";
    for (int p = 0; p < 81; ++p)
        board[static_cast<std::size_t>(At(p / 9, p % 9))] =
            static_cast<std::uint8_t>(rows[p] == '.' ? 0 : rows[p] - '0');
    // Unlike the cases above, this step comes from the solver itself. Row, column and box still
    // leave 5, 7 and 9 in row 2, column 7, so another elimination has to remove the 7 before the
    // cell can serve as a pivot on 5 and 9.
    const QString words = StepWords(solver::FindNextStep(board));
    // Only the sentence on the XY-Wing is looked for, because other reasons stand around it. The
    // pincers are row 2, column 1 with 5 and 7, and row 1, column 7 with 7 and 9; the second
    // shares both column 7 and box 3 with the pivot.
    EXPECT_TRUE(words.contains(QStringLiteral(
        "第2行第7列只能填 5、9；第2行第1列（同在第2行）和第1行第7列（同在第3宫）各能填其中一个数和 7。")))
        << words.toStdString();
}

TEST(StepWords, EveryTechniqueHasItsName) {
    // The same names appear in the step texts expected above, so a change of wording has to be
    // made in both places.
    const std::pair<Technique, const char16_t*> names[] = {
        {Technique::NakedSingle, u"唯一余数"},      {Technique::HiddenSingle, u"摒除"},
        {Technique::LockedCandidates, u"区块摒除"}, {Technique::NakedPair, u"数对"},
        {Technique::NakedTriple, u"三数组"},        {Technique::HiddenPair, u"隐性数对"},
        {Technique::HiddenTriple, u"隐性三数组"},   {Technique::XWing, u"X-Wing"}};
    for (const auto& [technique, name] : names)
        EXPECT_EQ(TechniqueName(technique), QString::fromUtf16(name));
}

// The fields decide the answer in order. Any wrong cells give a count and a position. With none, a
// solvable board has no mistake; an unsolvable board puts the blame on the player's digits
// together if the givens can be solved, and on the puzzle itself if they cannot.
struct CheckCase {
    const char* name;
    std::vector<int> wrong;
    bool boardSolvable, givensSolvable;
    QString words;
};
void PrintTo(const CheckCase& c, std::ostream* os) {
    *os << c.name;
}
class CheckSoFarTest : public ::testing::TestWithParam<CheckCase> {};
TEST_P(CheckSoFarTest, CountsTheWrongDigitsAndNamesTheFirstInReadingOrder) {
    const CheckCase& c = GetParam();
    EXPECT_EQ(CheckSoFarWords(c.wrong, c.boardSolvable, c.givensSolvable), c.words);
}
// In FirstByRows the indexes are 7, 46 and 73, so taking the smallest would name row 8, column 1;
// the words must name row 2, column 6. SameRowLeftmost lists its cells out of order, so taking the
// first of the list would fail as well. A single wrong cell has its own wording, without 第一个.
INSTANTIATE_TEST_SUITE_P(
    Boards, CheckSoFarTest,
    ::testing::Values(
        CheckCase{"NoMistake", {}, true, true, QStringLiteral("目前没有发现错误。")},
        CheckCase{
            "One", {At(4, 6)}, false, true, QStringLiteral("你填的数字中有 1 个是错的，在第5行第7列。")},
        // CellIndex order runs down the columns: the cell in column 1 comes first there, the one in
        // row 2 first to a reader.
        CheckCase{"FirstByRows",
                  {At(7, 0), At(1, 5), At(1, 8)},
                  false,
                  true,
                  QStringLiteral("你填的数字中有 3 个是错的，第一个在第2行第6列。")},
        CheckCase{"SameRowLeftmost",
                  {At(1, 2), At(1, 8), At(1, 0)},
                  false,
                  true,
                  QStringLiteral("你填的数字中有 3 个是错的，第一个在第2行第1列。")},
        CheckCase{"RightAloneWrongTogether",
                  {},
                  false,
                  true,
                  QStringLiteral("你填的数字单看都没有错，但合在一起已经无解，有的数字需要改。")},
        CheckCase{"GivensWithoutSolution", {}, false, false, QStringLiteral("这局题目本身无解。")}),
    [](const auto& c) { return std::string(c.param.name); });

// Where the board has no solution though no digit alone is wrong: the clash, or the first digit
// after which there is none.
TEST(StepWords, CheckSoFarNamesWhereTheBoardStopsHavingASolution) {
    // This test uses the form of CheckSoFarWords that takes a result and the board. The result
    // gives cells and a house but no digit, so the digit named in the words is read from the board
    // at those cells.
    Digits board{};
    board[At(0, 1)] = 1;
    board[At(0, 4)] = 1;
    CheckSoFarResult clash;
    clash.boardSolvable = false;
    // The house comes first, then the two cells in the order in which the words name them.
    clash.clash = Clash{{House::Kind::Row, 0}, At(0, 1), At(0, 4)};
    EXPECT_EQ(CheckSoFarWords(clash, board), QStringLiteral("第1行里有两个 1：第1行第2列和第1行第5列。"));

    // The two 1s stay on the board, but the next result records no clash. The words must follow
    // the result they are given and not search the board for a repeat again.
    board[At(5, 8)] = 9;
    CheckSoFarResult breaking;
    breaking.boardSolvable = false;
    breaking.breaking = At(5, 8);
    EXPECT_EQ(CheckSoFarWords(breaking, board),
              QStringLiteral(
                  "你填的数字单看都没有错，但合在一起已经无解：逐行看下来，填上第6行第9列的 9 后就无解了。"));

    // The other answers are those of the counts alone.
    CheckSoFarResult wrong;
    wrong.boardSolvable = false;
    wrong.wrongCells = {At(4, 6)};
    EXPECT_EQ(CheckSoFarWords(wrong, board), QStringLiteral("你填的数字中有 1 个是错的，在第5行第7列。"));
    // A result with nothing set reads as a board without mistakes, which is why the cases above
    // set only the fields that differ from that.
    EXPECT_EQ(CheckSoFarWords(CheckSoFarResult{}, board), QStringLiteral("目前没有发现错误。"));
}

TEST(StepWords, CandidatesOfACell) {
    Digits board{};
    board[At(2, 0)] = 1; // in the cell's row
    board[At(7, 4)] = 4; // in its column
    board[At(0, 3)] = 9; // in its box
    // The 1, the 4 and the 9 are each ruled out by a different house, which leaves six digits. A
    // check that skipped one of the houses would list its digit too.
    EXPECT_EQ(CandidatesWords(At(2, 4), board, false), QStringLiteral("第3行第5列可填：2 3 5 6 7 8"));
    // The last argument says whether the digit in the cell is a given. It chooses between the two
    // wordings for a filled cell; a filled cell gets no list of candidates either way.
    EXPECT_EQ(CandidatesWords(At(2, 0), board, true), QStringLiteral("第3行第1列是题目给出的数字 1。"));
    EXPECT_EQ(CandidatesWords(At(7, 4), board, false), QStringLiteral("第8行第5列已经填了 4。"));
    Digits none{};
    // Puts 1 to 8 in the rest of the first row. The 9 that follows stands in the first column, so
    // the corner cell loses all nine digits while it is still empty.
    for (int col = 1; col < 9; ++col)
        none[At(0, col)] = static_cast<std::uint8_t>(col);
    none[At(5, 0)] = 9;
    EXPECT_EQ(CandidatesWords(At(0, 0), none, false), QStringLiteral("第1行第1列没有可填的数字。"));
    EXPECT_EQ(CandidatesWords(At(8, 8), Digits{}, false),
              QStringLiteral("第9行第9列可填：1 2 3 4 5 6 7 8 9"));
}

TEST(StepWords, SolutionCounts) {
    EXPECT_EQ(SolutionCountWords(solver::SolutionCount::None), QStringLiteral("现在的盘面无解。"));
    EXPECT_EQ(SolutionCountWords(solver::SolutionCount::One), QStringLiteral("现在的盘面有唯一解。"));
    EXPECT_EQ(SolutionCountWords(solver::SolutionCount::Several), QStringLiteral("现在的盘面有多个解。"));
}

// No character a player must tell from one that looks like it, and no 空格 to be read as a space.
const QString Form = QStringLiteral(
    "\n题目按行从上到下写出 81 格：1-9 是给出的数字，0 或 . 表示空着的格（也可以用 - _ * x）；空白、换行、"
    "表格线和逗号都不算格。");

// The puzzle is held as a function and built when the test body calls it. The text goes with it
// because a bad character is reported by its offset alone, and the words have to look it up in the
// text.
struct PasteCase {
    const char* name;
    std::function<solver::ParsedPuzzle()> parsed;
    std::string text;
    QString words;
};
void PrintTo(const PasteCase& c, std::ostream* os) {
    *os << c.name;
}
class PasteErrorTest : public ::testing::TestWithParam<PasteCase> {};
TEST_P(PasteErrorTest, SaysWhatIsWrongWithTheText) {
    // The parser does not run here: the error is made by hand, so the text only needs to fit it
    // where the words quote from it. Cases for broken rules pass an empty text.
    EXPECT_EQ(PasteErrorWords(GetParam().parsed(), GetParam().text), GetParam().words);
}

// The meaning of count depends on the error: the number of cells for WrongLength, a byte offset
// from zero for BadCharacter, and a line number from one for Ambiguous. The cell and the givens
// serve BreaksTheRules, where the digit and the repeated house are worked out from them.
solver::ParsedPuzzle Error(solver::PuzzleTextError error, int count, int cell = -1, Digits givens = {}) {
    solver::ParsedPuzzle p;
    p.error = error;
    p.count = count;
    p.cell = cell;
    p.givens = givens;
    return p;
}
// Two 6s: in row 4 (columns 1 and 9), in column 3 (rows 1 and 8), in box 9.
Digits Repeats(int first, int second) {
    // The other cells stay empty, so the two 6s are the only possible clash and the house named
    // can come from nothing else.
    Digits d{};
    d[static_cast<std::size_t>(first)] = 6;
    d[static_cast<std::size_t>(second)] = 6;
    return d;
}

using E = solver::PuzzleTextError;
// The help in Form follows only a wrong length or a bad character. In AfterChinese, two characters
// of three bytes and a line break come before offset 7, so the semicolon is character 4. A control
// character or broken UTF-8 is given by position alone, not quoted. BrokenUtf8 splits its literal
// because a hex escape would otherwise take in the digits 12. When two 6s share both a row and a
// box, the row is named.
INSTANTIATE_TEST_SUITE_P(
    Texts, PasteErrorTest,
    ::testing::Values(
        PasteCase{"Empty", [] { return Error(E::WrongLength, 0); }, "",
                  QStringLiteral("剪贴板里没有题目。") + Form},
        PasteCase{"Short", [] { return Error(E::WrongLength, 79); }, std::string(79, '.'),
                  QStringLiteral("粘贴的题目有 79 格，应为 81 格。") + Form},
        PasteCase{"Long", [] { return Error(E::WrongLength, 82); }, std::string(82, '.'),
                  QStringLiteral("粘贴的题目有 82 格，应为 81 格。") + Form},
        // A letter is called a letter: O is not 0, nor l 1.
        PasteCase{"Letter", [] { return Error(E::BadCharacter, 3); }, "12.O45",
                  QStringLiteral("粘贴的内容里有不能识别的字母“O”（第 4 个字符）。") + Form},
        PasteCase{"FullWidthLetter", [] { return Error(E::BadCharacter, 1); }, "1\uFF4C",
                  QStringLiteral("粘贴的内容里有不能识别的字母“ｌ”（第 2 个字符）。") + Form},
        // Offsets count bytes of UTF-8; the player counts characters.
        PasteCase{"AfterChinese", [] { return Error(E::BadCharacter, 7); }, "题目\n;",
                  QStringLiteral("粘贴的内容里有不能识别的字符“;”（第 4 个字符）。") + Form},
        PasteCase{"ChineseCharacter", [] { return Error(E::BadCharacter, 2); }, "12题",
                  QStringLiteral("粘贴的内容里有不能识别的字符“题”（第 3 个字符）。") + Form},
        PasteCase{"ControlCharacter", [] { return Error(E::BadCharacter, 1); }, "1\x07",
                  QStringLiteral("粘贴的内容里第 2 个字符不能识别。") + Form},
        PasteCase{"BrokenUtf8", [] { return Error(E::BadCharacter, 0); },
                  "\xff"
                  "12",
                  QStringLiteral("粘贴的内容里第 1 个字符不能识别。") + Form},
        PasteCase{"RepeatInARow",
                  [] { return Error(E::BreaksTheRules, 0, At(3, 8), Repeats(At(3, 0), At(3, 8))); }, "",
                  QStringLiteral("粘贴的题目不合规则：第4行第9列的 6 在第4行里重复了。")},
        PasteCase{"RepeatInAColumn",
                  [] { return Error(E::BreaksTheRules, 0, At(7, 2), Repeats(At(0, 2), At(7, 2))); }, "",
                  QStringLiteral("粘贴的题目不合规则：第8行第3列的 6 在第3列里重复了。")},
        PasteCase{"RepeatInABox",
                  [] { return Error(E::BreaksTheRules, 0, At(8, 8), Repeats(At(6, 7), At(8, 8))); }, "",
                  QStringLiteral("粘贴的题目不合规则：第9行第9列的 6 在第9宫里重复了。")},
        // Box 3 is rows 1-3 of columns 7-9; with rows and columns swapped it would be box 7.
        PasteCase{"RepeatInABoxOffTheDiagonal",
                  [] { return Error(E::BreaksTheRules, 0, At(1, 7), Repeats(At(0, 6), At(1, 7))); }, "",
                  QStringLiteral("粘贴的题目不合规则：第2行第8列的 6 在第3宫里重复了。")},
        PasteCase{"RepeatInARowAndABox",
                  [] { return Error(E::BreaksTheRules, 0, At(6, 2), Repeats(At(6, 0), At(6, 2))); }, "",
                  QStringLiteral("粘贴的题目不合规则：第7行第3列的 6 在第7行里重复了。")},
        PasteCase{"NoSolution", [] { return Error(E::NoSolution, 0); }, "",
                  QStringLiteral("粘贴的题目无解。")},
        PasteCase{"CellsNotPlaced", [] { return Error(E::Ambiguous, 3); }, "",
                  QStringLiteral("粘贴的内容第 3 行分不清每个数字在哪一格：空着的格要用 0 或 . 写出来，"
                                 "或者每格之间都用制表符或表格线隔开。")}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(StepWords, NoticesAndTheHint) {
    EXPECT_EQ(SeveralSolutionsNotice(), QStringLiteral("这道题有多个解：把棋盘填满且不违反规则就算对；"
                                                       "“小 助 手”（F3）给出的是其中一个解的数字。"));
    // The hint names the same key, Shift+F2, as the step text for a board with a mistake, so the
    // two have to change together if the key does.
    EXPECT_EQ(HintNoSolutionWords(),
              QStringLiteral("现在的盘面无解，有数字填错了，所以无法提示。按 Shift+F2 可以查看错误。"));
}

} // namespace
} // namespace kalvo
