// The puzzle text a player pastes, bytes from anywhere: ReadPuzzleText compared with a plain model of
// the one-line and grid forms written here on its own, the other forms people copy (printed grids,
// other empty marks, commas, a title line, full-width characters) written out from a puzzle and read
// back as its one line, and every solution it gives checked against its givens.
#include "fuzzsupport.h"

#include "engine/puzzletext.h"
#include "engine/solver.h"

#include <QByteArray>

#include <algorithm>
#include <array>
#include <string>

using namespace kalvo::solver;
using namespace kalvo::fuzz;

namespace {

// What the model expects of a text: the error, the cells read row by row, and the offset or cell
// that goes with the error. It cannot tell a text without a solution from one with; the solver can.
struct Expected {
    PuzzleTextError error = PuzzleTextError::None; // None: keeps the rules (None or NoSolution)
    std::array<int, 81> rows{};                    // row * 9 + column
    int count = 0;
    int cell = -1; // CellIndex (column * 9 + row)
};

Expected Model(const std::string& text) {
    Expected e;
    std::size_t i = 0;
    if (text.size() >= 3 && text[0] == '\xEF' && text[1] == '\xBB' && text[2] == '\xBF')
        i = 3;
    int n = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            continue;
        int v;
        if (c == '0' || c == '.')
            v = 0;
        else if (c >= '1' && c <= '9')
            v = c - '0';
        else {
            e.error = PuzzleTextError::BadCharacter;
            e.count = static_cast<int>(i);
            return e;
        }
        if (n < 81)
            e.rows[static_cast<std::size_t>(n)] = v;
        ++n;
    }
    if (n != 81) {
        e.error = PuzzleTextError::WrongLength;
        e.count = n;
        return e;
    }
    for (int p = 0; p < 81; ++p) {
        for (int q = 0; q < p; ++q) {
            const int rp = p / 9, cp = p % 9, rq = q / 9, cq = q % 9;
            const bool shared = rp == rq || cp == cq || (rp / 3 == rq / 3 && cp / 3 == cq / 3);
            if (e.rows[static_cast<std::size_t>(p)] != 0 &&
                e.rows[static_cast<std::size_t>(p)] == e.rows[static_cast<std::size_t>(q)] && shared) {
                e.error = PuzzleTextError::BreaksTheRules;
                e.cell = cp * 9 + rp;
                return e;
            }
        }
    }
    return e;
}

// Whether the model knows every character of the text: digits, '.', blanks and line breaks, after a
// byte order mark; and tabs only where they are blanks, with a cell between each two (an empty field
// between tabs is an empty cell, which the model does not know). Other texts are held to what any
// reading must keep.
bool PlainForm(const std::string& text) {
    const std::size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    bool tabInLine = false, fieldHasCell = false, emptyField = false;
    for (std::size_t i = start; i <= text.size(); ++i) {
        const char c = i < text.size() ? text[i] : '\n';
        if (!((c >= '0' && c <= '9') || c == '.' || c == ' ' || c == '\t' || c == '\r' || c == '\n'))
            return false;
        if (c == '\t' || c == '\r' || c == '\n') {
            emptyField = emptyField || !fieldHasCell;
            tabInLine = tabInLine || c == '\t';
            if (c != '\t') {
                if (tabInLine && emptyField)
                    return false;
                tabInLine = emptyField = false;
            }
            fieldHasCell = false;
        } else if (c != ' ') {
            fieldHasCell = true;
        }
    }
    return true;
}

QString Show(const std::string& text) {
    return Escaped(QByteArray(text.data(), static_cast<qsizetype>(text.size())));
}

// Mostly the characters the reader knows, a few it does not: about 81 cells from 100 bytes.
std::string AlphabetText(const std::string& raw) {
    std::string text;
    for (unsigned char b : raw) {
        if (b < 150)
            text += (b & 1) != 0 ? '.' : '0';
        else if (b < 220)
            text += static_cast<char>('1' + b % 9);
        else if (b < 245)
            text += " \t\r\n"[b % 4];
        else if (b < 250)
            text += "\xEF\xBB\xBF";
        else
            text += static_cast<char>(b * 7);
    }
    return text;
}

