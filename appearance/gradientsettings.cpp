#include "appearance/gradientsettings.h"

#include "app/gamestate.h"
#include "platform/colortext.h"
#include "platform/inifile.h"

namespace kalvo {

namespace {

const QString Section = QStringLiteral("jbcolor");
const QString StartKey = QStringLiteral("qishi");
const QString EndKey = QStringLiteral("zhongzhi");
const QString DirectionKey = QStringLiteral("fangxian");

// A text with no colour value counts as missing rather than stopping start-up.
TColor readColor(const QString& text, TColor defaultColor) {
    return StringToColor(text).value_or(defaultColor);
}

} // namespace

void ReadGradientSettings() {
    if (!SaveFile)
        return;
    // One reading of the file, so settings saved meanwhile by another copy of the game come in whole.
    const QStringList texts = SaveFile->ReadStrings(Section, {StartKey, EndKey, DirectionKey}, QString());
    GradientStartColor = readColor(texts[0], DefaultGradientStartColor);
    GradientEndColor = readColor(texts[1], DefaultGradientEndColor);
    int direction = 0;
    GradientDirection = ParseIniInteger(texts[2], direction) ? direction : DefaultGradientDirection;
}

void WriteGradientSettings(IniFile& file, TColor startColor, TColor endColor, int direction) {
    // One replacement of the file: a reader sees the new settings whole or the old ones.
    file.WriteStrings(Section, {{StartKey, ColorToString(startColor)},
                                {EndKey, ColorToString(endColor)},
                                {DirectionKey, QString::number(direction)}});
}

void WriteDefaultGradientSettings(IniFile& file) {
    WriteGradientSettings(file, DefaultGradientStartColor, DefaultGradientEndColor,
                          RestoredGradientDirection);
}

} // namespace kalvo
