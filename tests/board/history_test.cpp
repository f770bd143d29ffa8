// The undo history on plain boards: what a step keeps, what undo and redo put back, and a long run of
// random steps, undos and redos against a model that keeps every board whole.
#include "board/history.h"

#include "board/cellentry.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace kalvo;

namespace {

QString digit(int d) {
    return d == 0 ? QString() : QString::number(d);
}

BoardLayers withCell(BoardLayers board, int index, const char* text, const char* committed) {
    board.texts[std::size_t(index)] = QString::fromLatin1(text);
    board.committed[std::size_t(index)] = QString::fromLatin1(committed);
    return board;
}

const CellArray NoGivens{};

} // namespace

TEST(History, AStepKeepsBothLayersOfTheCellsItChangedAndUndoRedoPutThemBack) {
    History history;
    const BoardLayers empty;
    const BoardLayers one = withCell(empty, 40, "5", "5");
    const BoardLayers two = withCell(withCell(one, 3, "7", ""), 40, "", "5"); // two cells in one step
    ASSERT_TRUE(history.Record(empty, one, NoGivens));
    ASSERT_TRUE(history.Record(one, two, NoGivens));

    BoardLayers board = two;
    const HistoryStep* step = history.Undo(board);
    ASSERT_NE(step, nullptr);
    ASSERT_EQ(step->cells.size(), 2u);
    EXPECT_EQ(step->cells[0].index, 3);
    EXPECT_EQ(step->cells[1].index, 40);
    EXPECT_EQ(board, one);
    EXPECT_NE(history.Undo(board), nullptr);
    EXPECT_EQ(board, empty);
    EXPECT_EQ(history.Undo(board), nullptr) << "nothing left to undo";
    EXPECT_EQ(board, empty);
    EXPECT_NE(history.Redo(board), nullptr);
    EXPECT_NE(history.Redo(board), nullptr);
    EXPECT_EQ(board, two);
    EXPECT_EQ(history.Redo(board), nullptr) << "nothing left to redo";
    EXPECT_EQ(board, two);
}

TEST(History, NoChangeIsNoStepAndANewStepDropsWhatCouldBeRedone) {
    History history;
    const BoardLayers empty;
    const BoardLayers a = withCell(empty, 0, "1", "1");
    const BoardLayers b = withCell(a, 1, "2", "2");
    history.Record(empty, a, NoGivens);
    history.Record(a, b, NoGivens);
    EXPECT_FALSE(history.Record(b, b, NoGivens)) << "a refused command, a key that typed what was there";
    EXPECT_EQ(history.UndoCount(), 2u);

    BoardLayers board = b;
    history.Undo(board);
    EXPECT_FALSE(history.Record(board, board, NoGivens));
    EXPECT_TRUE(history.CanRedo()) << "a step that changed nothing keeps the redo";
    const BoardLayers c = withCell(board, 2, "3", "3");
    EXPECT_TRUE(history.Record(board, c, NoGivens));
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(history.UndoCount(), 2u);

    history.Clear();
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.CanRedo());
}

// What the player sees of a board: each cell's picture or else its text, its marks, and the mode.
std::pair<std::vector<QString>, std::vector<MarkSet>> Looks(const BoardLayers& board) {
    std::vector<QString> shown;
    std::vector<MarkSet> marks;
    for (std::size_t i = 0; i < 81; ++i) {
        shown.push_back(PictureDigit(board.committed[i]) ? QStringLiteral("picture ") + board.committed[i]
                                                         : board.texts[i]);
        marks.push_back(board.marks[i]);
    }
    shown.push_back(board.prediction ? QStringLiteral("p") : QString());
    return {shown, marks};
}