// A puzzle cut from a complete grid, so one with a solution: the input picks the digits' names, the
// cells kept and how the text is laid out. With spoil, one cell then gets another digit.
std::string CutText(const std::string& raw, bool spoil, bool& solvable, std::array<int, 81>* cut = nullptr) {
    auto at = [&](std::size_t k) { return k < raw.size() ? static_cast<unsigned char>(raw[k]) : 0u; };
    std::array<int, 9> names{1, 2, 3, 4, 5, 6, 7, 8, 9};
    for (std::size_t k = 8; k > 0; --k)
        std::swap(names[k], names[at(90 + k) % (k + 1)]);
    std::array<int, 81> rows{};
    const unsigned keep = at(0);
    for (int p = 0; p < 81; ++p) {
        const int r = p / 9, c = p % 9;
        const int v = names[static_cast<std::size_t>((r * 3 + r / 3 + c) % 9)];
        rows[static_cast<std::size_t>(p)] = at(1 + static_cast<std::size_t>(p)) < keep ? v : 0;
    }
    solvable = true;
    if (spoil) {
        const std::size_t p = at(82) % 81;
        rows[p] = static_cast<int>(at(83) % 10);
        solvable = false; // perhaps still, which the model does not know
    }
    if (cut != nullptr)
        *cut = rows;
    const unsigned layout = at(84);
    std::string text = (layout & 8) != 0 ? "\xEF\xBB\xBF" : "";
    for (int p = 0; p < 81; ++p) {
        const int v = rows[static_cast<std::size_t>(p)];
        text += v != 0 ? static_cast<char>('0' + v) : ((layout & 1) != 0 ? '.' : '0');
        if ((layout & 2) != 0 && p % 9 == 8)
            text += (layout & 4) != 0 ? "\r\n" : "\n";
        if ((layout & 16) != 0 && p % 9 != 8)
            text += ' ';
    }
    return text;
}

// What any reading keeps, whatever the form: an error comes with what it names, and 81 cells read
// are the givens, written out and read again alike.
void CheckAnyForm(const std::string& text) {
    const ParsedPuzzle p = ReadPuzzleText(text);
    const QString where = Show(text);
    if (p.error == PuzzleTextError::BadCharacter) {
        FUZZ_CHECK(p.count >= 0 && static_cast<std::size_t>(p.count) < text.size(),
                   QStringLiteral("offset %1 outside %2").arg(p.count).arg(where));
        return;
    }
    if (p.error == PuzzleTextError::WrongLength) {
        FUZZ_CHECK(p.count >= 0 && p.count != 81, QStringLiteral("count %1 for %2").arg(p.count).arg(where));
        return;
    }
    if (p.error == PuzzleTextError::Ambiguous) {
        const auto lines =
            std::count(text.begin(), text.end(), '\n') + std::count(text.begin(), text.end(), '\r');
        FUZZ_CHECK(p.count >= 1 && p.count <= lines + 1,
                   QStringLiteral("line %1 of %2").arg(p.count).arg(where));
        return;
    }
    if (p.error == PuzzleTextError::BreaksTheRules)
        FUZZ_CHECK(p.cell >= 0 && p.cell < 81 && p.givens[static_cast<std::size_t>(p.cell)] != 0,
                   QStringLiteral("cell %1 named for %2").arg(p.cell).arg(where));
    const ParsedPuzzle again = ReadPuzzleText(PuzzleText(p.givens));
    FUZZ_CHECK(again.error == p.error && again.givens == p.givens,
               QStringLiteral("the one-line text of %1 does not read back").arg(where));
    if (p.error == PuzzleTextError::None)
        FUZZ_CHECK(KeepsTheRules(p.solution),
                   QStringLiteral("the solution of %1 breaks the rules").arg(where));
}

