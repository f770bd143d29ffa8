// The whole-board routines that new game, replay and custom board share. They work on the game state
// and on the board of the one main window, Form1.
#pragma once

#include "app/gamestate.h"

#include <QString>

namespace kalvo {

// Empties every grid text, given and committed digit, and puts the board in play. The solution stays.
void ClearBoard();
// Seeds from the clock, draws one of the four symmetries and fills SolutionCells and GivenCells.
void TransformTemplate(const QString& text);
// Seeds from the clock and empties cells of GivenCells by the level that is selected now.
void BlankCells();
// Sets every grid text and committed digit to the givens.
void RestoreBoard();
// Puts a puzzle that comes whole (pasted) in play: its givens and solution, the board restored to
// the givens, as a new game leaves it.
void StartPuzzle(const CellArray& givens, const CellArray& solution);

} // namespace kalvo