// A committed digit's picture covers the cell's text: a text changed under it changes nothing the
// player sees and is no step; beside a change that shows, it goes into the step with it.
TEST(History, ATextChangedUnderAPictureIsNoStep) {
    const BoardLayers drawn = withCell(BoardLayers{}, 40, "5", "5");
    const struct {
        const char* what;
        BoardLayers after;
        bool step;
    } cases[] = {
        {"Backspace on a drawn digit", withCell(drawn, 40, "", "5"), false},
        {"a tentative digit behind a picture", withCell(drawn, 40, "8", "5"), false},
        {"the digit taken off", withCell(drawn, 40, "", ""), true},
        {"another digit drawn", withCell(drawn, 40, "7", "7"), true},
        {"a digit typed, not yet drawn, where none is", withCell(withCell(drawn, 40, "", "5"), 41, "3", ""),
         true},
        {"and beside it a text under the picture", withCell(withCell(drawn, 40, "", "5"), 41, "3", "3"),
         true},
    };
    for (const auto& c : cases) {
        History history;
        EXPECT_EQ(history.Record(drawn, c.after, NoGivens), c.step) << c.what;
        if (!c.step)
            continue;
        BoardLayers board = c.after;
        history.Undo(board);
        EXPECT_EQ(board, drawn) << c.what << ": the hidden text comes back with the step";
    }
    // Hidden, it joins the step before: undone, the board is the one that step started from; redone, the
    // one it ended with, hidden text and all.
    History history;
    const BoardLayers empty;
    ASSERT_TRUE(history.Record(empty, drawn, NoGivens));
    const BoardLayers erased = withCell(drawn, 40, "", "5");
    EXPECT_FALSE(history.Record(drawn, erased, NoGivens));
    BoardLayers board = erased;
    ASSERT_NE(history.Undo(board), nullptr);
    EXPECT_EQ(board, empty);
    ASSERT_NE(history.Redo(board), nullptr);
    EXPECT_EQ(board, erased);
    // The mode alone is a step: it decides what the next key does.
    BoardLayers predicting = drawn;
    predicting.prediction = true;
    EXPECT_TRUE(History().Record(drawn, predicting, NoGivens));
}

// The issue's own sequence: a tentative digit typed after the layer was applied, then the apply
// undone and redone. Each board comes back with the mode it had, which decides whether its texts are
// tentative and red or commit on the next release.
TEST(History, PredictionModeComesBackWithEveryStep) {
    History history;
    const BoardLayers off;
    BoardLayers on = off;
    on.prediction = true;
    const BoardLayers typed = withCell(on, 10, "4", ""); // a tentative digit
    BoardLayers applied = withCell(typed, 10, "4", "4"); // the layer applied, the mode off
    applied.prediction = false;
    BoardLayers onAgain = applied;
    onAgain.prediction = true;
    const BoardLayers typedAgain = withCell(onAgain, 20, "7", ""); // tentative after the apply
    const std::vector<BoardLayers> boards{off, on, typed, applied, onAgain, typedAgain};
    for (std::size_t k = 1; k < boards.size(); ++k)
        ASSERT_TRUE(history.Record(boards[k - 1], boards[k], NoGivens)) << k;

    BoardLayers board = boards.back();
    for (std::size_t k = boards.size() - 1; k-- > 0;) {
        ASSERT_NE(history.Undo(board), nullptr);
        EXPECT_EQ(board, boards[k]) << "undone to " << k;
    }
    for (std::size_t k = 1; k < boards.size(); ++k) {
        ASSERT_NE(history.Redo(board), nullptr);
        EXPECT_EQ(board, boards[k]) << "redone to " << k;
    }
    // A board whose mode the history did not see change (set from outside) still gets each step's.
    board.prediction = false;
    history.Undo(board);
    EXPECT_TRUE(board.prediction);
    board.prediction = false;
    history.Redo(board);
    EXPECT_TRUE(board.prediction);
}

// A step that replaced the puzzle keeps both setups and every cell, givens included; the steps of
// the game before it stay, under it, to be undone once it is.
TEST(History, APuzzleStepKeepsBothGamesWhole) {
    History history;
    CellArray oldGivens{};
    oldGivens[0] = QStringLiteral("1");
    const BoardLayers start = withCell(BoardLayers{}, 0, "1", "1");
    BoardLayers played = withCell(start, 5, "3", "3");
    played.prediction = true;
    ASSERT_TRUE(history.Record(start, played, oldGivens));
    PuzzleSetup before;
    before.givens = oldGivens;
    before.active = true;
    PuzzleSetup after;
    after.givens[0] = after.givens[1] = QStringLiteral("9");
    after.active = true;
    BoardLayers pasted = withCell(withCell(BoardLayers{}, 0, "9", "9"), 1, "9", "9");
    pasted.prediction = true;
    history.RecordPuzzle(played, before, pasted, after);

    BoardLayers board = pasted;
    const HistoryStep* step = history.Undo(board);
    ASSERT_NE(step, nullptr);
    ASSERT_TRUE(step->puzzle.has_value());
    EXPECT_EQ(step->puzzle->first, before);
    EXPECT_EQ(step->puzzle->second, after);
    EXPECT_EQ(board, played) << "the given cells of both puzzles are put back";
    EXPECT_FALSE(history.Undo(board)->puzzle.has_value());
    EXPECT_EQ(board, start);
    history.Redo(board);
    EXPECT_EQ(history.Redo(board)->puzzle->second, after);
    EXPECT_EQ(board, pasted);
}

