#include "engine/generation.h"

#include <algorithm>

namespace kalvo {

bool IsCellDigit(const QString& value) {
    return value.size() == 1 && value[0] >= QLatin1Char('1') && value[0] <= QLatin1Char('9');
}

bool IsTemplateText(const QString& text) {
    return text.size() >= 81 && std::all_of(text.begin(), text.begin() + 81, [](QChar c) {
               return c >= QLatin1Char('1') && c <= QLatin1Char('9');
           });
}

void TransformTemplate(const QString& text, int symmetry, CellArray& solution, CellArray& given) {
    for (int p = 0; p < 81; ++p) {
        const QString digit = p < text.size() ? QString(text[p]) : QString();
        const auto t = static_cast<std::size_t>(TransformedIndex(symmetry, p));
        solution[t] = digit;
        given[t] = digit;
    }
}

int BlankCells(CellArray& given, LevelRange range, RandomEngine& engine) {
    const int drawn = range.base + Random(engine, range.span);
    const auto filled =
        std::count_if(given.begin(), given.end(), [](const QString& v) { return !v.isEmpty(); });
    // A draw that lands on an empty cell does not count, so the loop would never end on a board
    // with fewer digits than the draw asks for.
    int n = std::min(drawn, static_cast<int>(filled));
    const int emptied = n;
    while (n > 0) {
        const int col = Random(engine, 9);
        const int row = Random(engine, 9);
        QString& cell = given[static_cast<std::size_t>(CellIndex(col, row))];
        if (!cell.isEmpty()) {
            cell.clear();
            --n;
        }
    }
    return emptied;
}

} // namespace kalvo
