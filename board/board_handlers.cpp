// Board drawing, digit style, selection, entry and prediction mode: the main window's side.
#include "app/mainform.h"
#include "platform/controls.h"

#include "app/gamestate.h"
#include "board/boardview.h"
#include "board/cellentry.h"
#include "board/cellwords.h"
#include "board/pencilmarks.h"
#include "platform/messagebox.h"
#include "platform/stringgrid.h"

#include <QAction>
#include <QPainter>

namespace kalvo {

namespace {

std::size_t index(int col, int row) {
    return std::size_t(CellIndex(col, row));
}

bool isGiven(int col, int row) {
    return !GivenCells[index(col, row)].isEmpty();
}

// Ends prediction mode after its texts were discarded or applied, whichever way it was left.
void leavePrediction(TForm1& form) {
    form.StringGrid1->Refresh();
    if (form.N9->isChecked()) {
        form.N9->setChecked(false);
        form.N11->setEnabled(false);
        form.N12->setEnabled(false);
    }
    form.UpdateGridFontColor();
}

} // namespace

void TForm1::StringGrid1DrawCell(QPainter& canvas, int ACol, int ARow, const QRect& Rect,
                                 const GridDrawState& State) {
    // The box lines lie over the whole area being repainted, not over one cell: a full repaint ends
    // with the lines on top everywhere, while a picture in the last cell drawn covers them in its
    // square. Only the last cell's draw of them can show, since it paints over every earlier one,
    // so only that cell draws them.
    if (State.lastOfPaint)
        DrawBoxLines(canvas);
    const QString& committed = CommittedCells[index(ACol, ARow)];
    if (const int digit = PictureDigit(committed))
        // The style is read at every draw, so a switch shows cell by cell as cells are repainted.
        DrawDigitPicture(canvas, N16->isChecked() ? DigitStyle::Classic : DigitStyle::Sky, digit,
                         Rect.topLeft());
    // Pencil marks and the tint draw nothing on a board without them, so it looks as it always has.
    const int tintDigit =
        SameDigitTintOn ? PictureDigit(BoardCellShows(*StringGrid1, CurrentCol, CurrentRow)) : 0;
    if (ShowsNoDigit(StringGrid1->Cells(ACol, ARow), committed)) {
        // In the highlighted block the marks take the highlighted text's colour, as the cell text does.
        const bool highlighted = State.selected && !State.focused;
        DrawMarks(canvas, Rect, StringGrid1->Marks(ACol, ARow),
                  highlighted ? StringGrid1->palette().color(QPalette::Active, QPalette::HighlightedText)
                              : MarkColor,
                  MarkBit(tintDigit));
    } else if (tintDigit != 0 && PictureDigit(BoardCellShows(*StringGrid1, ACol, ARow)) == tintDigit) {
        DrawSameDigitTint(canvas, Rect);
    }
}

// The two style items swap their check marks; cells on screen keep their pictures until repainted.
void TForm1::N16Click() {
    N16->setChecked(!N16->isChecked());
    N15->setChecked(!N16->isChecked());
}

void TForm1::N15Click() {
    N15->setChecked(!N15->isChecked());
    N16->setChecked(!N15->isChecked());
}

void TForm1::StringGrid1SelectCell(int ACol, int ARow, bool&) {
    CurrentCol = ACol;
    CurrentRow = ARow;
}

void TForm1::StringGrid1KeyPress(QChar& Key) {
    // What a key would type or erase; Enter and Esc type nothing a player means.
    const bool typing = Key.isPrint() || Key == QLatin1Char('\b');
    if (!GameActive || isGiven(CurrentCol, CurrentRow)) {
        // The board stays as it is; a player who listens is told why.
        if (typing)
            StringGrid1->TellCurrent(GameActive ? GivenCellRefusal() : NoGameRefusal());
        return;
    }
    const QString text = TypedCellText(Key);
    StringGrid1->SetCells(CurrentCol, CurrentRow, text);
    // Any other key empties the text under a drawn digit, which stays on the board as it was.
    if (text.isEmpty() && typing && PictureDigit(CommittedCells[index(CurrentCol, CurrentRow)]))
        StringGrid1->TellCurrent(DigitKeptWords());
}

// Any release commits the current cell, whichever key it was and whichever cell it was typed in.
void TForm1::StringGrid1KeyUp(int, Qt::KeyboardModifiers) {
    if (N9->isChecked())
        return;
    const QString text = StringGrid1->Cells(CurrentCol, CurrentRow);
    if (text.isEmpty())
        return;
    CommittedCells[index(CurrentCol, CurrentRow)] = text;
    StringGrid1->ShownTextChanged(CurrentCol, CurrentRow);
}

void TForm1::N9Click() {
    N9->setChecked(!N9->isChecked());
    N11->setEnabled(N9->isChecked());
    N12->setEnabled(N9->isChecked());
    UpdateGridFontColor();
}

void TForm1::N11Click() {
    for (int col = 0; col < 9; ++col)
        for (int row = 0; row < 9; ++row)
            StringGrid1->SetCells(col, row, CommittedCells[index(col, row)]);
    leavePrediction(*this);
}

void TForm1::N12Click() {
    for (int col = 0; col < 9; ++col)
        for (int row = 0; row < 9; ++row)
            CommittedCells[index(col, row)] = StringGrid1->Cells(col, row);
    leavePrediction(*this);
}

void TForm1::N20Click() {
    if (isGiven(CurrentCol, CurrentRow)) {
        ShowMessage(this, QStringLiteral("当前框中数字不能清除，其属于固定模板数字！"));
        return;
    }
    StringGrid1->SetCells(CurrentCol, CurrentRow, QString());
    CommittedCells[index(CurrentCol, CurrentRow)].clear();
    StringGrid1->Refresh();
}

// Nothing before a game is in play, as the other keys that tell about the board.
void TForm1::HousesKey() {
    if (!GameActive)
        return;
    ShowMessage(this, HouseWords(BoardShown(*StringGrid1), CurrentCol, CurrentRow));
}

void TForm1::DigitCountKey() {
    if (!GameActive)
        return;
    ShowMessage(this, DigitCountWords(BoardShown(*StringGrid1)));
}

void TForm1::UpdateGridFontColor() {
    StringGrid1->SetFontColor(ToQColor(N9->isChecked() ? clRed : clGreen));
}

} // namespace kalvo
