// The gradient settings in section "jbcolor" of the saves file: read once at start-up, written by
// the settings dialog, and taking effect at the next start.
#pragma once

#include "platform/tcolor.h"

#include <QString>

namespace kalvo {

class IniFile;

// What a missing or unreadable setting reads as.
constexpr TColor DefaultGradientStartColor = clCream;
constexpr TColor DefaultGradientEndColor = clPurple;
constexpr int DefaultGradientDirection = 0;
// What "恢复默认" stores as the direction: the vertical gradient, unlike the horizontal one that a
// missing key reads as.
constexpr int RestoredGradientDirection = 1;

// Reads the start colour, end colour and direction from SaveFile into the game state. A missing file,
// section or key, or a colour text with no colour value, takes the default; nothing is shown. Without
// a SaveFile (start-up stopped earlier) the values stay as they are.
void ReadGradientSettings();

// "qishi", "zhongzhi" and "fangxian", each written at once and in that order. A failing write throws
// PlatformError naming the file, and the writes after it do not happen.
void WriteGradientSettings(IniFile& file, TColor startColor, TColor endColor, int direction);
// The values "恢复默认" stores: "clCream", "clPurple" and 1.
void WriteDefaultGradientSettings(IniFile& file);

// What the colour commands say when start-up could not set up the saves file: nothing can be stored.
inline QString NoSettingsFileMessage() {
    return QStringLiteral("存档文件无法使用，不能保存窗体颜色设置！");
}

} // namespace kalvo
