// Saved games: the main window's side. Each handler reads the panel, calls the saves in the core and
// writes the panel back.
#include "app/gamestate.h"
#include "app/mainform.h"
#include "board/boardview.h"
#include "platform/controls.h"
#include "platform/listcontrols.h"
#include "platform/messagebox.h"
#include "platform/stringgrid.h"
#include "saves/savegames.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>

#include <algorithm>

namespace kalvo {

namespace {

// The name the player picked, or nothing: after a deletion no name is picked.
std::optional<QString> selectedName(const QListWidget& list) {
    const QList<QListWidgetItem*> selected = list.selectedItems();
    if (selected.isEmpty())
        return std::nullopt;
    return selected.first()->text();
}

// A panel that closes with the keyboard focus in it hands the focus to the board, where a keyboard
// player goes on; left to itself, the focus would pass to the next control in tab order.
void hidePanel(TForm1& form, QWidget* panel) {
    const bool hadFocus = panel->isAncestorOf(form.focusWidget());
    panel->hide();
    if (hadFocus)
        form.StringGrid1->setFocus(Qt::OtherFocusReason);
}

// The game's time goes with it; a board that no command of the game began has no time to give.
std::optional<qint64> timeToSave(const TForm1& form) {
    if (CurrentPlay.start == GameStart::None)
        return std::nullopt;
    return form.GameTime.Elapsed();
}

} // namespace

void TForm1::N1Click() {
    Panel1->show();
}

void TForm1::SpeedButton8Click() {
    const QString name = Edit1->text();
    // The empty name is refused before the file is looked at, so the player hears about it first.
    if (!name.isEmpty() && !SaveFile) {
        ShowMessage(this, NoSaveFileMessage());
        return;
    }
    const SaveOutcome outcome =
        name.isEmpty()
            ? SaveOutcome::EmptyName
            : SaveGame(*SaveFile, name, EncodeSave(BoardTexts(*StringGrid1), SolutionCells, GivenCells),
                       EncodeMarks(BoardMarks()), timeToSave(*this));
    if (outcome != SaveOutcome::Saved) {
        ShowMessage(this, SaveRefusalMessage(outcome));
        Edit1->setFocus(Qt::OtherFocusReason);
        return;
    }
    ShowMessage(this, SaveCompletedMessage());
    hidePanel(*this, Panel1);
}

void TForm1::SpeedButton9Click() {
    hidePanel(*this, Panel1);
}

void TForm1::N3Click() {
    if (!SaveFile) {
        ShowMessage(this, NoSaveFileMessage());
        return;
    }
    ListBox1->clear();
    ListBox1->addItems(ListSaves(*SaveFile));
    const bool any = ListBox1->count() > 0;
    SpeedButton10->setEnabled(any);
    N25->setEnabled(any);
    if (any)
        ListBox1->setCurrentRow(0);
    Panel2->show();
}

void TForm1::SpeedButton10Click() {
    if (!SaveFile)
        return;
    const std::optional<QString> name = selectedName(*ListBox1);
    // Nothing changes; but a player who pressed Enter after a deletion is told why.
    if (!name) {
        if (ListBox1->count() > 0)
            ShowMessage(this, NoSaveSelectedMessage());
        return;
    }
    // The whole save is checked before any cell changes, so a damaged one leaves the game as it was.
    const std::optional<SavedBoard> saved = LoadGame(*SaveFile, *name);
    if (!saved) {
        ShowMessage(this, DamagedSaveMessage());
        return;
    }
    for (int col = 0; col < 9; ++col)
        for (int row = 0; row < 9; ++row) {
            const int k = CellIndex(col, row);
            CommittedCells[k] = saved->board[k];
            StringGrid1->SetCells(col, row, saved->board[k]);
            GivenCells[k] = saved->givens[k];
            SolutionCells[k] = saved->solution[k];
            StringGrid1->SetMarks(col, row, saved->marks[k]);
        }
    GameActive = true;
    StartNewHistory();
    // The save's time goes on; an older save has none and counts from nothing.
    BeginPlay(GameStart::Loaded, saved->elapsedMs.value_or(0));
    hidePanel(*this, Panel2);
    if (saved->marksDamaged)
        ShowMessage(this, DamagedMarksMessage());
}

void TForm1::SpeedButton11Click() {
    hidePanel(*this, Panel2);
}

// The Delete key in the list: the command of "删除存档", once the player has said yes. What the
// command refuses (no save selected, the settings' name) it refuses without asking.
void TForm1::DeleteSaveKey() {
    if (!SaveFile)
        return;
    const std::optional<QString> name = selectedName(*ListBox1);
    if (name && CheckSaveName(*name) != SaveOutcome::ReservedName &&
        !AskBeforeDoing(this, DeleteSaveQuestion(*name), DeleteSaveYes(), DeleteSaveNo()))
        return;
    N25Click();
}

void TForm1::N25Click() {
    if (!SaveFile)
        return;
    const std::optional<QString> name = selectedName(*ListBox1);
    if (!name) {
        if (ListBox1->count() > 0)
            ShowMessage(this, NoSaveSelectedMessage());
        return;
    }
    // A hand-edited file may list another spelling of the settings section; erasing it would take
    // the colour settings with it.
    if (CheckSaveName(*name) == SaveOutcome::ReservedName) {
        ShowMessage(this, ReservedDeleteMessage());
        return;
    }
    // Erased first: a failure ends the command here, with the name still listed beside its section.
    SaveFile->EraseSection(*name);
    // The erase takes every section of that name in any letter case, so every such name leaves the list.
    int next = ListBox1->row(ListBox1->selectedItems().first());
    for (int i = ListBox1->count() - 1; i >= 0; --i)
        if (ListBox1->item(i)->text().compare(*name, Qt::CaseInsensitive) == 0) {
            delete ListBox1->takeItem(i);
            if (i < next)
                --next;
        }
    if (ListBox1->count() == 0) {
        ListBox1->setCurrentItem(nullptr);
        SpeedButton10->setEnabled(false);
        N25->setEnabled(false);
        return;
    }
    // No save stays selected after a deletion, so the next Enter or Delete cannot act on a save the
    // player did not choose. The keyboard stays where the deleted save was: the save that took its
    // place, or the one before it at the end of the list, is current, and Space or an arrow key
    // selects from there.
    ListBox1->setCurrentRow(std::min(next, ListBox1->count() - 1), QItemSelectionModel::NoUpdate);
    ListBox1->clearSelection();
}

void TForm1::PopupMenu2Popup() {
    N23->setEnabled(SpeedButton10->isEnabled());
}

} // namespace kalvo
