// Faults under the INI layer and the saves file, without a window: a writer killed at any moment
// of a save, and a disk that fills up during a write.
#include "app/gamestate.h"
#include "appearance/gradientsettings.h"
#include "engine/templatelibrary.h"
#include "platform/encoding.h"
#include "platform/errors.h"
#include "platform/inifile.h"
#include "platform/programfolder.h"
#include "saves/savegames.h"

#include "support/files.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <functional>
#include <map>
#include <random>
#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kalvo {
namespace {

// Everything in the folder: a write that died or failed must leave no temporary file behind.
QStringList FolderEntries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// A save that carries its own generation number in all three texts, so a section whose texts come
// from two different saves is seen at once. Cells 0-8 of the board and 9-17 of the givens hold the
// number in base 9; the solution is a digit pattern shifted by it.
constexpr int kDigits = 9;

SaveTexts SaveOfGeneration(int generation) {
    QString board(81, u'-'), givens(81, u'-'), solution;
    int g = generation;
    for (int i = 0; i < kDigits; ++i, g /= 9) {
        board[i] = QChar(u'1' + g % 9);
        givens[9 + i] = QChar(u'1' + g % 9);
    }
    for (int k = 0; k < 81; ++k)
        solution += QChar(u'1' + (generation + k) % 9);
    return {board, solution, givens};
}

// The generation a save was written as, or -1 when its three texts do not belong together.
int GenerationOf(const SaveTexts& texts) {
    auto number = [](const QString& text, int from) {
        int g = 0;
        for (int i = kDigits - 1; i >= 0; --i)
            g = g * 9 + (text[from + i].unicode() - u'1');
        return g;
    };
    if (!IsIntactSave(texts))
        return -1;
    const int g = number(texts.board, 0);
    return texts == SaveOfGeneration(g) && number(texts.givens, 9) == g ? g : -1;
}

QString NameOf(int slot) {
    return QStringLiteral("存档%1").arg(slot);
}

// Saves that no writer touches: their bytes must come through every kill unchanged.
QByteArray KeptSections() {
    return EncodeCp936(QStringLiteral("; 玩家的注释\r\n[jbcolor]\r\nqishi=clCream\r\nzhongzhi=clPurple\r\n"
                                      "fangxian=1\r\n[旧的存档]\r\nshuju=%1\r\nbcdaan=\r\nbcmonban=%1\r\n")
                           .arg(QString(81, u'-')));
}

// A file that parses: every line complete with CR LF, and each a comment, a header or a key line.
::testing::AssertionResult FileParses(const QByteArray& data) {
    if (!data.isEmpty() && !data.endsWith("\r\n"))
        return ::testing::AssertionFailure() << "the file ends inside a line";
    for (const QByteArray& line : data.split('\n')) {
        if (line.isEmpty())
            continue; // after the last line break
        const bool ok =
            line.endsWith('\r') &&
            (line.startsWith(';') || (line.startsWith('[') && line.contains(']')) || line.contains('='));
        if (!ok)
            return ::testing::AssertionFailure() << "odd line: " << line.toStdString();
    }
    return ::testing::AssertionSuccess();
}

// Runs writes in a child process until it is killed, the child telling the pipe each finished write.
// `write` makes the write of one generation and says whether it succeeded.
using GenerationWrite = std::function<bool(IniFile&, int generation)>;
pid_t StartWriter(const QString& path, int firstGeneration, int reportFd, const GenerationWrite& write) {
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    IniFile file(path);
    // Says it is running before its first save, so that the parent's clock for the kill starts when
    // the writer does, however long the fork and the scheduler took.
    const int ready = -1;
    if (::write(reportFd, &ready, sizeof ready) != sizeof ready)
        ::_exit(4);
    try {
        for (int g = firstGeneration;; ++g) {
            if (!write(file, g))
                ::_exit(3);
            if (::write(reportFd, &g, sizeof g) != sizeof g)
                ::_exit(4);
        }
    } catch (...) {
        ::_exit(5);
    }
}

// A writer killed at random moments, a few hundred times over, never costs a save it finished, never
// leaves a save made of two different saves, and never leaves a file that does not parse.
TEST(KilledWriter, KeepsEveryFinishedSaveAndAParsableFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("inzuvo.ini"));
    const QByteArray kept = KeptSections();
    test::WriteBytes(path, kept);

