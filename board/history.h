// Undo and redo of what the board holds: each step keeps, for every cell it changed, both layers
// (the cell text, the committed digit and the pencil marks) as they were before and after, and
// whether prediction mode was on before and after.
#pragma once

#include "app/gamestate.h"
#include "board/pencilmarks.h"

#include <cstddef>
#include <vector>

namespace kalvo {

// What the board holds: the 81 cell texts, committed digits and pencil marks, and prediction mode,
// which decides the colour of every text and what a key's release does.
struct BoardLayers {
    CellArray texts;
    CellArray committed;
    MarkArray marks{};
    bool prediction = false;
    bool operator==(const BoardLayers&) const = default;
};

struct CellChange {
    int index = 0; // CellIndex
    QString textBefore;
    QString committedBefore;
    QString textAfter;
    QString committedAfter;
    MarkSet marksBefore = 0;
    MarkSet marksAfter = 0;
};

struct HistoryStep {
    std::vector<CellChange> cells; // in CellIndex order
    bool predictionBefore = false;
    bool predictionAfter = false;
};

// A plain list of steps and a place in it. Unbounded: a step holds only the cells it changed, and
// a game makes a few thousand steps at most.
class History {
  public:
    // Records the change from `before` to `after` as one step, unless nothing differs (a command
    // that was refused, a key that typed what was there). Given cells are left out: no step can
    // change them, and undo must never. A new step drops the steps that could have been redone.
    // Returns whether a step was recorded.
    bool Record(const BoardLayers& before, const BoardLayers& after, const CellArray& givens);

    bool CanUndo() const { return done_ > 0; }
    bool CanRedo() const { return done_ < steps_.size(); }
    std::size_t UndoCount() const { return done_; }
    std::size_t RedoCount() const { return steps_.size() - done_; }

    // Takes the last step back on `board` and returns it, or null when there is none. Prediction
    // mode is put back only by a step that changed it: a digit typed in one mode and undone in the
    // other leaves the mode the player has chosen since.
    const HistoryStep* Undo(BoardLayers& board);
    // Makes the next step that was taken back again, or returns null.
    const HistoryStep* Redo(BoardLayers& board);

    // A new game, a custom board or a loaded save: the earlier steps belong to another board.
    void Clear();

  private:
    std::vector<HistoryStep> steps_;
    std::size_t done_ = 0; // steps_[0, done_) can be undone, the rest redone
};

} // namespace kalvo
