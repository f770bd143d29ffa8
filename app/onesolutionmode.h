// Whether "新 游 戏" makes puzzles of one solution that every step can be reasoned out of, or cuts
// them the level box's usual way. The player's choice, kept in the settings section of the saves file
// under a key of its own, which the gradient settings' reader passes over.
#pragma once

#include <QString>

namespace kalvo {

// On when the saves file says "1" under the key; off when it is missing or says anything else.
// Without a saves file (start-up could not set it up), the last choice made in this run.
bool OneSolutionMode();

// Stores the choice at once. A failing write throws PlatformError naming the file, and the mode
// stays as it was.
void SetOneSolutionMode(bool on);

// What the key says after turning the mode on or off.
inline QString OneSolutionModeWords(bool on) {
    return on ? QStringLiteral("已打开：新游戏只出唯一解的题，每一步都能推出来。")
              : QStringLiteral("已关闭：新游戏按原来的方式出题，这样的题可能有多个解。");
}

// "新 游 戏"'s tooltip: its keys and its kin's, and whether puzzles of one solution are on.
inline QString NewGameToolTip(bool oneSolution) {
    return QStringLiteral("开始新游戏（按所选等级）：Ctrl+N\n"
                          "粘贴题目开新局：Ctrl+V（一行81个字符，或九行的格子、带表格线的格子、"
                          "用逗号或制表符分隔的表格）\n"
                          "复制题目：Ctrl+C\n"
                          "只出唯一解的题：Ctrl+U（现在%1）")
        .arg(oneSolution ? QStringLiteral("开着") : QStringLiteral("关着"));
}

} // namespace kalvo