    constexpr int kKills = 300;
    constexpr int kSlots = 12; // saves are overwritten as often as they are created
    // The kills are spread over the time of a few saves, so they land before, during and after writes.
    // A save's time is first measured here, then the window follows what the writers achieve: a
    // sanitizer build, a busy disk or a loaded machine makes a save many times slower, and a window
    // that no save fits would test only kills before the first write.
    QTemporaryDir probeDir;
    ASSERT_TRUE(probeDir.isValid());
    IniFile probe(probeDir.filePath(QStringLiteral("inzuvo.ini")));
    const auto probeStart = std::chrono::steady_clock::now();
    for (int g = 0; g < 3; ++g)
        ASSERT_EQ(SaveGame(probe, NameOf(g), SaveOfGeneration(g)), SaveOutcome::Saved);
    const auto oneSave =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - probeStart) /
        3;
    std::mt19937 random(20240601);
    int windowMicroseconds = std::max(12000, int(4 * oneSave.count()));
    constexpr int kShortestWindow = 2000;
    constexpr int kLongestWindow = 2000000;
    std::map<QString, int> finished; // the last finished generation of each name
    int nextGeneration = 0;
    int killedMidway = 0;
    std::map<QString, int> seen;
    int strayCopies = 0;
    const QRegularExpression StrayCopy(QStringLiteral("^inzuvo\\.ini\\.[A-Za-z0-9]{6}$"));

    for (int kill = 0; kill < kKills; ++kill) {
        int fds[2];
        ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
        const pid_t child = StartWriter(path, nextGeneration, fds[1], [](IniFile& file, int g) {
            return SaveGame(file, NameOf(g % kSlots), SaveOfGeneration(g)) == SaveOutcome::Saved;
        });
        ASSERT_GT(child, 0);
        ::close(fds[1]);
        int generation = 0;
        ASSERT_EQ(::read(fds[0], &generation, sizeof generation), ssize_t(sizeof generation));
        ASSERT_EQ(generation, -1);
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, windowMicroseconds)(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with " << WEXITSTATUS(status);
        int reported = 0;
        while (::read(fds[0], &generation, sizeof generation) == sizeof generation) {
            finished[NameOf(generation % kSlots)] = generation;
            ++reported;
        }
        ::close(fds[0]);
        if (reported == 0)
            windowMicroseconds = std::min(kLongestWindow, windowMicroseconds * 3 / 2);
        else if (reported > 6)
            windowMicroseconds = std::max(kShortestWindow, windowMicroseconds * 3 / 4);
        // The save under way when the kill came may have landed too: the next run starts above it.
        nextGeneration += reported + 1;

        const QByteArray data = test::ReadBytes(path);
        ASSERT_TRUE(FileParses(data)) << "after kill " << kill;
        ASSERT_TRUE(data.startsWith(kept)) << "after kill " << kill;
        const IniFile file(path);
        const QStringList names = ListSaves(file);
        for (const auto& [name, last] : finished) {
            ASSERT_TRUE(names.contains(name)) << name.toStdString() << " lost after kill " << kill;
            EXPECT_GE(GenerationOf(ReadSave(file, name)), last) << name.toStdString();
        }
        bool landedUnreported = false;
        for (const QString& name : names) {
            if (name == QStringLiteral("旧的存档"))
                continue;
            const int found = GenerationOf(ReadSave(file, name));
            ASSERT_GE(found, 0) << name.toStdString() << " is damaged after kill " << kill;
            // A save newer than the last one reported, seen for the first time: written, then killed
            // before it could say so.
            if ((finished.count(name) == 0 || found > finished[name]) && seen[name] != found)
                landedUnreported = true;
            seen[name] = found;
        }
        killedMidway += landedUnreported ? 1 : 0;
        // A kill between linking the new file under a temporary name and renaming it over the old one
        // leaves that copy behind; nothing else may appear.
        for (const QString& entry : FolderEntries(dir.path())) {
            if (entry == QStringLiteral("inzuvo.ini"))
                continue;
            ASSERT_TRUE(StrayCopy.match(entry).hasMatch()) << entry.toStdString() << " after kill " << kill;
            ++strayCopies;
            QFile::remove(dir.filePath(entry));
        }
    }
    // The kills did land while saves were being written, not only between them.
    EXPECT_GT(finished.size(), 0u);
    EXPECT_GT(nextGeneration, kKills);
    RecordProperty("saves_landed_but_unreported", killedMidway);
    RecordProperty("stray_temporary_copies", strayCopies);
    RecordProperty("final_kill_window_us", windowMicroseconds);
}

