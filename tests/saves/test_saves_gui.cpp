// The save panel and the load panel, driven through their handlers, buttons and menu items.
#include "app/gamestate.h"
#include "app/mainform.h"
#include "platform/controls.h"
#include "platform/encoding.h"
#include "platform/listcontrols.h"
#include "platform/stringgrid.h"
#include "saves/savegames.h"
#include "support/popups.h"
#include "support/testenv.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>
#include <ostream>
#include <utility>

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace kalvo {
namespace {

using test::ReadBytes;
using test::WriteBytes;

QString text81(const std::function<QString(int col, int row)>& cell) {
    QString text;
    for (int col = 0; col < 9; ++col)
        for (int row = 0; row < 9; ++row)
            text += cell(col, row);
    return text;
}

// The grid that the fixture's saves are cut from, made here from its rule rather than read from the file.
int solutionDigit(int col, int row) {
    return (row * 3 + row / 3 + col) % 9 + 1;
}
const QString Solution = text81([](int c, int r) { return QString::number(solutionDigit(c, r)); });
const QString Givens = text81([](int c, int r) {
    return (c + r) % 3 == 0 ? QString::number(solutionDigit(c, r)) : QStringLiteral("-");
});
const QString FirstBoard = text81([](int c, int r) {
    if ((c + r) % 3 == 0 || (c == 2 && r == 5) || (c == 4 && r == 1))
        return QString::number(solutionDigit(c, r));
    return c == 8 && r == 8 ? QStringLiteral("1") : QStringLiteral("-");
});
const QString CustomBoard =
    text81([](int c, int r) { return r == c ? QString::number(c + 1) : QStringLiteral("-"); });
const QString Blank81 = QStringLiteral("-").repeated(81);

QByteArray fixture() {
    return ReadBytes(QStringLiteral(KALVO_SOURCE_DIR "/tests/saves/fixtures/windows_saves.ini"));
}
const QStringList FixtureNames{QStringLiteral("第一局"), QStringLiteral("周末 难题"),
                               QStringLiteral("自定义棋盘")};

QByteArray sectionBytes(const QString& name, const QString& board, const QString& solution,
                        const QString& givens) {
    return EncodeCp936(QStringLiteral("[%1]\r\nshuju=%2\r\nbcdaan=%3\r\nbcmonban=%4\r\n")
                           .arg(name, board, solution, givens));
}

// Everything a load may change, to see that a refused one changed nothing.
struct Snapshot {
    QStringList grid;
    CellArray solution, givens, committed;
    bool active;
    friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

class SavesPanels : public test::KalvoTest {
  protected:
    void SetUp() override {
        KalvoTest::SetUp();
        form = std::make_unique<TForm1>();
        ASSERT_TRUE(SaveFile);
        takeMessages();
    }
    void TearDown() override {
        form.reset();
        KalvoTest::TearDown();
    }

    QString saves() const { return file(QStringLiteral("inzuvo.ini")); }

    // A board in play: the texts (a "-" for an empty cell), committed as they are typed.
    void putBoard(const QString& board, const QString& solution = Solution, const QString& givens = Givens) {
        for (int col = 0; col < 9; ++col)
            for (int row = 0; row < 9; ++row) {
                const int k = CellIndex(col, row);
                const QString cell = board[k] == u'-' ? QString() : QString(board[k]);
                form->StringGrid1->SetCells(col, row, cell);
                CommittedCells[k] = cell;
                GivenCells[k] = givens[k] == u'-' ? QString() : QString(givens[k]);
                SolutionCells[k] = solution.isEmpty() ? QString() : QString(solution[k]);
            }
        GameActive = true;
    }
    QString boardText() const {
        return text81([this](int c, int r) {
            const QString cell = form->StringGrid1->Cells(c, r);
            return cell.isEmpty() ? QStringLiteral("-") : cell;
        });
    }
    Snapshot snapshot() const {
        Snapshot s{{}, SolutionCells, GivenCells, CommittedCells, GameActive};
        for (int k = 0; k < 81; ++k)
            s.grid << form->StringGrid1->Cells(k / 9, k % 9);
        return s;
    }
    void expectLoaded(const QString& board, const QString& solution, const QString& givens) {
        EXPECT_EQ(boardText(), board);
        for (int k = 0; k < 81; ++k) {
            EXPECT_EQ(CommittedCells[k], form->StringGrid1->Cells(k / 9, k % 9)) << k;
            EXPECT_EQ(GivenCells[k], givens[k] == u'-' ? QString() : QString(givens[k])) << k;
            EXPECT_EQ(SolutionCells[k], solution.isEmpty() ? QString() : QString(solution[k])) << k;
        }
        EXPECT_TRUE(GameActive);
    }

    void save(const QString& name) {
        form->N1Click();
        form->Edit1->setText(name);
        form->SpeedButton8->click();
    }
    QStringList listed() const {
        QStringList names;
        for (int i = 0; i < form->ListBox1->count(); ++i)
            names << form->ListBox1->item(i)->text();
        return names;
    }
    void load(const QString& name) {
        form->N3->trigger();
        const QList<QListWidgetItem*> items = form->ListBox1->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << name.toStdString();
        form->ListBox1->setCurrentItem(items.first());
        form->SpeedButton10->click();
    }

    std::unique_ptr<TForm1> form;
};

TEST_F(SavesPanels, NothingToListDisablesLoadAndDelete) {
    for (const QByteArray& content :
         {QByteArray(), QByteArrayLiteral("[jbcolor]\r\nqishi=clRed\r\nfangxian=1\r\n")}) {
        QFile::remove(saves());
        if (!content.isEmpty())
            WriteBytes(saves(), content);
        form->N3->trigger();
        EXPECT_FALSE(form->Panel2->isHidden());
        EXPECT_EQ(form->ListBox1->count(), 0);
        EXPECT_FALSE(form->SpeedButton10->isEnabled());
        EXPECT_FALSE(form->N25->isEnabled());
        form->PopupMenu2Popup();
        EXPECT_FALSE(form->N23->isEnabled());
        EXPECT_TRUE(form->N27->isEnabled());
        form->N27->trigger();
        EXPECT_TRUE(form->Panel2->isHidden());
        EXPECT_EQ(ReadBytes(saves()), content);
    }
    EXPECT_TRUE(takeMessages().isEmpty());
}

TEST_F(SavesPanels, SaveChangeAndLoadBringsTheMomentOfSavingBack) {
    QString board = FirstBoard;
    board[CellIndex(3, 4)] = u'6';
    putBoard(board);
    // A prediction typed over an empty cell: a text without a committed digit.
    form->StringGrid1->SetCells(0, 1, QStringLiteral("5"));
    // A committed digit whose text was emptied: saved as empty.
    form->StringGrid1->SetCells(3, 4, QString());
    CurrentCol = 4;
    CurrentRow = 7;

    form->PopupMenu1Popup();
    form->N1->trigger();
    EXPECT_FALSE(form->Panel1->isHidden());
    form->Edit1->setText(QStringLiteral("第一局"));
    form->SpeedButton8->click();
    EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("保存完成！")});
    EXPECT_TRUE(form->Panel1->isHidden());
    EXPECT_EQ(form->Edit1->text(), QStringLiteral("第一局"));
    QString saved = FirstBoard;
    saved[CellIndex(0, 1)] = u'5';

    putBoard(Blank81, QString(), Blank81);
    GameActive = false;
    form->N3->trigger();
    EXPECT_EQ(listed(), QStringList{QStringLiteral("第一局")});
    EXPECT_TRUE(form->ListBox1->item(0)->isSelected());
    EXPECT_TRUE(form->SpeedButton10->isEnabled());
    form->PopupMenu2Popup();
    EXPECT_TRUE(form->N23->isEnabled());
    form->N23->trigger();

    expectLoaded(saved, Solution, Givens);
    EXPECT_EQ(CommittedCells[CellIndex(0, 1)], QStringLiteral("5"));
    EXPECT_EQ(CommittedCells[CellIndex(3, 4)], QString());
    EXPECT_TRUE(form->Panel2->isHidden());
    EXPECT_EQ(CurrentCol, 4);
    EXPECT_EQ(CurrentRow, 7);
    EXPECT_TRUE(takeMessages().isEmpty());
}

TEST_F(SavesPanels, EmptyNameIsRefusedAndCancelKeepsTheName) {
    putBoard(FirstBoard);
    form->show();
    QApplication::setActiveWindow(form.get());
    save(QString());
    EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("必须输入保存游戏名称！")});
    EXPECT_FALSE(form->Panel1->isHidden());
    EXPECT_TRUE(form->Edit1->hasFocus());

    form->Edit1->setText(QStringLiteral("留着"));
    form->SpeedButton9->click();
    EXPECT_TRUE(form->Panel1->isHidden());
    EXPECT_EQ(form->Edit1->text(), QStringLiteral("留着"));
    EXPECT_FALSE(QFile::exists(saves()));
    EXPECT_TRUE(takeMessages().isEmpty());
}

