// The game kept between runs, its time, pause and the record, through the window: the kept game
// after each kind of change and each way of closing, resumed whole, a damaged file said once; the
// time of a hidden and a paused window on the test's clock; the pause cover and the title time drawn
// only when asked; the record after each way a game begins and ends, and best times per level.
#include "app/gamestate.h"
#include "app/mainform.h"
#include "app/onesolutionmode.h"
#include "app/playoptions.h"
#include "app/stopwatch.h"
#include "board/boardview.h"
#include "engine/puzzletext.h"
#include "platform/inifile.h"
#include "platform/listcontrols.h"
#include "platform/stringgrid.h"
#include "saves/keptgame.h"
#include "saves/records.h"
#include "support/boardwindow.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

using namespace kalvo;
using kalvo::test::BoardWindow;

namespace {

class Keep : public BoardWindow {
  protected:
    void press(const QKeySequence& key) {
        QTest::keySequence(QApplication::focusWidget() ? QApplication::focusWidget() : form.get(), key);
    }
    KeptRead kept() const { return ReadKeptGame(IniFile(KeptGameFileName())); }
    void newGame() {
        form->SpeedButton1->click();
        form->PopupMenu1Popup(); // the menu's commands of a game in play, as its opening enables them
    }
    // The first cell that is not given.
    std::pair<int, int> openCell() const {
        for (int k = 0; k < 81; ++k)
            if (GivenCells[std::size_t(k)].isEmpty())
                return {k / 9, k % 9};
        return {0, 0};
    }
    void typeInOpenCell(Qt::Key digit) {
        const auto [col, row] = openCell();
        click(col, row);
        key(digit);
    }
    // Every cell holds its solution digit, as a player who finished has it.
    void fillSolution() {
        for (int k = 0; k < 81; ++k) {
            const auto i = std::size_t(k);
            grid->SetCells(k / 9, k % 9, SolutionCells[i]);
            CommittedCells[i] = SolutionCells[i];
        }
    }
    void reopen() {
        form.reset();
        ResetGameState();
        openWindow();
    }
    std::vector<RecordEntry> record() const { return ReadRecord(RecordFileName()).entries; }
};

// After every kind of change, the keeper's next tick leaves the game in the file as the window has it.
TEST_F(Keep, TheFileHoldsTheGameAfterEachKindOfChange) {
    struct Change {
        const char* what;
        std::function<void()> make;
    } changes[] = {
        {"new game", [&] { newGame(); }},
        {"digit typed", [&] { typeInOpenCell(Qt::Key_5); }},
        {"prediction on and a digit",
         [&] {
             form->N9->trigger();
             typeInOpenCell(Qt::Key_7);
         }},
        {"prediction applied", [&] { form->N12->trigger(); }},
        {"pencil mark",
         [&] {
             const auto [col, row] = openCell();
             click(col, row);
             key(Qt::Key_Backspace);
             form->N20->trigger();
             key(Qt::Key_3, Qt::ControlModifier);
         }},
        {"marks filled", [&] { key(Qt::Key_F7); }},
        {"hint", [&] { form->SpeedButton6->click(); }},
        {"undo", [&] { undo(); }},
        {"redo", [&] { redo(); }},
        {"selection moved", [&] { key(Qt::Key_End, Qt::ControlModifier); }},
        {"time went on", [&] { clockMs += 61'000; }},
        {"replay", [&] { form->N18->trigger(); }},
        {"pasted puzzle",
         [&] {
             form->StartPastedPuzzle(solver::ReadPuzzleText(
                 "53..7....6..195....98....6.8...6...34..8.3..17...2...6.6....28....419..5....8..79"));
         }},
        {"custom board",
         [&] {
             form->SpeedButton2->click();
             typeInOpenCell(Qt::Key_9);
         }},
        {"another level",
         [&] {
             form->RadioButton5->setChecked(true);
             newGame();
         }},
    };
    for (const Change& c : changes) {
        c.make();
        form->KeepGame(false); // what the keeper's timer does every second
        const KeptRead read = kept();
        ASSERT_EQ(read.status, KeptStatus::Kept) << c.what;
        EXPECT_TRUE(read.game == form->CurrentKeptGame()) << c.what;
    }
    EXPECT_EQ(kept().game.play.level, 6);
    EXPECT_EQ(kept().game.play.start, GameStart::NewGame);
    EXPECT_TRUE(takeMessages().isEmpty());
}

// Every way the program ends keeps the game as it stands then, its time included: nothing of it waits
// for the keeper's next tick.
TEST_F(Keep, EveryWayOfClosingKeepsTheGameAsItStands) {
    struct Way {
        const char* what;
        std::function<void()> close;
    } ways[] = {
        {"the window's close", [&] { form->close(); }},
        {"退出游戏", [&] { form->SpeedButton5->click(); }},
        {"Ctrl+Q", [&] { press(QKeySequence(Qt::CTRL | Qt::Key_Q)); }},
        {"the event loop told to end (a signal's way)",
         [&] {
             QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
             QApplication::exec();
         }},
        {"minimised", [&] { form->showMinimized(); }},
        {"hidden", [&] { form->hide(); }},
    };
    int n = 0;
    for (const Way& w : ways) {
        reopen();
        newGame();
        typeInOpenCell(Qt::Key_4);
        const auto [col, row] = openCell();
        clockMs += 1000 * (++n) + 500; // no tick writes this: only the way out does
        w.close();
        const KeptRead read = kept();
        ASSERT_EQ(read.status, KeptStatus::Kept) << w.what;
        EXPECT_EQ(read.game.texts[std::size_t(CellIndex(col, row))], QStringLiteral("4")) << w.what;
        EXPECT_EQ(read.game.elapsedMs, 1000 * n + 500) << w.what;
    }
    // Without a game there is nothing to keep, and a game kept before stays.
    const QByteArray before = test::ReadBytes(KeptGameFileName());
    reopen();
    form->close();
    EXPECT_EQ(test::ReadBytes(KeptGameFileName()), before);
}

// The resume key brings the game back whole in a new window, and Ctrl+Z takes the resume back.
TEST_F(Keep, ResumeBringsTheGameBackWhole) {
    form->RadioButton4->setChecked(true);
    newGame();
    form->N9->trigger();
    typeInOpenCell(Qt::Key_6);
    const auto [col, row] = openCell();
    form->SpeedButton6->click(); // a hint, which the record will know of
    form->RadioButton6->setChecked(true);
    clockMs += 95'000;
    const KeptGame game = form->CurrentKeptGame();
    form->close();

    reopen();
    ASSERT_FALSE(GameActive);
    press(QKeySequence(Qt::CTRL | Qt::Key_O));
    EXPECT_TRUE(form->CurrentKeptGame() == game);
    EXPECT_TRUE(form->RadioButton4->isChecked()) << "the game's level is selected again";
    EXPECT_TRUE(form->N9->isChecked() && form->N11->isEnabled());
    EXPECT_EQ(CurrentCol * 9 + CurrentRow, CellIndex(col, row));
    EXPECT_TRUE(grid->hasFocus());
    press(QKeySequence(Qt::CTRL | Qt::Key_T));
    EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("这局用时 1分35秒")});
    undo();
    EXPECT_FALSE(GameActive) << "Ctrl+Z takes the resume back to the empty board";
    redo();
    EXPECT_TRUE(form->CurrentKeptGame() == game);
    EXPECT_TRUE(takeMessages().isEmpty());
}

// Nothing kept, or a damaged file: one message when the player asks, the game in play goes on, and
// the file is left as it is.
TEST_F(Keep, NothingKeptOrDamagedIsSaidOnceAndLosesNothing) {
    press(QKeySequence(Qt::CTRL | Qt::Key_O));
    EXPECT_EQ(takeMessages(), QStringList{NoKeptGameMessage()});
    form->ResumeAtStartup();
    EXPECT_TRUE(takeMessages().isEmpty()) << "at start, nothing kept is no news";

    newGame();
    typeInOpenCell(Qt::Key_8);
    const KeptGame playing = form->CurrentKeptGame();
    const QByteArray damaged = "[kvjixu]\r\nshuju=12\r\nkvyongshi=abc\r\n";
    test::WriteBytes(KeptGameFileName(), damaged);
    press(QKeySequence(Qt::CTRL | Qt::Key_O));
    EXPECT_EQ(takeMessages(), QStringList{DamagedKeptGameMessage()});
    EXPECT_TRUE(form->CurrentKeptGame() == playing);
    EXPECT_EQ(test::ReadBytes(KeptGameFileName()), damaged);
    form->ResumeAtStartup();
    EXPECT_EQ(takeMessages(), QStringList{DamagedKeptGameMessage()}) << "at start too, once";
}

// The option resumes the kept game at start; off, the start is the design's.
TEST_F(Keep, TheOptionResumesAtStartAndIsKeptBesideTheOthers) {
    newGame();
    typeInOpenCell(Qt::Key_2);
    const KeptGame game = form->CurrentKeptGame();
    form->close();
    reopen();
    EXPECT_FALSE(ResumeAtStart());
    press(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    EXPECT_EQ(takeMessages(), QStringList{ResumeAtStartWords(true)});
    EXPECT_EQ(IniFile(file(QStringLiteral("inzuvo.ini")))
                  .ReadString(QStringLiteral("jbcolor"), QStringLiteral("kvjixu"), {}),
              QStringLiteral("1"));
    form->N3->trigger();
    EXPECT_EQ(form->ListBox1->count(), 0) << "the option is no save";
    reopen();
    ASSERT_TRUE(ResumeAtStart());
    form->ResumeAtStartup();
    EXPECT_TRUE(form->CurrentKeptGame() == game);
}

// The time stops while the window is minimised or hidden and while paused; the title shows it only
// when asked, and the pause cover is drawn only while paused.
TEST_F(Keep, TimeStopsWhenHiddenOrPausedAndIsShownOnlyWhenAsked) {
    newGame();
    const QImage playing = form->grab().toImage();
    clockMs += 10'000;
    form->showMinimized();
    clockMs += 500'000;
    form->showNormal();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    clockMs += 2'000;
    EXPECT_EQ(form->GameTime.Elapsed(), 12'000);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Kalvo")) << "the design's title while the option is off";

    grid->setFocus();
    press(QKeySequence(Qt::Key_Pause));
    ASSERT_TRUE(form->Paused());
    const QImage paused = form->grab().toImage();
    paused.save(QStringLiteral("keep-paused.png"));
    EXPECT_NE(paused, playing);
    clockMs += 300'000;
    // Nothing reaches the board or the commands while paused.
    const KeptGame before = form->CurrentKeptGame();
    for (const QKeySequence& k :
         {QKeySequence(Qt::Key_5), QKeySequence(Qt::CTRL | Qt::Key_N), QKeySequence(Qt::Key_F3),
          QKeySequence(Qt::CTRL | Qt::Key_3), QKeySequence(Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_T)})
        press(k);
    // A click where "新 游 戏" is lands on the cover.
    QWidget* under = form->childAt(QPoint(552, 216));
    ASSERT_NE(under, nullptr);
    EXPECT_NE(under, form->SpeedButton1);
    QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(form.get(), QPoint(552, 216)));
    EXPECT_TRUE(form->CurrentKeptGame() == before);
    EXPECT_TRUE(takeMessages().isEmpty());
    EXPECT_EQ(form->GameTime.Elapsed(), 12'000);
    press(QKeySequence(Qt::CTRL | Qt::Key_P));
    ASSERT_FALSE(form->Paused());
    EXPECT_TRUE(grid->hasFocus());
    EXPECT_EQ(form->grab().toImage(), playing) << "without the cover the window draws as before";
    clockMs += 3'000;
    EXPECT_EQ(form->GameTime.Elapsed(), 15'000);

    press(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T));
    EXPECT_EQ(takeMessages(), QStringList{TimeInTitleWords(true)});
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Kalvo  00:15"));
    clockMs += 754'000 - 15'000;
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->windowTitle() == QStringLiteral("Kalvo  12:34"); }, 5000))
        << "the title follows the time each second";
    press(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Kalvo"));
    takeMessages();
}

// The record: only a game begun by "新 游 戏" or Ctrl+N (either way of cutting) and never replayed
// counts; the help it had goes with it; the verdict stays the design's, and a finished game is kept
// no more.
TEST_F(Keep, RecordsEachWayAGameBeginsAndEnds) {
    struct Way {
        const char* what;
        std::function<void()> begin;
        bool recorded;
        bool oneSolution = false;
        bool hinted = false;
        bool stepped = false;
    } ways[] = {
        {"新 游 戏", [&] { newGame(); }, true},
        {"Ctrl+N", [&] { press(QKeySequence(Qt::CTRL | Qt::Key_N)); }, true},
        {"one solution",
         [&] {
             SetOneSolutionMode(true);
             newGame();
             SetOneSolutionMode(false);
         },
         true, true},
        {"F3 helped",
         [&] {
             newGame();
             typeInOpenCell(Qt::Key_1);
             form->SpeedButton6->click();
         },
         true, false, true},
        {"Shift+F3 helped",
         [&] {
             newGame();
             press(QKeySequence(Qt::SHIFT | Qt::Key_F3));
             takeMessages();
         },
         true, false, false, true},
        {"resumed after a close",
         [&] {
             newGame();
             form->close();
             reopen();
             form->ResumeKey();
         },
         true},
        {"a paste taken back",
         [&] {
             newGame();
             form->RecordPuzzleStep([&] {
                 form->StartPastedPuzzle(solver::ReadPuzzleText(
                     "53..7....6..195....98....6.8...6...34..8.3..17...2...6.6....28....419..5....8..79"));
             });
             undo();
         },
         true},
        {"replayed",
         [&] {
             newGame();
             form->N18->trigger();
         },
         false},
        {"custom board",
         [&] {
             newGame();
             form->SpeedButton2->click();
         },
         false},
        {"pasted",
         [&] {
             form->StartPastedPuzzle(solver::ReadPuzzleText(
                 "53..7....6..195....98....6.8...6...34..8.3..17...2...6.6....28....419..5....8..79"));
         },
         false},
        {"a loaded save",
         [&] {
             newGame();
             form->N1->trigger();
             form->Edit1->setText(QStringLiteral("存档"));
             form->SpeedButton8->click();
             form->N3->trigger();
             form->SpeedButton10->click();
         },
         false},
    };
    form->RadioButton3->setChecked(true);
    std::size_t count = 0;
    for (const Way& w : ways) {
        w.begin();
        takeMessages();
        clockMs += 61'000;
        if (CurrentPlay.start == GameStart::Custom) // a custom board has no solution of its own yet
            for (int k = 0; k < 81; ++k)
                GivenCells[std::size_t(k)].clear();
        fillSolution();
        form->SpeedButton7->click();
        EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("真棒！你答对了  ^o^  ！！！")}) << w.what;
        EXPECT_EQ(kept().status, KeptStatus::None) << w.what << ": a finished game is kept no more";
        form->SpeedButton7->click(); // judged again: recorded once
        takeMessages();
        const std::vector<RecordEntry> entries = record();
        count += w.recorded ? 1 : 0;
        ASSERT_EQ(entries.size(), count) << w.what;
        if (!w.recorded)
            continue;
        const RecordEntry& e = entries.back();
        EXPECT_EQ(e.level, 4) << w.what;
        EXPECT_EQ(e.oneSolution, w.oneSolution) << w.what;
        EXPECT_EQ(e.hinted, w.hinted) << w.what;
        EXPECT_EQ(e.stepped, w.stepped) << w.what;
        EXPECT_GE(e.seconds, 61) << w.what;
        EXPECT_LE(std::abs(e.solvedAt.secsTo(QDateTime::currentDateTime())), 60) << w.what;
    }
    press(QKeySequence(Qt::CTRL | Qt::Key_H));
    const QStringList shown = takeMessages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("大学：完成%1局").arg(count))) << shown[0].toStdString();
}