// Values written together by another copy of the game are read together: a reader that takes them
// while they are being replaced again and again gets one generation whole, never old and new mixed.
struct RewriteCase {
    const char* name;
    GenerationWrite write;
    std::function<int(const QString& path)> readGeneration; // -1 for a mixed read
};

void PrintTo(const RewriteCase& c, std::ostream* os) {
    *os << c.name;
}

class ConcurrentRewrites : public ::testing::TestWithParam<RewriteCase> {};

// Kills and reaps the writer however the test ends: a failed assertion must not leave it writing.
class Writer {
  public:
    explicit Writer(pid_t pid) : pid_(pid) {}
    ~Writer() { stop(); }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;
    // The writer's wait status, or -1 when it was already stopped.
    int stop() {
        if (pid_ <= 0)
            return -1;
        ::kill(pid_, SIGKILL);
        int status = 0;
        const pid_t reaped = ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return reaped > 0 ? status : -1;
    }

  private:
    pid_t pid_;
};

TEST_P(ConcurrentRewrites, AreReadWholeOldOrNew) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("inzuvo.ini"));
    test::WriteBytes(path, KeptSections());
    {
        IniFile file(path);
        ASSERT_TRUE(GetParam().write(file, 0));
    }
    int fds[2];
    ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
    Writer writer(StartWriter(path, 1, fds[1], GetParam().write));
    ::close(fds[1]);
    int generation = 0;
    ASSERT_EQ(::read(fds[0], &generation, sizeof generation), ssize_t(sizeof generation));
    // The writer reports every write; the pipe is emptied as the reads go so that it never blocks.
    ASSERT_EQ(::fcntl(fds[0], F_SETFL, O_NONBLOCK), 0);
    // Reads go on until they have met enough writes, however little processor time the writer gets
    // beside them; the time bound is only for a writer that hangs.
    constexpr int NeededChanges = 20;
    constexpr int AtLeastReads = 400;
    const auto hung = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    int written = 0;
    int changes = 0;
    int last = 0;
    int reads = 0;
    while ((changes < NeededChanges || reads < AtLeastReads) && std::chrono::steady_clock::now() < hung) {
        const int found = GetParam().readGeneration(path);
        ASSERT_GE(found, 0) << "read " << reads << " mixed two writes";
        ++reads;
        changes += found != last ? 1 : 0;
        last = found;
        while (::read(fds[0], &generation, sizeof generation) == sizeof generation)
            ++written;
    }
    const int status = writer.stop();
    ::close(fds[0]);
    ASSERT_TRUE(status != -1 && WIFSIGNALED(status))
        << "the writer stopped by itself with " << WEXITSTATUS(status);
    // The reads did meet writes: the values changed under them.
    EXPECT_GE(changes, NeededChanges) << written << " writes in " << reads << " reads";
}

INSTANTIATE_TEST_SUITE_P(
    Readers, ConcurrentRewrites,
    ::testing::Values(RewriteCase{"Save",
                                  [](IniFile& file, int g) {
                                      return SaveGame(file, NameOf(0), SaveOfGeneration(g)) ==
                                             SaveOutcome::Saved;
                                  },
                                  [](const QString& path) {
                                      const IniFile file(path);
                                      const int g = GenerationOf(ReadSave(file, NameOf(0)));
                                      // The load reads the save again on its own; it must be whole as well.
                                      return LoadGame(file, NameOf(0)) ? g : -1;
                                  }},
                      // Each setting carries the generation: the two colours as their numbers, the direction
                      // as its parity, so a read that mixes two writes shows at once.
                      RewriteCase{"GradientSettings",
                                  [](IniFile& file, int g) {
                                      WriteGradientSettings(file, TColor(g), TColor(g + 1), g % 2);
                                      return true;
                                  },
                                  [](const QString& path) {
                                      SaveFile = std::make_unique<IniFile>(path);
                                      ReadGradientSettings();
                                      SaveFile.reset();
                                      const int g = int(GradientStartColor);
                                      return int(GradientEndColor) == g + 1 && GradientDirection == g % 2
                                                 ? g
                                                 : -1;
                                  }}),
    [](const ::testing::TestParamInfo<RewriteCase>& test) { return std::string(test.param.name); });

// Lowers the largest file this process may write, as a full disk would stop a write, and makes the
// write fail with EFBIG instead of the signal that would end the process.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        ok_ = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool ok() const { return ok_; }

  private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
    bool ok_ = false;
};

struct DiskFullCase {
    const char* name;
    std::function<void(IniFile&)> write;
    bool oneReplacement; // false: several writes in a row, each of which may land on its own
};