// Names that differ only in letter case are one save; names of blanks only are saves of their own.
TEST_F(SavesPanels, EveryAcceptedNameComesBackAsTheSameSave) {
    const struct {
        QString name;
        QString board;
    } saves[] = {
        {QStringLiteral("Game"), Givens},      {QStringLiteral(" "), FirstBoard},
        {QStringLiteral("GAME"), CustomBoard}, {QStringLiteral("   "), Blank81},
        {QStringLiteral("a [b"), FirstBoard},
    };
    for (const auto& s : saves) {
        putBoard(s.board);
        save(s.name);
        EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("保存完成！")}) << s.name.toStdString();
    }
    form->N3->trigger();
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("Game"), QStringLiteral(" "), QStringLiteral("   "),
                                     QStringLiteral("a [b")}));
    const struct {
        QString name;
        QString board;
    } expected[] = {
        {QStringLiteral("Game"), CustomBoard},
        {QStringLiteral(" "), FirstBoard},
        {QStringLiteral("   "), Blank81},
        {QStringLiteral("a [b"), FirstBoard},
    };
    for (const auto& e : expected) {
        putBoard(Givens);
        load(e.name);
        EXPECT_EQ(boardText(), e.board) << e.name.toStdString();
    }
    EXPECT_TRUE(takeMessages().isEmpty());
}

TEST_F(SavesPanels, RefusedNamesWriteNothing) {
    WriteBytes(saves(), fixture());
    putBoard(FirstBoard);
    const Snapshot before = snapshot();
    for (const QString& name :
         {QStringLiteral("jbcolor"), QStringLiteral("JBColor"), QStringLiteral("存档]1"),
          QStringLiteral(" 前面有空格"), QStringLiteral("后面有空格 ")}) {
        save(name);
        const QStringList shown = takeMessages();
        ASSERT_EQ(shown.size(), 1) << name.toStdString();
        EXPECT_EQ(shown.first(), SaveRefusalMessage(CheckSaveName(name))) << name.toStdString();
        EXPECT_NE(shown.first(), QStringLiteral("保存完成！"));
        EXPECT_FALSE(form->Panel1->isHidden());
        EXPECT_EQ(form->Edit1->text(), name);
        EXPECT_EQ(ReadBytes(saves()), fixture()) << name.toStdString();
        EXPECT_TRUE(snapshot() == before);
    }
}

