// The template library as it ships: its bytes, its grids, and its lookups through the INI layer.
#include "app/gamestate.h"
#include "engine/templatelibrary.h"
#include "platform/inifile.h"
#include "platform/programfolder.h"
#include "platform/resource.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace kalvo;

namespace {

// Checks the template file from the embedded resource to the grids read back out of it. Each
// fixture test gets its own temporary program folder, so WriteTemplateFile and DeleteTemplateFile
// act on a file no other test shares. Reading takes two steps: the file must be on disk, then the
// global TemplateFile must hold an IniFile for it, before ReadTemplateCount and ReadTemplate can
// find anything.
const QString Grid1 =
    QStringLiteral("589671234714253689362849751846395127125467893973128465637512948298734516451986372");
const QString Grid95 =
    QStringLiteral("615293874327854691849716523756138249483972165291645738538427916974561382162389457");

// Each pass gathers one column, one row and one box into sets. A repeated digit leaves a set with
// fewer than 9 members, so the size check finds it. For the box, unit 5 starts at 3 * (5 / 3) = 3
// and 3 * (5 % 3) = 6, and i = 7 adds 2 and 1, giving the cell (5, 7).
bool IsValidGrid(const QString& t) {
    // The length comes first because the loops below index the text without a bounds check; an
    // empty string from a missing template stops here.
    if (t.size() != 81)
        return false;
    for (int unit = 0; unit < 9; ++unit) {
        QSet<QChar> col, row, box;
        for (int i = 0; i < 9; ++i) {
            col.insert(t[CellIndex(unit, i)]);
            row.insert(t[CellIndex(i, unit)]);
            box.insert(t[CellIndex(3 * (unit / 3) + i / 3, 3 * (unit % 3) + i % 3)]);
        }
        for (const auto* set : {&col, &row, &box})
            if (set->size() != 9 || set->contains(QLatin1Char('0')))
                return false;
    }
    // The sets rule out repeats and '0' but would accept nine distinct letters, so the characters
    // are checked as well.
    return std::all_of(t.begin(), t.end(),
                       [](QChar c) { return c >= QLatin1Char('1') && c <= QLatin1Char('9'); });
}

class TemplateLibrary : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        SetProgramFolderForTesting(dir.path());
        ResetGameState();
    }
    void TearDown() override {
        // The state goes before the folder override is lifted; the directory itself is removed
        // later, when the fixture is destroyed.
        ResetGameState();
        SetProgramFolderForTesting(QString());
    }
    QTemporaryDir dir;
};

} // namespace

TEST(TemplateResource, IsTheShippedFileFoundWithoutRegardToCase) {
    QFile shipped(QStringLiteral(KALVO_SOURCE_DIR "/resources/zuvo.ini"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    const QByteArray bytes = shipped.readAll();
    // The size adds up as 9 bytes for [moban], 9 lines of 85, 86 lines of 86, then 8 and 12 for
    // the last two lines: 8190.
    EXPECT_EQ(bytes.size(), 8190);
    EXPECT_EQ(bytes.count("\r\n"), 98);
    // As many LFs as CRLF pairs means that no line ends in a bare LF.
    EXPECT_EQ(bytes.count('\n'), 98);
    EXPECT_TRUE(bytes.endsWith("[game]\r\nbianhao=95\r\n"));
    EXPECT_EQ(FindResource(QStringLiteral("INI"), QStringLiteral("zuvo")), bytes);
    EXPECT_EQ(FindResource(QStringLiteral("ini"), QStringLiteral("ZUVO")), bytes);
    EXPECT_TRUE(FindResource(QStringLiteral("INI"), QStringLiteral("other")).isNull());
}

TEST_F(TemplateLibrary, EveryGridIsValidAndDistinctAndTheEndsAreTheKnownGrids) {
    WriteTemplateFile();
    TemplateFile = std::make_unique<IniFile>(TemplateFileName());
    ASSERT_EQ(ReadTemplateCount(), 95);
    QSet<QString> seen;
    for (int k = 1; k <= 95; ++k) {
        const QString grid = ReadTemplate(k);
        EXPECT_TRUE(IsValidGrid(grid)) << "template " << k;
        seen.insert(grid);
    }
    // The set drops duplicates, so 95 members prove that no two grids are equal.
    EXPECT_EQ(seen.size(), 95);
    EXPECT_EQ(ReadTemplate(1), Grid1);
    EXPECT_EQ(ReadTemplate(95), Grid95);
    // Numbers just outside 1 to 95 give an empty text.
    EXPECT_EQ(ReadTemplate(0), QString());
    EXPECT_EQ(ReadTemplate(96), QString());
}

TEST_F(TemplateLibrary, WritingReplacesWhateverTheFileHeld) {
    QFile old(TemplateFileName());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // The old content is longer than the 8190 new bytes and has an entry 96, so both an unerased
    // tail and a merge of old keys would show.
    old.write("[moban]\r\n96=123\r\n[game]\r\nbianhao=96\r\n" + QByteArray(20000, 'x'));
    old.close();
    WriteTemplateFile();
    QFile now(TemplateFileName());
    ASSERT_TRUE(now.open(QIODevice::ReadOnly));
    EXPECT_EQ(now.readAll(), FindResource(QStringLiteral("INI"), QStringLiteral("zuvo")));
    // Hidden files are listed too, so a leftover temporary file with a leading dot would be seen.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("zuvo.ini")})
        << "the new file is renamed into place, leaving nothing beside it";
}

// The file is made as any file the player's programs make, readable by others as the umask allows,
// and not as a private temporary file.
TEST_F(TemplateLibrary, WritingMakesTheFileWithTheUsualPermissions) {
    // The umask belongs to the whole process, so it is fixed for the call and then put back. With
    // 022, a file made with mode 0666 ends up as 0644.
    const mode_t old = ::umask(022);
    WriteTemplateFile();
    ::umask(old);
    // Qt reports the owner's rights and the current user's separately, so both pairs are expected.
    EXPECT_EQ(QFile::permissions(TemplateFileName()), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                                                          QFile::WriteUser | QFile::ReadGroup |
                                                          QFile::ReadOther);
}

TEST_F(TemplateLibrary, CountIsZeroWithoutAnIntegerBianhao) {
    const struct {
        const char* text;
        int count;
    } cases[] = {
        {"[moban]\r\n1=589671234714253689362849751846395127125467893973128465637512948298734516451986372\r\n",
         0},
        {"[game]\r\nbianhao=many\r\n", 0},
        {"[game]\r\nother=95\r\n", 0},
        {"[GAME]\r\nBianHao=3\r\n", 3},
        {"", 0},
    };
    for (const auto& c : cases) {
        QFile f(TemplateFileName());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.text);
        f.close();
        // A new object for each case, so that nothing read from the previous file can carry over.
        TemplateFile = std::make_unique<IniFile>(TemplateFileName());
        EXPECT_EQ(ReadTemplateCount(), c.count) << c.text;
    }
    TemplateFile.reset();
    EXPECT_EQ(ReadTemplateCount(), 0) << "no INI object: no count";
    EXPECT_EQ(ReadTemplate(1), QString());
}

TEST_F(TemplateLibrary, DeleteRemovesTheFileAndIgnoresAMissingOne) {
    WriteTemplateFile();
    ASSERT_TRUE(QFile::exists(TemplateFileName()));
    DeleteTemplateFile();
    EXPECT_FALSE(QFile::exists(TemplateFileName()));
    // The second call finds no file and must simply return.
    DeleteTemplateFile();
    EXPECT_FALSE(QFile::exists(TemplateFileName()));
}
