/*
 * Computes new pencil marks from the board's texts and commits, and turns marks into save text and
 * back. The fill and the clean-up after commits work on a copy and return it, while the peer
 * removal they build on or leave aside edits its argument in place. Encoding and decoding share
 * one digit order, so a saved set reads back the same.
 */
#include "board/pencilmarks.h"

#include "board/cellentry.h"
#include "engine/check.h"
#include "engine/solver.h"

#include <QStringList>

namespace kalvo {

bool ShowsNoDigit(const QString& text, const QString& committed) {
    return text.isEmpty() && PictureDigit(committed) == 0;
}

bool CanMark(bool gameActive, const QString& given, const QString& text, const QString& committed) {
    return gameActive && given.isEmpty() && ShowsNoDigit(text, committed);
}

MarkArray FilledMarks(const MarkArray& marks, const CellArray& texts, const CellArray& committed) {
    MarkArray filled = marks;
    const solver::Digits board = DigitsOf(texts);
    // Candidates come from `board`, read once before the loop, so no filled cell influences
    // another.
    for (std::size_t i = 0; i < filled.size(); ++i)
        if (ShowsNoDigit(texts[i], committed[i]))
            filled[i] = solver::Candidates(board, int(i));
    return filled;
}

void RemovePeerMarks(MarkArray& marks, int index, int digit) {
    const MarkSet bit = MarkBit(digit);
    // Index 40 is column 4, row 4, so its box spans columns 3 to 5 and rows 3 to 5.
    const int col = index / 9;
    const int row = index % 9;
    for (int i = 0; i < 81; ++i) {
        const int c = i / 9;
        const int r = i % 9;
        const bool peer = c == col || r == row || (c / 3 == col / 3 && r / 3 == row / 3);
        // A digit outside 1 to 9 has bit 0, and the mask then clears nothing.
        if (peer && i != index)
            marks[std::size_t(i)] &= MarkSet(~bit);
    }
}

MarkArray MarksAfterCommits(const MarkArray& marks, const CellArray& committedBefore,
                            const CellArray& committedAfter) {
    MarkArray after = marks;
    // Unchanged cells are skipped, so a mark put back beside an older digit survives.
    for (std::size_t i = 0; i < after.size(); ++i)
        if (committedAfter[i] != committedBefore[i])
            if (const int digit = PictureDigit(committedAfter[i]))
                RemovePeerMarks(after, int(i), digit);
    return after;
}

QString MarkDigits(MarkSet marks) {
    QString digits;
    for (int d = 1; d <= 9; ++d)
        if (marks & MarkBit(d))
            digits += QChar(u'0' + d);
    return digits;
}

QString EncodeMarks(const MarkArray& marks) {
    bool any = false;
    for (const MarkSet m : marks)
        any = any || (m & AllMarks) != 0;
    if (!any)
        return QString();
    QStringList fields;
    for (const MarkSet m : marks)
        fields << MarkDigits(m);
    return fields.join(QLatin1Char(','));
}

std::optional<MarkArray> DecodeMarks(const QString& text) {
    MarkArray marks{};
    if (text.isEmpty())
        return marks;
    // The split keeps empty fields, so unmarked cells still count towards the 81.
    const QStringList fields = text.split(QLatin1Char(','));
    if (fields.size() != 81)
        return std::nullopt;
    for (std::size_t i = 0; i < marks.size(); ++i) {
        // Starting at 0 also refuses "0" and any character below it. "152" fails at its last
        // digit, as 2 is not above 5.
        int last = 0;
        for (const QChar c : fields[qsizetype(i)]) {
            const int digit = c.unicode() - u'0';
            // Rising digits, each once: the only form a save writes, so anything else is damage.
            if (digit <= last || digit > 9)
                return std::nullopt;
            marks[i] |= MarkBit(digit);
            last = digit;
        }
    }
    return marks;
}

} // namespace kalvo