// A damaged save is refused whole: not one cell of the game in play changes, nor the file.
TEST_F(SavesPanels, DamagedSavesLeaveTheGameAsItWas) {
    const QString shortBoard = FirstBoard.left(80);
    const struct {
        const char* what;
        QString section;
    } cases[] = {
        {"no keys", QStringLiteral("[坏]\r\n")},
        {"half written", QStringLiteral("[坏]\r\nshuju=%1\r\n").arg(FirstBoard)},
        {"givens missing", QStringLiteral("[坏]\r\nshuju=%1\r\nbcdaan=%2\r\n").arg(FirstBoard, Solution)},
        {"short board", QStringLiteral("[坏]\r\nshuju=%1\r\nbcdaan=%2\r\nbcmonban=%3\r\n")
                            .arg(shortBoard, Solution, Givens)},
        {"long givens", QStringLiteral("[坏]\r\nshuju=%1\r\nbcdaan=%2\r\nbcmonban=%3-\r\n")
                            .arg(FirstBoard, Solution, Givens)},
        {"short solution", QStringLiteral("[坏]\r\nshuju=%1\r\nbcdaan=%2\r\nbcmonban=%3\r\n")
                               .arg(FirstBoard, Solution.left(40), Givens)},
        {"placeholder in the solution",
         QStringLiteral("[坏]\r\nshuju=%1\r\nbcdaan=%2\r\nbcmonban=%3\r\n").arg(FirstBoard, Blank81, Givens)},
        {"a zero on the board", QStringLiteral("[坏]\r\nshuju=0%1\r\nbcdaan=%2\r\nbcmonban=%3\r\n")
                                    .arg(shortBoard, Solution, Givens)},
        {"a letter in the givens", QStringLiteral("[坏]\r\nshuju=%1\r\nbcdaan=%2\r\nbcmonban=x%3\r\n")
                                       .arg(FirstBoard, Solution, Givens.mid(1))},
    };
    putBoard(Givens);
    form->StringGrid1->SetCells(0, 1, QStringLiteral("5")); // a prediction, not committed
    const Snapshot before = snapshot();
    for (const auto& c : cases) {
        const QByteArray content = fixture() + EncodeCp936(c.section);
        WriteBytes(saves(), content);
        load(QStringLiteral("坏"));
        EXPECT_EQ(takeMessages(), QStringList{DamagedSaveMessage()}) << c.what;
        EXPECT_TRUE(snapshot() == before) << c.what;
        EXPECT_EQ(ReadBytes(saves()), content) << c.what;
    }
    // A save that another program erased after the list was filled.
    WriteBytes(saves(), fixture());
    form->N3->trigger();
    WriteBytes(saves(), QByteArray());
    form->SpeedButton10->click();
    EXPECT_EQ(takeMessages(), QStringList{DamagedSaveMessage()});
    EXPECT_TRUE(snapshot() == before);
}

TEST_F(SavesPanels, AFileWrittenByTheWindowsProgramLoads) {
    WriteBytes(saves(), fixture());
    form->N3->trigger();
    EXPECT_EQ(listed(), FixtureNames);

    load(QStringLiteral("第一局"));
    expectLoaded(FirstBoard, Solution, Givens);
    EXPECT_EQ(form->StringGrid1->Cells(2, 5), QString::number(solutionDigit(2, 5)));
    EXPECT_EQ(form->StringGrid1->Cells(8, 8), QStringLiteral("1"));
    load(QStringLiteral("周末 难题"));
    expectLoaded(Givens, Solution, Givens);
    load(QStringLiteral("自定义棋盘"));
    expectLoaded(CustomBoard, QString(), Blank81);
    EXPECT_TRUE(takeMessages().isEmpty());
    EXPECT_EQ(ReadBytes(saves()), fixture());
}

// Our writes touch only the lines of the save: the rest of a Windows file stays byte for byte.
TEST_F(SavesPanels, SavingIntoAWindowsFileKeepsEveryOtherByte) {
    WriteBytes(saves(), fixture());
    putBoard(CustomBoard, Solution, Blank81);
    save(QStringLiteral("新局"));
    const QByteArray appended = sectionBytes(QStringLiteral("新局"), CustomBoard, Solution, Blank81);
    EXPECT_EQ(ReadBytes(saves()), fixture() + appended);

    putBoard(Givens);
    save(QStringLiteral("第一局"));
    QByteArray replaced = fixture();
    const QByteArray old = sectionBytes(QStringLiteral("第一局"), FirstBoard, Solution, Givens);
    ASSERT_TRUE(replaced.startsWith(old));
    replaced.replace(0, old.size(), sectionBytes(QStringLiteral("第一局"), Givens, Solution, Givens));
    EXPECT_EQ(ReadBytes(saves()), replaced + appended);

    form->N3->trigger();
    EXPECT_EQ(listed(), FixtureNames + QStringList{QStringLiteral("新局")});
    EXPECT_EQ(takeMessages(), (QStringList{QStringLiteral("保存完成！"), QStringLiteral("保存完成！")}));
}

TEST_F(SavesPanels, NewSavesAreListedLastInTheOrderFirstSaved) {
    WriteBytes(saves(), fixture());
    form->N3->trigger();
    putBoard(FirstBoard);
    for (const QString& name : {QStringLiteral("z"), QStringLiteral("a"), QStringLiteral("Z")})
        save(name);
    // The open list is filled afresh.
    form->N3->trigger();
    EXPECT_EQ(listed(), FixtureNames + QStringList({QStringLiteral("z"), QStringLiteral("a")}));
    EXPECT_TRUE(form->ListBox1->item(0)->isSelected());
}

