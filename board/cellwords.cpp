/*
 * Turns cell coordinates, the two digit layers and the marks into Chinese phrases. DescribeCell
 * picks the visible digit through ShownDigit, puts place and content into the name and leaves the
 * rest to the description. HouseWords and DigitCountWords work from an array of values already
 * chosen for display, so they never consult the committed layer. Columns and rows come in
 * zero-based and are spoken from one; their range is not checked here.
 */
#include "board/cellwords.h"

#include "board/cellentry.h"

#include <QStringList>

#include <array>

namespace kalvo {

namespace {

const QString Empty = QStringLiteral("空");

// An empty cell yields a word instead of nothing, so a joined line keeps nine entries and a
// listener can count places.
QString at(const CellArray& shown, int col, int row) {
    const QString& digit = shown[std::size_t(CellIndex(col, row))];
    return digit.isEmpty() ? Empty : digit;
}

} // namespace

QString CellPlaceWords(int col, int row) {
    return QStringLiteral("第%1行第%2列").arg(row + 1).arg(col + 1);
}

// With text "4" and committed "7" this gives "7"; with nothing committed it gives "4".
QString ShownDigit(const QString& text, const QString& committed) {
    return PictureDigit(committed) ? committed : text;
}

CellSpeech DescribeCell(int col, int row, const QString& text, const QString& committed, bool given,
                        unsigned marks) {
    const QString shown = ShownDigit(text, committed);
    QString marked;
    // The mask keeps the nine mark bits and ignores higher ones: 0x13 has bits 0, 1 and 4 set and
    // reads "1 2 5".
    if (marks & 0x1FFu) {
        QStringList digits;
        for (int d = 1; d <= 9; ++d)
            if (marks & (1u << (d - 1)))
                digits << QString::number(d);
        marked = QStringLiteral("笔记：") + digits.join(QLatin1Char(' '));
    }
    CellSpeech speech;
    // A cell that shows no digit shows its marks: they are what it holds.
    const bool marksShown = shown.isEmpty() && !marked.isEmpty();
    speech.name = CellPlaceWords(col, row) + QStringLiteral("，") +
                  (!shown.isEmpty() ? shown
                   : marksShown     ? marked
                                    : Empty);
    QStringList parts;
    if (PictureDigit(committed)) {
        parts << (given ? QStringLiteral("题目数字") : QStringLiteral("你填的数字"));
        // A tentative digit under the picture shows nowhere, yet the check and saving read it. An
        // emptied text under it is not told: the player sees the digit, and so it is described.
        if (!text.isEmpty() && text != committed)
            parts << QStringLiteral("下面是预测数字%1").arg(text);
    } else if (!text.isEmpty()) {
        parts << QStringLiteral("预测数字");
    }
    // Marks already spoken in the name are not repeated here.
    if (!marked.isEmpty() && !marksShown)
        parts << marked;
    speech.description = parts.join(QStringLiteral("，"));
    return speech;
}

QString ColumnWords(int col) {
    return QStringLiteral("第%1列").arg(col + 1);
}

QString GivenCellRefusal() {
    return QStringLiteral("题目数字不能改");
}

QString NoGameRefusal() {
    return QStringLiteral("还没有开始游戏");
}

QString DigitKeptWords() {
    return QStringLiteral("数字没有清除");
}

QString MarkOnDigitRefusal() {
    return QStringLiteral("有数字，不记笔记");
}

QString NewGameWords() {
    return QStringLiteral("新游戏");
}

QString PastedPuzzleWords() {
    return QStringLiteral("题目已粘贴");
}

QString ReplayWords() {
    return QStringLiteral("重玩本局");
}

QString CustomBoardWords() {
    return QStringLiteral("自定义，棋盘已清空");
}

QString HouseWords(const CellArray& shown, int col, int row) {
    QStringList rowCells;
    QStringList colCells;
    QStringList boxCells;
    for (int i = 0; i < 9; ++i) {
        rowCells << at(shown, i, row);
        colCells << at(shown, col, i);
    }
    // Integer division finds the box's first column and row: column 7, row 4 gives left 6, top 3,
    // and box 5, spoken as 6.
    const int left = col / 3 * 3;
    const int top = row / 3 * 3;
    for (int r = top; r < top + 3; ++r)
        for (int c = left; c < left + 3; ++c)
            boxCells << at(shown, c, r);
    const int box = row / 3 * 3 + col / 3;
    // Each arg call fills the lowest-numbered marker left, so the calls must follow the order %1
    // to %6.
    return QStringLiteral("第%1行：%2\n第%3列：%4\n第%5宫：%6")
        .arg(row + 1)
        .arg(rowCells.join(QLatin1Char(' ')))
        .arg(col + 1)
        .arg(colCells.join(QLatin1Char(' ')))
        .arg(box + 1)
        .arg(boxCells.join(QLatin1Char(' ')));
}

QString DigitCountWords(const CellArray& shown) {
    // Ten slots let a digit index its own count; slot 0 stays unused.
    std::array<int, 10> count{};
    for (const QString& cell : shown)
        if (cell.size() == 1 && cell[0] >= QLatin1Char('1') && cell[0] <= QLatin1Char('9'))
            ++count[std::size_t(cell[0].unicode() - u'0')];
    QStringList lines;
    QStringList complete;
    for (int d = 1; d <= 9; ++d) {
        const int n = count[std::size_t(d)];
        QString line = QStringLiteral("%1：%2个").arg(d).arg(n);
        if (n == 9) {
            line += QStringLiteral("，齐了");
            complete << QString::number(d);
        } else if (n < 9) {
            line += QStringLiteral("，还差%1个").arg(9 - n);
        } else {
            // Duplicates can push a digit past nine: ten placed reads as one too many, and the
            // digit is not listed as complete.
            line += QStringLiteral("，多了%1个").arg(n - 9);
        }
        lines << line;
    }
    lines << (complete.isEmpty() ? QStringLiteral("已填齐：无")
                                 : QStringLiteral("已填齐：") + complete.join(QLatin1Char(' ')));
    return lines.join(QLatin1Char('\n'));
}

} // namespace kalvo
