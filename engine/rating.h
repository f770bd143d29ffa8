// How hard a board is: the hardest step on the simplest path through it, each step the simplest one
// available, on one ladder of techniques. The ladder is also the order the step finder tries them
// in, so a rating and an explanation never disagree about what is simpler.
#pragma once

#include "engine/solver.h"
#include "engine/steps.h"

#include <array>

namespace kalvo::solver {

// One row of the ladder: a technique, its rating, its Chinese name (the one table of the step
// finder). inBox is the rating where the house that matters is a box (a hidden single in a box, a
// digit of a box that points along a line), inLine where it is a row or a column; the two differ
// only for those two techniques.
struct LadderRow {
    Technique technique;
    double inBox;
    double inLine;
    const char* name; // UTF-8
};

inline constexpr std::array<LadderRow, 22> Ladder = {{
    {Technique::HiddenSingle, 1.2, 1.5, "摒除"},
    {Technique::NakedSingle, 2.3, 2.3, "唯一余数"},
    {Technique::LockedCandidates, 2.6, 2.8, "区块摒除"},
    {Technique::NakedPair, 3.0, 3.0, "数对"},
    {Technique::XWing, 3.2, 3.2, "X-Wing"},
    {Technique::HiddenPair, 3.4, 3.4, "隐性数对"},
    {Technique::NakedTriple, 3.6, 3.6, "三数组"},
    {Technique::Swordfish, 3.8, 3.8, "剑鱼"},
    {Technique::HiddenTriple, 4.0, 4.0, "隐性三数组"},
    {Technique::XYWing, 4.2, 4.2, "XY-Wing"},
    {Technique::XYZWing, 4.4, 4.4, "XYZ-Wing"},
    {Technique::UniqueRectangle, 4.6, 4.6, "唯一矩形"},
    {Technique::NakedQuad, 5.0, 5.0, "四数组"},
    {Technique::Jellyfish, 5.2, 5.2, "水母"},
    {Technique::HiddenQuad, 5.4, 5.4, "隐性四数组"},
    {Technique::Skyscraper, 5.5, 5.5, "摩天楼"},
    {Technique::TwoStringKite, 5.5, 5.5, "双线风筝"},
    {Technique::WWing, 5.6, 5.6, "W-Wing"},
    {Technique::SimpleColouring, 6.2, 6.2, "染色"},
    {Technique::XChain, 6.6, 6.6, "X链"},
    {Technique::XYChain, 6.8, 6.8, "XY链"},
    {Technique::Chain, 7.0, 7.0, "交替推理链"},
}};

// The row of a technique.
constexpr const LadderRow& LadderRowOf(Technique technique) {
    for (const LadderRow& row : Ladder)
        if (row.technique == technique)
            return row;
    return Ladder[0];
}

// The rating of a technique; house: for singles and locked candidates, the kind of house where the
// digit is confined (a box rates lower than a line).
constexpr double LadderRating(Technique technique, House::Kind house = House::Kind::Box) {
    const LadderRow& row = LadderRowOf(technique);
    return house == House::Kind::Box ? row.inBox : row.inLine;
}

// The rating of a board.
struct Rating {
    bool solved = false; // the techniques reach a full board
    double score = 0.0;  // the hardest step's rating (see RateBoard when not solved)
    Technique hardest = Technique::NakedSingle;
};

// The rating of a board: the hardest step on the simplest path (each step the simplest available).
// uniqueKnown: the board is known to have one solution, so uniqueness techniques may be used.
// ceiling > 0: stop as soon as a step rated above ceiling would be needed; then solved is false and
// score is that step's rating (so a generator can reject a candidate quickly). When no technique
// finds a step (or the board breaks the rules), solved is false and score is the hardest step made
// before, hardest its technique.
Rating RateBoard(const Digits& board, bool uniqueKnown, double ceiling = 0.0);

} // namespace kalvo::solver
