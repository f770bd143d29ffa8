// The words a player reads for what the solver finds: the next step and why, the check so far, a
// cell's candidates, the number of solutions, and why a pasted puzzle is refused. Rows, columns and
// boxes are named as a player counts them, from 1: 第3行第5列, 第2宫 (boxes left to right, then top
// to bottom).
#pragma once

#include "engine/check.h"
#include "engine/puzzletext.h"
#include "engine/rating.h"
#include "engine/solver.h"
#include "engine/steps.h"

#include <QString>

#include <string_view>
#include <vector>

namespace kalvo {

// "第3行第5列" for a CellIndex.
QString CellName(int cellIndex);
// "第3行", "第5列" or "第2宫".
QString HouseName(const solver::House& house);
// The technique's name on the ladder: 唯一余数, 摒除, 区块摒除, 数对, … 剑鱼, 摩天楼, X链, 唯一矩形.
QString TechniqueName(solver::Technique technique);

// A puzzle's rating in a message: "难度 6.6：X链"; or why there is none. count: the puzzle's
// solutions counted up to two.
QString RatingWords(const solver::Rating& rating, solver::SolutionCount count);

// The next step in a message: the cell, its digit and the reasons, each elimination named; or why
// there is no step.
QString StepWords(const solver::StepResult& result);

// The check so far. wrongCells: the player's digits that belong to no solution of the givens
// (CellIndex order, as the solver gives them); boardSolvable: whether the board as it stands still
// has a solution; givensSolvable: whether the givens alone have one.
QString CheckSoFarWords(const std::vector<int>& wrongCells, bool boardSolvable, bool givensSolvable);
// The same, and where the board has no solution though no digit alone is wrong, the clash or the
// first digit that leaves it with none; board gives the digits named.
QString CheckSoFarWords(const CheckSoFarResult& result, const solver::Digits& board);

// The candidates of one cell: the digits it may take, or what it already holds.
QString CandidatesWords(int cellIndex, const solver::Digits& board, bool isGiven);

// How many solutions the board as it stands has.
QString SolutionCountWords(solver::SolutionCount count);

// Where a puzzle text came from, for the words of its refusal.
enum class PuzzleSource { Clipboard, Argument };
// Why a pasted text (or the command line's --puzzle) was refused; text is what was read (UTF-8), to
// show a character it holds.
QString PasteErrorWords(const solver::ParsedPuzzle& parsed, std::string_view text,
                        PuzzleSource source = PuzzleSource::Clipboard);
// Said once when a pasted puzzle has more than one solution.
QString SeveralSolutionsNotice();

// The hint's answer when the board as it stands has no solution, so no digit can be given.
QString HintNoSolutionWords();

} // namespace kalvo
