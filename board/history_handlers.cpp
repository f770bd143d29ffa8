// Undo and redo: the main window's side. Each command that changes the board runs inside a recorder
// that compares the board before and after and keeps the difference as one step; a key makes one
// step from its first press to its release, however long it is held.
#include "app/gamestate.h"
#include "app/mainform.h"
#include "board/boardview.h"
#include "platform/handler.h"
#include "platform/stringgrid.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QShortcut>

#include <optional>

namespace kalvo {

// Watches the board's keys: a press opens a step, the release closes it once the release has
// committed (the window's key-up handler calls EndKeyStep), so a held digit is one step. The
// releases of an undo or redo chord are swallowed: a release commits the current cell's text, and
// the keys that take a step back must not make a new one.
class StepRecorder : public QObject {
  public:
    explicit StepRecorder(TForm1* form) : QObject(form), form_(form) {
        form->StringGrid1->installEventFilter(this);
    }

    BoardLayers Board() const {
        BoardLayers board;
        board.texts = BoardTexts(*form_->StringGrid1);
        board.committed = CommittedCells;
        board.marks = form_->BoardMarks();
        board.prediction = form_->N9->isChecked();
        return board;
    }

    // Ends a step: each digit it committed takes its marks out of its row, column and box (a
    // prediction commits nothing, so it takes none), and the step is recorded with those removals.
    void Finish(const BoardLayers& before) {
        form_->SetBoardMarks(MarksAfterCommits(form_->BoardMarks(), before.committed, CommittedCells));
        form_->BoardHistory.Record(before, Board(), GivenCells);
        form_->RefreshSameDigitTint();
    }

    void OpenKeyStep() {
        if (!keyBefore_ && !stopped_)
            keyBefore_ = Board();
    }
    // Records what the key changed since its press, if anything.
    void CloseKeyStep() {
        if (!keyBefore_ || stopped_)
            return;
        const BoardLayers before = std::move(*keyBefore_);
        keyBefore_.reset();
        Finish(before);
    }
    void DropKeyStep() { keyBefore_.reset(); }
    // The window is going: a key still down is no step, and the board's last events are not watched.
    void Stop() {
        stopped_ = true;
        keyBefore_.reset();
        form_->StringGrid1->removeEventFilter(this);
    }
    void SwallowChordReleases() { swallowReleases_ = true; }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
            // Shortcuts never arrive here; any other key, Ctrl pressed afresh included, ends the chord.
            swallowReleases_ = false;
            OpenKeyStep();
            break;
        case QEvent::KeyRelease:
            if (swallowReleases_)
                return true;
            // A key pressed elsewhere and released here can commit too.
            if (!static_cast<QKeyEvent*>(event)->isAutoRepeat())
                OpenKeyStep();
            break;
        // The release of a key whose press the board saw goes elsewhere, if anywhere.
        case QEvent::FocusOut:
            RunHandler(form_, [this] { CloseKeyStep(); });
            break;
        default:
            break;
        }
        return false;
    }

  private:
    TForm1* form_;
    std::optional<BoardLayers> keyBefore_;
    bool swallowReleases_ = false;
    bool stopped_ = false;
};

void TForm1::createHistoryKeys() {
    recorder_ = new StepRecorder(this);
    // The desktop's undo and redo keys. They type nothing on the board: a shortcut takes the press
    // before the board sees it, and the recorder swallows the releases. Held down, they repeat, as
    // undo does in every editor: each repeat takes one more step.
    auto addKey = [this](const QKeySequence& sequence, void (TForm1::*command)()) {
        auto* shortcut = new QShortcut(sequence, this);
        connect(shortcut, &QShortcut::activated, this,
                [this, command] { RunHandler(this, [&] { (this->*command)(); }); });
    };
    addKey(QKeySequence(Qt::CTRL | Qt::Key_Z), &TForm1::UndoStep);
    addKey(QKeySequence(Qt::CTRL | Qt::Key_Y), &TForm1::RedoStep);
    addKey(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), &TForm1::RedoStep);
    // The release commits, and then the key's step is complete.
    StringGrid1->OnKeyUp = [this, keyUp = std::move(StringGrid1->OnKeyUp)](int key,
                                                                           Qt::KeyboardModifiers mods) {
        if (keyUp)
            keyUp(key, mods);
        RunHandler(this, [this] { recorder_->CloseKeyStep(); });
    };
    // A command chosen from the menu while a key is down is a step of its own.
    connect(PopupMenu1, &QMenu::aboutToShow, this,
            [this] { RunHandler(this, [this] { recorder_->CloseKeyStep(); }); });
}

