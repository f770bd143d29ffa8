/*
 * Exercises how a game is made from a template text: a symmetry lays the text out as a solution
 * and an equal board of givens, and blanking then empties some of the givens. Fixed seeds make
 * each run repeat the same games. Symmetry, count and cells can all come from one engine, so an
 * added or reordered draw changes what follows it.
 */
#include "engine/check.h"
#include "engine/generation.h"
#include "enginetestdata.h"

#include <gtest/gtest.h>

#include <set>

namespace kalvo {
namespace {

using test::BoardOf;
using test::ColumnOf;
using test::RowOf;
using test::Template1;

struct SymmetryCase {
    int symmetry;
    const char* row0;
    const char* column0;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of its
// type.
void PrintTo(const SymmetryCase& c, std::ostream* os) {
    *os << "symmetry " << c.symmetry;
}

class SymmetryTest : public ::testing::TestWithParam<SymmetryCase> {};

TEST_P(SymmetryTest, TurnsTemplateOneIntoAValidSolution) {
    const SymmetryCase& c = GetParam();
    CellArray solution, given;
    TransformTemplate(Template1, c.symmetry, solution, given);
    EXPECT_EQ(RowOf(solution, 0), QLatin1String(c.row0));
    EXPECT_EQ(ColumnOf(solution, 0), QLatin1String(c.column0));
    EXPECT_EQ(given, solution);
    EXPECT_EQ(CheckAnswer(solution), Verdict::Right);
}

// Cases 0 and 1 swap rows and columns, as do 2 and 3. Case 2 reads from the text's end: its last
// nine digits, 451986372, reversed give row 0 as 273689154.
INSTANTIATE_TEST_SUITE_P(FourSymmetries, SymmetryTest,
                         ::testing::Values(SymmetryCase{0, "589671234", "573819624"},
                                           SymmetryCase{1, "573819624", "589671234"},
                                           SymmetryCase{2, "273689154", "268537194"},
                                           SymmetryCase{3, "268537194", "273689154"}));

TEST(TransformTemplate, NeverReadsPastAShortText) {
    CellArray solution, given;
    // Symmetry 1 keeps the text position as the cell index, so the tenth character, 7, lands in
    // cell 9 and nothing reaches cells 10 to 80.
    TransformTemplate(Template1.left(10), 1, solution, given);
    EXPECT_EQ(solution[9], QStringLiteral("7"));
    for (std::size_t i = 10; i < 81; ++i)
        EXPECT_TRUE(solution[i].isEmpty() && given[i].isEmpty()) << i;
}

struct TemplateTextCase {
    const char* name;
    QString text;
    bool usable;
};
void PrintTo(const TemplateTextCase& c, std::ostream* os) {
    *os << c.name;
}

class TemplateTextTest : public ::testing::TestWithParam<TemplateTextCase> {};

TEST_P(TemplateTextTest, AcceptsEightyOneDigitsOneToNineAndIgnoresTheRest) {
    EXPECT_EQ(IsTemplateText(GetParam().text), GetParam().usable);
}

// Only the first 81 characters count, so 80 fail and 82 pass. The zero, letter and fullwidth texts
// stay 81 long, so the one replaced character decides; U+FF15 is a Unicode digit but not an ASCII
// one.
INSTANTIATE_TEST_SUITE_P(
    Texts, TemplateTextTest,
    ::testing::Values(TemplateTextCase{"shipped", Template1, true},
                      TemplateTextCase{"missing", QString(), false},
                      TemplateTextCase{"short", Template1.left(80), false},
                      TemplateTextCase{"long", Template1 + QLatin1Char('1'), true},
                      TemplateTextCase{"trailingComment", Template1 + QStringLiteral(" ; 第一个 x0"), true},
                      TemplateTextCase{"zero", QLatin1Char('0') + Template1.mid(1), false},
                      TemplateTextCase{"letter", Template1.left(40) + QLatin1Char('x') + Template1.mid(41),
                                       false},
                      TemplateTextCase{"fullwidth", QString(QChar(0xFF15)) + Template1.mid(1), false}),
    [](const auto& c) { return std::string(c.param.name); });

// Both bounds are inclusive: 33 to 36 allows four counts.
struct LevelCase {
    const char* name;
    Level level;
    int lowest;
    int highest;
};
void PrintTo(const LevelCase& c, std::ostream* os) {
    *os << c.name;
}

class LevelTest : public ::testing::TestWithParam<LevelCase> {};

// Many games from one seed: every count stays in the level's range, every value of the range comes
// up, and each given that stays is the solution's digit.
TEST_P(LevelTest, EmptiesACountFromItsRangeAndKeepsTheSolution) {
    const LevelCase& c = GetParam();
    RandomEngine engine(20240611u + static_cast<unsigned>(c.level));
    std::set<int> seen;
    for (int game = 0; game < 300; ++game) {
        CellArray solution, given;
        TransformTemplate(Template1, Random(engine, 4), solution, given);
        const int emptied = BlankCells(given, RangeOf(c.level), engine);
        int empty = 0;
        for (std::size_t i = 0; i < 81; ++i) {
            if (given[i].isEmpty())
                ++empty;
            else
                ASSERT_EQ(given[i], solution[i]) << "cell " << i;
        }
        // A try that hits an already empty cell must not be counted, or the returned number would
        // exceed the cells found empty.
        ASSERT_EQ(empty, emptied);
        ASSERT_GE(emptied, c.lowest);
        ASSERT_LE(emptied, c.highest);
        seen.insert(emptied);
    }
    // The bounds were asserted for each game, so the set reaches this size only if every count
    // came up.
    EXPECT_EQ(static_cast<int>(seen.size()), c.highest - c.lowest + 1);
}

INSTANTIATE_TEST_SUITE_P(SixLevels, LevelTest,
                         ::testing::Values(LevelCase{"Preschool", Level::Preschool, 33, 36},
                                           LevelCase{"Primary", Level::Primary, 38, 42},
                                           LevelCase{"Secondary", Level::Secondary, 45, 47},
                                           LevelCase{"University", Level::University, 48, 52},
                                           LevelCase{"Doctor", Level::Doctor, 55, 57},
                                           LevelCase{"Postdoc", Level::Postdoc, 58, 62}),
                         [](const auto& c) { return std::string(c.param.name); });

// Which cells a seeded game empties follows from the order of the draws: the count, then for each
// try a column and then a row. The expected cells are drawn here from a copy of the engine, and the
// row-first reading of the same numbers is shown to empty other cells, so the test tells the two apart.
TEST(BlankCells, DrawsTheColumnBeforeTheRow) {
    for (const std::uint64_t seed : {1u, 20240611u, 936u}) {
        SCOPED_TRACE(seed);
        const LevelRange range = RangeOf(Level::Primary);
        RandomEngine engine(seed);
        // Taken before BlankCells advances the engine, so both start from the same state.
        RandomEngine copy = engine;
        CellArray given = BoardOf(Template1);
        BlankCells(given, range, engine);

        const int n = range.base + Random(copy, range.span);
        std::set<int> columnFirst, rowFirst;
        while (static_cast<int>(columnFirst.size()) < n) {
            // Two statements fix the order of the draws; as arguments of one call they could be
            // evaluated in either order. Draws 2 and 5 mean column 2, row 5, while the row-first
            // reading gives column 5, row 2.
            const int first = Random(copy, 9);
            const int second = Random(copy, 9);
            columnFirst.insert(CellIndex(first, second));
            rowFirst.insert(CellIndex(second, first)); // as many distinct cells, try for try
        }
        std::set<int> emptied;
        for (int i = 0; i < 81; ++i)
            if (given[static_cast<std::size_t>(i)].isEmpty())
                emptied.insert(i);
        EXPECT_EQ(emptied, columnFirst);
        // The sets mirror each other across the main diagonal, so a new seed must give a set that
        // is not its own mirror image.
        EXPECT_NE(rowFirst, columnFirst);
        // Both used the same draws, so the next game's numbers follow on alike.
        EXPECT_EQ(engine, copy);
    }
}

// Postdoc draws at least 58 cells but only 20 hold digits. Blanking must stop once the board is
// empty, since further tries could never find a filled cell, and it returns the number emptied,
// not the number drawn.
TEST(BlankCells, EndsOnABoardWithFewerDigitsThanDrawn) {
    RandomEngine engine(7);
    CellArray given = BoardOf(Template1.left(20));
    EXPECT_EQ(BlankCells(given, RangeOf(Level::Postdoc), engine), 20);
    for (const QString& v : given)
        EXPECT_TRUE(v.isEmpty());
}

} // namespace
} // namespace kalvo
