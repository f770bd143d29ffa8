#include "engine/puzzletext.h"

#include <algorithm>
#include <array>
#include <vector>

namespace kalvo::solver {

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

constexpr int CellAt(int position) {
    return (position % 9) * 9 + position / 9;
} // row by row → CellIndex

// What a character of a pasted text is to the reader.
enum class Kind {
    Blank,   // space or tab
    Break,   // ends a line
    Given,   // a digit 1 to 9
    Empty,   // an empty cell: 0 . _ * x X
    Dash,    // '-': an empty cell in a line of cells, a rule in a line of its own
    Bar,     // '|', an upright box-drawing line or a comma: between cells, never one
    Rule,    // + = [ ] { } and the other box-drawing characters: a frame's, never a cell
    Foreign, // anything else
};

struct Char {
    Kind kind = Kind::Foreign;
    int value = 0;          // for Given
    std::size_t offset = 0; // of its first byte in the text
    bool comma = false;
    bool tab = false;
    int column = 0; // characters before it in its line
    int line = 0;   // its line in the text, from 1
};

bool IsCellMark(const Char& c) {
    return c.kind == Kind::Given || c.kind == Kind::Empty || c.kind == Kind::Dash;
}

// The next character of UTF-8 text at i, and how many bytes it takes; a byte that starts no
// well-formed character is read alone as U+FFFD.
char32_t Decode(std::string_view text, std::size_t i, std::size_t& length) {
    const auto byte = [&](std::size_t k) {
        return static_cast<unsigned>(static_cast<unsigned char>(text[k]));
    };
    length = 1;
    const unsigned lead = byte(i);
    if (lead < 0x80)
        return lead;
    std::size_t need = 0;
    if (lead >= 0xC2 && lead < 0xE0)
        need = 1;
    else if (lead >= 0xE0 && lead < 0xF0)
        need = 2;
    else if (lead >= 0xF0 && lead < 0xF5)
        need = 3;
    if (need == 0 || i + need >= text.size())
        return U'\uFFFD';
    char32_t c = lead & (0x3Fu >> need);
    for (std::size_t k = 1; k <= need; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return U'\uFFFD';
        c = (c << 6) | (byte(i + k) & 0x3Fu);
    }
    // Overlong forms and surrogates stand for nothing.
    if ((need == 2 && (c < 0x800 || (c >= 0xD800 && c < 0xE000))) ||
        (need == 3 && (c < 0x10000 || c > 0x10FFFF)))
        return U'\uFFFD';
    length = need + 1;
    return c;
}

// The full-width forms of a Chinese input method and the look-alikes of '.', '0' and '-' read as
// what they plainly stand for.
char32_t Plain(char32_t c) {
    if (c >= 0xFF01 && c <= 0xFF5E)
        return c - 0xFEE0; // full-width ASCII
    switch (c) {
    case 0x3000: // ideographic space
        return U' ';
    case 0x3002: // 。: what '.' types as in a Chinese input method
    case 0x00B7: // ·
    case 0x30FB: // ・
    case 0x2022: // •
    case 0x2219: // ∙
    case 0x22C5: // ⋅
    case 0x2024: // ․
    case 0x2027: // ‧
    case 0xFE52: // ﹒
    case 0xFF61: // ｡
        return U'.';
    case 0x3007: // 〇
        return U'0';
    case 0x2010:
    case 0x2011:
    case 0x2012:
    case 0x2013:
    case 0x2014:
    case 0x2015:
    case 0x2212: // dashes and the minus sign
        return U'-';
    case 0x3001: // 、 the enumeration comma
        return U',';
    default:
        return c;
    }
}

Char Classify(char32_t raw) {
    const char32_t c = Plain(raw);
    Char ch;
    if (c == U' ' || c == U'\t') {
        ch.kind = Kind::Blank;
        ch.tab = c == U'\t';
    } else if (c == U'\n' || c == U'\r')
        ch.kind = Kind::Break;
    else if (c >= U'1' && c <= U'9') {
        ch.kind = Kind::Given;
        ch.value = static_cast<int>(c - U'0');
    } else if (c == U'0' || c == U'.' || c == U'_' || c == U'*' || c == U'x' || c == U'X')
        ch.kind = Kind::Empty;
    else if (c == U'-')
        ch.kind = Kind::Dash;
    // The upright lines of box drawing stand between cells, as '|' does; the rest draw rules.
    else if (c == U'|' || c == U',' || c == 0x2502 || c == 0x2503 || c == 0x2506 || c == 0x2507 ||
             c == 0x250A || c == 0x250B || c == 0x254E || c == 0x254F || c == 0x2551) {
        ch.kind = Kind::Bar;
        ch.comma = c == U',';
    } else if (c == U'+' || c == U'=' || c == U'[' || c == U']' || c == U'{' || c == U'}' ||
               (c >= 0x2500 && c <= 0x257F))
        ch.kind = Kind::Rule;
    return ch;
}

// One line of the text as cells: each a digit or 0 for an empty cell.
struct Line {
    std::vector<int> cells;
    int dashes = 0;             // a line of nothing but dashes (and bars): how many
    bool dashesOnly = false;    // cells or a rule, as the count decides
    bool trailingEmpty = false; // ends in a comma: the field after it may be one more empty cell
    bool ambiguous = false;     // tabs that neither fix the cells nor stand for blanks
};

// The fields of a line between its tabs, each the cells in it; none for a line without tabs or with
// commas, which are then its separators.
std::vector<std::vector<int>> TabFields(const std::vector<Char>& chars) {
    std::vector<std::vector<int>> fields(1);
    for (const Char& c : chars) {
        if (c.tab)
            fields.emplace_back();
        else if (IsCellMark(c))
            fields.back().push_back(c.value);
        else if (c.kind == Kind::Bar && c.comma)
            return {};
    }
    if (fields.size() == 1)
        return {};
    return fields;
}

bool WholeRow(std::size_t fields) {
    return fields == 9 || fields == 81;
}

// Where a row of tab fields with one field too many and both ends empty has its extra field: a tab
// before each row (an indent) or after it. The rows with only one empty end tell.
enum class ExtraField { Unknown, Leading, Trailing };

ExtraField ExtraFieldOf(const std::vector<std::vector<Char>>& lines) {
    bool leading = false, trailing = false;
    for (const auto& l : lines) {
        const auto fields = TabFields(l);
        if (fields.size() < 2 || !WholeRow(fields.size() - 1) ||
            fields.front().empty() == fields.back().empty())
            continue;
        leading = leading || fields.front().empty();
        trailing = trailing || fields.back().empty();
    }
    return leading == trailing ? ExtraField::Unknown : leading ? ExtraField::Leading : ExtraField::Trailing;
}

// A line whose tabs stand between cells, as a spreadsheet or a web table copies its rows: each field
// between tabs is one cell, an empty field an empty one. Where a field holds several cells, the tabs
// are blanks, unless an empty field lies between two fields with cells: then which cell it leaves
// empty cannot be told. A tab before or after a row (an indent) is no cell when the row is a whole
// one without it.
bool ReadTabFields(const std::vector<Char>& chars, Line& line, ExtraField extra) {
    const auto fields = TabFields(chars);
    if (fields.empty())
        return false;
    bool several = false, innerEmpty = false;
    for (std::size_t f = 0; f < fields.size(); ++f) {
        several = several || fields[f].size() > 1;
        innerEmpty = innerEmpty || (fields[f].empty() && f > 0 && f + 1 < fields.size());
    }
    const bool leading = fields.front().empty(), trailing = fields.back().empty();
    if (several || !(innerEmpty || leading || trailing)) {
        line.ambiguous = several && innerEmpty;
        return line.ambiguous;
    }
    std::size_t first = 0, last = fields.size();
    if (!WholeRow(last)) {
        if (WholeRow(last - 1) && leading && trailing) {
            // Which end is the row's own empty cell, the other rows say.
            if (extra == ExtraField::Unknown) {
                line.ambiguous = true;
                return true;
            }
            if (extra == ExtraField::Leading)
                first = 1;
            else
                last -= 1;
        } else if (WholeRow(last - 1) && leading) {
            first = 1;
        } else if (WholeRow(last - 1) && trailing) {
            last -= 1;
        } else if (last > 2 && WholeRow(last - 2) && leading && trailing) {
            first = 1;
            last -= 1;
        }
    }
    for (std::size_t f = first; f < last; ++f)
        line.cells.push_back(fields[f].empty() ? 0 : fields[f].front());
    return true;
}

// The cells of one line. In a line with commas, a field with nothing in it is an empty cell; so it
// is between tabs (ReadTabFields).
Line ReadLine(const std::vector<Char>& chars, ExtraField extra) {
    Line line;
    if (ReadTabFields(chars, line, extra))
        return line;
    bool cellsSeen = false, ruleSeen = false, commaSeen = false, fieldHasCell = false;
    for (const Char& c : chars) {
        switch (c.kind) {
        case Kind::Given:
        case Kind::Empty:
            cellsSeen = fieldHasCell = true;
            line.cells.push_back(c.value);
            break;
        case Kind::Dash:
            ++line.dashes;
            fieldHasCell = true;
            line.cells.push_back(0);
            break;
        case Kind::Rule:
            ruleSeen = true;
            break;
        case Kind::Bar:
            if (c.comma) {
                if (!fieldHasCell)
                    line.cells.push_back(0);
                commaSeen = true;
                fieldHasCell = false;
            }
            break;
        default:
            break;
        }
    }
    if (commaSeen) {
        line.trailingEmpty = !fieldHasCell;
        return line;
    }
    if (!cellsSeen) {
        // No digit and no other empty mark: dashes draw a rule, unless the count says cells.
        line.dashesOnly = !ruleSeen && line.dashes > 0;
        if (!line.dashesOnly)
            line.cells.clear();
    }
    return line;
}

const Char* FirstForeign(const std::vector<Char>& line) {
    for (const Char& c : line)
        if (c.kind == Kind::Foreign)
            return &c;
    return nullptr;
}

// The cells of the lines, row by row; false with the count of the plainest reading when no
// reading makes 81. Lines of dashes alone are rules, or rows of empty cells as wide as the grid's
// other rows, or all cells where they make whole rows; a comma at the end of a line is a separator, or one
// more empty field. The first reading that makes 81 cells is the text's.
bool ReadCells(const std::vector<std::vector<Char>>& lines, std::vector<int>& cells, int& count) {
    std::vector<Line> read;
    const ExtraField extra = ExtraFieldOf(lines);
    for (const auto& l : lines)
        read.push_back(ReadLine(l, extra));
    std::array<int, 82> widths{};
    for (const Line& l : read)
        if (!l.dashesOnly && !l.cells.empty() && l.cells.size() <= 81)
            ++widths[l.cells.size()];
    std::size_t width = 0;
    for (std::size_t w = 1; w <= 81; ++w)
        if (widths[w] > widths[width])
            width = w;
    count = -1;
    for (int dashes = 0; dashes < 3; ++dashes)
        for (int trailing = 0; trailing < 2; ++trailing) {
            cells.clear();
            for (const Line& l : read) {
                if (!l.dashesOnly || (dashes == 2 && l.dashes % 9 == 0) ||
                    (dashes == 1 && l.cells.size() == width))
                    cells.insert(cells.end(), l.cells.begin(), l.cells.end());
                if (trailing == 1 && l.trailingEmpty)
                    cells.push_back(0);
            }
            if (count < 0)
                count = static_cast<int>(cells.size());
            if (cells.size() == 81)
                return true;
        }
    return false;
}

// A grid drawn with lines (bars and rules, or box drawing) whose empty cells are left blank between
// its lines: where a cell is comes from its place, so the bars must stand in the same places in every
// row. Each stretch between bars is a cell, or a box of three whose columns the digits in them show (or,
// where a column has none, the box's width with its cells centred or one blank apart).
enum class GridReading { NotAGrid, Read, Ambiguous };

GridReading ReadBlankGrid(const std::vector<std::vector<Char>>& lines, std::vector<int>& cells, int& where) {
    struct Row {
        const std::vector<Char>* chars;
        std::vector<int> bars;
        int first = -1, last = -1, width = 0;
    };
    std::vector<Row> rows;
    bool anyBar = false;
    for (const auto& l : lines) {
        Row row{&l, {}};
        bool marks = false, rule = false;
        int dashes = 0;
        for (const Char& c : l) {
            row.width = c.column + 1;
            if (c.kind == Kind::Blank)
                continue;
            if (row.first < 0)
                row.first = c.column;
            row.last = c.column;
            if (c.kind == Kind::Given || c.kind == Kind::Empty)
                marks = true;
            else if (c.kind == Kind::Dash)
                ++dashes;
            else if (c.kind == Kind::Rule)
                rule = true;
            else if (c.kind == Kind::Bar) {
                if (c.comma)
                    return GridReading::NotAGrid;
                row.bars.push_back(c.column);
            }
        }
        // A rule between the bands, or the frame's top or bottom.
        if (!marks && (rule || dashes > 9 || row.bars.empty()))
            continue;
        anyBar = anyBar || !row.bars.empty();
        rows.push_back(std::move(row));
    }
    if (!anyBar || rows.size() != 9)
        return GridReading::NotAGrid;
    for (const Row& row : rows)
        if (row.bars != rows.front().bars) {
            where = row.chars->front().line;
            return GridReading::Ambiguous;
        }
    // Where the cells may lie: between the bars, and before the first and after the last unless they
    // are a frame.
    std::vector<int> bounds = rows.front().bars;
    int width = 0;
    bool framedLeft = true, framedRight = true;
    for (const Row& row : rows) {
        width = std::max(width, row.width);
        framedLeft = framedLeft && row.first == bounds.front();
        framedRight = framedRight && row.last == bounds.back();
    }
    if (!framedLeft)
        bounds.insert(bounds.begin(), -1);
    if (!framedRight)
        bounds.push_back(width);
    std::vector<std::pair<int, int>> stretches; // first column, width
    for (std::size_t b = 0; b + 1 < bounds.size(); ++b)
        if (bounds[b + 1] - bounds[b] > 1)
            stretches.emplace_back(bounds[b] + 1, bounds[b + 1] - bounds[b] - 1);
    where = rows.front().chars->front().line;
    if (stretches.size() != 9 && stretches.size() != 3)
        return GridReading::Ambiguous;
    // The columns in each stretch that hold a cell.
    std::vector<std::vector<int>> columns;
    for (const auto& stretch : stretches) {
        const int start = stretch.first, span = stretch.second;
        if (stretches.size() == 9) {
            columns.push_back({-1}); // anywhere: one cell
            continue;
        }
        std::vector<int> seen;
        for (const Row& row : rows)
            for (const Char& c : *row.chars)
                if (IsCellMark(c) && c.column >= start && c.column < start + span &&
                    std::find(seen.begin(), seen.end(), c.column - start) == seen.end())
                    seen.push_back(c.column - start);
        std::sort(seen.begin(), seen.end());
        if (seen.size() > 3)
            return GridReading::Ambiguous;
        if (seen.size() == 3) {
            columns.push_back(seen);
            continue;
        }
        std::vector<std::vector<int>> fits;
        const auto offer = [&](std::vector<int> at) {
            if (at.back() < span && std::includes(at.begin(), at.end(), seen.begin(), seen.end()) &&
                std::find(fits.begin(), fits.end(), at) == fits.end())
                fits.push_back(std::move(at));
        };
        if (span % 3 == 0)
            offer({span / 6, span / 6 + span / 3, span / 6 + 2 * (span / 3)});
        for (int a = 0; a + 4 < span; ++a)
            offer({a, a + 2, a + 4});
        if (fits.size() > 1)
            std::erase_if(fits,
                          [&](const std::vector<int>& at) { return at.front() != span - 1 - at.back(); });
        if (fits.size() != 1)
            return GridReading::Ambiguous;
        columns.push_back(fits.front());
    }
    cells.clear();
    for (const Row& row : rows) {
        std::vector<int> line;
        for (std::size_t s = 0; s < stretches.size(); ++s)
            line.insert(line.end(), columns[s].size(), 0);
        std::vector<bool> taken(line.size(), false);
        for (const Char& c : *row.chars) {
            if (!IsCellMark(c))
                continue;
            std::size_t slot = 0;
            bool placed = false;
            for (std::size_t s = 0; s < stretches.size() && !placed; ++s) {
                const auto [start, span] = stretches[s];
                if (c.column >= start && c.column < start + span) {
                    for (std::size_t k = 0; k < columns[s].size(); ++k)
                        if (columns[s][k] < 0 || columns[s][k] == c.column - start) {
                            placed = !taken[slot + k];
                            if (placed) {
                                taken[slot + k] = true;
                                line[slot + k] = c.value;
                            }
                            break;
                        }
                    if (!placed)
                        break;
                }
                slot += columns[s].size();
            }
            if (!placed) {
                where = c.line;
                return GridReading::Ambiguous;
            }
        }
        cells.insert(cells.end(), line.begin(), line.end());
    }
    return GridReading::Read;
}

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

