#include "engine/puzzletext.h"

namespace kalvo::solver {

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

constexpr int CellAt(int position) {
    return (position % 9) * 9 + position / 9;
} // row by row → CellIndex

} // namespace

std::string PuzzleText(const Digits& board) {
    std::string text(81, '.');
    for (int p = 0; p < 81; ++p) {
        const int v = board[static_cast<std::size_t>(CellAt(p))];
        if (v >= 1 && v <= 9)
            text[static_cast<std::size_t>(p)] = static_cast<char>('0' + v);
    }
    return text;
}

ParsedPuzzle ReadPuzzleText(std::string_view text) {
    ParsedPuzzle result;
    // Editors on some systems put a byte order mark before UTF-8 text; it is no cell.
    const std::size_t start =
        text.substr(0, ByteOrderMark.size()) == ByteOrderMark ? ByteOrderMark.size() : 0;
    Digits givens{};
    int cells = 0;
    for (std::size_t i = start; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            continue;
        int value = 0;
        if (c >= '1' && c <= '9')
            value = c - '0';
        else if (c != '0' && c != '.') {
            result.error = PuzzleTextError::BadCharacter;
            result.count = static_cast<int>(i);
            return result;
        }
        if (cells < 81)
            givens[static_cast<std::size_t>(CellAt(cells))] = static_cast<std::uint8_t>(value);
        ++cells;
    }
    if (cells != 81) {
        result.error = PuzzleTextError::WrongLength;
        result.count = cells;
        return result;
    }
    result.givens = givens;

    // The first digit, in reading order, that repeats one before it in its row, column or box.
    unsigned rows[9] = {}, cols[9] = {}, boxes[9] = {};
    for (int p = 0; p < 81; ++p) {
        const int cell = CellAt(p);
        const int v = givens[static_cast<std::size_t>(cell)];
        if (v == 0)
            continue;
        const int row = p / 9, col = p % 9, box = (row / 3) * 3 + col / 3;
        const unsigned bit = 1u << v;
        if (((rows[row] | cols[col] | boxes[box]) & bit) != 0) {
            result.error = PuzzleTextError::BreaksTheRules;
            result.cell = cell;
            return result;
        }
        rows[row] |= bit;
        cols[col] |= bit;
        boxes[box] |= bit;
    }

    const auto solution = Solve(givens);
    if (!solution) {
        result.error = PuzzleTextError::NoSolution;
        return result;
    }
    result.solution = *solution;
    result.several = CountUpToTwo(givens) == SolutionCount::Several;
    return result;
}

} // namespace kalvo::solver