TEST(History, GivenCellsAreLeftOut) {
    History history;
    CellArray givens{};
    givens[7] = QStringLiteral("9");
    BoardLayers before = withCell(BoardLayers{}, 7, "9", "9");
    const BoardLayers after = withCell(withCell(before, 7, "", ""), 8, "1", "1");
    ASSERT_TRUE(history.Record(before, after, givens));
    BoardLayers board = after;
    const HistoryStep* step = history.Undo(board);
    ASSERT_EQ(step->cells.size(), 1u);
    EXPECT_EQ(step->cells[0].index, 8);
    EXPECT_EQ(board.texts[7], QString()) << "undo never writes a given cell";
    EXPECT_FALSE(history.Record(before, withCell(before, 7, "", ""), givens)) << "a given alone is no step";
}

// Random steps of the kinds the board makes (a key's digit, an emptied text, a tentative digit, a
// layer applied or discarded, prediction mode turned on or off), with undo,
// redo and a new history between them. The model keeps each board whole, the history only the
// cells a step changed; both must agree on every board the player can reach.
TEST(History, LongRandomSequencesMatchAModelOfWholeBoards) {
    for (const unsigned seed : {1u, 2u, 3u, 20261215u}) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };

        CellArray givens{};
        BoardLayers board;
        for (int i = 0; i < 81; i += 1 + below(4)) {
            givens[std::size_t(i)] = digit(1 + below(9));
            board.texts[std::size_t(i)] = board.committed[std::size_t(i)] = givens[std::size_t(i)];
        }
        auto open = [&] {
            int i;
            do
                i = below(81);
            while (!givens[std::size_t(i)].isEmpty());
            return std::size_t(i);
        };

        History history;
        std::vector<BoardLayers> boards{board}; // boards[k]: after k steps
        std::size_t done = 0;

        for (int round = 0; round < 3000; ++round) {
            const int kind = below(20);
            if (kind < 9) {
                BoardLayers after = board;
                switch (kind % 5) {
                case 0: { // a digit typed and, outside prediction mode, committed
                    const auto i = open();
                    after.texts[i] = digit(1 + below(9));
                    if (!after.prediction)
                        after.committed[i] = after.texts[i];
                    break;
                }
                case 1: // a text emptied by a key
                    after.texts[open()].clear();
                    break;
                case 2: { // the cell cleared, or a hint
                    const auto i = open();
                    after.texts[i] = after.committed[i] = digit(below(10));
                    break;
                }
                case 3: // the layer applied or discarded, leaving prediction mode
                    for (std::size_t i = 0; i < 81; ++i)
                        if (below(2))
                            after.committed[i] = after.texts[i];
                        else
                            after.texts[i] = after.committed[i];
                    after.prediction = false;
                    break;
                default: // a press and a release on two cells, the mouse moving between them
                    after.texts[open()] = digit(below(10));
                    after.committed[open()] = digit(below(10));
                    break;
                }
                const bool step = history.Record(board, after, givens);
                EXPECT_EQ(step, Looks(after) != Looks(board)) << "round " << round;
                if (step) {
                    boards.resize(done + 1);
                    boards.push_back(after);
                    ++done;
                } else if (after != board) {
                    // Hidden under pictures: part of the last step, and the end of what could be redone.
                    boards.resize(done + 1);
                    boards[done] = after;
                }
                board = after;
            } else if (kind < 11) {
                BoardLayers after = board; // the mode turned on or off: a step of its own
                after.prediction = !after.prediction;
                EXPECT_TRUE(history.Record(board, after, givens));
                boards.resize(done + 1);
                boards.push_back(after);
                ++done;
                board = after;
            } else if (kind < 15) {
                const bool can = done > 0;
                EXPECT_EQ(history.Undo(board) != nullptr, can) << "round " << round;
                if (can) {
                    --done;
                    EXPECT_EQ(board, boards[done]) << "round " << round;
                }
            } else if (kind < 19) {
                const bool can = done + 1 < boards.size();
                EXPECT_EQ(history.Redo(board) != nullptr, can) << "round " << round;
                if (can) {
                    ++done;
                    EXPECT_EQ(board, boards[done]) << "round " << round;
                }
            } else if (below(10) == 0) { // now and then a new history on the same board
                history.Clear();
                boards.assign(1, board);
                done = 0;
            }
            EXPECT_EQ(history.UndoCount(), done);
            EXPECT_EQ(history.RedoCount(), boards.size() - 1 - done);
            for (std::size_t i = 0; i < 81; ++i) {
                if (!givens[i].isEmpty()) {
                    ASSERT_TRUE(board.texts[i] == givens[i] && board.committed[i] == givens[i]);
                }
            }
            if (::testing::Test::HasFailure())
                return;
        }
    }
}