void TForm1::stopRecordingSteps() {
    if (recorder_ != nullptr)
        recorder_->Stop();
}

void TForm1::RecordStep(const std::function<void()>& command) {
    recorder_->CloseKeyStep();
    const BoardLayers before = recorder_->Board();
    command();
    recorder_->Finish(before);
}

namespace {

PuzzleSetup currentSetup(const TForm1& form) {
    return {GivenCells, SolutionCells, GameActive, CurrentPlay, form.GameTime.Elapsed()};
}

} // namespace

void TForm1::RecordPuzzleStep(const std::function<void()>& command) {
    recorder_->CloseKeyStep();
    const BoardLayers before = recorder_->Board();
    const PuzzleSetup setupBefore = currentSetup(*this);
    command();
    BoardHistory.RecordPuzzle(before, setupBefore, recorder_->Board(), currentSetup(*this));
}

void TForm1::StartNewHistory() {
    recorder_->DropKeyStep();
    BoardHistory.Clear();
    // A new board: a player on the board is told again where the keyboard is and what it holds.
    StringGrid1->AnnounceCurrent();
}

namespace {

// Shows a step that was taken back or made again: the cells it changed, both layers, and the mode
// where the step changed it. The whole board is repainted, as after the prediction commands, so
// every changed picture shows at once; a step that changed one cell makes that cell current, so the
// player sees where it was.
void showStep(TForm1& form, const BoardLayers& board, const HistoryStep& step, bool undone) {
    if (step.puzzle) {
        // The puzzle first: what the cells then report reads the givens.
        const PuzzleSetup& setup = undone ? step.puzzle->first : step.puzzle->second;
        GivenCells = setup.givens;
        SolutionCells = setup.solution;
        GameActive = setup.active;
        // The game that comes back goes on with its own time and its own way into the record.
        CurrentPlay = setup.play;
        form.GameTime.Restart(setup.elapsedMs);
        form.GameTime.SetInPlay(setup.active && !setup.play.finished);
    }
    for (const CellChange& c : step.cells) {
        const auto i = std::size_t(c.index);
        // Committed first: setting the text tells screen readers what the cell shows now.
        CommittedCells[i] = board.committed[i];
        form.StringGrid1->SetMarks(c.index / 9, c.index % 9, board.marks[i]);
        form.StringGrid1->SetCells(c.index / 9, c.index % 9, board.texts[i]);
    }
    if (form.N9->isChecked() != board.prediction) {
        form.N9->setChecked(board.prediction);
        form.N11->setEnabled(board.prediction);
        form.N12->setEnabled(board.prediction);
        form.UpdateGridFontColor();
    }
    // The cell whose digit changed; a step that changed only marks, the one cell whose marks did. The
    // marks that a committed digit took from its row, column and box do not count.
    int only = -1;
    int digitCells = 0;
    for (const CellChange& c : step.cells)
        if (c.textBefore != c.textAfter || c.committedBefore != c.committedAfter) {
            only = c.index;
            ++digitCells;
        }
    if (digitCells == 0 && step.cells.size() == 1)
        only = step.cells.front().index;
    else if (digitCells != 1)
        only = -1;
    form.StringGrid1->Refresh();
    if (only >= 0)
        form.StringGrid1->MoveCurrent(only / 9, only % 9);
}

} // namespace

void TForm1::UndoStep() {
    recorder_->CloseKeyStep();
    recorder_->SwallowChordReleases();
    BoardLayers board = recorder_->Board();
    if (const HistoryStep* step = BoardHistory.Undo(board))
        showStep(*this, board, *step, true);
}

void TForm1::RedoStep() {
    recorder_->CloseKeyStep();
    recorder_->SwallowChordReleases();
    BoardLayers board = recorder_->Board();
    if (const HistoryStep* step = BoardHistory.Redo(board))
        showStep(*this, board, *step, false);
}

} // namespace kalvo
