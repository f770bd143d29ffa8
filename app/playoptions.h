// Two choices of the player, both off until turned on and kept in the settings section of the saves
// file under keys of their own, which the gradient settings' reader passes over and the list of saves
// never shows: resume the kept game at every start, and the game's time in the window's title.
#pragma once

#include <QString>

namespace kalvo {

// On when the saves file says "1" under the key; without a saves file, the last choice of this run.
bool ResumeAtStart();
bool TimeInTitle();
// Store the choice at once; a failing write throws PlatformError and the choice stays as it was.
void SetResumeAtStart(bool on);
void SetTimeInTitle(bool on);

inline QString ResumeAtStartWords(bool on) {
    return on ? QStringLiteral("已打开：每次启动都接着玩上次没完成的游戏。")
              : QStringLiteral("已关闭：启动时不接着玩上次的游戏，需要时按Ctrl+O。");
}
inline QString TimeInTitleWords(bool on) {
    return on ? QStringLiteral("已打开：标题栏显示这局用时。") : QStringLiteral("已关闭：标题栏不显示用时。");
}

} // namespace kalvo
