// Faults while the window runs: the program folder turning read-only or vanishing, the library cut
// short or deleted, and the saves file replaced by junk or grown huge. The game keeps working: a
// failed write shows the error box naming the file and changes nothing else, a damaged library
// refuses a new game with its message, and no file makes start-up, the list or a save crash or hang.
#include "app/gamestate.h"
#include "app/mainform.h"
#include "appearance/shezhi.h"
#include "engine/generation.h"
#include "engine/random.h"
#include "platform/controls.h"
#include "platform/encoding.h"
#include "platform/inifile.h"
#include "platform/listcontrols.h"
#include "platform/programfolder.h"
#include "platform/stringgrid.h"
#include "saves/savegames.h"
#include "support/testenv.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace kalvo {
namespace {

using test::ReadBytes;
using test::WriteBytes;

const QString Damaged = QStringLiteral("模板文件已损坏或丢失，无法开始新游戏！");

QString text81(const std::function<QChar(int k)>& cell) {
    QString text;
    for (int k = 0; k < 81; ++k)
        text += cell(k);
    return text;
}

const QString Solution = text81([](int k) { return QChar(u'1' + ((k % 9) * 3 + (k % 9) / 3 + k / 9) % 9); });
const QString Givens = text81([](int k) { return k % 3 == 0 ? Solution[k] : QChar(u'-'); });

QByteArray SaveSection(const QString& name) {
    return EncodeCp936(
        QStringLiteral("[%1]\r\nshuju=%2\r\nbcdaan=%3\r\nbcmonban=%2\r\n").arg(name, Givens, Solution));
}

QByteArray SavesFile() {
    return "[jbcolor]\r\nqishi=clCream\r\nzhongzhi=clPurple\r\nfangxian=1\r\n" +
           SaveSection(QStringLiteral("第一局")) + SaveSection(QStringLiteral("周末 难题")) +
           SaveSection(QStringLiteral("third"));
}

// Everything a refused command could change, the files included.
struct State {
    QStringList grid;
    CellArray solution, givens, committed;
    bool active = false;
    bool savePanel = false, loadPanel = false;
    QStringList list;
    QString name;
    QStringList files;
    QByteArray saves;
    friend bool operator==(const State&, const State&) = default;
};

class FaultsWindow : public test::KalvoTest {
  protected:
    void SetUp() override {
        KalvoTest::SetUp();
        ASSERT_TRUE(QDir(folder()).mkdir(QStringLiteral("game")));
        game = folder() + QStringLiteral("game/");
        SetProgramFolderForTesting(game);
        SetRandomSeedForTesting(20240612u);
    }
    void TearDown() override {
        // Writable again whatever the test left, or the scratch folder could not be removed.
        SetImmutable(false);
        QFile::setPermissions(game, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::remove(folder() + QStringLiteral("game")); // the regular file that stood in for the folder
        form.reset();
        SetRandomSeedForTesting(std::nullopt);
        KalvoTest::TearDown();
    }

    void start(const QByteArray& saves) {
        WriteBytes(savesPath(), saves);
        form = std::make_unique<TForm1>();
        form->show();
    }
    QString savesPath() const { return game + QStringLiteral("inzuvo.ini"); }

    State state() const {
        State s;
        for (int k = 0; k < 81; ++k)
            s.grid << form->StringGrid1->Cells(k / 9, k % 9);
        s.solution = SolutionCells;
        s.givens = GivenCells;
        s.committed = CommittedCells;
        s.active = GameActive;
        s.savePanel = !form->Panel1->isHidden();
        s.loadPanel = !form->Panel2->isHidden();
        for (int i = 0; i < form->ListBox1->count(); ++i)
            s.list << form->ListBox1->item(i)->text();
        s.name = form->Edit1->text();
        s.files = QDir(game).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        s.saves = ReadBytes(savesPath());
        return s;
    }

    // The command showed one error box naming the saves file, and nothing else.
    void expectOneErrorNamingTheSavesFile(const char* command) {
        SCOPED_TRACE(command);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].kind, MessageKind::Error);
        EXPECT_TRUE(messages[0].text.contains(QDir::toNativeSeparators(savesPath())))
            << messages[0].text.toStdString();
        messages.clear();
    }