// The text is compared with the model's reading of model: itself, or the one-line form of the
// same rows when the text is written in another form.
// The rows of a puzzle (row * 9 + column, 0 for empty) in one of the other forms, picked by the
// input: a printed grid (bars, rules of '-' and '+', of dashes alone, of '=' or box drawing, with or
// without a frame), another mark for an empty cell, commas (with empty fields, with one after each
// cell), tabs with empty fields (a spreadsheet's rows), a printed grid with blank empty cells, a title
// line, full-width digits, marks and blanks, and CR LF line ends. blankGrid tells the last form: where
// its bars cannot fix a column of boxes with no digit in it, it may be refused as Ambiguous.
std::string Written(const std::array<int, 81>& rows, unsigned form, unsigned more, bool& blankGrid) {
    static const char* const Empties[] = {
        "0", ".", "-", "_", "*", "x", "X", "\xEF\xBC\x8E", "\xEF\xBC\x90", "\xE3\x80\x82"};
    static const char* const Titles[] = {"\xE7\xAC\xAC 3 \xE9\xA2\x98", "Puzzle #17 (hard)", "Sudoku, 1-9",
                                         "\xE9\x9A\xBE\xE5\xBA\xA6\xEF\xBC\x9A"
                                         "5"};
    const bool commas = (form & 3) == 1;
    const bool printed = (form & 3) >= 2 && !commas;
    const bool fullWidth = (form & 4) != 0;
    const bool crlf = (form & 8) != 0;
    const bool title = (form & 16) != 0;
    const bool spaced = (form & 32) != 0;
    const bool frame = (form & 64) != 0;
    std::string empty = Empties[more % 10];
    // Empty fields stand for empty cells between commas; a comma after each cell too.
    const bool emptyFields = commas && (more & 16) != 0;
    const bool commaAfterEach = commas && (more & 32) != 0;
    const bool tabs = (form & 3) == 0 && (more & 1024) != 0;
    blankGrid = printed && (more & 2048) != 0;
    if (emptyFields || tabs)
        empty = "";
    // Rules: with '+' at the crossings, of dashes alone, of '=', or drawn with box-drawing lines.
    // Dashes alone only where an empty cell is not a dash: a row of dashes would be as wide as a
    // rule of a grid without bars.
    const unsigned ruleKind = (more >> 6) % 4;
    std::string rule, bar = "|";
    switch (ruleKind) {
    case 0:
        rule = "+-------+-------+-------+";
        break;
    case 1:
        rule = empty == "-" ? "-------+-------+-------" : "-----------------------";
        break;
    case 2:
        rule = "+=======+=======+=======+";
        break;
    default:
        rule = "\xE2\x94\x9C\xE2\x94\x80\xE2\x94\x80\xE2\x94\xBC\xE2\x94\x80\xE2\x94\xA4";
        bar = "\xE2\x94\x82";
        break;
    }
    const std::string end = crlf ? "\r\n" : "\n";
    const std::string blank = fullWidth && (more & 8) != 0 ? "\xE3\x80\x80" : " ";
    if (blankGrid)
        empty = blank;
    std::string text = title ? std::string(Titles[(more >> 8) % 4]) + end : "";
    if (printed && frame)
        text += rule + end;
    for (int r = 0; r < 9; ++r) {
        if (printed && frame)
            text += bar + blank;
        for (int c = 0; c < 9; ++c) {
            const int v = rows[static_cast<std::size_t>(r * 9 + c)];
            if (v == 0)
                text += empty;
            else if (fullWidth)
                text += std::string("\xEF\xBC") + static_cast<char>(0x90 + v);
            else
                text += static_cast<char>('0' + v);
            if (commas && (c < 8 || commaAfterEach))
                text += fullWidth ? "\xEF\xBC\x8C" : ",";
            if (tabs && c < 8)
                text += '\t';
            if (printed && c % 3 == 2 && (c < 8 || frame))
                text += blank + bar;
            if (spaced || printed)
                text += blank;
        }
        text += end;
        if (printed && r % 3 == 2 && (r < 8 || frame))
            text += rule + end;
    }
    return text;
}

