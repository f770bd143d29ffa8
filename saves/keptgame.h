// The game in play kept in a file of the game's own, so that no way of ending the program loses it:
// written whole within a second of every change and at every way of closing, read back by the resume
// key, `kalvo --resume` and, when the player asks for it, at every start.
//
// The file is INI text in code page 936, one section "kvjixu", written as one atomic replacement
// under the folder lock, so it always holds one whole game: with two windows open, the later write
// wins whole. Plain values and a file: no window.
#pragma once

#include "app/gamestate.h"
#include "board/pencilmarks.h"
#include "platform/inifile.h"

#include <QString>
#include <QStringList>

#include <utility>

namespace kalvo {

// The game as it stands: both layers of the board, the puzzle, the marks, prediction mode, the
// selected cell, how the game began and what helped, and its time so far.
struct KeptGame {
    CellArray texts;
    CellArray committed;
    CellArray givens;
    CellArray solution;
    MarkArray marks{};
    bool prediction = false;
    int current = 0; // CellIndex of the selected cell
    PlayInfo play;
    qint64 elapsedMs = 0;
    bool operator==(const KeptGame&) const = default;
};

// "kvjixu.ini" in the state folder (platform/programfolder.h).
QString KeptGameFileName();
QString KeptGameSection();

// The section's keys and values in the order they are written. `owner` names the window that wrote
// it, so that a window forgets only a game of its own.
QList<std::pair<QString, QString>> EncodeKeptGame(const KeptGame& game, const QString& owner);
// The keys EncodeKeptGame writes, owner first, in its order.
QStringList KeptGameKeys();
// A game from the values of KeptGameKeys (owner first), or nothing when any is missing or is not
// what EncodeKeptGame writes.
std::optional<KeptGame> DecodeKeptGame(const QStringList& values);

enum class KeptStatus {
    None,    // no file, or no game in it
    Damaged, // a game that cannot be read back whole, or a file that cannot be read
    Kept,
};
struct KeptRead {
    KeptStatus status = KeptStatus::None;
    KeptGame game;
};
KeptRead ReadKeptGame(const IniFile& file);

// Puts the game in the file in place of any other, in one replacement. Throws PlatformError when the
// file cannot be written; the file is then as it was.
void WriteKeptGame(IniFile& file, const KeptGame& game, const QString& owner);
// Takes the game out of the file when `owner` wrote it: a game another window kept since stays.
void ForgetKeptGame(IniFile& file, const QString& owner);

// What the resume key says when there is nothing to resume, or when the file is damaged.
inline QString NoKeptGameMessage() {
    return QStringLiteral("没有保存下来的未完成游戏。");
}
inline QString DamagedKeptGameMessage() {
    return QStringLiteral("上次未完成的游戏已损坏，无法接着玩！");
}

} // namespace kalvo
