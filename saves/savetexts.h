// The three texts of a saved game and the check that a load makes before it changes anything.
// Plain functions on values: no file, no window.
#pragma once

#include "app/gamestate.h"
#include "board/pencilmarks.h"

#include <QString>

#include <optional>

namespace kalvo {

// The keys of a save's section, in the order in which a save writes them.
inline QString BoardKey() {
    return QStringLiteral("shuju");
}
inline QString SolutionKey() {
    return QStringLiteral("bcdaan");
}
inline QString GivensKey() {
    return QStringLiteral("bcmonban");
}
// The pencil marks, written after the three keys above; a reader that knows only those passes it by.
// Its value is the text of EncodeMarks (board/pencilmarks.h).
inline QString MarksKey() {
    return QStringLiteral("kvbiji");
}

// The game's time so far in milliseconds, written after the marks; an older save has none.
inline QString TimeKey() {
    return QStringLiteral("kvyongshi");
}

// The placeholder of an empty cell in the board and givens texts.
inline constexpr char16_t EmptyCellMark = u'-';
inline constexpr int BoardTextLength = 81;

// A save as it stands in the file: the values of "shuju", "bcdaan" and "bcmonban".
struct SaveTexts {
    QString board;
    QString solution;
    QString givens;
    friend bool operator==(const SaveTexts&, const SaveTexts&) = default;
};

// A save as the game takes it back: every cell empty or one digit, in CellIndex order.
struct SavedBoard {
    CellArray board; // the grid texts, and the committed digits as well
    CellArray solution;
    CellArray givens;
    // The pencil marks: none in a save written without them, and none when their value is damaged,
    // which marksDamaged then says, so that the player is told while the board loads all the same.
    MarkArray marks{};
    bool marksDamaged = false;
    // The game's time when it was saved; none in a save written without it, or when its value is
    // no time (the board loads all the same, its time counted from nothing).
    std::optional<qint64> elapsedMs;
};

// The time key's value as a number of milliseconds, or nothing when it is not one.
std::optional<qint64> DecodeSaveTime(const QString& text);

// The save's marks from the value of its marks key, given cells left without any.
void DecodeSaveMarks(SavedBoard& saved, const QString& marksText);

// Board and givens get one character per cell, "-" for an empty one; the solution is its values
// joined, so it is empty while no puzzle has been generated or loaded.
SaveTexts EncodeSave(const CellArray& gridTexts, const CellArray& solution, const CellArray& givens);

// Whether every text is one the game could have written: board and givens 81 characters of "1" to
// "9" or "-", the solution empty or 81 digits "1" to "9". A hand-edited or half-written section fails.
bool IsIntactSave(const SaveTexts& texts);

// The cells of an intact save; nothing for any other, so no caller ever reads past a text.
std::optional<SavedBoard> DecodeSave(const SaveTexts& texts);

} // namespace kalvo
