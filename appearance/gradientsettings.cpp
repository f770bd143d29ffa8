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

TColor readColor(const IniFile& file, const QString& key, TColor defaultColor) {
    // A text with no colour value counts as missing rather than stopping start-up.
    return StringToColor(file.ReadString(Section, key, QString())).value_or(defaultColor);
}

} // namespace

void ReadGradientSettings() {
    if (!SaveFile)
        return;
    GradientStartColor = readColor(*SaveFile, StartKey, DefaultGradientStartColor);
    GradientEndColor = readColor(*SaveFile, EndKey, DefaultGradientEndColor);
    GradientDirection = SaveFile->ReadInteger(Section, DirectionKey, DefaultGradientDirection);
}

void WriteGradientSettings(IniFile& file, TColor startColor, TColor endColor, int direction) {
    file.WriteString(Section, StartKey, ColorToString(startColor));
    file.WriteString(Section, EndKey, ColorToString(endColor));
    file.WriteInteger(Section, DirectionKey, direction);
}

void WriteDefaultGradientSettings(IniFile& file) {
    WriteGradientSettings(file, DefaultGradientStartColor, DefaultGradientEndColor,
                          RestoredGradientDirection);
}

} // namespace kalvo
