// The one game's state: plain module-level variables that every handler reads and writes directly.
#pragma once

#include "platform/inifile.h"
#include "platform/tcolor.h"

#include <QString>

#include <array>
#include <memory>

namespace kalvo {

// A cell value is empty or one digit "1" to "9".
using CellArray = std::array<QString, 81>;

// Position of a cell in every 81-element array and every 81-character board text: column first.
constexpr int CellIndex(int col, int row) {
    return col * 9 + row;
}

extern int CurrentCol;
extern int CurrentRow;
extern int TemplateCount;
extern std::unique_ptr<IniFile> TemplateFile; // null until start-up creates it
extern std::unique_ptr<IniFile> SaveFile;     // null until start-up creates it
extern CellArray SolutionCells;
extern CellArray GivenCells;
extern CellArray CommittedCells;
extern bool GameActive;
extern TColor GradientStartColor;
extern TColor GradientEndColor;
extern int GradientDirection;

// How the game in play began, and what happened to it that decides whether it enters the record.
enum class GameStart {
    None,        // no game since start
    NewGame,     // "新 游 戏" or Ctrl+N, cut the usual way
    OneSolution, // "新 游 戏" or Ctrl+N with puzzles of one solution on
    Custom,      // "自 定 义"
    Pasted,      // Ctrl+V, or a puzzle given on the command line
    Loaded,      // a named save
};

struct PlayInfo {
    GameStart start = GameStart::None;
    int level = 2;         // 1 to 6, "学前" to "博士后": the level chosen when the game began
    bool replayed = false; // "重玩本局游戏" started it over
    bool hinted = false;   // "小 助 手" (F3) wrote a digit
    bool stepped = false;  // Shift+F3 showed a step
    bool finished = false; // "核查答案" said right: the game is done, no longer kept or timed
    bool operator==(const PlayInfo&) const = default;
};

// The game in play: how it began and what helped. Set by every command that starts a game.
extern PlayInfo CurrentPlay;

// A game enters the record when it was begun by "新 游 戏" (either way of cutting) and never
// started over: a custom board, a pasted or loaded puzzle and a replay are not the same contest.
inline bool CountsForRecord(const PlayInfo& play) {
    return (play.start == GameStart::NewGame || play.start == GameStart::OneSolution) && !play.replayed;
}

// Back to the values before start-up: every array empty, the numbers 0, no INI objects, no game.
// The program never calls it; tests do between cases.
void ResetGameState();

} // namespace kalvo
