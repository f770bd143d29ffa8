// Board drawing, digit style, selection, entry and prediction mode: the main window's side.
#include "app/mainform.h"

#include "app/gamestate.h"
#include "platform/stringgrid.h"

namespace kalvo {

void TForm1::StringGrid1DrawCell(QPainter&, int, int, const QRect&, const GridDrawState&) {}
void TForm1::N16Click() {}
void TForm1::N15Click() {}
void TForm1::StringGrid1SelectCell(int ACol, int ARow, bool&) {
    CurrentCol = ACol;
    CurrentRow = ARow;
}
void TForm1::StringGrid1KeyPress(QChar&) {}
void TForm1::StringGrid1KeyUp(int, Qt::KeyboardModifiers) {}
void TForm1::N9Click() {}
void TForm1::N11Click() {}
void TForm1::N12Click() {}
void TForm1::N20Click() {}
void TForm1::UpdateGridFontColor() {}

} // namespace kalvo
