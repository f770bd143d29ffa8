#include "saves/savegames.h"

#include "platform/encoding.h"

#include <algorithm>

namespace kalvo {

QStringList SaveNames(const QStringList& sections) {
    QStringList names = sections;
    // Only the first exact spelling is the settings section; anything else is the player's.
    if (const qsizetype settings = names.indexOf(SettingsSectionName()); settings >= 0)
        names.removeAt(settings);
    return names;
}

QStringList ListSaves(const IniFile& file) {
    return SaveNames(file.ReadSections());
}

SaveOutcome CheckSaveName(const QString& name) {
    if (name.isEmpty())
        return SaveOutcome::EmptyName;
    if (name.compare(SettingsSectionName(), Qt::CaseInsensitive) == 0)
        return SaveOutcome::ReservedName;
    if (!IsStorableSectionName(name))
        return SaveOutcome::UnstorableName;
    return SaveOutcome::Saved;
}

bool FitsInSectionList(const QStringList& sections, const QString& name) {
    // The zero that ends the list takes one byte of the room too.
    qsizetype used = 1;
    for (const QString& section : sections)
        used += EncodeCp936(section).size() + 1;
    return used + EncodeCp936(name).size() + 1 <= SectionListCapacity;
}

SaveOutcome SaveGame(IniFile& file, const QString& name, const SaveTexts& texts, const QString& marks,
                     std::optional<qint64> elapsedMs) {
    if (const SaveOutcome named = CheckSaveName(name); named != SaveOutcome::Saved)
        return named;
    if (!IsIntactSave(texts))
        return SaveOutcome::UnsavableBoard;
    // A new section goes to the end of the file, so it must still fit into the listing to be loadable.
    if (!file.SectionExists(name) && !FitsInSectionList(file.ReadSections(), name))
        return SaveOutcome::ListFull;
    // One replacement of the file for all three keys: a save that fails half way would otherwise
    // leave a new board beside the old givens, a mix that the load check cannot tell from a save.
    QList<std::pair<QString, QString>> values{
        {BoardKey(), texts.board}, {SolutionKey(), texts.solution}, {GivensKey(), texts.givens}};
    // A game without marks is saved exactly as the three keys alone save it; the marks key is emptied
    // only where a save of that name held marks, so that they do not come back with its board.
    if (!marks.isEmpty() || !file.ReadString(name, MarksKey(), QString()).isEmpty())
        values.append({MarksKey(), marks});
    if (elapsedMs)
        values.append({TimeKey(), QString::number(std::max<qint64>(0, *elapsedMs))});
    file.WriteStrings(name, values);
    return SaveOutcome::Saved;
}

QString SaveRefusalMessage(SaveOutcome outcome) {
    switch (outcome) {
    case SaveOutcome::Saved:
        return QString();
    case SaveOutcome::EmptyName:
        return QStringLiteral("必须输入保存游戏名称！");
    case SaveOutcome::ReservedName:
        return QStringLiteral("“jbcolor”是程序保存窗体颜色用的名称，请换一个保存游戏名称！");
    case SaveOutcome::UnstorableName:
        return QStringLiteral("保存游戏名称不能含有“]”或换行，首尾不能是空格，请换一个名称！");
    case SaveOutcome::ListFull:
        return QStringLiteral("存档游戏已满，请先删除一些存档再保存！");
    case SaveOutcome::UnsavableBoard:
        return QStringLiteral("当前棋盘中有无法保存的内容，游戏未保存！");
    }
    return QString();
}

SaveTexts ReadSave(const IniFile& file, const QString& name) {
    // One reading for all three: a save being replaced meanwhile is read whole, old or new.
    const QStringList texts = file.ReadStrings(name, {BoardKey(), SolutionKey(), GivensKey()}, QString());
    return {texts[0], texts[1], texts[2]};
}

std::optional<SavedBoard> LoadGame(const IniFile& file, const QString& name) {
    // One reading for the board and its marks, so that both come from the same save.
    const QStringList texts =
        file.ReadStrings(name, {BoardKey(), SolutionKey(), GivensKey(), MarksKey(), TimeKey()}, QString());
    std::optional<SavedBoard> saved = DecodeSave({texts[0], texts[1], texts[2]});
    if (saved) {
        DecodeSaveMarks(*saved, texts[3]);
        saved->elapsedMs = DecodeSaveTime(texts[4]);
    }
    return saved;
}

} // namespace kalvo
