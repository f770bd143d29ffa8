// The command line: puzzles printed without a window (--generate), a puzzle put in play at start
// (--puzzle), the kept game resumed (--resume), the record printed (--record), and --help. Anything else on
// the line is left to Qt, as before these options were made.
#pragma once

#include "engine/puzzletext.h"

#include <cstdio>
#include <optional>

namespace kalvo {

struct CommandLine {
    // Set when the program ends here without a window, with this status.
    std::optional<int> exitStatus;
    // The puzzle that --puzzle puts in play once the window is open.
    std::optional<solver::ParsedPuzzle> puzzle;
    // --resume: the game kept from the last run, once the window is open (none kept: status 2).
    bool resume = false;
    // --record: the record of solved games printed, without a window.
    bool record = false;
};

// Reads the options; prints the puzzles, the help or an error on out and err. An error (an option it
// does not take with --generate, a missing or bad value, a puzzle text the paste key would refuse)
// gives status 2 and its reason on err.
CommandLine ReadCommandLine(int argc, const char* const* argv, std::FILE* out, std::FILE* err);

} // namespace kalvo
