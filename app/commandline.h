// The command line: puzzles printed without a window (--generate), a puzzle put in play at start
// (--puzzle), --help and --version. Qt's own options (-platform, -style, …) are accepted beside any of
// them and left for QApplication to read; anything else ends the program with status 2 and its reason,
// before a window opens.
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
};

// Reads the options; prints the puzzles, the help, the version or an error on out and err. An error
// (an argument it does not take, a missing, repeated or bad value, an option without the one it goes
// with, a puzzle text the paste key would refuse) gives status 2 and its reason on err, beginning
// "kalvo:". Output that cannot be written (a full disk) gives status 1.
CommandLine ReadCommandLine(int argc, const char* const* argv, std::FILE* out, std::FILE* err);

// The version, as debian/changelog's newest entry names it.
const char* VersionText();

} // namespace kalvo