TEST_F(SavesPanels, DeletingTheFirstOfThreeLeavesTwoAndNoSelection) {
    putBoard(FirstBoard);
    for (const QString& name : {QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")})
        save(name);
    takeMessages();
    form->N3->trigger();
    form->N25->trigger();
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("二"), QStringLiteral("三")}));
    EXPECT_TRUE(form->ListBox1->selectedItems().isEmpty());
    EXPECT_TRUE(form->SpeedButton10->isEnabled());
    EXPECT_TRUE(form->N25->isEnabled());
    EXPECT_EQ(ListSaves(*SaveFile), listed());

    // Without a selected name neither command changes anything; each says why.
    putBoard(Givens);
    const Snapshot before = snapshot();
    const QByteArray file = ReadBytes(saves());
    form->SpeedButton10->click();
    form->N25->trigger();
    EXPECT_TRUE(snapshot() == before);
    EXPECT_EQ(ReadBytes(saves()), file);
    EXPECT_EQ(listed().size(), 2);
    EXPECT_FALSE(form->Panel2->isHidden());
    EXPECT_EQ(takeMessages(), QStringList({NoSaveSelectedMessage(), NoSaveSelectedMessage()}));

    for (int i = 0; i < 2; ++i) {
        form->ListBox1->setCurrentRow(0);
        form->N25->trigger();
    }
    EXPECT_EQ(form->ListBox1->count(), 0);
    EXPECT_FALSE(form->SpeedButton10->isEnabled());
    EXPECT_FALSE(form->N25->isEnabled());
    EXPECT_TRUE(ListSaves(*SaveFile).isEmpty());
    EXPECT_TRUE(takeMessages().isEmpty());
}

// After a deletion no save is selected, but the keyboard stays where the deleted save was: the save
// that took its place, or the one before it when the last went, is current, so Space selects it and
// Enter then loads it; Enter before that says why nothing happens. The Delete key in the list does
// exactly what "删除存档" does. Each save holds its own digit in the first cell, to tell which loads.
struct DeleteCase {
    const char* name;
    QStringList saves; // as the file spells them, in file order
    int selected;
    QStringList left;    // listed afterwards
    const char* current; // current afterwards ("" for none)
};
void PrintTo(const DeleteCase& c, std::ostream* os) {
    *os << c.name;
}

class Deleting : public SavesPanels, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(Deleting, LeavesTheNeighbourCurrentByMenuAndByTheDeleteKey) {
    const DeleteCase& c = GetParam();
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    auto board = [](int i) { return QString::number(i + 1) + Blank81.mid(1); };
    QByteArray file;
    for (int i = 0; i < c.saves.size(); ++i)
        file += sectionBytes(c.saves[i], board(i), Solution, Blank81);
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "Delete key" : "删除存档");
        WriteBytes(saves(), file);
        form->N3->trigger();
        form->ListBox1->setCurrentRow(c.selected);
        form->ListBox1->setFocus(Qt::OtherFocusReason);
        if (byKey) {
            SetQuestionAnswerForTesting(true);
            QTest::keyClick(form->ListBox1, Qt::Key_Delete);
            EXPECT_EQ(takeMessages(), QStringList{DeleteSaveQuestion(c.saves[c.selected])});
        } else {
            form->N25->trigger();
            EXPECT_TRUE(takeMessages().isEmpty()) << "the menu's command does not ask";
        }
        EXPECT_EQ(listed(), c.left);
        EXPECT_EQ(ListSaves(*SaveFile), c.left);
        EXPECT_TRUE(form->ListBox1->selectedItems().isEmpty());
        if (!*c.current) {
            EXPECT_FALSE(form->SpeedButton10->isEnabled());
            EXPECT_FALSE(form->N25->isEnabled());
            continue;
        }
        ASSERT_NE(form->ListBox1->currentItem(), nullptr);
        EXPECT_EQ(form->ListBox1->currentItem()->text(), QString::fromUtf8(c.current));
        // Enter with nothing selected loads nothing, and says why.
        const QString before = boardText();
        QTest::keyClick(form->ListBox1, Qt::Key_Return);
        EXPECT_EQ(takeMessages(), QStringList{NoSaveSelectedMessage()});
        EXPECT_EQ(boardText(), before);
        EXPECT_TRUE(form->Panel2->isVisible());
        // Space selects the current save; Enter loads it and hands the keyboard to the board.
        QTest::keyClick(form->ListBox1, Qt::Key_Space);
        ASSERT_EQ(form->ListBox1->selectedItems().size(), 1);
        EXPECT_EQ(form->ListBox1->selectedItems().first()->text(), QString::fromUtf8(c.current));
        QTest::keyClick(form->ListBox1, Qt::Key_Return);
        EXPECT_FALSE(form->Panel2->isVisible());
        EXPECT_EQ(boardText(), board(int(c.saves.indexOf(QString::fromUtf8(c.current)))));
        EXPECT_EQ(form->focusWidget(), form->StringGrid1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    SavesPanels, Deleting,
    ::testing::Values(DeleteCase{"First", {"一", "二", "三"}, 0, {"二", "三"}, "二"},
                      DeleteCase{"Middle", {"一", "二", "三"}, 1, {"一", "三"}, "三"},
                      DeleteCase{"Last", {"一", "二", "三"}, 2, {"一", "二"}, "二"},
                      DeleteCase{"TheOnlyOne", {"一"}, 0, {}, ""},
                      // Every spelling of the name goes, those before it included.
                      DeleteCase{"OtherSpellingsBefore", {"a", "B", "b", "c"}, 2, {"a", "c"}, "c"}),
    [](const auto& c) { return std::string(c.param.name); });

