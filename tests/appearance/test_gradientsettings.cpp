// The gradient settings of section "jbcolor": read at start-up with their defaults, and written.
#include "app/gamestate.h"
#include "appearance/gradientsettings.h"
#include "platform/colortext.h"
#include "platform/inifile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace kalvo {
namespace {

// Checks how the gradient settings travel between an ini file and the global values
// GradientStartColor, GradientEndColor and GradientDirection. The fixture gives each test its own
// temporary directory and resets the shared game state around it. For reading, a test puts the
// file in place first, then read() makes it the global SaveFile and loads the settings from there.
// The writing functions are handed an IniFile directly, and their results are checked through its
// keys, by reading back, or as raw bytes.
class GradientSettings : public ::testing::Test {
  protected:
    // The globals outlive a test, so they are reset before it starts; the test without a saves
    // file relies on the zeros this leaves.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        ResetGameState();
    }
    // Runs before dir_ is destroyed, so the state is reset while the directory still exists.
    void TearDown() override { ResetGameState(); }

    QString path() const { return dir_.filePath(QStringLiteral("inzuvo.ini")); }
    // Opened without text mode, so the "\r\n" in the cases reaches the disk unchanged. The file is
    // closed when f goes out of scope, before read() opens it.
    void writeFile(const QByteArray& bytes) {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Puts a new IniFile in SaveFile, replacing the one before, because ReadGradientSettings takes
    // no file argument and works on that global.
    void read() {
        SaveFile = std::make_unique<IniFile>(path());
        ReadGradientSettings();
    }

  private:
    // Deletes the directory and the ini file in it when the fixture is destroyed.
    QTemporaryDir dir_;
};

struct ReadCase {
    const char* what;
    const char* file; // null: no file at all
    TColor start;
    TColor end;
    int direction;
};

// Uses WithParamInterface rather than TestWithParam, since the fixture already derives from
// ::testing::Test and a second such base would be ambiguous.
class GradientSettingsRead : public GradientSettings, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(GradientSettingsRead, Values) {
    const ReadCase& c = GetParam();
    if (c.file != nullptr)
        writeFile(QByteArray(c.file));
    read();
    EXPECT_EQ(GradientStartColor, c.start) << c.what;
    EXPECT_EQ(GradientEndColor, c.end) << c.what;
    EXPECT_EQ(GradientDirection, c.direction) << c.what;
}

// Each key falls back on its own: with only "qishi" stored, the end colour is still clPurple. Red
// is the low byte, so 255 equals clRed and 0x00FF00 equals clLime. The direction is not limited to
// a range, so 7 and -1 come through as stored, while "abc" and an empty text give 0.
INSTANTIATE_TEST_SUITE_P(
    Startup, GradientSettingsRead,
    ::testing::Values(
        ReadCase{"no file", nullptr, clCream, clPurple, 0},
        ReadCase{"no section", "[game1]\r\nqishi=clRed\r\n", clCream, clPurple, 0},
        ReadCase{"no keys", "[jbcolor]\r\n", clCream, clPurple, 0},
        ReadCase{"stored values", "[jbcolor]\r\nqishi=clRed\r\nzhongzhi=$00123456\r\nfangxian=1\r\n", clRed,
                 0x00123456, 1},
        ReadCase{"names and identifiers in any case", "[JBCOLOR]\r\nQishi=CLRED\r\nZHONGZHI=clnavy\r\n",
                 clRed, clNavy, 0},
        ReadCase{"special values of the table are values",
                 "[jbcolor]\r\nqishi=clNone\r\nzhongzhi=clDefault\r\n", clNone, clDefault, 0},
        ReadCase{"a system colour", "[jbcolor]\r\nqishi=clBtnFace\r\n", clBtnFace, clPurple, 0},
        ReadCase{"integers", "[jbcolor]\r\nqishi=255\r\nzhongzhi=0x00FF00\r\n", clRed, clLime, 0},
        ReadCase{"texts with no colour value", "[jbcolor]\r\nqishi=$\r\nzhongzhi=clPurpleish\r\n", clCream,
                 clPurple, 0},
        ReadCase{"empty texts", "[jbcolor]\r\nqishi=\r\nzhongzhi=\r\nfangxian=\r\n", clCream, clPurple, 0},
        ReadCase{"direction 7", "[jbcolor]\r\nfangxian=7\r\n", clCream, clPurple, 7},
        ReadCase{"direction -1", "[jbcolor]\r\nfangxian=-1\r\n", clCream, clPurple, -1},
        ReadCase{"direction 0x1", "[jbcolor]\r\nfangxian=0x1\r\n", clCream, clPurple, 1},
        ReadCase{"direction abc", "[jbcolor]\r\nfangxian=abc\r\n", clCream, clPurple, 0}));

// Calls ReadGradientSettings directly, as read() would set SaveFile. The zeros come from the
// reset; clCream and clPurple here would mean that the defaults had been applied without a file.
TEST_F(GradientSettings, WithoutASavesFileTheValuesStayAsTheyAre) {
    ReadGradientSettings();
    EXPECT_EQ(GradientStartColor, 0);
    EXPECT_EQ(GradientEndColor, 0);
    EXPECT_EQ(GradientDirection, 0);
}

TEST_F(GradientSettings, WrittenValuesAreTheirTextsAndReadBack) {
    IniFile file(path());
    // One value from the table and one outside it, so that both forms of text are written: the
    // identifier and the eight hex digits.
    WriteGradientSettings(file, clScrollBar, 0x00123456, -1);
    EXPECT_EQ(file.ReadString(QStringLiteral("jbcolor"), QStringLiteral("qishi"), QString()), "clScrollBar");
    EXPECT_EQ(file.ReadString(QStringLiteral("jbcolor"), QStringLiteral("zhongzhi"), QString()), "$00123456");
    EXPECT_EQ(file.ReadString(QStringLiteral("jbcolor"), QStringLiteral("fangxian"), QString()), "-1");
    // Loads through a second IniFile on the same path, so the values must have reached the disk
    // and not just the first object.
    read();
    EXPECT_EQ(GradientStartColor, clScrollBar);
    EXPECT_EQ(GradientEndColor, 0x00123456);
    EXPECT_EQ(GradientDirection, -1);
}

TEST_F(GradientSettings, DefaultsAreCreamPurpleAndVertical) {
    IniFile file(path());
    WriteDefaultGradientSettings(file);
    EXPECT_EQ(file.ReadString(QStringLiteral("jbcolor"), QStringLiteral("qishi"), QString()), "clCream");
    EXPECT_EQ(file.ReadString(QStringLiteral("jbcolor"), QStringLiteral("zhongzhi"), QString()), "clPurple");
    // The direction written as default is 1, whereas a missing key is read as 0. The two are
    // separate values, and changing one does not change the other.
    EXPECT_EQ(file.ReadString(QStringLiteral("jbcolor"), QStringLiteral("fangxian"), QString()), "1");
}

// Written where the file has no settings section yet, the settings come in the order both
// commands write them ("qishi", "zhongzhi", "fangxian"), each after the last, so that the file is
// byte for byte the one other copies of the game read and write. Keys already there keep their
// lines, new ones follow them.
TEST_F(GradientSettings, WrittenInTheirOrderByteForByte) {
    // This section has a "qishi" key of its own, which must stay "x": the keys are looked up by
    // section, not by name alone.
    const QByteArray save("[game1]\r\nqishi=x\r\n");
    const struct {
        const char* what;
        QByteArray before; // empty: no file
        bool defaults;
        QByteArray after;
    } cases[] = {
        {"no file", {}, false, "[jbcolor]\r\nqishi=clRed\r\nzhongzhi=$00123456\r\nfangxian=2\r\n"},
        {"saves only", save, false,
         save + "[jbcolor]\r\nqishi=clRed\r\nzhongzhi=$00123456\r\nfangxian=2\r\n"},
        {"the defaults, saves only", save, true,
         save + "[jbcolor]\r\nqishi=clCream\r\nzhongzhi=clPurple\r\nfangxian=1\r\n"},
        {"an empty section", "[JBColor]\r\n" + save, false,
         "[JBColor]\r\nqishi=clRed\r\nzhongzhi=$00123456\r\nfangxian=2\r\n" + save},
        {"the last key alone", "[jbcolor]\r\nfangxian=0\r\n", false,
         "[jbcolor]\r\nfangxian=2\r\nqishi=clRed\r\nzhongzhi=$00123456\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one path, so the file of the case before must go; otherwise a case that
        // starts without a file would find it.
        QFile::remove(path());
        if (!c.before.isEmpty())
            writeFile(c.before);
        // Constructed only after the starting content is on disk, so that it works on that
        // content.
        IniFile file(path());
        if (c.defaults)
            WriteDefaultGradientSettings(file);
        else
            WriteGradientSettings(file, clRed, 0x00123456, 2);
        // Read back as raw bytes while the IniFile still exists, so the writes must be on disk by
        // now, not held back until it is destroyed.
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), c.after);
    }
}

} // namespace
} // namespace kalvo
