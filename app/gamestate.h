// The one game's state: plain module-level variables that every handler reads and writes directly.
#pragma once

#include "platform/inifile.h"
#include "platform/tcolor.h"

#include <QString>

#include <array>
#include <memory>

namespace kalvo {

// A cell value is empty or one digit "1" to "9".
using CellArray = std::array<QString, 81>;

// Position of a cell in every 81-element array and every 81-character board text: column first.
constexpr int CellIndex(int col, int row) {
    return col * 9 + row;
}

extern int CurrentCol;
extern int CurrentRow;
extern int TemplateCount;
extern std::unique_ptr<IniFile> TemplateFile; // null until start-up creates it
extern std::unique_ptr<IniFile> SaveFile;     // null until start-up creates it
extern CellArray SolutionCells;
extern CellArray GivenCells;
extern CellArray CommittedCells;
extern bool GameActive;
extern TColor GradientStartColor;
extern TColor GradientEndColor;
extern int GradientDirection;

// Back to the values before start-up: every array empty, the numbers 0, no INI objects, no game.
// The program never calls it; tests do between cases.
void ResetGameState();

} // namespace kalvo
