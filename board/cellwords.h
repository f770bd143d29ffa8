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

// One cell: "第3行第5列，7" or "第3行第5列，空". The description tells a given ("题目数字") from
// the player's digit ("你填的数字") and from a tentative one that is typed but not committed
// ("预测数字"), and says so when the text under a picture differs from it, since the answer check
// reads the text. marks holds the cell's pencil marks, bit k - 1 for digit k; 0 for none.
CellSpeech DescribeCell(int col, int row, const QString& text, const QString& committed, bool given,
                        unsigned marks = 0);

// What a cell shows: the committed digit where its picture covers the cell, otherwise the text.
QString ShownDigit(const QString& text, const QString& committed);

// The row, the column and the box of a cell, each on a line in reading order, "空" for an empty
// cell: "第3行：5 空 空 7 …". shown holds what each cell shows, in CellIndex order.
QString HouseWords(const CellArray& shown, int col, int row);

// How many of each digit the board shows, and which digits are complete (all nine placed).
QString DigitCountWords(const CellArray& shown);

} // namespace kalvo