// The Delete key refuses as "删除存档" refuses, deletes once however long it is held, and does
// nothing where the command is not offered.
TEST_F(SavesPanels, TheDeleteKeyInTheListIsTheDeleteCommand) {
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    const QByteArray reserved = QByteArrayLiteral("[jbcolor]\r\nfangxian=1\r\n[JBColor]\r\nfangxian=0\r\n");
    WriteBytes(saves(), reserved);
    form->N3->trigger();
    form->ListBox1->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(form->ListBox1, Qt::Key_Delete);
    EXPECT_EQ(takeMessages(), QStringList{ReservedDeleteMessage()});
    EXPECT_EQ(ReadBytes(saves()), reserved);

    putBoard(FirstBoard);
    for (const QString& name : {QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")})
        save(name);
    takeMessages();
    form->N3->trigger();
    form->ListBox1->setCurrentRow(1); // 一
    form->ListBox1->setFocus(Qt::OtherFocusReason);
    SetQuestionAnswerForTesting(true);
    QTest::simulateEvent(form->ListBox1, true, Qt::Key_Delete, Qt::NoModifier, QString(), false);
    for (const bool marked : {true, false})
        QTest::simulateEvent(form->ListBox1, true, Qt::Key_Delete, Qt::NoModifier, QString(), marked);
    QTest::simulateEvent(form->ListBox1, false, Qt::Key_Delete, Qt::NoModifier, QString(), false);
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("JBColor"), QStringLiteral("二"), QStringLiteral("三")}));
    EXPECT_EQ(takeMessages(), QStringList{DeleteSaveQuestion(QStringLiteral("一"))}) << "asked once";

    // Delete with modifiers is no command; an empty list offers none.
    QTest::keyClick(form->ListBox1, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(listed().size(), 3);
    QFile::remove(saves());
    form->N3->trigger();
    QTest::keyClick(form->ListBox1, Qt::Key_Delete);
    EXPECT_EQ(takeMessages(), QStringList());
}

// The Delete key asks before it deletes, and every way of not saying yes keeps the save: the safe
// answer by the hook, and in the real box Enter (its default), Esc and the "不删除" button.
TEST_F(SavesPanels, TheDeleteKeyAsksAndKeepsTheSaveUnlessTold) {
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    putBoard(FirstBoard);
    for (const QString& name : {QStringLiteral("一"), QStringLiteral("二")})
        save(name);
    takeMessages();
    const QByteArray file = ReadBytes(saves());
    form->N3->trigger();
    auto pressDelete = [&] {
        form->ListBox1->setCurrentRow(0);
        form->ListBox1->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(form->ListBox1, Qt::Key_Delete);
    };
    pressDelete();
    EXPECT_EQ(takeMessages(), QStringList{DeleteSaveQuestion(QStringLiteral("一"))});
    EXPECT_EQ(ReadBytes(saves()), file);

    SetMessageHookForTesting({}); // the real box from here on
    enum class Answer { Enter, Esc, No, Yes };
    for (const auto& [answer, label] : {std::pair{Answer::Enter, "Enter"}, std::pair{Answer::Esc, "Esc"},
                                        std::pair{Answer::No, "不删除"}, std::pair{Answer::Yes, "删除"}}) {
        SCOPED_TRACE(label);
        QString asked;
        QStringList buttons;
        QTimer::singleShot(0, [&, answer = answer] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr)
                return;
            asked = box->text();
            for (QAbstractButton* b : box->buttons())
                buttons << b->text();
            auto click = [&](const QString& text) {
                for (QAbstractButton* b : box->buttons())
                    if (b->text() == text)
                        b->click();
            };
            switch (answer) {
            case Answer::Enter:
                QTest::keyClick(box, Qt::Key_Return);
                break;
            case Answer::Esc:
                QTest::keyClick(box, Qt::Key_Escape);
                break;
            case Answer::No:
                click(DeleteSaveNo());
                break;
            case Answer::Yes:
                click(DeleteSaveYes());
                break;
            }
            if (box->isVisible())
                box->reject(); // never left open, whatever failed
        });
        pressDelete();
        EXPECT_EQ(asked, DeleteSaveQuestion(QStringLiteral("一")));
        buttons.sort();
        QStringList expected{DeleteSaveYes(), DeleteSaveNo()};
        expected.sort();
        EXPECT_EQ(buttons, expected);
        if (answer == Answer::Yes) {
            EXPECT_EQ(listed(), QStringList{QStringLiteral("二")});
        } else {
            EXPECT_EQ(ReadBytes(saves()), file);
            EXPECT_EQ(listed().size(), 2);
        }
    }
}

