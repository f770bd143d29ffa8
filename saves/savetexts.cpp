/*
 * Turns a game into the flat texts of a save and back, one character per cell. On the way in,
 * DecodeSave checks all three texts before it builds a board, and DecodeSaveMarks needs that
 * board's givens already filled. Marks or a time that cannot be read never cost the player the
 * board: they come back as a flag or as nothing.
 */
#include "saves/savetexts.h"

namespace kalvo {

namespace {

// Zero is not a cell value, so a "0" anywhere in a text fails the whole save.
bool isDigit(QChar c) {
    return c >= u'1' && c <= u'9';
}

bool isCellText(const QString& text) {
    if (text.size() != BoardTextLength)
        return false;
    for (QChar c : text)
        if (!isDigit(c) && c != EmptyCellMark)
            return false;
    return true;
}

bool isSolutionText(const QString& text) {
    if (text.isEmpty())
        return true;
    if (text.size() != BoardTextLength)
        return false;
    for (QChar c : text)
        if (!isDigit(c))
            return false;
    return true;
}

QString markedCell(const QString& cell) {
    return cell.isEmpty() ? QString(QChar(EmptyCellMark)) : cell;
}

// Reads 81 characters unchecked, so the text must have passed isCellText.
CellArray markedCells(const QString& text) {
    CellArray cells;
    for (int k = 0; k < BoardTextLength; ++k)
        cells[k] = text[k] == EmptyCellMark ? QString() : QString(text[k]);
    return cells;
}

} // namespace

SaveTexts EncodeSave(const CellArray& gridTexts, const CellArray& solution, const CellArray& givens) {
    SaveTexts texts;
    texts.board.reserve(BoardTextLength);
    texts.solution.reserve(BoardTextLength);
    texts.givens.reserve(BoardTextLength);
    // Characters are appended in loop order but read back by index, so the column has to be the
    // outer loop: column 1, row 0 is character 9.
    for (int col = 0; col < 9; ++col)
        for (int row = 0; row < 9; ++row) {
            const int k = CellIndex(col, row);
            texts.board += markedCell(gridTexts[k]);
            texts.givens += markedCell(givens[k]);
            // No mark stands in for an empty cell here, so a partly filled solution gives a short
            // text that IsIntactSave refuses.
            texts.solution += solution[k];
        }
    return texts;
}

bool IsIntactSave(const SaveTexts& texts) {
    return isCellText(texts.board) && isCellText(texts.givens) && isSolutionText(texts.solution);
}

std::optional<SavedBoard> DecodeSave(const SaveTexts& texts) {
    if (!IsIntactSave(texts))
        return std::nullopt;
    SavedBoard saved;
    saved.board = markedCells(texts.board);
    saved.givens = markedCells(texts.givens);
    // An empty solution stays empty: a custom board saved before any puzzle had one.
    if (!texts.solution.isEmpty())
        for (int k = 0; k < BoardTextLength; ++k)
            saved.solution[k] = QString(texts.solution[k]);
    return saved;
}

void DecodeSaveMarks(SavedBoard& saved, const QString& marksText) {
    const std::optional<MarkArray> marks = DecodeMarks(marksText);
    saved.marksDamaged = !marks;
    saved.marks = marks.value_or(MarkArray{});
    // A given cell never takes a mark; one there came from an edit and could never be seen or removed.
    for (std::size_t i = 0; i < saved.marks.size(); ++i)
        if (!saved.givens[i].isEmpty())
            saved.marks[i] = 0;
}

std::optional<qint64> DecodeSaveTime(const QString& text) {
    // Thirteen digits stay far below the qint64 limit, so the sum below cannot overflow.
    if (text.isEmpty() || text.size() > 13)
        return std::nullopt;
    qint64 n = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        n = n * 10 + (c.unicode() - u'0');
    }
    return n;
}

} // namespace kalvo