    // A game in play, both panels open, a name typed: then every writing command is refused.
    void expectWritesRefused(const std::function<void()>& makeUnwritable) {
        form->SpeedButton1->click();
        form->N1->trigger();
        form->N3->trigger();
        form->Edit1->setText(QStringLiteral("新存档"));
        ASSERT_TRUE(takeMessages().isEmpty());
        ASSERT_EQ(form->ListBox1->count(), 3);
        makeUnwritable();
        if (IsSkipped() || HasFatalFailure())
            return;
        const State before = state();

        form->SpeedButton8->click();
        expectOneErrorNamingTheSavesFile("save under a new name");
        EXPECT_TRUE(state() == before);

        form->Edit1->setText(QStringLiteral("第一局"));
        const State named = state();
        form->SpeedButton8->click();
        expectOneErrorNamingTheSavesFile("save over a save");
        EXPECT_TRUE(state() == named);

        form->ListBox1->setCurrentRow(1);
        form->N25->trigger();
        expectOneErrorNamingTheSavesFile("delete");
        EXPECT_TRUE(state() == named);

        form->N6->trigger();
        expectOneErrorNamingTheSavesFile("default colours");
        {
            TForm2 dialog(form.get());
            dialog.SpeedButton8->click();
            expectOneErrorNamingTheSavesFile("save the colour settings");
        }
        EXPECT_TRUE(state() == named);
    }

