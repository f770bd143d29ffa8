// The board's rules that need no window: what a typed character leaves in a cell, and which
// committed values show as pictures.
#pragma once

#include <QChar>
#include <QString>

namespace kalvo {

// The text a typed character leaves in a cell open to typing: the digits 1 to 9 stay, every other
// character ("0", letters, Backspace, Enter, Esc) empties the cell.
QString TypedCellText(QChar key);

// The digit 1..9 whose picture a committed value shows, or 0 when it shows none: only the single
// digits 1 to 9 have pictures, and anything else leaves the cell as its text paints it.
int PictureDigit(const QString& committed);

} // namespace kalvo
