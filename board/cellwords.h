// What the board says to a player who listens instead of looking: each cell's place and content,
// and the answers to the questions about a row, a column, a box and the digits placed. Plain text
// built from the game state, so that screen readers and message boxes say the same thing.
#pragma once

#include "app/gamestate.h"

#include <QString>

namespace kalvo {

// What a screen reader says of one cell: the name it reads first and the description after it.
struct CellSpeech {
    QString name;
    QString description;
};

// The place of a cell, row first as players count: "第3行第5列".
QString CellPlaceWords(int col, int row);

// One cell: "第3行第5列，7", "第3行第5列，空", or with pencil marks and no digit
// "第3行第5列，笔记：1 2 5". The description tells a given ("题目数字") from the player's digit
// ("你填的数字") and from a tentative one that is typed but not committed ("预测数字"), and says so
// when a tentative digit lies under a picture, since the answer check reads it; marks under a digit
// it lists after that. marks holds the cell's pencil marks, bit k - 1 for digit k; 0 for none.
CellSpeech DescribeCell(int col, int row, const QString& text, const QString& committed, bool given,
                        unsigned marks = 0);

// A column alone, "第5列": what a reader is told of the cell after a move from another row, when it
// has read the whole row.
QString ColumnWords(int col);

// Why a key typed nothing on the selected cell, said with the cell's words: a given cannot change,
// no game is in play; and for a key other than a digit on a drawn digit, that the digit stays.
QString GivenCellRefusal();
QString NoGameRefusal();
QString DigitKeptWords();
// A pencil mark asked for on a cell that shows a digit.
QString MarkOnDigitRefusal();

// What a command that puts a new board in place says with the selected cell, which may not change.
QString NewGameWords();
QString PastedPuzzleWords();
QString ReplayWords();
QString CustomBoardWords();

// What a cell shows: the committed digit where its picture covers the cell, otherwise the text.
QString ShownDigit(const QString& text, const QString& committed);

// The row, the column and the box of a cell, each on a line in reading order, "空" for an empty
// cell: "第3行：5 空 空 7 …". shown holds what each cell shows, in CellIndex order.
QString HouseWords(const CellArray& shown, int col, int row);

// How many of each digit the board shows, and which digits are complete (all nine placed).
QString DigitCountWords(const CellArray& shown);

} // namespace kalvo
