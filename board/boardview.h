// The board's look over the grid's own painting: the lines that mark off the 3x3 boxes and the
// pictures of the committed digits.
#pragma once

#include "app/gamestate.h"
#include "board/cellwords.h"
#include "board/pencilmarks.h"

#include <QColor>
#include <QString>

class QPainter;
class QPoint;
class QRect;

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

// The pencil marks' colour: a slate blue, told apart from the green and red cell texts and from the
// navy digits on their white squares.
inline const QColor MarkColor{0x3C, 0x4E, 0x8C};
// The same-digit tint: a translucent amber laid over a cell or behind a mark.
inline const QColor SameDigitTint{0xFF, 0xB4, 0x00, 0x70};

// Each mark small in its fixed place of the cell: 1 2 3 on the top line, 4 5 6 in the middle, 7 8 9
// at the bottom. The marks of `tinted` get the same-digit tint behind them.
void DrawMarks(QPainter& canvas, const QRect& cell, MarkSet marks, const QColor& color, MarkSet tinted = 0);

// The same-digit tint over a whole cell, its picture or text included.
void DrawSameDigitTint(QPainter& canvas, const QRect& cell);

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
