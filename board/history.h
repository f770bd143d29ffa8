// Undo and redo of what the board holds: each step keeps, for every cell it changed, both layers
// (the cell text, the committed digit and the pencil marks) as they were before and after, and
// whether prediction mode was on before and after. A step that put another puzzle in place of the
// game (a pasted one) keeps the givens, the solution and whether a game was in play too.
#pragma once

#include "app/gamestate.h"
#include "board/pencilmarks.h"

#include <cstddef>
#include <optional>
#include <utility>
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

// The puzzle under the board: its givens and solution, whether a game is in play on it, how that
// game began and what helped it, and its time at that moment.
struct PuzzleSetup {
    CellArray givens;
    CellArray solution;
    bool active = false;
    PlayInfo play;
    qint64 elapsedMs = 0;
    bool operator==(const PuzzleSetup&) const = default;
};

struct HistoryStep {
    std::vector<CellChange> cells; // in CellIndex order
    bool predictionBefore = false;
    bool predictionAfter = false;
    // Set only by a step that replaced the puzzle: the setup before and after it.
    std::optional<std::pair<PuzzleSetup, PuzzleSetup>> puzzle;
};

// A plain list of steps and a place in it. Unbounded: a step holds only the cells it changed, and
// a game makes a few thousand steps at most.
class History {
  public:
    // Records the change from `before` to `after` as one step, unless nothing the board shows differs
    // (a command that was refused, a key that typed what was there, a text changed only under a
    // committed digit's picture, which covers it) and the mode stays; such a hidden change joins the
    // last step and drops what could be redone. Given cells are left out: no step can
    // change them, and undo must never. A new step drops the steps that could have been redone.
    // Returns whether a step was recorded.
    bool Record(const BoardLayers& before, const BoardLayers& after, const CellArray& givens);
    // Records a step that put another puzzle in place of the one before: every cell that differs,
    // givens included, and both setups, so that undo brings the earlier game back whole and the
    // steps taken in it can still be undone after it.
    void RecordPuzzle(const BoardLayers& before, const PuzzleSetup& setupBefore, const BoardLayers& after,
                      const PuzzleSetup& setupAfter);

    bool CanUndo() const { return done_ > 0; }
    bool CanRedo() const { return done_ < steps_.size(); }
    std::size_t UndoCount() const { return done_; }
    std::size_t RedoCount() const { return steps_.size() - done_; }

    // Takes the last step back on `board` and returns it, or null when there is none. Prediction
    // mode goes back to what it was before the step: turning the mode on or off is a step of its
    // own, so the board after any undo is the board as it was at that point, mode and colours
    // included. A step with a puzzle setup leaves it to the caller to put the setup back.
    const HistoryStep* Undo(BoardLayers& board);
    // Makes the next step that was taken back again, mode included, or returns null.
    const HistoryStep* Redo(BoardLayers& board);

    // A new game, a custom board or a loaded save: the earlier steps belong to another board.
    void Clear();

  private:
    std::vector<HistoryStep> steps_;
    std::size_t done_ = 0; // steps_[0, done_) can be undone, the rest redone
};

} // namespace kalvo
