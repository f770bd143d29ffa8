// The save texts, the load check, the name rules and the saves file, without a window.
#include "platform/encoding.h"
#include "platform/inifile.h"
#include "saves/savegames.h"
#include "saves/savetexts.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace kalvo {
namespace {

QString repeat(const char* text, int count) {
    return QString::fromLatin1(text).repeated(count);
}
const QString Blank81 = repeat("-", 81);
const QString Digits81 = repeat("123456789", 9);

CellArray cellsOf(const QString& text) {
    CellArray cells;
    for (int k = 0; k < 81; ++k)
        cells[k] = text[k] == u'-' ? QString() : QString(text[k]);
    return cells;
}

TEST(SaveTexts, EncodesInCellIndexOrderWithPlaceholders) {
    CellArray grid, solution, givens;
    grid[CellIndex(2, 5)] = QStringLiteral("7");   // character 24
    grid[CellIndex(0, 1)] = QStringLiteral("4");   // character 2
    givens[CellIndex(8, 8)] = QStringLiteral("9"); // character 81
    const SaveTexts empty = EncodeSave(grid, solution, givens);
    EXPECT_EQ(empty.board, QString(Blank81).replace(23, 1, u'7').replace(1, 1, u'4'));
    EXPECT_EQ(empty.givens, QString(Blank81).replace(80, 1, u'9'));
    // No placeholder for the solution: a board without one saves the empty text.
    EXPECT_EQ(empty.solution, QString());

    const SaveTexts full = EncodeSave(grid, cellsOf(Digits81), givens);
    EXPECT_EQ(full.solution, Digits81);
}

TEST(SaveTexts, DecodeGivesBackWhatWasEncoded) {
    const QString board = QString(Blank81).replace(23, 1, u'7').replace(80, 1, u'1');
    const QString givens = QString(Blank81).replace(0, 1, u'5');
    const std::optional<SavedBoard> saved = DecodeSave({board, Digits81, givens});
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->board[CellIndex(2, 5)], QStringLiteral("7"));
    EXPECT_EQ(saved->board[CellIndex(8, 8)], QStringLiteral("1"));
    EXPECT_EQ(saved->board[CellIndex(0, 0)], QString());
    EXPECT_EQ(saved->givens[0], QStringLiteral("5"));
    EXPECT_EQ(EncodeSave(saved->board, saved->solution, saved->givens), (SaveTexts{board, Digits81, givens}));

    const std::optional<SavedBoard> custom = DecodeSave({board, QString(), Blank81});
    ASSERT_TRUE(custom);
    for (const QString& cell : custom->solution)
        EXPECT_TRUE(cell.isEmpty());
}

struct CheckCase {
    const char* what;
    QString board;
    QString solution;
    QString givens;
    bool intact;
};

class SaveCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(SaveCheck, AcceptsOnlyTextsTheGameWrites) {
    const CheckCase& c = GetParam();
    const SaveTexts texts{c.board, c.solution, c.givens};
    EXPECT_EQ(IsIntactSave(texts), c.intact) << c.what;
    EXPECT_EQ(DecodeSave(texts).has_value(), c.intact) << c.what;
}

const QString Board = repeat("1-3-5-7-9", 9);

INSTANTIATE_TEST_SUITE_P(
    Table, SaveCheck,
    ::testing::Values(
        CheckCase{"a puzzle", Board, Digits81, Board, true},
        CheckCase{"a custom board without solution", Board, QString(), Blank81, true},
        CheckCase{"an empty board", Blank81, Digits81, Blank81, true},
        CheckCase{"missing keys", QString(), QString(), QString(), false},
        CheckCase{"board missing", QString(), Digits81, Board, false},
        CheckCase{"givens missing", Board, Digits81, QString(), false},
        CheckCase{"board one short", Board.left(80), Digits81, Board, false},
        CheckCase{"board one long", Board + u'-', Digits81, Board, false},
        CheckCase{"givens one short", Board, Digits81, Board.left(80), false},
        CheckCase{"solution one short", Board, Digits81.left(80), Board, false},
        CheckCase{"solution one long", Board, Digits81 + u'1', Board, false},
        CheckCase{"solution with a placeholder", Board, QString(Digits81).replace(40, 1, u'-'), Board, false},
        CheckCase{"a zero on the board", QString(Board).replace(40, 1, u'0'), Digits81, Board, false},
        CheckCase{"a blank on the board", QString(Board).replace(80, 1, u' '), Digits81, Board, false},
        CheckCase{"a letter in the givens", Board, Digits81, QString(Board).replace(0, 1, u'a'), false},
        CheckCase{"a full-width digit", QString(Board).replace(2, 1, QStringLiteral("１")), Digits81, Board,
                  false},
        CheckCase{"a zero in the solution", Board, QString(Digits81).replace(80, 1, u'0'), Board, false}));