void Check(const std::string& text, bool knownSolvable, const std::string* model = nullptr) {
    if (model == nullptr && !PlainForm(text)) {
        CheckAnyForm(text);
        return;
    }
    const Expected e = Model(model != nullptr ? *model : text);
    const ParsedPuzzle p = ReadPuzzleText(text);
    const QString where = Show(text);
    if (e.error != PuzzleTextError::None) {
        FUZZ_CHECK(p.error == e.error, QStringLiteral("error %1, the model says %2 for %3")
                                           .arg(int(p.error))
                                           .arg(int(e.error))
                                           .arg(where));
    } else {
        FUZZ_CHECK(
            p.error == PuzzleTextError::None || p.error == PuzzleTextError::NoSolution,
            QStringLiteral("error %1 for a text that keeps the rules: %2").arg(int(p.error)).arg(where));
        FUZZ_CHECK(!knownSolvable || p.error == PuzzleTextError::None,
                   QStringLiteral("no solution for a puzzle cut from a grid: %1").arg(where));
    }
    if (e.error == PuzzleTextError::BadCharacter || e.error == PuzzleTextError::WrongLength) {
        FUZZ_CHECK(p.count == e.count,
                   QStringLiteral("count %1, the model says %2 for %3").arg(p.count).arg(e.count).arg(where));
        return;
    }
    if (e.error == PuzzleTextError::BreaksTheRules)
        FUZZ_CHECK(p.cell == e.cell,
                   QStringLiteral("cell %1, the model says %2 for %3").arg(p.cell).arg(e.cell).arg(where));
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c)
            FUZZ_CHECK(p.givens[static_cast<std::size_t>(c * 9 + r)] ==
                           e.rows[static_cast<std::size_t>(r * 9 + c)],
                       QStringLiteral("row %1 column %2 read wrong from %3").arg(r).arg(c).arg(where));
    // Written out and read again, the givens come back the same, and so does the verdict.
    const std::string line = PuzzleText(p.givens);
    const ParsedPuzzle again = ReadPuzzleText(line);
    FUZZ_CHECK(line.size() == 81 && again.error == p.error && again.givens == p.givens,
               QStringLiteral("the one-line text %1 does not read back").arg(Show(line)));
    if (p.error != PuzzleTextError::None)
        return;
    FUZZ_CHECK(again.solution == p.solution && again.several == p.several,
               QStringLiteral("another solution on reading %1 again").arg(Show(line)));
    for (std::size_t k = 0; k < 81; ++k) {
        FUZZ_CHECK(p.solution[k] >= 1 && p.solution[k] <= 9, QStringLiteral("solution cell %1 empty").arg(k));
        FUZZ_CHECK(p.givens[k] == 0 || p.givens[k] == p.solution[k],
                   QStringLiteral("the solution changes given %1 of %2").arg(k).arg(where));
    }
    FUZZ_CHECK(KeepsTheRules(p.solution), QStringLiteral("the solution of %1 breaks the rules").arg(where));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider data(bytes, size);
    const int mode = data.ConsumeIntegralInRange<int>(0, 5);
    const std::string raw = data.ConsumeRemainingBytesAsString();
    bool solvable = false;
    switch (mode) {
    case 0:
        Check(raw, false);
        break;
    case 1:
        Check(AlphabetText(raw), false);
        break;
    case 2:
    case 3: {
        const std::string text = CutText(raw, mode == 3, solvable);
        Check(text, solvable);
        break;
    }
    default: {
        // The same puzzle in another form reads as its one line does.
        std::array<int, 81> rows{};
        const std::string line = CutText(raw, mode == 5, solvable, &rows);
        const auto at = [&](std::size_t k) {
            return k < raw.size() ? static_cast<unsigned char>(raw[k]) : 0u;
        };
        bool blankGrid = false;
        const std::string text = Written(rows, at(85), at(86) | at(87) << 8, blankGrid);
        if (blankGrid && ReadPuzzleText(text).error == PuzzleTextError::Ambiguous)
            break;
        Check(text, solvable, &line);
        break;
    }
    }
    return 0;
}
