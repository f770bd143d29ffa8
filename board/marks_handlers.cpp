// Pencil marks and the same-digit tint: the main window's side. Every change of marks is one step of
// the undo history; the rules themselves are in board/pencilmarks.h.
#include "app/gamestate.h"
#include "app/mainform.h"
#include "board/boardview.h"
#include "board/cellentry.h"
#include "board/cellwords.h"
#include "board/pencilmarks.h"
#include "platform/buttonkeys.h"
#include "platform/handler.h"
#include "platform/stringgrid.h"
#include "saves/savegames.h"

#include <QKeySequence>

namespace kalvo {

namespace {

// The tint's setting in the settings section, beside the gradient's keys; "1" is on, anything else
// or nothing is off.
QString sameDigitKeyName() {
    return QStringLiteral("kvtongshu");
}

} // namespace

MarkArray TForm1::BoardMarks() const {
    MarkArray marks{};
    for (int col = 0; col < 9; ++col)
        for (int row = 0; row < 9; ++row)
            marks[std::size_t(CellIndex(col, row))] = StringGrid1->Marks(col, row);
    return marks;
}

void TForm1::SetBoardMarks(const MarkArray& marks) {
    for (int col = 0; col < 9; ++col)
        for (int row = 0; row < 9; ++row)
            StringGrid1->SetMarks(col, row, marks[std::size_t(CellIndex(col, row))]);
}

void TForm1::MarkKey(int digit) {
    const int col = CurrentCol;
    const int row = CurrentRow;
    const auto i = std::size_t(CellIndex(col, row));
    // A given cell and a cell that shows a digit take no mark: nothing shows, a reader says why.
    if (!CanMark(GameActive, GivenCells[i], StringGrid1->Cells(col, row), CommittedCells[i])) {
        StringGrid1->TellCurrent(!GameActive                ? NoGameRefusal()
                                 : !GivenCells[i].isEmpty() ? GivenCellRefusal()
                                                            : MarkOnDigitRefusal());
        return;
    }
    RecordStep(
        [&] { StringGrid1->SetMarks(col, row, MarkSet(StringGrid1->Marks(col, row) ^ MarkBit(digit))); });
}

void TForm1::FillMarksKey() {
    if (!GameActive)
        return;
    RecordStep(
        [this] { SetBoardMarks(FilledMarks(BoardMarks(), BoardTexts(*StringGrid1), CommittedCells)); });
}

void TForm1::ClearMarksKey() {
    RecordStep([this] { SetBoardMarks(MarkArray{}); });
}

void TForm1::SameDigitKey() {
    SameDigitTintOn = !SameDigitTintOn;
    StringGrid1->Refresh();
    if (SaveFile)
        SaveFile->WriteString(SettingsSectionName(), sameDigitKeyName(),
                              SameDigitTintOn ? QStringLiteral("1") : QStringLiteral("0"));
}

void TForm1::RefreshSameDigitTint() {
    if (SameDigitTintOn)
        StringGrid1->update();
}

void TForm1::createMarkKeys() {
    const auto key = [this](const QKeySequence& sequence, std::function<void()> command) {
        AddCommandKey(this, sequence, [this, command = std::move(command)] { RunHandler(this, command); });
    };
    // Ctrl with a digit types nothing on the board: the shortcut takes the press. The keypad's digits
    // come as the same keys with the keypad modifier, which a shortcut matches as well.
    static constexpr Qt::Key Digits[] = {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_5,
                                         Qt::Key_6, Qt::Key_7, Qt::Key_8, Qt::Key_9};
    for (int digit = 1; digit <= 9; ++digit)
        key(QKeySequence(Qt::CTRL | Digits[digit - 1]), [this, digit] { MarkKey(digit); });
    key(QKeySequence(Qt::Key_F7), [this] { FillMarksKey(); });
    key(QKeySequence(Qt::SHIFT | Qt::Key_F7), [this] { ClearMarksKey(); });
    key(QKeySequence(Qt::Key_F8), [this] { SameDigitKey(); });

    // The tint follows the current cell and what is typed.
    StringGrid1->OnSelectCell = [this, select = std::move(StringGrid1->OnSelectCell)](int col, int row,
                                                                                      bool& canSelect) {
        if (select)
            select(col, row, canSelect);
        RefreshSameDigitTint();
    };
    StringGrid1->OnKeyPress = [this, press = std::move(StringGrid1->OnKeyPress)](QChar& typed) {
        if (press)
            press(typed);
        RefreshSameDigitTint();
    };
}

void TForm1::ReadSameDigitSetting() {
    if (SaveFile)
        SameDigitTintOn =
            SaveFile->ReadString(SettingsSectionName(), sameDigitKeyName(), QString()) == QLatin1String("1");
}

} // namespace kalvo