// The menu key and Shift+F10 open the list's menu at the selected save, as a right-click opens it at
// the pointer.
TEST_F(SavesPanels, TheMenuKeyOpensTheListsMenuAtTheSelectedSave) {
    putBoard(FirstBoard);
    for (const QString& name : {QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")})
        save(name);
    takeMessages();
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->N3->trigger();
    TListBox* list = form->ListBox1;
    list->setFocus(Qt::OtherFocusReason);
    for (const int row : {0, 2}) {
        SCOPED_TRACE(row);
        list->setCurrentRow(row);
        const QPoint at = list->viewport()->mapToGlobal(list->visualItemRect(list->item(row)).center());
        // The window system's menu key: a keyboard request where the focused control says it is.
        const test::OpenedMenu byMenuKey = test::MenuOpenedBy([&] {
            const QPoint pos = list->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
            QContextMenuEvent request(QContextMenuEvent::Keyboard, pos, list->mapToGlobal(pos));
            QApplication::sendEvent(list, &request);
        });
        const test::OpenedMenu byShiftF10 =
            test::MenuOpenedBy([&] { QTest::keyClick(list, Qt::Key_F10, Qt::ShiftModifier); });
        EXPECT_EQ(byMenuKey.menu, form->PopupMenu2);
        EXPECT_EQ(byMenuKey.pos, at);
        EXPECT_EQ(byShiftF10.pos, at);
    }
}

// The list's menu acts on the selected name, however it was opened: a right-click leaves the
// selection where it was, over another name as over empty space, and so does the keyboard.
struct ListMenuCase {
    const char* name;
    std::function<void(TListBox& list)> open;
};
void PrintTo(const ListMenuCase& c, std::ostream* os) {
    *os << c.name;
}

class ListMenu : public SavesPanels, public ::testing::WithParamInterface<ListMenuCase> {};

void rightClick(TListBox& list, QPoint inViewport) {
    // Through the window, as the window system delivers it, so that the press brings its menu request.
    QTest::mouseClick(list.window()->windowHandle(), Qt::RightButton, {},
                      list.viewport()->mapTo(list.window(), inViewport));
}

TEST_P(ListMenu, OpensOverTheSelectedNameAndItsCommandsActOnIt) {
    putBoard(FirstBoard);
    save(QStringLiteral("甲"));
    save(QStringLiteral("乙"));
    takeMessages();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    form->N3->trigger();
    ASSERT_EQ(form->ListBox1->currentRow(), 0);
    form->ListBox1->setFocus(Qt::OtherFocusReason);

    const test::OpenedMenu opened = test::MenuOpenedBy([&] { GetParam().open(*form->ListBox1); });
    EXPECT_EQ(opened.menu, form->PopupMenu2);
    EXPECT_EQ(form->ListBox1->selectedItems().size(), 1);
    EXPECT_EQ(form->ListBox1->currentRow(), 0);

    form->N25->trigger(); // "删除存档"
    EXPECT_EQ(listed(), QStringList{QStringLiteral("乙")});
    EXPECT_EQ(ListSaves(*SaveFile), QStringList{QStringLiteral("乙")});

    // The left button still selects.
    QTest::mouseClick(form->ListBox1->viewport(), Qt::LeftButton, {},
                      form->ListBox1->visualItemRect(form->ListBox1->item(0)).center());
    EXPECT_EQ(form->ListBox1->currentRow(), 0);
    EXPECT_EQ(form->ListBox1->selectedItems().size(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ListMenu,
    ::testing::Values(
        ListMenuCase{"RightClickOnAnotherName",
                     [](TListBox& list) { rightClick(list, list.visualItemRect(list.item(1)).center()); }},
        ListMenuCase{"RightClickBelowTheNames",
                     [](TListBox& list) { rightClick(list, QPoint(10, list.viewport()->height() - 5)); }},
        ListMenuCase{"ShiftF10",
                     [](TListBox& list) { QTest::keyClick(&list, Qt::Key_F10, Qt::ShiftModifier); }}),
    [](const auto& c) { return std::string(c.param.name); });

// Another spelling of the settings section, left by a hand edit, is listed but never erased: the
// erase would take the colour settings with it.
// Each panel opened by its own command, before anything else has touched its controls, shows them:
// the save panel its name box, the load panel its list of names. The controls are looked up among
// the panel's children, since asking the form for them would make them. Either panel is opened first
// and second, so that each is shown once before its controls exist and once after.
class PanelsOpenedByTheirCommands : public SavesPanels, public ::testing::WithParamInterface<bool> {};

TEST_P(PanelsOpenedByTheirCommands, ShowTheNameBoxAndTheList) {
    WriteBytes(saves(), fixture());
    putBoard(FirstBoard);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    ASSERT_FALSE(form->Edit1.Made());
    ASSERT_FALSE(form->ListBox1.Made());

    auto openSave = [&] {
        form->PopupMenu1Popup();
        form->N1->trigger();
        const auto* nameBox = form->Panel1->findChild<QLineEdit*>();
        ASSERT_NE(nameBox, nullptr);
        EXPECT_TRUE(nameBox->isVisible());
        EXPECT_EQ(nameBox->geometry(), QRect(16, 50, 105, 19));
    };
    auto openLoad = [&] {
        form->N3->trigger();
        const auto* list = form->Panel2->findChild<QListWidget*>();
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(list->isVisible());
        EXPECT_EQ(list->geometry(), QRect(16, 48, 113, 209));
        ASSERT_EQ(list->count(), FixtureNames.size());
        EXPECT_EQ(list->item(0)->text(), FixtureNames[0]);
    };
    if (GetParam()) {
        openSave();
        openLoad();
    } else {
        openLoad();
        openSave();
    }
    EXPECT_TRUE(takeMessages().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Order, PanelsOpenedByTheirCommands, ::testing::Bool(),
                         [](const auto& c) { return c.param ? "SaveFirst" : "LoadFirst"; });

TEST_F(SavesPanels, TheSettingsSectionIsNeverDeletedUnderAnotherSpelling) {
    const QByteArray content = QByteArrayLiteral("[jbcolor]\r\nfangxian=1\r\n[JBColor]\r\nfangxian=0\r\n");
    WriteBytes(saves(), content);
    form->N3->trigger();
    EXPECT_EQ(listed(), QStringList{QStringLiteral("JBColor")});
    form->N25->trigger();
    EXPECT_EQ(takeMessages(), QStringList{ReservedDeleteMessage()});
    EXPECT_EQ(listed(), QStringList{QStringLiteral("JBColor")});
    EXPECT_EQ(ReadBytes(saves()), content);
}

// A hand-edited file may hold one name in two spellings; the INI rules make them one save, so the
// delete erases both sections, and the list must lose both names, whichever of them was chosen.
TEST_F(SavesPanels, DeletingANameListedInAnotherLetterCaseLeavesTheListAsTheFile) {
    const QByteArray content = sectionBytes(QStringLiteral("Abc"), FirstBoard, Solution, Givens) +
                               sectionBytes(QStringLiteral("第一局"), FirstBoard, Solution, Givens) +
                               sectionBytes(QStringLiteral("ABC"), FirstBoard, Solution, Givens);
    for (const int chosen : {2, 0}) {
        SCOPED_TRACE(chosen == 2 ? "ABC chosen" : "Abc chosen");
        WriteBytes(saves(), content);
        form->N3->trigger();
        ASSERT_EQ(listed(),
                  (QStringList{QStringLiteral("Abc"), QStringLiteral("第一局"), QStringLiteral("ABC")}));
        form->ListBox1->setCurrentRow(chosen);
        form->N25->trigger();
        EXPECT_EQ(ListSaves(*SaveFile), QStringList{QStringLiteral("第一局")});
        EXPECT_EQ(listed(), ListSaves(*SaveFile));
    }
    EXPECT_TRUE(takeMessages().isEmpty());
}

// A write that fails shows the error box and keeps the panels and the file in step.
TEST_F(SavesPanels, FailedWritesShowTheErrorBoxAndChangeNothing) {
    WriteBytes(saves(), fixture());
    form->N3->trigger();
    // A folder in place of the file: it can be neither read nor replaced.
    ASSERT_TRUE(QFile::rename(saves(), file(QStringLiteral("kept.ini"))));
    ASSERT_TRUE(QDir(folder()).mkdir(QStringLiteral("inzuvo.ini")));

    form->N25->trigger();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages.front().kind, MessageKind::Error);
    takeMessages();
    EXPECT_EQ(listed(), FixtureNames);
    EXPECT_TRUE(form->N25->isEnabled());

    putBoard(FirstBoard);
    save(QStringLiteral("新局"));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages.front().kind, MessageKind::Error);
    takeMessages();
    EXPECT_FALSE(form->Panel1->isHidden());

    ASSERT_TRUE(QDir(folder()).rmdir(QStringLiteral("inzuvo.ini")));
    ASSERT_TRUE(QFile::rename(file(QStringLiteral("kept.ini")), saves()));
    EXPECT_EQ(ReadBytes(saves()), fixture());
}

// After a start-up that failed before the saves file was opened, the commands leave it alone.
TEST_F(SavesPanels, WithoutASavesFileTheCommandsSaySo) {
    SaveFile.reset();
    putBoard(FirstBoard);
    form->N3->trigger();
    EXPECT_EQ(takeMessages(), QStringList{NoSaveFileMessage()});
    EXPECT_TRUE(form->Panel2->isHidden());
    save(QStringLiteral("一"));
    EXPECT_EQ(takeMessages(), QStringList{NoSaveFileMessage()});
    EXPECT_FALSE(form->Panel1->isHidden());
    save(QString());
    EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("必须输入保存游戏名称！")});
    EXPECT_FALSE(QFile::exists(saves()));
}

// ---- The keyboard in the panels -------------------------------------------------------------------

// Enter and Esc in a panel's input press its two buttons, and the panel's own way (a key, or a click
// after the player clicked into the input) ends the same: the same file, board and messages, and the
// focus back on the board once the panel closes.
struct PanelKeyCase {
    const char* name;
    bool savePanel;       // the name field of the save panel, else the list of saves
    const char* saveName; // the name typed, or (the list) a save to offer; empty: none
    Qt::Key key;
    bool closes;
    const char* message; // the message shown, if any
};
void PrintTo(const PanelKeyCase& c, std::ostream* os) {
    *os << c.name;
}

class PanelKeys : public SavesPanels, public ::testing::WithParamInterface<PanelKeyCase> {
  protected:
    struct Outcome {
        QByteArray file;
        Snapshot board;
        QStringList messages;
        bool panelOpen;
        QWidget* focus;
    };
    Outcome run(bool byKey) {
        const PanelKeyCase& c = GetParam();
        form = std::make_unique<TForm1>();
        form->show();
        QApplication::setActiveWindow(form.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        QFile::remove(saves());
        putBoard(Blank81, QString(), Blank81);
        if (!c.savePanel && *c.saveName)
            WriteBytes(saves(), sectionBytes(QString::fromUtf8(c.saveName), FirstBoard, Solution, Givens));
        QWidget* input = nullptr;
        if (c.savePanel) {
            form->N1Click();
            form->Edit1->setText(QString::fromUtf8(c.saveName));
            input = form->Edit1;
        } else {
            form->N3Click();
            input = form->ListBox1;
        }
        input->setFocus(Qt::OtherFocusReason);
        takeMessages();
        const bool enter = c.key != Qt::Key_Escape;
        if (byKey)
            QTest::keyClick(input, c.key, c.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        else if (c.savePanel)
            (enter ? form->SpeedButton8 : form->SpeedButton9)->click();
        else
            (enter ? form->SpeedButton10 : form->SpeedButton11)->click();
        return {ReadBytes(saves()), snapshot(), takeMessages(),
                (c.savePanel ? form->Panel1 : form->Panel2)->isVisible(), form->focusWidget()};
    }
};

TEST_P(PanelKeys, PressTheirPanelsButtons) {
    const PanelKeyCase& c = GetParam();
    // Where the focus must be in the window of the last run.
    auto expectedFocus = [&]() -> QWidget* {
        if (c.closes)
            return form->StringGrid1;
        return c.savePanel ? static_cast<QWidget*>(form->Edit1) : static_cast<QWidget*>(form->ListBox1);
    };
    const Outcome byKey = run(true);
    EXPECT_EQ(byKey.panelOpen, !c.closes);
    EXPECT_EQ(byKey.messages, *c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{});
    EXPECT_EQ(byKey.focus, expectedFocus());
    const Outcome byClick = run(false);
    EXPECT_EQ(byClick.file, byKey.file);
    EXPECT_EQ(byClick.board, byKey.board);
    EXPECT_EQ(byClick.messages, byKey.messages);
    EXPECT_EQ(byClick.panelOpen, byKey.panelOpen);
    EXPECT_EQ(byClick.focus, expectedFocus());
}

INSTANTIATE_TEST_SUITE_P(
    SavesPanels, PanelKeys,
    ::testing::Values(PanelKeyCase{"NameEnterSaves", true, "键盘", Qt::Key_Return, true, "保存完成！"},
                      PanelKeyCase{"NameKeypadEnterSaves", true, "键盘", Qt::Key_Enter, true, "保存完成！"},
                      PanelKeyCase{"NameEscCancels", true, "键盘", Qt::Key_Escape, true, ""},
                      PanelKeyCase{"EmptyNameEnterIsRefused", true, "", Qt::Key_Return, false,
                                   "必须输入保存游戏名称！"},
                      PanelKeyCase{"ListEnterLoads", false, "第一局", Qt::Key_Return, true, ""},
                      PanelKeyCase{"ListEscLeaves", false, "第一局", Qt::Key_Escape, true, ""},
                      PanelKeyCase{"EmptyListEnterDoesNothing", false, "", Qt::Key_Return, false, ""}),
    [](const auto& c) { return std::string(c.param.name); });

// Chosen with the keys, "保存当前游戏" and "读取存档游戏" put the focus in their panel, where a
// keyboard player goes on; chosen with the mouse they leave it on the board, as they always did.
TEST_F(SavesPanels, MenuCommandsChosenWithTheKeysFocusTheirPanel) {
    WriteBytes(saves(), sectionBytes(QStringLiteral("第一局"), FirstBoard, Solution, Givens));
    putBoard(FirstBoard);
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    for (const bool byKey : {true, false})
        for (QAction* item : {form->N1, form->N3}) {
            SCOPED_TRACE(item->text().toStdString() + (byKey ? " by key" : " by mouse"));
            form->Panel1->hide();
            form->Panel2->hide();
            form->StringGrid1->setFocus(Qt::OtherFocusReason);
            QTimer::singleShot(0, form.get(), [&] {
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                ASSERT_EQ(menu, form->PopupMenu1);
                if (byKey) {
                    menu->setActiveAction(item);
                    QTest::keyClick(menu, Qt::Key_Return);
                } else {
                    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
                }
            });
            form->PopupMenu1->exec(form->mapToGlobal(QPoint(100, 100)));
            QWidget* input =
                item == form->N1 ? static_cast<QWidget*>(form->Edit1) : static_cast<QWidget*>(form->ListBox1);
            ASSERT_TRUE(input->parentWidget()->isVisible()) << "the command ran";
            EXPECT_EQ(form->focusWidget(), byKey ? input : static_cast<QWidget*>(form->StringGrid1));
        }
}

// "保存当前游戏" chosen with the keys selects the name kept in the box, so that what the player
// types replaces it; either Enter chooses it.
TEST_F(SavesPanels, TheSaveCommandChosenWithTheKeysSelectsTheKeptName) {
    putBoard(FirstBoard);
    form->show();
    for (const bool keypad : {false, true}) {
        SCOPED_TRACE(keypad ? "keypad Enter" : "Return");
        // The offscreen platform leaves no window active once a popup has closed; a desktop keeps
        // the main window active.
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        save(QStringLiteral("old"));
        ASSERT_EQ(takeMessages(), QStringList{SaveCompletedMessage()});
        ASSERT_EQ(form->Edit1->text(), QStringLiteral("old"));
        form->StringGrid1->setFocus(Qt::OtherFocusReason);
        QTimer::singleShot(0, form.get(), [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_EQ(menu, form->PopupMenu1);
            menu->setActiveAction(form->N1);
            QTest::keyClick(menu, keypad ? Qt::Key_Enter : Qt::Key_Return,
                            keypad ? Qt::KeypadModifier : Qt::NoModifier);
        });
        form->PopupMenu1->exec(form->mapToGlobal(QPoint(100, 100)));
        ASSERT_EQ(form->focusWidget(), form->Edit1);
        EXPECT_EQ(form->Edit1->selectedText(), QStringLiteral("old"));
        QTest::keyClicks(form->Edit1, QStringLiteral("new"));
        EXPECT_EQ(form->Edit1->text(), QStringLiteral("new"));
        QTest::keyClick(form->Edit1, Qt::Key_Return);
        EXPECT_EQ(takeMessages(), QStringList{SaveCompletedMessage()});
        EXPECT_EQ(ListSaves(*SaveFile), (QStringList{QStringLiteral("old"), QStringLiteral("new")}));
        QFile::remove(saves());
    }
}

// With both panels open, the one closed from its own input hands the keyboard to the board, not to
// the other panel's input: by its keys, by its buttons, by saving or loading.
TEST_F(SavesPanels, ClosingOnePanelOfTwoHandsTheKeyboardToTheBoard) {
    WriteBytes(saves(), sectionBytes(QStringLiteral("第一局"), FirstBoard, Solution, Givens));
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    struct Way {
        const char* name;
        bool savePanel;
        std::function<void()> close;
    };
    const Way ways[] = {
        {"Esc in the name box", true, [&] { QTest::keyClick(form->Edit1, Qt::Key_Escape); }},
        {"取消", true, [&] { form->SpeedButton9->click(); }},
        {"Enter in the name box", true, [&] { QTest::keyClick(form->Edit1, Qt::Key_Return); }},
        {"Esc in the list", false, [&] { QTest::keyClick(form->ListBox1, Qt::Key_Escape); }},
        {"取消离开", false, [&] { form->SpeedButton11->click(); }},
        {"Enter in the list", false, [&] { QTest::keyClick(form->ListBox1, Qt::Key_Return); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        putBoard(FirstBoard);
        form->N3Click();
        form->N1Click();
        form->Edit1->setText(QStringLiteral("键盘"));
        QWidget* input =
            way.savePanel ? static_cast<QWidget*>(form->Edit1) : static_cast<QWidget*>(form->ListBox1);
        input->setFocus(Qt::OtherFocusReason);
        ASSERT_EQ(form->focusWidget(), input);
        way.close();
        takeMessages();
        EXPECT_EQ(form->Panel1->isVisible(), !way.savePanel);
        EXPECT_EQ(form->Panel2->isVisible(), way.savePanel);
        EXPECT_EQ(form->focusWidget(), form->StringGrid1)
            << "the keyboard went to "
            << (form->focusWidget() ? form->focusWidget()->metaObject()->className() : "nothing");
        form->Panel1->hide();
        form->Panel2->hide();
    }
}

} // namespace
} // namespace kalvo