// A best time, per level, is said only while the player shows the time.
TEST_F(Keep, BestTimesPerLevelAreSaidWhenTheTimeIsShown) {
    const auto solveIn = [&](QRadioButton* level, qint64 seconds) {
        level->setChecked(true);
        newGame();
        clockMs += seconds * 1000;
        fillSolution();
        form->SpeedButton7->click();
        return takeMessages();
    };
    const QString right = QStringLiteral("真棒！你答对了  ^o^  ！！！");
    EXPECT_EQ(solveIn(form->RadioButton1, 300), QStringList{right}) << "option off: the verdict alone";
    SetTimeInTitle(true);
    reopen();
    EXPECT_EQ(solveIn(form->RadioButton1, 301), QStringList{right}) << "slower than the best";
    EXPECT_EQ(solveIn(form->RadioButton1, 299),
              (QStringList{right, QStringLiteral("新纪录！小学最快：4分59秒")}));
    EXPECT_EQ(solveIn(form->RadioButton5, 3000),
              (QStringList{right, QStringLiteral("新纪录！博士后最快：50分0秒")}));
    EXPECT_EQ(solveIn(form->RadioButton5, 3000), QStringList{right}) << "equal is no record";
    EXPECT_EQ(record().size(), 5u);
}

} // namespace
