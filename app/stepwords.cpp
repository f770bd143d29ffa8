/*
 * Turns the results of the solver, the checks and the puzzle reader into Chinese sentences for the
 * player, without changing any game state. For a step, StepWords picks the text by outcome; a
 * found step gets its answer first, then a line for each elimination and one for the placement.
 * EliminationWords picks a template by technique and hands chains, colourings and rectangles to
 * helpers. The templates give a meaning to each position in e.cells and e.houses, so the solver
 * must fill them in the order read here.
 */
#include "app/stepwords.h"

#include "engine/rating.h"

#include <QStringList>

#include <algorithm>

namespace kalvo {

using solver::DigitSet;
using solver::Elimination;
using solver::House;
using solver::StepOutcome;
using solver::Technique;

namespace {

const QString ListSeparator = QStringLiteral("、");

// Cell indexes run down the columns: 0 to 8 are the first column, 9 to 17 the second. So the
// remainder is the row and the quotient the column, both from 0.
int RowOf(int cellIndex) {
    return cellIndex % 9;
}
int ColumnOf(int cellIndex) {
    return cellIndex / 9;
}

// The cells as a player reads them: row by row, each from the left.
QString CellList(std::vector<int> cells) {
    // Index order would list column by column: cell 1 (row 2, column 1) comes before cell 9 (row
    // 1, column 2), but a reader meets cell 9 first. The vector is a copy, so sorting it leaves
    // the step's own order alone, which other sentences depend on.
    std::sort(cells.begin(), cells.end(), [](int a, int b) {
        return RowOf(a) != RowOf(b) ? RowOf(a) < RowOf(b) : ColumnOf(a) < ColumnOf(b);
    });
    QStringList names;
    for (int cell : cells)
        names << CellName(cell);
    return names.join(ListSeparator);
}

// Digit d is bit d-1, so the set 5 (binary 101) gives "1" and "3", in ascending order.
QStringList DigitNames(DigitSet digits) {
    QStringList names;
    for (int d = 1; d <= 9; ++d)
        if (digits & (1u << (d - 1)))
            names << QString::number(d);
    return names;
}

QString DigitList(DigitSet digits) {
    return DigitNames(digits).join(ListSeparator);
}

// "这两格", "这三格": the cells of a pair or a triple, named again.
QString Those(const std::vector<int>& cells) {
    // Any size but two is worded as three, so pass only the cells of a pair or a triple.
    return cells.size() == 2 ? QStringLiteral("这两格") : QStringLiteral("这三格");
}

// A missing house becomes an empty string, which leaves a gap in the sentence instead of reading
// past the end of the vector.
QString HouseAt(const std::vector<House>& houses, std::size_t i) {
    return i < houses.size() ? HouseName(houses[i]) : QString();
}

// A chain a player can follow link by link, in one sentence (the box wraps it): from the first
// candidate taken to be false, each strong link makes the next true and each weak link the next false,
// each with its reason, to the last, which is then true.
QString ChainWords(const Elimination& e) {
    const std::vector<solver::ChainLink>& chain = e.chain;
    // One candidate alone links to nothing, and front() and back() below need a chain that is not
    // empty.
    if (chain.size() < 2)
        return QString();
    // A link within a cell names the cell once: "它是 8".
    const auto who = [](const solver::ChainLink& link) {
        return link.inCell ? QStringLiteral("它") : CellName(link.cell);
    };
    QStringList links;
    // Entry 0 is the assumption, so the links start at 1. Odd entries are reached by a strong link
    // and are true, even ones by a weak link and are false: with four entries the text reads
    // false, true, false, true.
    for (std::size_t i = 1; i < chain.size(); ++i) {
        const solver::ChainLink& link = chain[i];
        // A strong link inside a cell is explained by the cell having only two digits left, this
        // one and the previous entry's: for 3 and 8 the set is 4 | 128 and reads "3、8". A strong
        // link between cells names the house with only two places. A weak link names the shared
        // house, or gives no reason inside a cell, where two digits plainly exclude each other.
        const QString why =
            i % 2 == 1 ? (link.inCell ? QStringLiteral("（这格只能填 %1）")
                                            .arg(DigitList(static_cast<DigitSet>(
                                                (1u << (link.digit - 1)) | (1u << (chain[i - 1].digit - 1)))))
                                      : QStringLiteral("（%1只有这两处）").arg(HouseName(link.house)))
                       : (link.inCell ? QString() : QStringLiteral("（同在%1）").arg(HouseName(link.house)));
        links << QStringLiteral("%1%2 %3%4")
                     .arg(who(link), i % 2 == 1 ? QStringLiteral("是") : QStringLiteral("不是"))
                     .arg(link.digit)
                     .arg(why);
    }
    const solver::ChainLink& first = chain.front();
    const solver::ChainLink& last = chain.back();
    QString words = QStringLiteral("如果%1不是 %2，那么").arg(CellName(first.cell)).arg(first.digit) +
                    links.join(QStringLiteral("，")) + QStringLiteral("。");
    // The ends decide the conclusion. With one digit at both ends, at least one end holds it, so
    // the cells in removedFrom cannot.
    if (first.digit == last.digit)
        return words + QStringLiteral("所以%1和%2至少有一个是 %3，%3 不能填在%4。")
                           .arg(CellName(first.cell), CellName(last.cell))
                           .arg(first.digit)
                           .arg(CellList(e.removedFrom));
    // Two digits at the ends of one cell: the cell must take one of them, so its other candidates
    // go.
    if (first.cell == last.cell)
        return words + QStringLiteral("所以这格不是 %1 就是 %2，不能填 %3。")
                           .arg(first.digit)
                           .arg(last.digit)
                           .arg(DigitList(e.removed));
    // Here cell and digit both differ. If the first cell holds its own digit, it cannot hold the
    // last one's; if it does not, the chain puts that digit in the last cell, which shares a house
    // with the first. Either way the first cell loses the last digit, so the sentence is built
    // from the two ends and does not read removedFrom.
    return words + QStringLiteral("所以%1不是 %2 时，与它同在一处的%3就是 %4；总之%1不能填 %4。")
                       .arg(CellName(first.cell))
                       .arg(first.digit)
                       .arg(CellName(last.cell))
                       .arg(last.digit);
}

// The cells of one digit's strong links, coloured in turn: of two in a link one is the digit.
QString ColouringWords(const Elimination& e) {
    // Exactly one colour is true. e.cells is named as the first colour and e.otherCells as the
    // second, and the text for kind 2 counts on the false colour being in e.cells.
    const QString digit = DigitList(e.digits);
    QString words =
        QStringLiteral("把 %1 只有两处可填的行、列、宫连起来，两处一真一假，交替染成两色：甲色%2；"
                       "乙色%3。总有一色全是 %1。")
            .arg(digit, CellList(e.cells), CellList(e.otherCells));
    if (e.kind == 2)
        return words + QStringLiteral("甲色有两格同在%1，不能都是 %2，所以甲色都不是 %2：%3不能填 %2。")
                           .arg(HouseAt(e.houses, 0), digit, CellList(e.removedFrom));
    // Whichever colour is true, a cell that shares a house with cells of both colours sees the
    // digit placed there.
    return words +
           QStringLiteral("%1同时和两色的格同在一处，所以不能填 %2。").arg(CellList(e.removedFrom), digit);
}

// The four corners, the two (or three) with only the rectangle's digits first.
QString RectangleWords(const Elimination& e) {
    // The sentences below read corners 0 to 3 by position; with any other number of cells only the
    // technique's name is shown.
    if (e.cells.size() != 4)
        return QString();
    const QString ab = DigitList(e.digits);
    const QString corners = CellList(e.cells);
    const QString why = QStringLiteral("%1这四格占两行、两列、两宫，都能填 %2。这一步用到了这局只有一个解："
                                       "四格若都只剩 %2，两个数可以对调，就会有两个解。")
                            .arg(corners, ab);
    // Each pair is listed separately because CellList sorts what it gets: sorting the four corners
    // together would lose which two hold only the rectangle's digits.
    const QString two = CellList({e.cells[0], e.cells[1]});
    const QString roof = CellList({e.cells[2], e.cells[3]});
    switch (e.kind) {
    // Three corners have only the two digits, so the fourth, e.cells[3], must avoid both or the
    // four could be swapped.
    case 1:
        return why + QStringLiteral("其中三格只能填 %1，所以%2不能填 %1。").arg(ab, CellName(e.cells[3]));
    // Both remaining corners may also take the same extra digit, held in e.removed. One of them
    // must be that digit, which rules it out in the cells of removedFrom.
    case 2:
        return why +
               QStringLiteral("其中%1只能填 %2，%3只能填 %2 和 %4，所以%3至少有一格是 %4，%4 不能填在%5。")
                   .arg(two, ab, roof, DigitList(e.removed), CellList(e.removedFrom));
    default:
        break;
    }
    // In houses[0] one of the two digits fits only in the last two corners, so it takes one of
    // them; were the other digit in the second corner, the swap would be possible. For digits {2,
    // 7} with 7 removed, the set is 66 & ~64 = 2, so the digit kept is 2.
    const QString kept = DigitList(static_cast<DigitSet>(e.digits & ~e.removed));
    return why + QStringLiteral("其中%1只能填 %2；%3里 %4 只能填在%5，其中一格是 %4，另一格就不能是 %6，"
                                "所以%5都不能填 %6。")
                     .arg(two, ab, HouseAt(e.houses, 0), kept, roof, DigitList(e.removed));
}

// One elimination as a sentence: the pattern found, then what it rules out.
QString EliminationWords(const Elimination& e) {
    const QString name = TechniqueName(e.technique) + QStringLiteral("：");
    const QString digits = DigitList(e.digits);
    const QString removedFrom = CellList(e.removedFrom);
    switch (e.technique) {
    // houses[0] is where the digit is confined and houses[1] the house those cells also share. The
    // digit must fall in their overlap, so the rest of houses[1] loses it.
    case Technique::LockedCandidates:
        return name +
               QStringLiteral("%1里的 %2 只能在%3里（%4），所以 %2 不能填在%5。")
                   .arg(HouseAt(e.houses, 0), digits, HouseAt(e.houses, 1), CellList(e.cells), removedFrom);
    // The cells use up the digits between them, so the same digits go from other cells and
    // e.removed need not be named.
    case Technique::NakedPair:
    case Technique::NakedTriple:
        return name + QStringLiteral("%1里，%2%3只能填 %4，所以%5不能填 %4。")
                          .arg(HouseAt(e.houses, 0), CellList(e.cells), Those(e.cells), digits, removedFrom);
    // The reverse of a naked pair or triple: the digits fit only in these cells, so what goes is
    // every other candidate of the same cells. The sentence therefore names e.removed, not
    // e.digits.
    case Technique::HiddenPair:
    case Technique::HiddenTriple:
        return name + QStringLiteral("%1里，%2只能填在%3，所以%4不能再填 %5。")
                          .arg(HouseAt(e.houses, 0), digits, CellList(e.cells), Those(e.cells),
                               DigitList(e.removed));
    // Houses 0 and 1 are the lines where the digit has two places, houses 2 and 3 the lines that
    // cross them there.
    case Technique::XWing:
        return name + QStringLiteral("在%1和%2里，%3 都只能填在%4和%5，所以 %3 不能填在%6。")
                          .arg(HouseAt(e.houses, 0), HouseAt(e.houses, 1), digits, HouseAt(e.houses, 2),
                               HouseAt(e.houses, 3), removedFrom);
    case Technique::Swordfish:
    case Technique::Jellyfish: {
        // The base lines first, then as many cover lines.
        const std::size_t n = e.houses.size() / 2;
        QStringList base, cover;
        // The first half of the houses is the base, the second half the cover: with six houses n
        // is 3, so 0 to 2 are joined as base and 3 to 5 as cover.
        for (std::size_t i = 0; i < n; ++i) {
            base << HouseAt(e.houses, i);
            cover << HouseAt(e.houses, n + i);
        }
        return name + QStringLiteral("在%1里，%2 都只能填在%3，所以 %2 不能填在%4。")
                          .arg(base.join(ListSeparator), digits, cover.join(ListSeparator), removedFrom);
    }
    // The pivot also holds the digit to be removed, so its candidates are e.digits whole and the
    // digit may land in any of the three cells. cells[0] is the pivot; cells[1] shares houses[0]
    // with it and cells[2] shares houses[1].
    case Technique::XYZWing: {
        const auto cellAt = [&e](std::size_t i) {
            return i < e.cells.size() ? CellName(e.cells[i]) : QString();
        };
        const QString third = DigitList(e.removed);
        return name + QStringLiteral("%1只能填 %2；%3（同在%4）和%5（同在%6）各能填其中两个数，都含 %7。"
                                     "不管%1填哪个，%7 总要填在这三格之一，所以 %7 不能填在%8。")
                          .arg(cellAt(0), DigitList(e.digits), cellAt(1), HouseAt(e.houses, 0), cellAt(2),
                               HouseAt(e.houses, 1), third, removedFrom);
    }
    case Technique::UniqueRectangle:
        return name + RectangleWords(e);
    case Technique::SimpleColouring:
        return name + ColouringWords(e);
    // These differ to the player only in the name put in front: each carries its proof in e.chain,
    // so one wording serves them.
    case Technique::Skyscraper:
    case Technique::TwoStringKite:
    case Technique::WWing:
    case Technique::XChain:
    case Technique::XYChain:
    case Technique::Chain:
        return name + ChainWords(e);
    case Technique::XYWing: {
        // The pivot first, then the pincer in the first house, then the other. Whichever of its two
        // digits the pivot takes, one pincer must take the third digit.
        const auto cellAt = [&e](std::size_t i) {
            return i < e.cells.size() ? CellName(e.cells[i]) : QString();
        };
        const QString third = DigitList(e.removed);
        // Unlike the wing of three digits above, the pivot lacks the removed digit, which must be
        // taken out of e.digits first: {1, 2, 3} with 3 removed is 7 & ~4 = 3, read as "1、2".
        return name + QStringLiteral("%1只能填 %2；%3（同在%4）和%5（同在%6）各能填其中一个数和 %7。"
                                     "不管%1填哪个，%7 总要填在这两格之一，所以 %7 不能填在%8。")
                          .arg(cellAt(0), DigitList(static_cast<DigitSet>(e.digits & ~e.removed)), cellAt(1),
                               HouseAt(e.houses, 0), cellAt(2), HouseAt(e.houses, 1), third, removedFrom);
    }
    default:
        break;
    }
    // A technique without a template still gets a true sentence: where the digits go from and
    // which they are, without the reason.
    return name + QStringLiteral("%1不能填 %2。").arg(removedFrom, DigitList(e.removed));
}

// The placement itself, once the eliminations (if any) are made.
QString PlacementWords(const solver::Step& step, bool afterEliminations) {
    const QString cell = CellName(step.cell);
    const QString digit = QString::number(step.digit);
    // A hidden single is seen in a house, so that house is named; a naked single is seen in the
    // cell itself.
    if (step.placement == Technique::HiddenSingle)
        return TechniqueName(Technique::HiddenSingle) +
               QStringLiteral("：%1里只有%2还能填 %3。").arg(HouseName(step.house), cell, digit);
    // After eliminations the cell may be down to one digit only because of them, so the wording
    // below, that its houses already hold the other eight, could be untrue.
    if (afterEliminations)
        return TechniqueName(Technique::NakedSingle) + QStringLiteral("：%1只剩 %2 可填。").arg(cell, digit);
    return TechniqueName(Technique::NakedSingle) +
           QStringLiteral("：%1所在的行、列、宫里已经有了其他八个数字，只剩 %2 可填。").arg(cell, digit);
}

// "第1行里有两个 1：第1行第2列和第1行第5列。"
QString ClashWords(const Clash& clash, const solver::Digits& board) {
    // Both cells hold the same digit, so reading it from the second is enough.
    return QStringLiteral("%1里有两个 %2：%3和%4。")
        .arg(HouseName(clash.house))
        .arg(board[static_cast<std::size_t>(clash.second)])
        .arg(CellName(clash.first), CellName(clash.second));
}

// Names no character a player must tell from one that looks the same: the empty marks are several,
// and the "空格" of a space bar is not said.
const QString PuzzleForm = QStringLiteral(
    "题目按行从上到下写出 81 格：1-9 是给出的数字，0 或 . 表示空着的格（也可以用 - _ * x）；空白、换行、"
    "表格线和逗号都不算格。");

} // namespace

// Counts rows and columns from 1, as players do: index 12 is row 12 % 9 + 1 = 4 and column 12 / 9
// + 1 = 2, so "第4行第2列".
QString CellName(int cellIndex) {
    return QStringLiteral("第%1行第%2列").arg(RowOf(cellIndex) + 1).arg(ColumnOf(cellIndex) + 1);
}

// House numbers are stored from 0 and shown from 1. The box is worded after the switch, so that
// every path returns a name.
QString HouseName(const House& house) {
    switch (house.kind) {
    case House::Kind::Row:
        return QStringLiteral("第%1行").arg(house.number + 1);
    case House::Kind::Column:
        return QStringLiteral("第%1列").arg(house.number + 1);
    case House::Kind::Box:
        break;
    }
    return QStringLiteral("第%1宫").arg(house.number + 1);
}

// Names come from the solver's ladder table, so steps and ratings call a technique by the same
// name.
QString TechniqueName(Technique technique) {
    return QString::fromUtf8(solver::LadderRowOf(technique).name);
}

QString RatingWords(const solver::Rating& rating, solver::SolutionCount count) {
    // Tested before anything else, because a puzzle without a solution has no meaningful
    // difficulty.
    if (count == solver::SolutionCount::None)
        return QStringLiteral("这道题无解。");
    const QString hardest = QStringLiteral("难度 %1：%2")
                                .arg(QString::number(rating.score, 'f', 1), TechniqueName(rating.hardest));
    if (rating.solved)
        return hardest;
    // A score of 0 means no step was rated, so there is no hardest technique to name and the
    // addition stays empty. Otherwise the player still learns how far the reasoning got.
    const QString sofar = rating.score > 0.0
                              ? QStringLiteral("推到的最难一步是%1（难度 %2）。")
                                    .arg(TechniqueName(rating.hardest), QString::number(rating.score, 'f', 1))
                              : QString();
    if (count == solver::SolutionCount::Several)
        return QStringLiteral("这道题有多个解，用这里的技巧推不到底。") + sofar;
    // The solver ran out of techniques, so no exact figure can be given; the number in the last
    // ladder row serves as the bound. Scores are shown with one decimal, 5 as "5.0".
    return QStringLiteral("难度超过 %1：这道题只有一个解，但用这里的技巧推不到底，要用更难的技巧或者试填。")
               .arg(QString::number(solver::Ladder.back().inBox, 'f', 1)) +
           sofar;
}

// Outcomes other than Found return from the switch, so result.step is read only when there is a
// step.
QString StepWords(const solver::StepResult& result) {
    switch (result.outcome) {
    case StepOutcome::Full:
        return QStringLiteral("棋盘已经填满，没有空格了。");
    case StepOutcome::Mistake:
        return QStringLiteral("现在的盘面无解：有数字填错了。按 Shift+F2 可以查看错误。");
    case StepOutcome::Several:
        // Some empty cell may still hold the same digit in every solution, and a digit that clashes
        // with nothing can still leave the board without one: say only what holds.
        return QStringLiteral(
            "从现在的盘面出发有多个解，用这里的技巧推不出确定的下一步。把棋盘填满且"
            "不违反规则就算对；“小 助 手”（F3）会给出其中一个解在选中格的数字。按 Ctrl+U 可以让新游戏"
            "只出唯一解的题。");
    case StepOutcome::NeedsTrial:
        return QStringLiteral("这局只有一个解，但下一步用这里的技巧推不出来，要用更难的技巧或者试填。");
    case StepOutcome::Found:
        break;
    }
    const solver::Step& step = result.step;
    QStringList lines;
    lines << QStringLiteral("%1可以填 %2。").arg(CellName(step.cell)).arg(step.digit);
    if (step.eliminations.empty()) {
        lines << PlacementWords(step, false);
    } else {
        // With two eliminations the message has four lines: the answer, "1. ", "2. " and the
        // placement after "最后，". The order is the solver's, since a later elimination may rest on
        // an earlier one.
        int n = 0;
        for (const Elimination& e : step.eliminations)
            lines << QStringLiteral("%1. ").arg(++n) + EliminationWords(e);
        lines << QStringLiteral("最后，") + PlacementWords(step, true);
    }
    return lines.join(QLatin1Char('\n'));
}

QString CheckSoFarWords(const std::vector<int>& wrongCells, bool boardSolvable, bool givensSolvable) {
    // The givens come first: if they allow no solution, no entry of the player's can be judged
    // right or wrong.
    if (!givensSolvable)
        return QStringLiteral("这局题目本身无解。");
    // An empty list does not prove the board right. Each entry can pass on its own while together
    // they leave no solution, so boardSolvable still decides.
    if (wrongCells.empty())
        return boardSolvable ? QStringLiteral("目前没有发现错误。")
                             : QStringLiteral("你填的数字单看都没有错，但合在一起已经无解，有的数字需要改。");
    // The first as a player reads the board: row by row, each from the left.
    int first = wrongCells.front();
    // The list need not be in reading order, so it is searched for the first cell: of cells 1 and
    // 9 it picks 9, which is in row 1 while 1 is in row 2.
    for (int cell : wrongCells)
        if (RowOf(cell) < RowOf(first) || (RowOf(cell) == RowOf(first) && ColumnOf(cell) < ColumnOf(first)))
            first = cell;
    if (wrongCells.size() == 1)
        return QStringLiteral("你填的数字中有 1 个是错的，在%1。").arg(CellName(first));
    return QStringLiteral("你填的数字中有 %1 个是错的，第一个在%2。")
        .arg(static_cast<qsizetype>(wrongCells.size()))
        .arg(CellName(first));
}

// Adds a reason only where the plain wording is vague: sound givens, no entry wrong alone, yet no
// solution. Two equal digits in a house are shown first, as the easiest to see; failing that, the
// cell named by breaking, where a negative value means none. Other results get the general words.
QString CheckSoFarWords(const CheckSoFarResult& result, const solver::Digits& board) {
    if (result.givensSolvable && result.wrongCells.empty() && !result.boardSolvable) {
        if (result.clash)
            return ClashWords(*result.clash, board);
        if (result.breaking >= 0)
            return QStringLiteral(
                       "你填的数字单看都没有错，但合在一起已经无解：逐行看下来，填上%1的 %2 后就无解了。")
                .arg(CellName(result.breaking))
                .arg(board[static_cast<std::size_t>(result.breaking)]);
    }
    return CheckSoFarWords(result.wrongCells, result.boardSolvable, result.givensSolvable);
}

QString CandidatesWords(int cellIndex, const solver::Digits& board, bool isGiven) {
    const QString cell = CellName(cellIndex);
    // 0 marks an empty cell, so the block runs only for a filled one; isGiven matters only there.
    if (const int digit = board[static_cast<std::size_t>(cellIndex)]) {
        if (isGiven)
            return QStringLiteral("%1是题目给出的数字 %2。").arg(cell).arg(digit);
        return QStringLiteral("%1已经填了 %2。").arg(cell).arg(digit);
    }
    // Worked out from the digits on the board, not from the player's pencil marks, so the two can
    // differ.
    const QStringList digits = DigitNames(solver::Candidates(board, cellIndex));
    if (digits.isEmpty())
        return QStringLiteral("%1没有可填的数字。").arg(cell);
    return QStringLiteral("%1可填：%2").arg(cell, digits.join(QLatin1Char(' ')));
}

QString SolutionCountWords(solver::SolutionCount count) {
    switch (count) {
    case solver::SolutionCount::None:
        return QStringLiteral("现在的盘面无解。");
    case solver::SolutionCount::One:
        return QStringLiteral("现在的盘面有唯一解。");
    case solver::SolutionCount::Several:
        break;
    }
    return QStringLiteral("现在的盘面有多个解。");
}

// parsed.count changes its meaning with the error: the number of cells for WrongLength, a byte
// offset into text for BadCharacter, a line number for Ambiguous. So text must be the same string
// that was parsed, or the offset points at another character.
QString PasteErrorWords(const solver::ParsedPuzzle& parsed, std::string_view text, PuzzleSource source) {
    using solver::PuzzleTextError;
    const bool pasted = source == PuzzleSource::Clipboard;
    // What the player gave, named as they gave it.
    const QString puzzle = pasted ? QStringLiteral("粘贴的题目") : QStringLiteral("--puzzle 后面的题目");
    const QString content = pasted ? QStringLiteral("粘贴的内容") : QStringLiteral("--puzzle 后面的题目");
    switch (parsed.error) {
    case PuzzleTextError::None:
        return QString();
    case PuzzleTextError::WrongLength:
        if (parsed.count == 0)
            return (pasted ? QStringLiteral("剪贴板里没有题目。\n")
                           : QStringLiteral("--puzzle 后面的题目是空的。\n")) +
                   PuzzleForm;
        return QStringLiteral("%1有 %2 格，应为 81 格。\n").arg(puzzle).arg(parsed.count) + PuzzleForm;
    case PuzzleTextError::BadCharacter: {
        // Both ends are clamped because substr throws when its start lies past the end of the
        // text.
        const auto offset = static_cast<std::size_t>(std::max(parsed.count, 0));
        const std::string_view before = text.substr(0, std::min(offset, text.size()));
        const std::string_view rest = text.substr(before.size());
        // The whole character that starts at the offset: its lead byte tells how many bytes follow.
        std::size_t length = 1;
        if (!rest.empty()) {
            const auto lead = static_cast<unsigned char>(rest[0]);
            // In UTF-8 a full-width comma starts with 0xEF and takes three bytes. A stray
            // continuation byte counts as one and decodes to U+FFFD, which is caught below.
            length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        }
        const QString character = QString::fromUtf8(rest.substr(0, std::min(length, rest.size())));
        // Counts whole characters from 1, not bytes: after "12" and a full-width comma the offset
        // is 5, but the player is told character 4.
        const auto position = QString::fromUtf8(before).toUcs4().size() + 1;
        const char32_t code = character.isEmpty() ? U'\0' : character.toUcs4().value(0);
        // A character that would be invisible or a replacement mark between the quotes is reported
        // by position alone. An empty one has code 0, which is not printable either.
        const bool shown = code != U'\uFFFD' && QChar::isPrint(code) && !QChar::isSpace(code);
        // A letter is called one: O and l are read as letters, not as 0 and 1.
        const bool letter = (code >= U'A' && code <= U'Z') || (code >= U'a' && code <= U'z') ||
                            (code >= U'\uFF21' && code <= U'\uFF3A') ||
                            (code >= U'\uFF41' && code <= U'\uFF5A');
        const QString what = !shown
                                 ? QStringLiteral("%1里第 %2 个字符不能识别。\n").arg(content).arg(position)
                             : letter ? QStringLiteral("%1里有不能识别的字母“%2”（第 %3 个字符）。\n")
                                            .arg(content, character)
                                            .arg(position)
                                      : QStringLiteral("%1里有不能识别的字符“%2”（第 %3 个字符）。\n")
                                            .arg(content, character)
                                            .arg(position);
        return what + PuzzleForm;
    }
    case PuzzleTextError::BreaksTheRules: {
        // The reader names the later of the two digits; the house is the one they share.
        const std::optional<Clash> clash = FirstClash(parsed.givens);
        // Without a clash the reader's own cell is used and the house stays blank; the range test
        // below gives digit 0 for a cell outside the board instead of reading past it.
        const int cell = clash ? clash->second : parsed.cell;
        return QStringLiteral("%1不合规则：%2的 %3 在%4里重复了。")
            .arg(puzzle, CellName(cell))
            .arg(cell >= 0 && cell < 81 ? parsed.givens[static_cast<std::size_t>(cell)] : 0)
            .arg(clash ? HouseName(clash->house) : QString());
    }
    case PuzzleTextError::Ambiguous:
        return QStringLiteral("%1第 %2 行分不清每个数字在哪一格：空着的格要用 0 或 . 写出来，"
                              "或者每格之间都用制表符或表格线隔开。")
            .arg(content)
            .arg(parsed.count);
    case PuzzleTextError::NoSolution:
        break;
    }
    return QStringLiteral("%1无解。").arg(puzzle);
}

QString SeveralSolutionsNotice() {
    return QStringLiteral(
        "这道题有多个解：把棋盘填满且不违反规则就算对；“小 助 手”（F3）给出的是其中一个解的数字。");
}

// Points to the same key as StepWords does for a mistake, so the two texts must change together if
// the key does.
QString HintNoSolutionWords() {
    return QStringLiteral("现在的盘面无解，有数字填错了，所以无法提示。按 Shift+F2 可以查看错误。");
}

} // namespace kalvo
