// Saved games in the saves file: one section per save, listed, written, read back and erased
// through the INI layer only, so every call sees the file as it is on disk now.
#pragma once

#include "platform/inifile.h"
#include "saves/savetexts.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace kalvo {

// The section of the gradient settings, which shares the file with the saves.
inline QString SettingsSectionName() {
    return QStringLiteral("jbcolor");
}

// The listing of section names holds this many bytes: each name with a terminating zero, and one
// more zero that ends the list.
inline constexpr qsizetype SectionListCapacity = IniSectionListBytes;

// The names of the saves in file order: every section but the first one spelt exactly "jbcolor".
QStringList SaveNames(const QStringList& sections);
QStringList ListSaves(const IniFile& file);

enum class SaveOutcome {
    Saved,
    EmptyName,
    ReservedName,   // "jbcolor" in any letter case: it would write into the settings
    UnstorableName, // the INI layer could not list it or find it again under the same text
    ListFull,       // a new section would fall outside the listing, so it could never be loaded
    UnsavableBoard, // the board holds a text that a load would refuse
};

// Why a name can never come back as the same save, or Saved when it can. Reads nothing.
SaveOutcome CheckSaveName(const QString& name);
// Whether a new section of that name still fits into the listing after the sections listed now.
bool FitsInSectionList(const QStringList& sections, const QString& name);

// Writes "shuju", "bcdaan" and "bcmonban" in that order under the name, all three in one replacement
// of the file, replacing a save of the same name in any letter case, unless the save could not be
// listed and loaded back: then nothing is written and the outcome says why. Throws PlatformError
// when the file cannot be written; the file is then as it was.
// The pencil marks' text (EncodeMarks) goes under the marks key after the three; a game without
// marks writes no marks key, unless it replaces a save that had marks. The game's time, when given,
// goes under the time key last.
SaveOutcome SaveGame(IniFile& file, const QString& name, const SaveTexts& texts,
                     const QString& marks = QString(), std::optional<qint64> elapsedMs = std::nullopt);
// The message that tells the player why a save was refused; empty for Saved.
QString SaveRefusalMessage(SaveOutcome outcome);

// The three texts of a save as the file holds them now; missing keys read as empty texts.
SaveTexts ReadSave(const IniFile& file, const QString& name);
// The save's cells, or nothing when the save is missing or damaged. Its pencil marks and its time
// come with it; damaged marks alone leave the board loadable, without marks, and a damaged time
// without time.
std::optional<SavedBoard> LoadGame(const IniFile& file, const QString& name);

inline QString SaveCompletedMessage() {
    return QStringLiteral("保存完成！");
}
inline QString DamagedMarksMessage() {
    return QStringLiteral("该存档的笔记已损坏，游戏已读取，笔记未读取。");
}
inline QString DamagedSaveMessage() {
    return QStringLiteral("该存档游戏已损坏，无法读取！");
}
inline QString ReservedDeleteMessage() {
    return QStringLiteral("“jbcolor”是程序保存窗体颜色用的名称，不能删除！");
}
// A load or a delete with no save selected, as after a deletion: the arrow keys or Space select one.
inline QString NoSaveSelectedMessage() {
    return QStringLiteral("请先在列表中选择一个存档（方向键或空格键）。");
}
// The Delete key asks first: a key is pressed by accident more easily than a menu item is chosen.
inline QString DeleteSaveQuestion(const QString& name) {
    return QStringLiteral("要删除存档“%1”吗？删除后不能恢复。").arg(name);
}
inline QString DeleteSaveYes() {
    return QStringLiteral("删除");
}
inline QString DeleteSaveNo() {
    return QStringLiteral("不删除");
}
inline QString NoSaveFileMessage() {
    return QStringLiteral("存档文件无法使用，不能保存或读取游戏！");
}

} // namespace kalvo
