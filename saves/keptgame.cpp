/*
 * Turns a game in play into key and value texts for one INI section, and turns such texts back
 * into a game. Encoder and decoder meet only in the order of KeptGameKeys: one lines its values up
 * with that list, the other picks them out by fixed position, so the three must change together.
 * Reading tells an absent game from a damaged one, and a game is decoded whole or not at all. The
 * owner text comes first and decides whether a window may erase the kept game.
 */
#include "saves/keptgame.h"

#include "platform/programfolder.h"
#include "saves/savetexts.h"

#include <QFileInfo>

#include <algorithm>
#include <array>

namespace kalvo {

namespace {

struct StartName {
    GameStart start;
    const char* name;
};
// Each start needs a row with a name of its own. A start without one is encoded as an empty text,
// which matches no name here, so the game would be refused on reading; changing a name does the
// same to games already kept under it.
constexpr std::array<StartName, 5> StartNames{{{GameStart::NewGame, "xin"},
                                               {GameStart::OneSolution, "weiyi"},
                                               {GameStart::Custom, "zidingyi"},
                                               {GameStart::Pasted, "zhantie"},
                                               {GameStart::Loaded, "duqu"}}};

QString flag(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// Only the exact texts 1 and 0 count. Anything else, an empty text included, gives no value rather
// than false, so a lost flag is not taken for an unset one.
std::optional<bool> readFlag(const QString& text) {
    if (text == QLatin1String("1"))
        return true;
    if (text == QLatin1String("0"))
        return false;
    return std::nullopt;
}

// A whole number from min to max written as decimal digits, nothing else.
std::optional<qint64> readNumber(const QString& text, qint64 min, qint64 max) {
    // Eighteen digits stay below the qint64 limit of about 9.2 * 10^18, so the sum below cannot
    // overflow before the range is checked. Leading zeros are accepted: 007 reads as 7.
    if (text.isEmpty() || text.size() > 18)
        return std::nullopt;
    qint64 n = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        n = n * 10 + (c.unicode() - u'0');
    }
    if (n < min || n > max)
        return std::nullopt;
    return n;
}

} // namespace

QString KeptGameFileName() {
    return StateFolder() + QStringLiteral("kvjixu.ini");
}

QString KeptGameSection() {
    return QStringLiteral("kvjixu");
}

QStringList KeptGameKeys() {
    return {QStringLiteral("kvchuangkou"),
            BoardKey(),
            QStringLiteral("kvqueren"),
            GivensKey(),
            SolutionKey(),
            MarksKey(),
            QStringLiteral("kvyuce"),
            QStringLiteral("kvweizhi"),
            QStringLiteral("kvdengji"),
            QStringLiteral("kvlaiyuan"),
            QStringLiteral("kvchongwan"),
            QStringLiteral("kvbangzhu"),
            QStringLiteral("kvyongshi")};
}

QList<std::pair<QString, QString>> EncodeKeptGame(const KeptGame& game, const QString& owner) {
    const SaveTexts texts = EncodeSave(game.texts, game.solution, game.givens);
    // Both layers are encoded with the same solution and givens, so only the board text of this
    // second result is used.
    const SaveTexts committed = EncodeSave(game.committed, game.solution, game.givens);
    QString start;
    for (const StartName& s : StartNames)
        if (s.start == game.play.start)
            start = QLatin1String(s.name);
    // Two flags in one number: hinted adds 1 and stepped adds 2, so a game that used both is
    // written as 3 and the decoder accepts 0 to 3.
    const int helped = (game.play.hinted ? 1 : 0) | (game.play.stepped ? 2 : 0);
    const QStringList values{owner,
                             texts.board,
                             committed.board,
                             texts.givens,
                             texts.solution,
                             EncodeMarks(game.marks),
                             flag(game.prediction),
                             QString::number(game.current),
                             QString::number(game.play.level),
                             start,
                             flag(game.play.replayed),
                             QString::number(helped),
                             QString::number(game.elapsedMs)};
    const QStringList keys = KeptGameKeys();
    QList<std::pair<QString, QString>> pairs;
    for (qsizetype i = 0; i < keys.size(); ++i)
        pairs.append({keys[i], values[i]});
    return pairs;
}

std::optional<KeptGame> DecodeKeptGame(const QStringList& values) {
    if (values.size() != KeptGameKeys().size())
        return std::nullopt;
    // values[0] names the window that wrote it and says nothing of the game.
    const std::optional<SavedBoard> board = DecodeSave({values[1], values[4], values[3]});
    // SaveTexts takes board, solution, givens, while the keys put givens at 3 and solution at 4,
    // hence 4 before 3.
    const std::optional<SavedBoard> committed = DecodeSave({values[2], values[4], values[3]});
    const std::optional<MarkArray> marks = DecodeMarks(values[5]);
    const std::optional<bool> prediction = readFlag(values[6]);
    const std::optional<qint64> current = readNumber(values[7], 0, 80);
    const std::optional<qint64> level = readNumber(values[8], 1, 6);
    const std::optional<bool> replayed = readFlag(values[10]);
    const std::optional<qint64> helped = readNumber(values[11], 0, 3);
    // Under a hundred years: anything more is no time a game took.
    const std::optional<qint64> elapsed = readNumber(values[12], 0, 3'155'760'000'000LL);
    std::optional<GameStart> start;
    for (const StartName& s : StartNames)
        if (values[9] == QLatin1String(s.name))
            start = s.start;
    // Each test asks whether a part could be read, not what it holds: a prediction text of 0 is a
    // present false and passes. One unreadable part refuses the whole game.
    if (!board || !committed || !marks || !prediction || !current || !level || !start || !replayed ||
        !helped || !elapsed)
        return std::nullopt;
    KeptGame game;
    game.texts = board->board;
    game.committed = committed->board;
    game.givens = board->givens;
    game.solution = board->solution;
    game.marks = *marks;
    game.prediction = *prediction;
    game.current = int(*current);
    game.play.start = *start;
    game.play.level = int(*level);
    game.play.replayed = *replayed;
    game.play.hinted = (*helped & 1) != 0;
    game.play.stepped = (*helped & 2) != 0;
    game.elapsedMs = *elapsed;
    return game;
}

KeptRead ReadKeptGame(const IniFile& file) {
    const QFileInfo info(file.FileName());
    if (!info.exists())
        return {};
    // A file that is there but cannot be read is no missing game: the player is told.
    if (!info.isReadable())
        return {KeptStatus::Damaged, {}};
    // One reading for every key: a game written meanwhile by another window is read whole, old or new.
    const QStringList values = file.ReadStrings(KeptGameSection(), KeptGameKeys(), QString());
    // No value at all: no game (a section erased when its game was finished, or never written).
    if (std::all_of(values.begin(), values.end(), [](const QString& v) { return v.isEmpty(); }))
        return {};
    const std::optional<KeptGame> game = DecodeKeptGame(values);
    if (!game)
        return {KeptStatus::Damaged, {}};
    return {KeptStatus::Kept, *game};
}

void WriteKeptGame(IniFile& file, const KeptGame& game, const QString& owner) {
    file.WriteStrings(KeptGameSection(), EncodeKeptGame(game, owner));
}

void ForgetKeptGame(IniFile& file, const QString& owner) {
    if (!QFileInfo::exists(file.FileName()))
        return;
    // A missing owner key reads as an empty text, which differs from any owner that is not empty,
    // so the section then stays.
    if (file.ReadString(KeptGameSection(), KeptGameKeys().first(), QString()) == owner)
        file.EraseSection(KeptGameSection());
}

} // namespace kalvo
