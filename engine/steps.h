// The next step explained: techniques tried simplest first, as a player would, over the candidates
// of the solver. A step is a value (the cell, its digit, the technique, the houses and eliminations
// behind it); the words a player reads are made from it elsewhere, so the engine holds no text.
#pragma once

#include "engine/solver.h"

#include <vector>

namespace kalvo::solver {

// A row, a column or a box, each numbered 0 to 8 (boxes left to right, then top to bottom: box 0 is
// columns 0-2 of rows 0-2, box 1 columns 3-5 of rows 0-2, … box 8 columns 6-8 of rows 6-8).
struct House {
    enum class Kind { Row, Column, Box };
    Kind kind = Kind::Row;
    int number = 0;
    friend bool operator==(const House&, const House&) = default;
};

// In the order of the ladder (engine/rating.h): a later technique is never simpler than an earlier one.
enum class Technique {
    NakedSingle,      // 唯一余数: the cell has one candidate
    HiddenSingle,     // 摒除: the digit has one place in a house
    LockedCandidates, // 区块摒除: within one house the digit lies in one line or box only
    NakedPair,
    XWing,
    HiddenPair,
    NakedTriple,
    Swordfish,
    HiddenTriple,
    XYWing,  // a two-candidate cell and two of its peers, each holding one of its candidates and a third
    XYZWing, // a three-candidate cell and two two-candidate peers, each holding the third and one other
    UniqueRectangle, // four cells that would let two digits swap: only on a board with one solution
    NakedQuad,
    Jellyfish,
    HiddenQuad,
    Skyscraper,      // one digit, two lines each with two places, one end of each in a shared line
    TwoStringKite,   // one digit, a row and a column each with two places, one end of each in a box
    WWing,           // two cells with the same two candidates, joined by a line where one has two places
    SimpleColouring, // one digit's cells of two places coloured in turn
    XChain,          // a chain over one digit
    XYChain,         // a chain of two-candidate cells
    Chain,           // an alternating chain over any links
};

// One candidate of a chain, and the link that leads to it from the one before. A chain starts from
// a candidate taken to be false; the links then alternate: a strong one (of two candidates one is
// true, so the next is true), a weak one (at most one is true, so the next is false), and so on; it
// ends with a strong link, on a candidate that is then true.
struct ChainLink {
    int cell = 0;
    int digit = 0;       // 1 to 9
    bool inCell = false; // the link joins two candidates of one cell; else two cells of house
    House house;
    friend bool operator==(const ChainLink&, const ChainLink&) = default;
};

// One elimination that the step relies on: the pattern found, and the candidates it removes.
struct Elimination {
    Technique technique = Technique::LockedCandidates;
    // The houses the pattern lies in: for locked candidates the house where the digit is confined
    // first, then the house the removals are made in; for subsets the one house; for a fish (X-Wing,
    // Swordfish, Jellyfish) the base lines first, then as many cover lines; for an XY-Wing and an
    // XYZ-Wing the house the pivot shares with each pincer; for a unique rectangle of the fourth
    // type the house where one digit has only the two places. The cells are in CellIndex order,
    // but for a wing: the pivot, then the pincer in the first house, then the other; for a unique
    // rectangle: its corners, those with only its two digits first; for simple colouring: the cells
    // of one colour (otherCells the other's).
    std::vector<House> houses;
    std::vector<int> cells;        // the pattern's cells
    DigitSet digits = 0;           // the pattern's digits
    std::vector<int> removedFrom;  // cells that lose candidates, CellIndex order
    DigitSet removed = 0;          // the candidates they lose
    std::vector<int> otherCells{}; // simple colouring: the second colour
    // A unique rectangle's type (1, 2 or 4); simple colouring: 1 when cells that see both colours
    // lose the digit, 2 when two cells of the first colour share the first house.
    int kind = 0;
    std::vector<ChainLink> chain{}; // Skyscraper, Two-String Kite, W-Wing and the chains: the links
};

struct Step {
    int cell = 0;                                 // CellIndex of the cell that can be filled
    int digit = 0;                                // 1 to 9
    Technique placement = Technique::NakedSingle; // NakedSingle or HiddenSingle
    House house; // for a hidden single: the house where the digit has one place
    // The eliminations, in the order made, without which the placement would not be found; empty
    // when the placement follows from the board's digits alone.
    std::vector<Elimination> eliminations;
};

// What the step finder found on a board.
enum class StepOutcome {
    Found,      // step holds the next step
    Full,       // no empty cell
    Mistake,    // the board has no solution
    Several,    // the board has several solutions from here, and no technique finds a step
    NeedsTrial, // one solution, but the techniques find no step: the next one needs trial
};

struct StepResult {
    StepOutcome outcome = StepOutcome::Full;
    Step step; // meaningful when outcome is Found
};

// Finds the simplest next step: a naked single on the board as it stands (cells taken row by row),
// else a hidden single (boxes first, then rows, then columns), else eliminations that lead to one:
// one elimination that does, the simplest technique first (in the order of the ladder,
// engine/rating.h), before a sequence of several; of a sequence only the eliminations the placement
// needs are kept. Of the chains the shortest comes first. Unique rectangles are used only when the board has
// one solution from here. The board is not changed.
//
// The board is judged first: one that breaks the rules (full or not) or has no solution is a
// Mistake even where a single could still be placed, since a step built on a wrong digit would
// mislead. A board with several solutions still gets a step when a technique finds one (it holds
// in every solution); Several and NeedsTrial say only why no technique found one. Full is a full
// board that keeps the rules.
StepResult FindNextStep(const Digits& board);

// True when FindNextStep, asked again after each step it gives with that step's digit placed, fills
// the whole board: every step explained, none needing trial. A board filled that way has exactly one
// solution, since each step holds in every solution. Takes the same steps as FindNextStep but skips
// its judging of the board and the pruning of the eliminations, so a generator can ask it for every
// candidate puzzle. hardest, when given, gets the most advanced technique made on the way (of the
// eliminations as made, before pruning).
bool SolvesStepByStep(const Digits& board, Technique* hardest = nullptr);

} // namespace kalvo::solver