TEST(SaveNames, LeaveOutOnlyTheFirstExactSettingsSection) {
    const struct {
        QStringList sections;
        QStringList names;
    } cases[] = {
        {{}, {}},
        {{"jbcolor"}, {}},
        {{"a", "jbcolor", "b", "jbcolor"}, {"a", "b", "jbcolor"}},
        {{"JBColor", "a"}, {"JBColor", "a"}},
        {{"第一局", " x", "jbcolor"}, {"第一局", " x"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SaveNames(c.sections), c.names) << c.sections.join(u',').toStdString();
}

TEST(SaveNames, RefusesNamesThatCouldNotComeBack) {
    const struct {
        QString name;
        SaveOutcome outcome;
    } cases[] = {
        {QString(), SaveOutcome::EmptyName},
        {QStringLiteral("jbcolor"), SaveOutcome::ReservedName},
        {QStringLiteral("JBColor"), SaveOutcome::ReservedName},
        {QStringLiteral("a]b"), SaveOutcome::UnstorableName},
        {QStringLiteral("two\nlines"), SaveOutcome::UnstorableName},
        {QStringLiteral(" lead"), SaveOutcome::UnstorableName},
        {QStringLiteral("trail "), SaveOutcome::UnstorableName},
        {QStringLiteral("jbcolor2"), SaveOutcome::Saved},
        {QStringLiteral("第一局"), SaveOutcome::Saved},
        {QStringLiteral("a [b"), SaveOutcome::Saved},
        {QStringLiteral(" "), SaveOutcome::Saved},
        {QStringLiteral("   "), SaveOutcome::Saved},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CheckSaveName(c.name), c.outcome) << c.name.toStdString();
        EXPECT_EQ(SaveRefusalMessage(c.outcome).isEmpty(), c.outcome == SaveOutcome::Saved);
    }
}

TEST(SaveNames, ListingRoomCountsCodePageBytesTheZerosAndTheEndOfTheList) {
    // 16384 bytes: 2047 names of 7 bytes take 16376 with their zeros, and the zero that ends the list
    // takes one more. A new name fits while all names with their zeros come to at most 16383 bytes.
    const QStringList sections(2047, QStringLiteral("1234567"));
    struct Case {
        QString name;
        bool fits;
    };
    const Case cases[] = {
        {QStringLiteral("abcdef"), true},    // names 16383 bytes, the list 16384
        {QStringLiteral("abcdefg"), false},  // names 16384 bytes: no room for the end of the list
        {QStringLiteral("一二三"), true},    // 6 bytes: code page bytes count
        {QStringLiteral("一二三四"), false}, // 8 bytes, though only 4 characters
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitsInSectionList(sections, c.name), c.fits) << c.name.toStdString();
    EXPECT_TRUE(FitsInSectionList({}, QString(16382, QLatin1Char('x'))));
    EXPECT_FALSE(FitsInSectionList({}, QString(16383, QLatin1Char('x'))));
}

class SavesFile : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    QString path() const { return dir_.filePath(QStringLiteral("inzuvo.ini")); }
    QByteArray bytes() const {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void setBytes(const QByteArray& data) {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
    QTemporaryDir dir_;
};

const SaveTexts Game{Board, Digits81, Board};

TEST_F(SavesFile, WritesTheThreeKeysInOrderAndReadsThemBack) {
    IniFile file(path());
    ASSERT_EQ(SaveGame(file, QStringLiteral("第一局"), Game), SaveOutcome::Saved);
    EXPECT_EQ(
        bytes(),
        EncodeCp936(
            QStringLiteral("[第一局]\r\nshuju=%1\r\nbcdaan=%2\r\nbcmonban=%1\r\n").arg(Board, Digits81)));
    EXPECT_EQ(ReadSave(file, QStringLiteral("第一局")), Game);
    EXPECT_TRUE(LoadGame(file, QStringLiteral("第一局")));
    EXPECT_FALSE(LoadGame(file, QStringLiteral("无此存档")));
}

// Pencil marks go under a key of their own after the three; a save without marks is written as
// before, and damaged marks leave the board loadable without them.
TEST_F(SavesFile, MarksFollowTheThreeKeys) {
    IniFile file(path());
    MarkArray marks{};
    marks[CellIndex(2, 5)] = MarkBit(1) | MarkBit(2) | MarkBit(5);
    marks[CellIndex(0, 0)] = MarkBit(9); // the given cell's mark is dropped at loading
    const QString marksText = EncodeMarks(marks);
    ASSERT_EQ(SaveGame(file, QStringLiteral("笔记"), Game, marksText), SaveOutcome::Saved);
    EXPECT_EQ(bytes(),
              EncodeCp936(QStringLiteral("[笔记]\r\nshuju=%1\r\nbcdaan=%2\r\nbcmonban=%1\r\nkvbiji=%3\r\n")
                              .arg(Board, Digits81, marksText)));
    std::optional<SavedBoard> saved = LoadGame(file, QStringLiteral("笔记"));
    ASSERT_TRUE(saved);
    EXPECT_FALSE(saved->marksDamaged);
    MarkArray expected = marks;
    expected[CellIndex(0, 0)] = 0;
    EXPECT_EQ(saved->marks, expected);

    file.WriteString(QStringLiteral("笔记"), MarksKey(), QStringLiteral("1,2"));
    saved = LoadGame(file, QStringLiteral("笔记"));
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->marksDamaged);
    EXPECT_EQ(saved->marks, MarkArray{});
    EXPECT_EQ(saved->board[CellIndex(0, 0)], Game.board.left(1));

    // Saved again without marks: the key is emptied, not left to bring the old marks back.
    ASSERT_EQ(SaveGame(file, QStringLiteral("笔记"), Game), SaveOutcome::Saved);
    EXPECT_EQ(file.ReadString(QStringLiteral("笔记"), MarksKey(), QStringLiteral("none")), QString());
}

TEST_F(SavesFile, RefusedSavesWriteNothing) {
    const QByteArray before = QByteArrayLiteral("[jbcolor]\r\nfangxian=1\r\n");
    setBytes(before);
    IniFile file(path());
    for (const QString& name :
         {QString(), QStringLiteral("JBCOLOR"), QStringLiteral("a]b"), QStringLiteral(" a")})
        EXPECT_NE(SaveGame(file, name, Game), SaveOutcome::Saved) << name.toStdString();
    EXPECT_EQ(SaveGame(file, QStringLiteral("ok"), {Board.left(80), Digits81, Board}),
              SaveOutcome::UnsavableBoard);
    EXPECT_EQ(bytes(), before);
}

TEST_F(SavesFile, ANewSaveMustStillFitIntoTheListing) {
    // Sections whose names take 16376 bytes of the listing with their zeros: "s0000".."s2727" (6 bytes
    // each with the zero) and "jbcolor" (8). The zero that ends the list needs one more byte.
    QByteArray data;
    for (int i = 0; i < 2728; ++i)
        data += "[s" + QByteArray::number(i).rightJustified(4, '0') + "]\r\n";
    data += "[jbcolor]\r\nfangxian=1\r\n";
    setBytes(data);
    IniFile file(path());
    ASSERT_EQ(file.ReadSections().size(), 2729);
    // Seven bytes bring the names to 16384 with their zeros, leaving no room for the end of the list.
    EXPECT_EQ(SaveGame(file, QStringLiteral("abcdefg"), Game), SaveOutcome::ListFull);
    EXPECT_EQ(SaveGame(file, QStringLiteral("abcdefgh"), Game), SaveOutcome::ListFull);
    EXPECT_EQ(bytes(), data);
    // An existing save is still replaced, and a name that brings them to 16383 is saved and listed.
    EXPECT_EQ(SaveGame(file, QStringLiteral("S0001"), Game), SaveOutcome::Saved);
    EXPECT_EQ(SaveGame(file, QStringLiteral("abcdef"), Game), SaveOutcome::Saved);
    EXPECT_EQ(ListSaves(file).last(), QStringLiteral("abcdef"));
    EXPECT_TRUE(LoadGame(file, QStringLiteral("abcdef")));
}

// Two programs that save into the same file at once both keep every save.
TEST_F(SavesFile, TwoWritersAtOnceLoseNothing) {
    constexpr int perWriter = 200;
    QProcess writers[2];
    for (int w = 0; w < 2; ++w) {
        writers[w].setProgram(QStringLiteral(KALVO_SAVES_WRITER));
        writers[w].setArguments({path(), QString::number(w), QString::number(perWriter)});
        writers[w].setProcessChannelMode(QProcess::ForwardedChannels);
    }
    for (QProcess& w : writers)
        w.start();
    for (QProcess& w : writers) {
        ASSERT_TRUE(w.waitForFinished(300000));
        ASSERT_EQ(w.exitStatus(), QProcess::NormalExit);
        ASSERT_EQ(w.exitCode(), 0);
    }
    IniFile file(path());
    const QStringList names = ListSaves(file);
    ASSERT_EQ(names.size(), 2 * perWriter);
    for (int w = 0; w < 2; ++w)
        for (int i = 0; i < perWriter; ++i) {
            const QString name = QStringLiteral("writer%1-%2").arg(w).arg(i);
            EXPECT_TRUE(names.contains(name)) << name.toStdString();
            const std::optional<SavedBoard> saved = LoadGame(file, name);
            ASSERT_TRUE(saved) << name.toStdString();
            // Each writer saves its own board, so a mixed-up section would show here.
            EXPECT_EQ(saved->board[CellIndex(w, i % 9)], QString::number(i % 9 + 1)) << name.toStdString();
        }
}

} // namespace
} // namespace kalvo
