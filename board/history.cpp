#include "board/history.h"

#include "board/cellentry.h"

#include <algorithm>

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
    // A step is what the player can see change: a digit, a mark or the mode. A text that changes only
    // under a committed digit's picture (Backspace on a drawn digit, a tentative digit typed behind
    // one) leaves the board as it looked, and a step of it would make Ctrl+Z seem to do nothing. It
    // joins the step before, so that undoing that step still brings back the board it started from;
    // like any change, it ends what could be redone.
    // A digit's picture, or else the cell's text: a text and the same digit's picture look different.
    const auto shows = [](const QString& text, const QString& committed) {
        return PictureDigit(committed) != 0 ? QStringLiteral("picture ") + committed : text;
    };
    const bool seen = std::any_of(step.cells.begin(), step.cells.end(), [&](const CellChange& c) {
        return shows(c.textBefore, c.committedBefore) != shows(c.textAfter, c.committedAfter) ||
               c.marksBefore != c.marksAfter;
    });
    if (!seen && step.predictionBefore == step.predictionAfter) {
        if (step.cells.empty())
            return false;
        steps_.resize(done_);
        if (done_ > 0) {
            std::vector<CellChange>& last = steps_[done_ - 1].cells;
            for (const CellChange& change : step.cells) {
                const auto at =
                    std::lower_bound(last.begin(), last.end(), change.index,
                                     [](const CellChange& c, int index) { return c.index < index; });
                if (at != last.end() && at->index == change.index) {
                    at->textAfter = change.textAfter;
                    at->committedAfter = change.committedAfter;
                    at->marksAfter = change.marksAfter;
                } else {
                    last.insert(at, change);
                }
            }
        }
        return false;
    }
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
