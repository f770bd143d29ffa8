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

int RowOf(int cellIndex) {
    return cellIndex % 9;
}
int ColumnOf(int cellIndex) {
    return cellIndex / 9;
}

// The cells as a player reads them: row by row, each from the left.
QString CellList(std::vector<int> cells) {
    std::sort(cells.begin(), cells.end(), [](int a, int b) {
        return RowOf(a) != RowOf(b) ? RowOf(a) < RowOf(b) : ColumnOf(a) < ColumnOf(b);
    });
    QStringList names;
    for (int cell : cells)
        names << CellName(cell);
    return names.join(ListSeparator);
}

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
    return cells.size() == 2 ? QStringLiteral("这两格") : QStringLiteral("这三格");
}

QString HouseAt(const std::vector<House>& houses, std::size_t i) {
    return i < houses.size() ? HouseName(houses[i]) : QString();
}

// One elimination as a sentence: the pattern found, then what it rules out.
QString EliminationWords(const Elimination& e) {
    const QString name = TechniqueName(e.technique) + QStringLiteral("：");
    const QString digits = DigitList(e.digits);
    const QString removedFrom = CellList(e.removedFrom);
    switch (e.technique) {
    case Technique::LockedCandidates:
        return name +
               QStringLiteral("%1里的 %2 只能在%3里（%4），所以 %2 不能填在%5。")
                   .arg(HouseAt(e.houses, 0), digits, HouseAt(e.houses, 1), CellList(e.cells), removedFrom);
    case Technique::NakedPair:
    case Technique::NakedTriple:
        return name + QStringLiteral("%1里，%2%3只能填 %4，所以%5不能填 %4。")
                          .arg(HouseAt(e.houses, 0), CellList(e.cells), Those(e.cells), digits, removedFrom);
    case Technique::HiddenPair:
    case Technique::HiddenTriple:
        return name + QStringLiteral("%1里，%2只能填在%3，所以%4不能再填 %5。")
                          .arg(HouseAt(e.houses, 0), digits, CellList(e.cells), Those(e.cells),
                               DigitList(e.removed));
    case Technique::XWing:
        return name + QStringLiteral("在%1和%2里，%3 都只能填在%4和%5，所以 %3 不能填在%6。")
                          .arg(HouseAt(e.houses, 0), HouseAt(e.houses, 1), digits, HouseAt(e.houses, 2),
                               HouseAt(e.houses, 3), removedFrom);
    case Technique::XYWing: {
        // The pivot first, then the pincer in the first house, then the other. Whichever of its two
        // digits the pivot takes, one pincer must take the third digit.
        const auto cellAt = [&e](std::size_t i) {
            return i < e.cells.size() ? CellName(e.cells[i]) : QString();
        };
        const QString third = DigitList(e.removed);
        return name + QStringLiteral("%1只能填 %2；%3（同在%4）和%5（同在%6）各能填其中一个数和 %7。"
                                     "不管%1填哪个，%7 总要填在这两格之一，所以 %7 不能填在%8。")
                          .arg(cellAt(0), DigitList(static_cast<DigitSet>(e.digits & ~e.removed)), cellAt(1),
                               HouseAt(e.houses, 0), cellAt(2), HouseAt(e.houses, 1), third, removedFrom);
    }
    default:
        break;
    }
    return name + QStringLiteral("%1不能填 %2。").arg(removedFrom, DigitList(e.removed));
}

// The placement itself, once the eliminations (if any) are made.
QString PlacementWords(const solver::Step& step, bool afterEliminations) {
    const QString cell = CellName(step.cell);
    const QString digit = QString::number(step.digit);
    if (step.placement == Technique::HiddenSingle)
        return TechniqueName(Technique::HiddenSingle) +
               QStringLiteral("：%1里只有%2还能填 %3。").arg(HouseName(step.house), cell, digit);
    if (afterEliminations)
        return TechniqueName(Technique::NakedSingle) + QStringLiteral("：%1只剩 %2 可填。").arg(cell, digit);
    return TechniqueName(Technique::NakedSingle) +
           QStringLiteral("：%1所在的行、列、宫里已经有了其他八个数字，只剩 %2 可填。").arg(cell, digit);
}

