#include "board/history.h"

namespace kalvo {

bool History::Record(const BoardLayers& before, const BoardLayers& after, const CellArray& givens) {
    HistoryStep step;
    step.predictionBefore = before.prediction;
    step.predictionAfter = after.prediction;
    for (std::size_t i = 0; i < before.texts.size(); ++i) {
        if (!givens[i].isEmpty())
            continue;
        if (before.texts[i] == after.texts[i] && before.committed[i] == after.committed[i] &&
            before.marks[i] == after.marks[i])
            continue;
        step.cells.push_back({int(i), before.texts[i], before.committed[i], after.texts[i],
                              after.committed[i], before.marks[i], after.marks[i]});
    }
    if (step.cells.empty() && step.predictionBefore == step.predictionAfter)
        return false;
    steps_.resize(done_);
    steps_.push_back(std::move(step));
    ++done_;
    return true;
}

void History::RecordPuzzle(const BoardLayers& before, const PuzzleSetup& setupBefore,
                           const BoardLayers& after, const PuzzleSetup& setupAfter) {
    HistoryStep step;
    step.predictionBefore = before.prediction;
    step.predictionAfter = after.prediction;
    for (std::size_t i = 0; i < before.texts.size(); ++i)
        if (before.texts[i] != after.texts[i] || before.committed[i] != after.committed[i] ||
            before.marks[i] != after.marks[i])
            step.cells.push_back({int(i), before.texts[i], before.committed[i], after.texts[i],
                                  after.committed[i], before.marks[i], after.marks[i]});
    step.puzzle.emplace(setupBefore, setupAfter);
    steps_.resize(done_);
    steps_.push_back(std::move(step));
    ++done_;
}

const HistoryStep* History::Undo(BoardLayers& board) {
    if (!CanUndo())
        return nullptr;
    const HistoryStep& step = steps_[--done_];
    for (const CellChange& c : step.cells) {
        board.texts[std::size_t(c.index)] = c.textBefore;
        board.committed[std::size_t(c.index)] = c.committedBefore;
        board.marks[std::size_t(c.index)] = c.marksBefore;
    }
    board.prediction = step.predictionBefore;
    return &step;
}

const HistoryStep* History::Redo(BoardLayers& board) {
    if (!CanRedo())
        return nullptr;
    const HistoryStep& step = steps_[done_++];
    for (const CellChange& c : step.cells) {
        board.texts[std::size_t(c.index)] = c.textAfter;
        board.committed[std::size_t(c.index)] = c.committedAfter;
        board.marks[std::size_t(c.index)] = c.marksAfter;
    }
    board.prediction = step.predictionAfter;
    return &step;
}

void History::Clear() {
    steps_.clear();
    done_ = 0;
}

} // namespace kalvo
