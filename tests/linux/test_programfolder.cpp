// Where the INI files go: beside a copy the player owns, in the player's data folder for an installed game.
#include "platform/programfolder.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <string>

#include <unistd.h>

// Readable paths in failure messages.
void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace kalvo {
namespace {

struct FolderCase {
    const char* name;       // also the test's name
    const char* executable; // below the scratch folder
    const char* installed;  // below the scratch folder; empty for none
    bool withUserData;      // otherwise there is no data folder to choose
    bool expectUserData;
};

// A printable name for each row, so that a failure names its case.
void PrintTo(const FolderCase& c, std::ostream* os) {
    *os << c.name;
}

class ChooseFolder : public ::testing::TestWithParam<FolderCase> {};

TEST_P(ChooseFolder, PicksBesideOrUserData) {
    const FolderCase& c = GetParam();
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString root = scratch.path() + QLatin1Char('/');
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("prefix/bin/sub")));
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("prefix-other/bin")));
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("copy")));
    ASSERT_TRUE(QFile::link(root + QStringLiteral("prefix/bin"), root + QStringLiteral("linked-bin")));

    const QString exe = root + QString::fromUtf8(c.executable);
    const QStringList installed =
        *c.installed ? QStringList{root + QString::fromUtf8(c.installed)} : QStringList{};
    const QString userData = c.withUserData ? root + QStringLiteral("home/.local/share/kalvo") : QString();

    const QString chosen = ChooseProgramFolder(exe, installed, userData);
    if (c.expectUserData) {
        EXPECT_EQ(chosen, userData + QLatin1Char('/'));
        EXPECT_TRUE(QFileInfo(userData).isDir()) << "the data folder is made when missing";
    } else {
        EXPECT_EQ(chosen, exe + QLatin1Char('/'));
        EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("home"))) << "nothing is made for a copy";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Folders, ChooseFolder,
    ::testing::Values(FolderCase{"CopyThePlayerOwns", "copy", "prefix", true, false},
                      FolderCase{"NoInstallFolderKnown", "copy", "", true, false},
                      FolderCase{"InTheInstallFolder", "prefix/bin", "prefix/bin", true, true},
                      FolderCase{"BelowAnInstallPrefix", "prefix/bin/sub", "prefix", true, true},
                      FolderCase{"NameOnlyStartsLikeThePrefix", "prefix-other/bin", "prefix", true, false},
                      FolderCase{"ReachedThroughALink", "linked-bin", "prefix/bin", true, true},
                      FolderCase{"InstalledButNoHome", "prefix/bin", "prefix/bin", false, false}),
    [](const ::testing::TestParamInfo<FolderCase>& row) { return std::string(row.param.name); });

// Where a package and `cmake --install` put the game: the Debian package's /usr/games, and the games
// folder of the prefix this build was configured with, even outside /usr.
TEST(InstalledFolders, CoverThePackageAndTheConfiguredGamesFolder) {
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString userData = scratch.path() + QStringLiteral("/data/kalvo");
    EXPECT_EQ(ChooseProgramFolder(QStringLiteral("/usr/games"), InstalledFolders(), userData),
              userData + QLatin1Char('/'));
    EXPECT_TRUE(InstalledFolders().contains(QStringLiteral(KALVO_EXPECTED_GAMESDIR)))
        << "the build's install folder " << KALVO_EXPECTED_GAMESDIR << " is not known to the game";
}

TEST(ChooseFolderAccess, ReadOnlyFolderSendsFilesToUserData) {
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes every folder; the read-only case needs an ordinary user";
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString exe = scratch.path() + QStringLiteral("/readonly");
    ASSERT_TRUE(QDir().mkpath(exe));
    QFile::setPermissions(exe, QFile::ReadOwner | QFile::ExeOwner);
    const QString userData = scratch.path() + QStringLiteral("/data/kalvo");
    EXPECT_EQ(ChooseProgramFolder(exe, {}, userData), userData + QLatin1Char('/'));
    QFile::setPermissions(exe, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(UserDataFolder, FollowsXdgDataHome) {
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(scratch.path()));
    EXPECT_EQ(UserDataFolder(), scratch.path() + QStringLiteral("/kalvo"));
    if (saved.isEmpty())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", saved);
}

TEST(ProgramFolder, TestFolderWinsAndClearingGoesBackToTheExecutable) {
    int argc = 1;
    char name[] = "test_linux";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);

    // This test's own executable lies in a build folder the player can write: its files go beside it.
    const QString beside = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    EXPECT_EQ(ProgramFolder(), beside);

    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    SetProgramFolderForTesting(scratch.path());
    EXPECT_EQ(ProgramFolder(), scratch.path() + QLatin1Char('/'));
    SetProgramFolderForTesting(QString());
    EXPECT_EQ(ProgramFolder(), beside);
}

} // namespace
} // namespace kalvo