    // The text in lines of characters.
    // Blanks stay, for their places; a line of nothing else is dropped.
    std::vector<std::vector<Char>> lines(1);
    int lineNumber = 1, column = 0;
    for (std::size_t i = start; i < text.size();) {
        std::size_t length = 1;
        Char c = Classify(Decode(text, i, length));
        c.offset = i;
        c.line = lineNumber;
        c.column = column++;
        i += length;
        if (c.kind == Kind::Break) {
            lines.emplace_back();
            // CR LF is one line end.
            if (!(text[i - 1] == '\r' && i < text.size() && text[i] == '\n'))
                ++lineNumber;
            column = 0;
        } else {
            lines.back().push_back(c);
        }
    }
    // A spreadsheet's empty row is tabs alone, eight of them at least: it stays.
    std::erase_if(lines, [](const std::vector<Char>& l) {
        return std::all_of(l.begin(), l.end(), [](const Char& c) { return c.kind == Kind::Blank; }) &&
               std::count_if(l.begin(), l.end(), [](const Char& c) { return c.tab; }) < 8;
    });

    // A first line that holds what no grid does is a title (a name, a source, a level) and is
    // skipped. Were it a row with stray characters in place of cells (the count of 81 says so),
    // or the only line, the first of them is named.
    std::vector<int> cells;
    int count = 0;
    const Char* titleForeign = lines.empty() ? nullptr : FirstForeign(lines.front());
    const std::vector<std::vector<Char>> rest =
        titleForeign != nullptr ? std::vector<std::vector<Char>>(lines.begin() + 1, lines.end()) : lines;
    const Char* bad = nullptr;
    for (const auto& l : rest)
        if ((bad = FirstForeign(l)) != nullptr)
            break;
    // Where the cells cannot be placed: tabs with an empty field among fields of several cells, or a
    // grid with blank cells whose lines do not fix them.
    int ambiguous = 0;
    const ExtraField extra = ExtraFieldOf(rest);
    for (const auto& l : rest)
        if (bad == nullptr && ambiguous == 0 && ReadLine(l, extra).ambiguous)
            ambiguous = l.front().line;
    bool read = bad == nullptr && ambiguous == 0 && ReadCells(rest, cells, count);
    if (bad == nullptr && ambiguous == 0 && !read) {
        std::vector<int> placed;
        switch (ReadBlankGrid(rest, placed, ambiguous)) {
        case GridReading::Read:
            cells = std::move(placed);
            read = true;
            ambiguous = 0;
            break;
        case GridReading::Ambiguous:
            break;
        case GridReading::NotAGrid:
            ambiguous = 0;
            break;
        }
    }
    bool firstIsARow = rest.empty();
    if (titleForeign != nullptr && bad == nullptr && ambiguous == 0 && !read && !firstIsARow) {
        std::vector<int> first;
        int n = 0;
        ReadCells({lines.front()}, first, n);
        const auto stray = std::count_if(lines.front().begin(), lines.front().end(),
                                         [](const Char& c) { return c.kind == Kind::Foreign; });
        firstIsARow = count + n + stray == 81;
    }
    if (titleForeign != nullptr && firstIsARow)
        bad = titleForeign;
    if (bad != nullptr) {
        result.error = PuzzleTextError::BadCharacter;
        result.count = static_cast<int>(bad->offset);
        return result;
    }
    if (ambiguous != 0) {
        result.error = PuzzleTextError::Ambiguous;
        result.count = ambiguous;
        return result;
    }
    if (!read) {
        result.error = PuzzleTextError::WrongLength;
        result.count = count;
        return result;
    }
    Digits givens{};
    for (int p = 0; p < 81; ++p)
        givens[static_cast<std::size_t>(CellAt(p))] =
            static_cast<std::uint8_t>(cells[static_cast<std::size_t>(p)]);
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
