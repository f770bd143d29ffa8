// The game kept between runs, its time, the record of solved games and the time of named saves,
// without a window: the stopwatch on a clock the test drives, the kept game's file written, read,
// damaged and written by two programs at once, the record's lines, table and best times.
#include "app/stopwatch.h"
#include "platform/inifile.h"
#include "saves/keptgame.h"
#include "saves/records.h"
#include "saves/savegames.h"
#include "support/files.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace kalvo {
namespace {

using test::ReadBytes;
using test::WriteBytes;

// ---- the stopwatch ----------------------------------------------------------------------------

class StopwatchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetStopwatchClockForTesting([this] { return now; });
    }
    void TearDown() override { SetStopwatchClockForTesting({}); }
    qint64 now = 5'000;
};

// Each step changes one condition, then the clock moves on: only while a game is in play, the window
// is shown and not minimised and the game is not paused does the time count.
TEST_F(StopwatchTest, CountsOnlyWhileInPlayShownAndNotPaused) {
    Stopwatch watch;
    struct Step {
        const char* what;
        std::function<void()> change;
        qint64 wait;
        qint64 elapsed; // after the wait
    } steps[] = {
        {"window shown, no game", [&] { watch.SetShown(true); }, 3'000, 0},
        {"a game begins", [&] { watch.Restart(); }, 4'000, 4'000},
        {"minimised", [&] { watch.SetShown(false); }, 60'000, 4'000},
        {"shown again", [&] { watch.SetShown(true); }, 1'500, 5'500},
        {"paused", [&] { watch.SetPaused(true); }, 30'000, 5'500},
        {"hidden while paused", [&] { watch.SetShown(false); }, 10'000, 5'500},
        {"shown, still paused", [&] { watch.SetShown(true); }, 10'000, 5'500},
        {"paused again is no change", [&] { watch.SetPaused(true); }, 1'000, 5'500},
        {"going on", [&] { watch.SetPaused(false); }, 2'000, 7'500},
        {"solved", [&] { watch.SetInPlay(false); }, 9'000, 7'500},
        {"a kept game back at 1 minute", [&] { watch.Restart(60'000); }, 250, 60'250},
    };
    for (const Step& s : steps) {
        s.change();
        now += s.wait;
        EXPECT_EQ(watch.Elapsed(), s.elapsed) << s.what;
    }
    EXPECT_FALSE(watch.Paused()) << "a restart goes on unpaused";
}

TEST(StopwatchWords, SecondsMinutesHours) {
    struct Case {
        qint64 ms;
        const char16_t* words;
        const char* title;
    } cases[] = {
        {0, u"这局用时 0秒", "00:00"},
        {999, u"这局用时 0秒", "00:00"},
        {45'000, u"这局用时 45秒", "00:45"},
        {754'900, u"这局用时 12分34秒", "12:34"},
        {3'600'000, u"这局用时 1小时0分0秒", "1:00:00"},
        {3'723'000, u"这局用时 1小时2分3秒", "1:02:03"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ElapsedWords(c.ms), QString::fromUtf16(c.words)) << c.ms;
        EXPECT_EQ(TitleTime(c.ms), QLatin1String(c.title)) << c.ms;
    }
    EXPECT_EQ(TitleWithTime(QStringLiteral("Kalvo"), 754'000), QStringLiteral("Kalvo  12:34"));
}

// ---- the kept game ----------------------------------------------------------------------------

class KeptFile : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path() const { return dir.filePath(QStringLiteral("kvjixu.ini")); }
    QTemporaryDir dir;
};

KeptGame SampleGame() {
    KeptGame g;
    for (int k = 0; k < 81; ++k)
        g.solution[std::size_t(k)] = QString::number(1 + (k % 9 * 3 + k % 9 / 3 + k / 9) % 9);
    for (int k : {0, 13, 40, 80})
        g.givens[std::size_t(k)] = g.texts[std::size_t(k)] = g.committed[std::size_t(k)] =
            g.solution[std::size_t(k)];
    g.texts[5] = g.committed[5] = QStringLiteral("7"); // a committed digit
    g.texts[6] = QStringLiteral("3");                  // a prediction: text only
    g.committed[7] = QStringLiteral("4");              // a picture over an emptied text
    g.marks[20] = MarkBit(1) | MarkBit(5) | MarkBit(9);
    g.prediction = true;
    g.current = 42;
    g.play = {GameStart::OneSolution, 5, false, true, true, false};
    g.elapsedMs = 754'321;
    return g;
}

// Every kind of game comes back as it was written, each of its parts.
TEST_F(KeptFile, EveryKindOfGameComesBackWhole) {
    std::vector<KeptGame> games;
    for (GameStart start : {GameStart::NewGame, GameStart::OneSolution, GameStart::Custom, GameStart::Pasted,
                            GameStart::Loaded}) {
        KeptGame g = SampleGame();
        g.play.start = start;
        games.push_back(g);
    }
    KeptGame plain; // a custom board of nothing, before any puzzle: no solution at all
    plain.play.start = GameStart::Custom;
    games.push_back(plain);
    KeptGame replayed = SampleGame();
    replayed.play = {GameStart::NewGame, 1, true, false, false, false};
    replayed.prediction = false;
    replayed.current = 0;
    replayed.elapsedMs = 0;
    games.push_back(replayed);

    IniFile file(path());
    EXPECT_EQ(ReadKeptGame(file).status, KeptStatus::None) << "no file";
    for (const KeptGame& g : games) {
        WriteKeptGame(file, g, QStringLiteral("me"));
        const KeptRead read = ReadKeptGame(file);
        ASSERT_EQ(read.status, KeptStatus::Kept);
        EXPECT_EQ(read.game, g);
    }
    // One section, whatever was written before it.
    EXPECT_EQ(file.ReadSections(), QStringList{KeptGameSection()});
}

// A value that the game could not have written makes the game damaged; nothing is guessed.
TEST_F(KeptFile, EachDamagedValueIsSaid) {
    const QStringList keys = KeptGameKeys();
    const auto pairs = EncodeKeptGame(SampleGame(), QStringLiteral("me"));
    struct Case {
        const char* key;
        QString value;
    } cases[] = {
        {"shuju", pairs[1].second.left(80)},
        {"kvqueren", pairs[2].second + QStringLiteral("1")},
        {"bcmonban", QStringLiteral("0") + pairs[3].second.mid(1)},
        {"bcdaan", pairs[4].second.left(40)},
        {"kvbiji", QStringLiteral("1,2")},
        {"kvyuce", QStringLiteral("2")},
        {"kvweizhi", QStringLiteral("81")},
        {"kvdengji", QStringLiteral("0")},
        {"kvdengji", QStringLiteral("7")},
        {"kvlaiyuan", QStringLiteral("zuobi")},
        {"kvchongwan", QString()},
        {"kvbangzhu", QStringLiteral("4")},
        {"kvyongshi", QStringLiteral("-5")},
        {"kvyongshi", QStringLiteral("12s")},
    };
    for (const Case& c : cases) {
        IniFile file(path());
        WriteKeptGame(file, SampleGame(), QStringLiteral("me"));
        file.WriteString(KeptGameSection(), QLatin1String(c.key), c.value);
        EXPECT_EQ(ReadKeptGame(file).status, KeptStatus::Damaged) << c.key << " = " << c.value.toStdString();
    }
    // Bytes that are no INI text at all, or cut in the middle of a line.
    for (const QByteArray& bytes :
         {QByteArray("\x00\xff\xfe garbage", 12), ReadBytes(path()).left(ReadBytes(path()).size() / 2)}) {
        WriteBytes(path(), bytes);
        EXPECT_NE(ReadKeptGame(IniFile(path())).status, KeptStatus::Kept);
    }
    WriteBytes(path(), "[kvjixu]\r\nshuju=x\r\n");
    EXPECT_EQ(ReadKeptGame(IniFile(path())).status, KeptStatus::Damaged);
    WriteBytes(path(), "");
    EXPECT_EQ(ReadKeptGame(IniFile(path())).status, KeptStatus::None) << "an empty file keeps nothing";
}

// A window forgets only the game it wrote: another window's game, kept since, stays.
TEST_F(KeptFile, ForgettingLeavesAnotherWindowsGame) {
    IniFile file(path());
    WriteKeptGame(file, SampleGame(), QStringLiteral("window A"));
    ForgetKeptGame(file, QStringLiteral("window B"));
    EXPECT_EQ(ReadKeptGame(file).status, KeptStatus::Kept);
    ForgetKeptGame(file, QStringLiteral("window A"));
    EXPECT_EQ(ReadKeptGame(file).status, KeptStatus::None);
    IniFile missing(dir.filePath(QStringLiteral("missing.ini")));
    ForgetKeptGame(missing, QStringLiteral("window A"));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("missing.ini"))));
}

// Two programs keeping their games in one file at once: every reading, taken while they write, is one
// whole game of one of them, and the file is never damaged.
TEST_F(KeptFile, TwoProgramsAtOnceNeverDamageTheFile) {
    constexpr int perWriter = 150;
    QProcess writers[2];
    for (int w = 0; w < 2; ++w) {
        writers[w].setProgram(QStringLiteral(KALVO_KEPTGAME_WRITER));
        writers[w].setArguments({path(), QString::number(w), QString::number(perWriter)});
        writers[w].setProcessChannelMode(QProcess::ForwardedChannels);
    }
    for (QProcess& w : writers)
        w.start();
    const auto checkWhole = [](const KeptRead& read) {
        if (read.status == KeptStatus::None)
            return; // before the first write
        ASSERT_EQ(read.status, KeptStatus::Kept);
        const int writer = int(read.game.elapsedMs / 1000000);
        const int i = int(read.game.elapsedMs % 1000000);
        ASSERT_TRUE(writer == 0 || writer == 1);
        for (int k = 0; k < 81; ++k)
            ASSERT_EQ(read.game.texts[std::size_t(k)], k <= i % 81 ? QString::number(writer + 1) : QString())
                << "a game mixed from two writes at cell " << k;
    };
    int readings = 0;
    while (writers[0].state() != QProcess::NotRunning || writers[1].state() != QProcess::NotRunning) {
        checkWhole(ReadKeptGame(IniFile(path())));
        ++readings;
        writers[0].waitForFinished(1);
        writers[1].waitForFinished(1);
    }
    for (QProcess& w : writers) {
        ASSERT_EQ(w.exitStatus(), QProcess::NormalExit);
        ASSERT_EQ(w.exitCode(), 0);
    }
    const KeptRead last = ReadKeptGame(IniFile(path()));
    checkWhole(last);
    EXPECT_EQ(last.game.elapsedMs % 1000000, perWriter - 1) << "the later writer's last game, whole";
    EXPECT_GT(readings, 0);
}

// ---- named saves carry the time ----------------------------------------------------------------

TEST_F(KeptFile, NamedSavesCarryTheTimeAndOldOnesLoadWithout) {
    IniFile file(path());
    KeptGame g = SampleGame();
    const SaveTexts texts = EncodeSave(g.texts, g.solution, g.givens);
    ASSERT_EQ(SaveGame(file, QStringLiteral("带时间"), texts, QString(), 65'000), SaveOutcome::Saved);
    ASSERT_EQ(SaveGame(file, QStringLiteral("旧存档"), texts), SaveOutcome::Saved);
    EXPECT_EQ(file.ReadString(QStringLiteral("带时间"), TimeKey(), QString()), QStringLiteral("65000"));
    EXPECT_EQ(LoadGame(file, QStringLiteral("带时间"))->elapsedMs, 65'000);
    EXPECT_EQ(LoadGame(file, QStringLiteral("旧存档"))->elapsedMs, std::nullopt) << "an old save has no time";
    // A time that is none loads the board all the same, without time.
    file.WriteString(QStringLiteral("带时间"), TimeKey(), QStringLiteral("1分5秒"));
    const std::optional<SavedBoard> damaged = LoadGame(file, QStringLiteral("带时间"));
    ASSERT_TRUE(damaged);
    EXPECT_EQ(damaged->elapsedMs, std::nullopt);
    EXPECT_EQ(damaged->board, g.texts);
}

// ---- the record --------------------------------------------------------------------------------

RecordEntry Entry(const char* when, int level, qint64 seconds, bool hinted = false, bool stepped = false,
                  bool unique = false) {
    RecordEntry e;
    e.solvedAt = QDateTime::fromString(QLatin1String(when), Qt::ISODate);
    e.level = level;
    e.seconds = seconds;
    e.hinted = hinted;
    e.stepped = stepped;
    e.oneSolution = unique;
    return e;
}

TEST_F(KeptFile, RecordLinesComeBackAndDamagedOnesAreKeptAndCounted) {
    const std::vector<RecordEntry> entries{
        Entry("2025-05-01T20:15:07", 2, 754), Entry("2025-05-02T08:00:00", 6, 3725, true, false, true),
        Entry("2025-05-03T09:30:00", 1, 61, false, true), Entry("2025-05-04T23:59:59", 3, 0, true, true)};
    for (const RecordEntry& e : entries)
        AppendRecord(path(), e);
    EXPECT_TRUE(ReadBytes(path()).startsWith("# "));
    EXPECT_TRUE(ReadBytes(path()).contains("2025-05-01T20:15:07\t2\tdesign\t754\t-\n"));
    RecordRead read = ReadRecord(path());
    EXPECT_EQ(read.entries, entries);
    EXPECT_EQ(read.damagedLines, 0);

    // Damaged lines, one cut short at the end of the file: said, and left where they are.
    const QByteArray damaged =
        "2025-13-01T00:00:00\t2\tdesign\t5\t-\nnonsense\n2025-05-05T10:00:00\t7\tdesign\t5\t-\n"
        "2025-05-05T10:00:00\t2\tdesign\t5";
    WriteBytes(path(), ReadBytes(path()) + damaged);
    read = ReadRecord(path());
    EXPECT_EQ(read.entries, entries);
    EXPECT_EQ(read.damagedLines, 4);
    EXPECT_TRUE(RecordTable(read).contains(QStringLiteral("有4行已损坏")));
    const RecordEntry next = Entry("2025-06-01T12:00:00", 2, 500);
    AppendRecord(path(), next);
    EXPECT_TRUE(ReadBytes(path()).contains(damaged + "\n")) << "damaged lines stay as they were";
    read = ReadRecord(path());
    EXPECT_EQ(read.entries.back(), next);
    EXPECT_EQ(read.damagedLines, 4);
    EXPECT_FALSE(ReadRecord(dir.filePath(QStringLiteral("none.txt"))).unreadable);
}

// Per level: games solved, the best time without help and its date, the average of all.
TEST(RecordTable, BestWithoutHelpPerLevel) {
    const std::vector<RecordEntry> entries{
        Entry("2025-05-01T10:00:00", 2, 600),
        Entry("2025-05-02T10:00:00", 2, 300, true),
        Entry("2025-05-03T10:00:00", 2, 480, false, false, true),
        Entry("2025-05-04T10:00:00", 2, 900),
        Entry("2025-05-05T10:00:00", 6, 100, false, true),
    };
    const LevelSummary primary = Summarise(entries, 2);
    EXPECT_EQ(primary.solved, 4);
    EXPECT_EQ(primary.best, 480) << "the 300 had help";
    EXPECT_EQ(primary.bestDate, QDate(2025, 5, 3));
    EXPECT_EQ(primary.average, 570);
    EXPECT_EQ(Summarise(entries, 6).best, std::nullopt);
    EXPECT_EQ(Summarise(entries, 1).solved, 0);
    EXPECT_EQ(RecordTable({entries, 0, false}),
              QStringLiteral("成绩记录（按等级）：\n"
                             "学前：还没有完成的游戏\n"
                             "小学：完成4局，不用提示最快8分0秒（2025-05-03），平均9分30秒\n"
                             "中学：还没有完成的游戏\n"
                             "大学：还没有完成的游戏\n"
                             "博士：还没有完成的游戏\n"
                             "博士后：完成1局，都用了提示，平均1分40秒"));

    struct Case {
        RecordEntry entry;
        bool best;
    } cases[] = {
        {Entry("2025-06-01T10:00:00", 2, 479), true},
        {Entry("2025-06-01T10:00:00", 2, 480), false},
        {Entry("2025-06-01T10:00:00", 2, 100, true), false},
        {Entry("2025-06-01T10:00:00", 6, 5000), true},
        {Entry("2025-06-01T10:00:00", 1, 5000), true},
        {Entry("2025-06-01T10:00:00", 1, 1, false, true), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsBestTime(entries, c.entry), c.best) << c.entry.level << " " << c.entry.seconds;
    EXPECT_EQ(BestTimeWords(Entry("2025-06-01T10:00:00", 2, 479)),
              QStringLiteral("新纪录！小学最快：7分59秒"));
}

} // namespace
} // namespace kalvo