// Every kind of write, with the disk full before or part way through the new file: the error names
// the file, the old file stays byte for byte, and no temporary file is left. A write that replaces
// the file once fails as a whole even when all but its last byte would fit.
TEST(DiskFull, EveryWriteFailsNamingTheFileAndKeepsTheOldFile) {
    const SaveTexts game = SaveOfGeneration(42);
    const std::vector<DiskFullCase> cases = {
        {"NewSection",
         [](IniFile& f) { f.WriteString(QStringLiteral("新的"), QStringLiteral("k"), QStringLiteral("v")); },
         true},
        {"ReplaceValue",
         [](IniFile& f) {
             f.WriteString(QStringLiteral("jbcolor"), QStringLiteral("qishi"), QStringLiteral("clSkyBlue"));
         },
         true},
        {"WriteStrings",
         [](IniFile& f) {
             f.WriteStrings(QStringLiteral("s"), {{QStringLiteral("a"), QStringLiteral("1")},
                                                  {QStringLiteral("b"), QStringLiteral("2")}});
         },
         true},
        {"EraseSection", [](IniFile& f) { f.EraseSection(QStringLiteral("局3")); }, true},
        {"SaveGame", [&game](IniFile& f) { SaveGame(f, QStringLiteral("第一局"), game); }, true},
        {"GradientSettings", [](IniFile& f) { WriteGradientSettings(f, clRed, clBlue, 1); }, true},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("inzuvo.ini"));
    QByteArray old = KeptSections();
    for (int i = 0; i < 40; ++i)
        old += EncodeCp936(QStringLiteral("[局%1]\r\nshuju=%2\r\n").arg(i).arg(QString(81, u'-')));
    for (const DiskFullCase& c : cases) {
        // The size of the file that the write makes when there is room.
        test::WriteBytes(path, old);
        {
            IniFile file(path);
            c.write(file);
        }
        const auto made = static_cast<rlim_t>(test::ReadBytes(path).size());
        std::vector<rlim_t> rooms{0, made / 2};
        if (c.oneReplacement)
            rooms.push_back(made - 1);
        for (const rlim_t room : rooms) {
            SCOPED_TRACE(std::string(c.name) + " with room for " + std::to_string(room) + " bytes");
            test::WriteBytes(path, old);
            IniFile file(path);
            try {
                const FileSizeLimit limit(room);
                ASSERT_TRUE(limit.ok());
                c.write(file);
                ADD_FAILURE() << "the write did not fail";
            } catch (const PlatformError& e) {
                EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(path))) << e.what();
            }
            EXPECT_EQ(test::ReadBytes(path), old);
            EXPECT_EQ(FolderEntries(dir.path()), QStringList{QStringLiteral("inzuvo.ini")});
        }
    }
}

// The template library written at start-up on a full disk: start-up is told, and the library that
// was there stays whole rather than being replaced by a cut-off copy.
TEST(DiskFull, TemplateLibraryWriteFailsAndKeepsTheOldLibrary) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    SetProgramFolderForTesting(dir.path());
    WriteTemplateFile();
    const QByteArray library = test::ReadBytes(TemplateFileName());
    ASSERT_FALSE(library.isEmpty());
    for (const rlim_t room : {rlim_t{0}, rlim_t(library.size() - 1)}) {
        {
            const FileSizeLimit limit(room);
            ASSERT_TRUE(limit.ok());
            EXPECT_THROW(WriteTemplateFile(), PlatformError) << room;
        }
        EXPECT_EQ(test::ReadBytes(TemplateFileName()), library) << room;
        EXPECT_EQ(FolderEntries(dir.path()), QStringList{QStringLiteral("zuvo.ini")}) << room;
    }
    SetProgramFolderForTesting(QString());
}

// A folder that vanished: every write fails naming the file, an erase that would find nothing too,
// since the file is out of reach rather than empty.
TEST(VanishedFolder, EveryWriteFailsNamingTheFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("gone/inzuvo.ini"));
    IniFile file(path);
    const std::vector<std::function<void()>> writes = {
        [&] { file.WriteString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("v")); },
        [&] { file.EraseSection(QStringLiteral("第一局")); },
        [&] { SaveGame(file, QStringLiteral("第一局"), SaveOfGeneration(1)); },
    };
    for (const auto& write : writes) {
        try {
            write();
            ADD_FAILURE() << "the write did not fail";
        } catch (const PlatformError& e) {
            EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(path))) << e.what();
        }
    }
    EXPECT_TRUE(FolderEntries(dir.path()).isEmpty());
}

} // namespace
} // namespace kalvo