// "第1行里有两个 1：第1行第2列和第1行第5列。"
QString ClashWords(const Clash& clash, const solver::Digits& board) {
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

QString CellName(int cellIndex) {
    return QStringLiteral("第%1行第%2列").arg(RowOf(cellIndex) + 1).arg(ColumnOf(cellIndex) + 1);
}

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

QString TechniqueName(Technique technique) {
    return QString::fromUtf8(solver::LadderRowOf(technique).name);
}

QString StepWords(const solver::StepResult& result) {
    switch (result.outcome) {
    case StepOutcome::Full:
        return QStringLiteral("棋盘已经填满，没有空格了。");
    case StepOutcome::Mistake:
        return QStringLiteral("现在的盘面无解：有数字填错了。按 Shift+F2 可以查看错误。");
    case StepOutcome::Several:
        // Some empty cell may still hold the same digit in every solution, and a digit that clashes
        // with nothing can still leave the board without one: say only what holds.
        return QStringLiteral("从现在的盘面出发有多个解，用这里的技巧推不出确定的下一步。把棋盘填满且"
                              "不违反规则就算对；“小 助 手”（F3）会给出其中一个解在选中格的数字。");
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
        int n = 0;
        for (const Elimination& e : step.eliminations)
            lines << QStringLiteral("%1. ").arg(++n) + EliminationWords(e);
        lines << QStringLiteral("最后，") + PlacementWords(step, true);
    }
    return lines.join(QLatin1Char('\n'));
}

QString CheckSoFarWords(const std::vector<int>& wrongCells, bool boardSolvable, bool givensSolvable) {
    if (!givensSolvable)
        return QStringLiteral("这局题目本身无解。");
    if (wrongCells.empty())
        return boardSolvable ? QStringLiteral("目前没有发现错误。")
                             : QStringLiteral("你填的数字单看都没有错，但合在一起已经无解，有的数字需要改。");
    // The first as a player reads the board: row by row, each from the left.
    int first = wrongCells.front();
    for (int cell : wrongCells)
        if (RowOf(cell) < RowOf(first) || (RowOf(cell) == RowOf(first) && ColumnOf(cell) < ColumnOf(first)))
            first = cell;
    if (wrongCells.size() == 1)
        return QStringLiteral("你填的数字中有 1 个是错的，在%1。").arg(CellName(first));
    return QStringLiteral("你填的数字中有 %1 个是错的，第一个在%2。")
        .arg(static_cast<qsizetype>(wrongCells.size()))
        .arg(CellName(first));
}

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
    if (const int digit = board[static_cast<std::size_t>(cellIndex)]) {
        if (isGiven)
            return QStringLiteral("%1是题目给出的数字 %2。").arg(cell).arg(digit);
        return QStringLiteral("%1已经填了 %2。").arg(cell).arg(digit);
    }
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

QString PasteErrorWords(const solver::ParsedPuzzle& parsed, std::string_view text) {
    using solver::PuzzleTextError;
    switch (parsed.error) {
    case PuzzleTextError::None:
        return QString();
    case PuzzleTextError::WrongLength:
        if (parsed.count == 0)
            return QStringLiteral("剪贴板里没有题目。\n") + PuzzleForm;
        return QStringLiteral("粘贴的题目有 %1 格，应为 81 格。\n").arg(parsed.count) + PuzzleForm;
    case PuzzleTextError::BadCharacter: {
        const auto offset = static_cast<std::size_t>(std::max(parsed.count, 0));
        const std::string_view before = text.substr(0, std::min(offset, text.size()));
        const std::string_view rest = text.substr(before.size());
        // The whole character that starts at the offset: its lead byte tells how many bytes follow.
        std::size_t length = 1;
        if (!rest.empty()) {
            const auto lead = static_cast<unsigned char>(rest[0]);
            length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        }
        const QString character = QString::fromUtf8(rest.substr(0, std::min(length, rest.size())));
        const auto position = QString::fromUtf8(before).toUcs4().size() + 1;
        const char32_t code = character.isEmpty() ? U'\0' : character.toUcs4().value(0);
        const bool shown = code != U'\uFFFD' && QChar::isPrint(code) && !QChar::isSpace(code);
        // A letter is called one: O and l are read as letters, not as 0 and 1.
        const bool letter = (code >= U'A' && code <= U'Z') || (code >= U'a' && code <= U'z') ||
                            (code >= U'\uFF21' && code <= U'\uFF3A') ||
                            (code >= U'\uFF41' && code <= U'\uFF5A');
        const QString what = !shown ? QStringLiteral("粘贴的内容里第 %1 个字符不能识别。\n").arg(position)
                             : letter ? QStringLiteral("粘贴的内容里有不能识别的字母“%1”（第 %2 个字符）。\n")
                                            .arg(character)
                                            .arg(position)
                                      : QStringLiteral("粘贴的内容里有不能识别的字符“%1”（第 %2 个字符）。\n")
                                            .arg(character)
                                            .arg(position);
        return what + PuzzleForm;
    }
    case PuzzleTextError::BreaksTheRules: {
        // The reader names the later of the two digits; the house is the one they share.
        const std::optional<Clash> clash = FirstClash(parsed.givens);
        const int cell = clash ? clash->second : parsed.cell;
        return QStringLiteral("粘贴的题目不合规则：%1的 %2 在%3里重复了。")
            .arg(CellName(cell))
            .arg(cell >= 0 && cell < 81 ? parsed.givens[static_cast<std::size_t>(cell)] : 0)
            .arg(clash ? HouseName(clash->house) : QString());
    }
    case PuzzleTextError::NoSolution:
        break;
    }
    return QStringLiteral("粘贴的题目无解。");
}

QString SeveralSolutionsNotice() {
    return QStringLiteral(
        "这道题有多个解：把棋盘填满且不违反规则就算对；“小 助 手”（F3）给出的是其中一个解的数字。");
}

QString HintNoSolutionWords() {
    return QStringLiteral("现在的盘面无解，有数字填错了，所以无法提示。按 Shift+F2 可以查看错误。");
}

} // namespace kalvo