    // The folder's immutable flag, which even root cannot write through.
    bool SetImmutable(bool on) {
        const int fd = ::open(QFile::encodeName(game).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return false;
        int flags = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (ok && ((flags & FS_IMMUTABLE_FL) != 0) != on) {
            flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return ok;
    }
    bool FolderTakesNewFiles() const {
        const QByteArray probe = QFile::encodeName(game + QStringLiteral("probe"));
        const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        ::close(fd);
        ::unlink(probe.constData());
        return true;
    }

    QString game;
    std::unique_ptr<TForm1> form;
};

// A folder made read-only after start: by its mode, or where that does not hold (root) by the
// immutable flag; skipped where neither keeps writes out.
TEST_F(FaultsWindow, ReadOnlyFolderRefusesEveryWriteWithTheErrorBox) {
    start(SavesFile());
    expectWritesRefused([this] {
        ASSERT_TRUE(QFile::setPermissions(game, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                                    QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
        if (FolderTakesNewFiles())
            SetImmutable(true);
        if (FolderTakesNewFiles())
            GTEST_SKIP() << "this file system lets the folder be written whatever its mode";
    });
    if (IsSkipped())
        return;
    SetImmutable(false);
    QFile::setPermissions(game, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(ReadBytes(savesPath()), SavesFile());
}

// The folder taken away after start and a plain file put in its place: nothing can be written
// there, whoever runs the game, and the saves that were moved away with the folder stay as they were.
TEST_F(FaultsWindow, VanishedFolderRefusesEveryWriteWithTheErrorBox) {
    start(SavesFile());
    const QString away = folder() + QStringLiteral("away/");
    expectWritesRefused([&] {
        ASSERT_TRUE(QDir().rename(game, away));
        WriteBytes(folder() + QStringLiteral("game"), "not a folder");
    });
    EXPECT_EQ(ReadBytes(away + QStringLiteral("inzuvo.ini")), SavesFile());
    EXPECT_EQ(QDir(away).entryList(QDir::Files),
              QStringList{QStringLiteral("inzuvo.ini")} + QStringList{QStringLiteral("zuvo.ini")});
}

struct LibraryDamage {
    const char* name;
    std::function<void(const QString& library)> spoil;
    bool everyTemplateLost;
};
void PrintTo(const LibraryDamage& d, std::ostream* os) {
    *os << d.name;
}

class LibraryDamaged : public FaultsWindow, public ::testing::WithParamInterface<LibraryDamage> {};

// zuvo.ini deleted or cut short during the run: each new game either starts from a whole template or
// shows its message with the board in play left as it was; it never starts from a cut template.
TEST_P(LibraryDamaged, NewGameShowsItsMessageAndTheBoardStays) {
    start(SavesFile());
    form->SpeedButton1->click();
    ASSERT_TRUE(takeMessages().isEmpty());
    const QString library = game + QStringLiteral("zuvo.ini");
    GetParam().spoil(library);
    int refused = 0;
    for (int attempt = 0; attempt < 24; ++attempt) {
        const State before = state();
        form->SpeedButton1->click();
        const QStringList shown = takeMessages();
        if (!shown.isEmpty()) {
            EXPECT_EQ(shown, QStringList{Damaged});
            EXPECT_TRUE(state() == before);
            ++refused;
            continue;
        }
        EXPECT_FALSE(GetParam().everyTemplateLost) << "a new game started without a template";
        QString solution;
        for (const QString& cell : SolutionCells)
            solution += cell;
        EXPECT_TRUE(IsTemplateText(solution)) << solution.toStdString();
    }
    if (GetParam().everyTemplateLost)
        EXPECT_EQ(refused, 24);
    else
        EXPECT_GT(refused, 0);
}

void Truncate(const QString& path, qint64 size) {
    QFile file(path);
    ASSERT_TRUE(file.resize(size));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, LibraryDamaged,
    ::testing::Values(LibraryDamage{"Deleted", [](const QString& f) { ASSERT_TRUE(QFile::remove(f)); }, true},
                      LibraryDamage{"Emptied", [](const QString& f) { Truncate(f, 0); }, true},
                      LibraryDamage{"HeaderOnly", [](const QString& f) { Truncate(f, 9); }, true},
                      LibraryDamage{"CutInTheFirstTemplate", [](const QString& f) { Truncate(f, 50); }, true},
                      LibraryDamage{"CutInHalf", [](const QString& f) { Truncate(f, 4095); }, false}),
    [](const auto& c) { return std::string(c.param.name); });

struct SavesJunk {
    const char* name;
    std::function<QByteArray()> make;
};
void PrintTo(const SavesJunk& j, std::ostream* os) {
    *os << j.name;
}

QByteArray RandomMegabyte() {
    std::mt19937 random(936);
    QByteArray bytes(1 << 20, '\0');
    for (char& b : bytes)
        b = static_cast<char>(random() & 0xFF);
    return bytes;
}

// Broken code page 936: lead bytes with no trail, bytes that start no character, a "]" that is a
// trail byte, four-byte sequences cut short, in names, keys and values, among whole saves.
QByteArray BrokenCodePage() {
    const QByteArray pieces[] = {"\x81",         "\x80",     "\xFF",  "\x81\x30",
                                 "\x81\x30\x81", "\xFE\x7F", "\x81]", "\xA1"};
    QByteArray bytes = SaveSection(QStringLiteral("第一局"));
    for (int i = 0; i < 400; ++i) {
        const QByteArray& p = pieces[i % 8];
        const QByteArray& q = pieces[(i / 8) % 8];
        bytes += "[" + p + QByteArray::number(i) + q + "]\r\n";
        bytes += "shuju=" + q + QByteArray(79, '1') + p + "\r\n" + p + "bcdaan=" + q + "\r\n";
        if (i % 50 == 0)
            bytes += SaveSection(QStringLiteral("好%1").arg(i));
    }
    return bytes;
}

// 50 MB of saves named "存档000000" on, 11 bytes each in the listing with the zero.
QString HugeName(int i) {
    return QStringLiteral("存档%1").arg(i, 6, 10, QLatin1Char('0'));
}
QByteArray FiftyMegabytes() {
    QByteArray bytes;
    bytes.reserve(51 << 20);
    for (int i = 0; bytes.size() < (50 << 20); ++i)
        bytes += SaveSection(HugeName(i));
    return bytes;
}

class SavesFileReplaced : public FaultsWindow, public ::testing::WithParamInterface<SavesJunk> {};

// inzuvo.ini replaced by junk or grown huge before start: start-up, the list, a load and a save all
// finish; the list stops where its 16384 bytes of names are used up.
TEST_P(SavesFileReplaced, StartUpListAndSaveStillWork) {
    const QByteArray junk = GetParam().make();
    start(junk);
    messages.clear(); // start-up may read odd colours: it shows nothing, but nothing is asserted of it

    form->N3->trigger();
    ASSERT_TRUE(takeMessages().isEmpty());
    QStringList listed;
    qsizetype listBytes = 0;
    for (int i = 0; i < form->ListBox1->count(); ++i) {
        listed << form->ListBox1->item(i)->text();
        listBytes += EncodeCp936(listed.last()).size() + 1;
    }
    EXPECT_LT(listBytes, SectionListCapacity); // one byte stays for the zero that ends the list

    // Loading the first names: each either loads whole or is refused as damaged.
    for (int i = 0; i < std::min<int>(8, form->ListBox1->count()); ++i) {
        form->N3->trigger();
        form->ListBox1->setCurrentRow(i);
        form->SpeedButton10->click();
        const QStringList shown = takeMessages();
        EXPECT_TRUE(shown.isEmpty() || shown == QStringList{DamagedSaveMessage()})
            << shown.join(u'|').toStdString();
        for (int k = 0; k < 81; ++k) {
            const QString cell = form->StringGrid1->Cells(k / 9, k % 9);
            EXPECT_TRUE(cell.isEmpty() || IsCellDigit(cell)) << k;
        }
    }

    form->SpeedButton1->click();
    form->N1->trigger();
    form->Edit1->setText(QStringLiteral("新存档"));
    form->SpeedButton8->click();
    const QStringList shown = takeMessages();
    ASSERT_EQ(shown.size(), 1);
    if (shown[0] == SaveCompletedMessage()) {
        EXPECT_TRUE(LoadGame(*SaveFile, QStringLiteral("新存档")));
    } else {
        EXPECT_EQ(shown[0], SaveRefusalMessage(SaveOutcome::ListFull));
        EXPECT_EQ(ReadBytes(savesPath()), junk);
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, SavesFileReplaced,
                         ::testing::Values(SavesJunk{"RandomMegabyte", RandomMegabyte},
                                           SavesJunk{"BrokenCodePage", BrokenCodePage}),
                         [](const auto& c) { return std::string(c.param.name); });

// 50 MB of saves: the list holds exactly the names that fit into its 16384 bytes, a new name is
// refused because it could never be listed, and an existing save is replaced in place.
TEST_F(FaultsWindow, FiftyMegabyteSavesFileListsWhatFitsAndSaves) {
    const QByteArray huge = FiftyMegabytes();
    start(huge);
    ASSERT_TRUE(takeMessages().isEmpty());
    form->N3->trigger();
    ASSERT_EQ(form->ListBox1->count(), SectionListCapacity / 11);
    for (int i = 0; i < form->ListBox1->count(); i += 97)
        EXPECT_EQ(form->ListBox1->item(i)->text(), HugeName(i));

    form->SpeedButton1->click();
    form->N1->trigger();
    form->Edit1->setText(QStringLiteral("新存档"));
    form->SpeedButton8->click();
    EXPECT_EQ(takeMessages(), QStringList{SaveRefusalMessage(SaveOutcome::ListFull)});
    EXPECT_TRUE(ReadBytes(savesPath()) == huge);

    form->Edit1->setText(HugeName(7));
    form->SpeedButton8->click();
    EXPECT_EQ(takeMessages(), QStringList{SaveCompletedMessage()});
    const QByteArray after = ReadBytes(savesPath());
    const qsizetype begin = huge.indexOf(EncodeCp936(QStringLiteral("[%1]").arg(HugeName(7))));
    const qsizetype end = huge.indexOf(EncodeCp936(QStringLiteral("[%1]").arg(HugeName(8))));
    // The save's section takes one key more, the game's time.
    EXPECT_EQ(after.size(), huge.size() + QByteArray("kvyongshi=0\r\n").size());
    EXPECT_TRUE(after.startsWith(huge.left(begin)) && after.endsWith(huge.mid(end)));
    EXPECT_TRUE(LoadGame(*SaveFile, HugeName(7)));
}

} // namespace
} // namespace kalvo
