// The board's look over the grid's own painting: the lines that mark off the 3x3 boxes and the
// pictures of the committed digits.
#pragma once

#include "app/gamestate.h"
#include "board/cellwords.h"

#include <QColor>
#include <QString>

class QPainter;
class QPoint;

namespace kalvo {

class TStringGrid;

// The two picture sets: "经典回忆" (a navy digit on a raised silver disc) and "蓝色天空" (a bold blue
// digit with an aqua outline and a grey shadow).
enum class DigitStyle { Classic, Sky };

// The system's dark 3-D shadow colour as Windows sets it by default: a fixed grey, so the boxes look
// the same under every Qt style.
inline const QColor BoxLineColor{0x69, 0x69, 0x69};

// The four 3-pixel box lines from (0, 153) to (460, 153), (0, 306) to (460, 306), (153, 0) to
// (153, 460) and (306, 0) to (306, 460): the same grid coordinates whichever cell is being drawn.
void DrawBoxLines(QPainter& canvas);

// Digit 1..9 of a style as a white 50x50 square with the picture over it, its top left corner at
// topLeft. The square is sharp at the canvas's device pixel ratio.
void DrawDigitPicture(QPainter& canvas, DigitStyle style, int digit, const QPoint& topLeft);

// What a board cell shows the player: the committed digit where its picture covers the cell,
// otherwise the cell text.
QString BoardCellShows(const TStringGrid& grid, int col, int row);

// What screen readers say of a board cell: its place and what it shows, whether it is a given, the
// player's digit or a tentative one.
CellSpeech BoardCellSpeech(const TStringGrid& grid, int col, int row);

// What the 81 cells show, in CellIndex order: the committed digit where its picture covers the
// cell, otherwise the text.
CellArray BoardShown(const TStringGrid& grid);

// The 81 cell texts in CellIndex order: what the answer check, saving and the solver's commands
// read, prediction digits included.
CellArray BoardTexts(const TStringGrid& grid);

} // namespace kalvo
