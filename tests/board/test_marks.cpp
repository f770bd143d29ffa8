// Pencil marks through the window: the keys, the clean-up after a committed digit, hiding under a
// digit, undo and redo, the commands that start a board without marks, saving and loading, what is
// drawn at scale 1 and 2, what screen readers hear, and the same-digit tint.
#include "app/gamestate.h"
#include "app/mainform.h"
#include "board/boardview.h"
#include "board/pencilmarks.h"
#include "engine/check.h"
#include "engine/solver.h"
#include "platform/controls.h"
#include "platform/inifile.h"
#include "platform/listcontrols.h"
#include "platform/stringgrid.h"
#include "saves/savegames.h"
#include "support/boardwindow.h"
#include "support/testenv.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>

using namespace kalvo;
using kalvo::test::BoardWindow;

namespace {

std::size_t idx(int col, int row) {
    return std::size_t(CellIndex(col, row));
}

MarkSet marksOf(std::initializer_list<int> digits) {
    MarkSet m = 0;
    for (int d : digits)
        m |= MarkBit(d);
    return m;
}

class Marks : public BoardWindow {
  public:
    void mark(int digit, Qt::KeyboardModifiers extra = {}) {
        key(Qt::Key(Qt::Key_0 + digit), Qt::ControlModifier | extra);
    }
    MarkSet marksAt(int col, int row) const { return grid->Marks(col, row); }
    void setMarks(int col, int row, MarkSet m) { grid->SetMarks(col, row, m); }
    // The words screen readers are given for a cell, without what a move or a refusal adds.
    QString name(int col, int row) const { return grid->AccessibleName(col, row); }
    QString description(int col, int row) const { return grid->AccessibleDescription(col, row); }
    // The grid drawn into an image at a device pixel ratio, as a screen of that scale shows it.
    QImage drawn(qreal dpr) const {
        QApplication::processEvents();
        QImage image((QSizeF(grid->size()) * dpr).toSize(), QImage::Format_RGB32);
        image.setDevicePixelRatio(dpr);
        grid->render(&image);
        image.setDevicePixelRatio(1);
        return image;
    }
    // Pixels near the marks' colour inside one of a cell's nine mark places.
    static int markPixels(const QImage& board, const QRect& cell, int digit, qreal dpr) {
        const QRect place(cell.left() + 1 + (digit - 1) % 3 * 16, cell.top() + 1 + (digit - 1) / 3 * 16, 16,
                          16);
        const QRect device((QRectF(place).topLeft() * dpr).toPoint(), (QSizeF(place.size()) * dpr).toSize());
        int n = 0;
        for (int y = device.top(); y <= device.bottom(); ++y)
            for (int x = device.left(); x <= device.right(); ++x) {
                const QColor c = board.pixelColor(x, y);
                n += std::abs(c.red() - MarkColor.red()) < 40 &&
                     std::abs(c.green() - MarkColor.green()) < 40 &&
                     std::abs(c.blue() - MarkColor.blue()) < 40;
            }
        return n;
    }

    // Whether the cell shows its marks: drawn with them and without them, it looks different.
    bool marksShow(int col, int row) {
        const QRect cell = grid->CellRect(col, row);
        const QImage with = drawn(1).copy(cell);
        const MarkSet kept = marksAt(col, row);
        setMarks(col, row, 0);
        const QImage without = drawn(1).copy(cell);
        setMarks(col, row, kept);
        return with != without;
    }
};

// ---- The keys -----------------------------------------------------------------------------------

struct KeyCase {
    const char* name;
    std::function<void(Marks&)> prepare; // the cell (2,3) current afterwards
    bool takes;
};

class MarkKeys : public Marks, public ::testing::WithParamInterface<KeyCase> {};

// Ctrl with a digit, the keypad's too, puts a mark in and takes it out again, types nothing and
// commits nothing; a cell that cannot take a mark is left alone, silently.
TEST_P(MarkKeys, AddAndRemove) {
    const KeyCase& c = GetParam();
    startGame();
    c.prepare(*this);
    click(2, 3);
    const QString text = grid->Cells(2, 3);
    const QString committed = CommittedCells[idx(2, 3)];
    const std::size_t stepsBefore = form->BoardHistory.UndoCount(); // turning prediction on is one
    mark(3);
    mark(7, Qt::KeypadModifier);
    EXPECT_EQ(marksAt(2, 3), c.takes ? marksOf({3, 7}) : 0);
    mark(3);
    EXPECT_EQ(marksAt(2, 3), c.takes ? marksOf({7}) : 0);
    EXPECT_EQ(grid->Cells(2, 3), text) << "the keys type nothing";
    EXPECT_EQ(CommittedCells[idx(2, 3)], committed);
    EXPECT_EQ(form->BoardHistory.UndoCount() - stepsBefore, c.takes ? 3u : 0u) << "one step per press";
    EXPECT_TRUE(takeMessages().isEmpty());
    for (int col = 0; col < 9; ++col)
        for (int row = 0; row < 9; ++row)
            if (col != 2 || row != 3) {
                EXPECT_EQ(marksAt(col, row), 0) << col << "," << row;
            }
}

INSTANTIATE_TEST_SUITE_P(
    Marks, MarkKeys,
    ::testing::Values(KeyCase{"EmptyCell", [](Marks&) {}, true},
                      KeyCase{"NoGame", [](Marks&) { GameActive = false; }, false},
                      KeyCase{"GivenCell",
                              [](Marks& m) {
                                  GivenCells[idx(2, 3)] = QStringLiteral("4");
                                  m.setCell(2, 3, "4", "4");
                              },
                              false},
                      KeyCase{"CommittedDigit", [](Marks& m) { m.setCell(2, 3, "6", "6"); }, false},
                      KeyCase{"PictureOverAnEmptiedText", [](Marks& m) { m.setCell(2, 3, "", "6"); }, false},
                      KeyCase{"PredictionDigit",
                              [](Marks& m) {
                                  m.form->N9->trigger();
                                  m.setCell(2, 3, "6", "");
                              },
                              false},
                      KeyCase{"InPredictionMode", [](Marks& m) { m.form->N9->trigger(); }, true}),
    [](const auto& p) { return std::string(p.param.name); });

// Held down, a mark key toggles once: an X server asked for detectable repeat sends its repeats as
// plain presses, and a mark that flickered on and off with them would end up anywhere.
TEST_F(Marks, AHeldMarkKeyTogglesOnce) {
    startGame();
    click(2, 3);
    for (int press = 0; press < 4; ++press)
        QTest::keyPress(grid, Qt::Key_4, Qt::ControlModifier);
    QTest::keyRelease(grid, Qt::Key_4, Qt::ControlModifier);
    EXPECT_EQ(marksAt(2, 3), marksOf({4}));
    EXPECT_EQ(form->BoardHistory.UndoCount(), 1u);
    mark(4);
    EXPECT_EQ(marksAt(2, 3), 0) << "pressed afresh, it takes the mark out";
}

// F7 gives every empty cell its candidates as the candidates key reads them; Shift+F7 takes every
// mark away, hidden ones too; each is one step, undone and redone whole.
TEST_F(Marks, FillAndClearAreOneStepEach) {
    startGame();
    setCell(2, 2, "7", "7");
    setMarks(2, 2, marksOf({1})); // under a digit: kept by the fill, taken by the clearing
    setMarks(6, 6, marksOf({8}));
    click(5, 5);
    key(Qt::Key_F7);
    const solver::Digits board = DigitsOf([&] {
        CellArray texts;
        for (int i = 0; i < 81; ++i)
            texts[std::size_t(i)] = grid->Cells(i / 9, i % 9);
        return texts;
    }());
    const MarkArray filled = form->BoardMarks();
    for (int i = 0; i < 81; ++i) {
        const int col = i / 9, row = i % 9;
        const MarkSet expected = grid->Cells(col, row).isEmpty() ? solver::Candidates(board, i)
                                 : (col == 2 && row == 2)        ? marksOf({1})
                                                                 : MarkSet(0);
        EXPECT_EQ(filled[std::size_t(i)], expected) << col << "," << row;
    }
    EXPECT_EQ(form->BoardHistory.UndoCount(), 1u);

    key(Qt::Key_F7, Qt::ShiftModifier);
    EXPECT_EQ(form->BoardMarks(), MarkArray{});
    EXPECT_EQ(form->BoardHistory.UndoCount(), 2u);
    key(Qt::Key_F7, Qt::ShiftModifier);
    EXPECT_EQ(form->BoardHistory.UndoCount(), 2u) << "nothing left to clear is no step";

    undo();
    EXPECT_EQ(form->BoardMarks(), filled);
    undo();
    EXPECT_EQ(marksAt(6, 6), marksOf({8}));
    EXPECT_EQ(marksAt(4, 4), 0);
    redo();
    EXPECT_EQ(form->BoardMarks(), filled);
    EXPECT_TRUE(takeMessages().isEmpty());
}

// ---- The clean-up after a committed digit -------------------------------------------------------

struct CommitCase {
    const char* name;
    std::function<void(Marks&)> commit; // puts a 2 into (4,4), the current cell
    bool removes;
};

class Commits : public Marks, public ::testing::WithParamInterface<CommitCase> {};

// The 2 is marked in the row, the column and the box of (4,4), and elsewhere. A committed 2 takes
// it from the first three only, in one step with the digit; a prediction digit takes none.
TEST_P(Commits, TakeTheDigitFromRowColumnAndBox) {
    const CommitCase& c = GetParam();
    startGame();
    SolutionCells[idx(4, 4)] = QStringLiteral("2"); // for the hint
    const std::pair<int, int> row{7, 4}, column{4, 7}, box{3, 5}, elsewhere{7, 7};
    for (auto [col, r] : {row, column, box, elsewhere})
        setMarks(col, r, marksOf({2, 6}));
    setMarks(4, 4, marksOf({2, 3})); // the cell's own marks stay, hidden under the digit
    click(4, 4);
    form->StartNewHistory();
    c.commit(*this);
    ASSERT_EQ(grid->Cells(4, 4), QStringLiteral("2"));
    const MarkSet left = c.removes ? marksOf({6}) : marksOf({2, 6});
    for (auto [col, r] : {row, column, box})
        EXPECT_EQ(marksAt(col, r), left) << col << "," << r;
    EXPECT_EQ(marksAt(elsewhere.first, elsewhere.second), marksOf({2, 6}));
    EXPECT_EQ(marksAt(4, 4), marksOf({2, 3}));
    EXPECT_EQ(form->BoardHistory.UndoCount(), 1u) << "the removals are the digit's step";

    undo();
    EXPECT_EQ(CommittedCells[idx(4, 4)], QString());
    for (auto [col, r] : {row, column, box, elsewhere})
        EXPECT_EQ(marksAt(col, r), marksOf({2, 6})) << col << "," << r;
    redo();
    for (auto [col, r] : {row, column, box})
        EXPECT_EQ(marksAt(col, r), left) << col << "," << r;
}

INSTANTIATE_TEST_SUITE_P(
    Marks, Commits,
    ::testing::Values(CommitCase{"DigitKey", [](Marks& m) { m.key(Qt::Key_2); }, true},
                      CommitCase{"KeypadDigit", [](Marks& m) { m.key(Qt::Key_2, Qt::KeypadModifier); }, true},
                      CommitCase{"Hint", [](Marks& m) { m.key(Qt::Key_F3); }, true},
                      CommitCase{"PredictionDigit",
                                 [](Marks& m) {
                                     m.form->N9->trigger();
                                     m.form->StartNewHistory();
                                     m.key(Qt::Key_2);
                                 },
                                 false},
                      CommitCase{"AppliedPrediction",
                                 [](Marks& m) {
                                     m.form->N9->trigger();
                                     m.key(Qt::Key_2);
                                     m.form->StartNewHistory();
                                     m.form->N12->trigger();
                                 },
                                 true}),
    [](const auto& p) { return std::string(p.param.name); });

// ---- Drawing, hiding and screen readers ---------------------------------------------------------

// All nine marks in their places, and a cell with a gap, at scale 1 and 2; at 2 drawn at the
// screen's own pixels, not a scaled copy of scale 1.
TEST_F(Marks, EachMarkInItsPlaceSharpAtEveryScale) {
    startGame();
    setMarks(2, 3, AllMarks);
    setMarks(6, 3, AllMarks & ~marksOf({5}));
    click(0, 8);
    QImage atOne;
    for (const qreal dpr : {1.0, 1.5, 2.0}) {
        SCOPED_TRACE(dpr);
        const QImage board = drawn(dpr);
        for (int d = 1; d <= 9; ++d) {
            EXPECT_GT(markPixels(board, grid->CellRect(2, 3), d, dpr), 4) << d;
            EXPECT_EQ(markPixels(board, grid->CellRect(6, 3), d, dpr) > 4, d != 5) << d;
        }
        if (dpr == 1.0)
            atOne = board;
        if (dpr == 2.0) {
            const QImage scaled = atOne.scaled(board.size()).convertToFormat(QImage::Format_RGB32);
            const QRect cell(grid->CellRect(2, 3).topLeft() * 2, grid->CellRect(2, 3).size() * 2);
            EXPECT_NE(board.copy(cell), scaled.copy(cell)) << "drawn at the finer pixels";
        }
    }
}

// A digit hides the marks, on screen and to screen readers; emptied, the cell shows them again.
// A cell without a digit says its marks in its name, as what it holds: readers tell a change of the
// name of the cell under the keyboard, not of its description alone.
TEST_F(Marks, HiddenUnderADigitAndShownAgain) {
    startGame();
    setMarks(3, 3, marksOf({1, 2, 5}));
    click(0, 8);
    EXPECT_EQ(name(3, 3), QStringLiteral("第4行第4列，笔记：1 2 5"));
    EXPECT_EQ(description(3, 3), QString());
    EXPECT_TRUE(marksShow(3, 3));

    click(3, 3);
    key(Qt::Key_7);
    EXPECT_EQ(marksAt(3, 3), marksOf({1, 2, 5})) << "kept under the digit";
    EXPECT_EQ(name(3, 3), QStringLiteral("第4行第4列，7"));
    EXPECT_EQ(description(3, 3), QStringLiteral("你填的数字")) << "the marks are not told";
    EXPECT_FALSE(marksShow(3, 3));

    key(Qt::Key_0); // the text goes; the picture stays and still hides them
    EXPECT_EQ(name(3, 3), QStringLiteral("第4行第4列，7"));
    EXPECT_EQ(description(3, 3), QStringLiteral("你填的数字")) << "what shows";
    EXPECT_FALSE(marksShow(3, 3));

    form->PopupMenu1Popup();
    form->N20->trigger(); // the cell emptied of both
    EXPECT_EQ(name(3, 3), QStringLiteral("第4行第4列，笔记：1 2 5"));
    EXPECT_TRUE(marksShow(3, 3));

    // A prediction digit hides them as well.
    form->N9->trigger();
    key(Qt::Key_4);
    EXPECT_FALSE(marksShow(3, 3));
    EXPECT_EQ(description(3, 3), QStringLiteral("预测数字"));
}

// A change of marks repaints its cell on the next paint cycle, and only it; the same marks again
// request nothing.
TEST_F(Marks, AChangeOfMarksRepaintsItsCell) {
    startGame();
    QApplication::processEvents();
    std::vector<QRegion> paints;
    struct Recorder : QObject {
        std::vector<QRegion>* paints;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint)
                paints->push_back(static_cast<QPaintEvent*>(e)->region());
            return false;
        }
    } recorder;
    recorder.paints = &paints;
    grid->installEventFilter(&recorder);
    setMarks(6, 2, marksOf({4}));
    QApplication::processEvents();
    ASSERT_EQ(paints.size(), 1u);
    EXPECT_EQ(paints[0], QRegion(grid->CellRect(6, 2)));
    paints.clear();
    setMarks(6, 2, marksOf({4}));
    QApplication::processEvents();
    EXPECT_TRUE(paints.empty());
    grid->removeEventFilter(&recorder);
}

// ---- Boards that start without marks ------------------------------------------------------------

struct FreshCase {
    const char* name;
    std::function<void(Marks&)> command;
};

class FreshBoards : public Marks, public ::testing::WithParamInterface<FreshCase> {};

TEST_P(FreshBoards, StartWithoutMarks) {
    startGame();
    click(2, 2);
    key(Qt::Key_F7);
    ASSERT_NE(form->BoardMarks(), MarkArray{});
    const MarkArray before = form->BoardMarks();
    GetParam().command(*this);
    takeMessages();
    EXPECT_EQ(form->BoardMarks(), MarkArray{});
    if (form->BoardHistory.CanUndo()) { // replay is a step: the marks come back with its undo
        undo();
        EXPECT_EQ(form->BoardMarks(), before);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Marks, FreshBoards,
    ::testing::Values(
        FreshCase{"NewGame", [](Marks& m) { m.form->SpeedButton1->click(); }},
        FreshCase{"Replay",
                  [](Marks& m) {
                      m.form->PopupMenu1Popup();
                      m.form->N18->trigger();
                  }},
        FreshCase{"CustomBoard", [](Marks& m) { m.key(Qt::Key_F4); }},
        FreshCase{
            "PastedPuzzle",
            [](Marks& m) {
                QGuiApplication::clipboard()->setText(QStringLiteral(
                    "5........8........9........6........7........1........2........3........4........"));
                m.key(Qt::Key_V, Qt::ControlModifier);
            }}),
    [](const auto& p) { return std::string(p.param.name); });

// ---- Saving and loading -------------------------------------------------------------------------

class Saves : public Marks {
  public:
    void save(const QString& name) {
        form->N1Click();
        form->Edit1->setText(name);
        form->SpeedButton8->click();
        ASSERT_EQ(takeMessages(), QStringList{SaveCompletedMessage()});
    }
    void load(const QString& name) {
        form->N3->trigger();
        form->ListBox1->setCurrentRow(
            int(form->ListBox1->row(form->ListBox1->findItems(name, Qt::MatchExactly).value(0))));
        form->SpeedButton10->click();
    }
    IniFile saves() const { return IniFile(file(QStringLiteral("inzuvo.ini"))); }
};

TEST_F(Saves, AGameKeepsItsMarks) {
    startGame();
    setMarks(2, 5, marksOf({1, 2, 5}));
    setMarks(6, 6, AllMarks);
    setCell(7, 7, "3", "3");
    setMarks(7, 7, marksOf({4})); // hidden under the digit, and kept so
    const MarkArray marks = form->BoardMarks();
    save(QStringLiteral("笔记"));
    EXPECT_EQ(saves().ReadString(QStringLiteral("笔记"), MarksKey(), QString()), EncodeMarks(marks));

    key(Qt::Key_F4); // a custom board: none
    load(QStringLiteral("笔记"));
    EXPECT_TRUE(takeMessages().isEmpty());
    EXPECT_EQ(form->BoardMarks(), marks);
    EXPECT_EQ(grid->Cells(7, 7), QStringLiteral("3"));

    // Saved again without marks, under the same name: the old marks do not come back.
    key(Qt::Key_F7, Qt::ShiftModifier);
    save(QStringLiteral("笔记"));
    setMarks(1, 1, marksOf({9}));
    load(QStringLiteral("笔记"));
    EXPECT_EQ(form->BoardMarks(), MarkArray{});
}

struct StoredCase {
    const char* name;
    QString marks; // the value of the marks key, or null for a save without it
    bool damaged;
};

class StoredMarks : public Saves, public ::testing::WithParamInterface<StoredCase> {};

// A save written without marks loads with none; one with damaged marks loads its board with none
// and says so once.
TEST_P(StoredMarks, LoadTheBoardWhateverTheMarks) {
    const StoredCase& c = GetParam();
    startGame();
    setCell(3, 3, "4", "4");
    save(QStringLiteral("旧"));
    IniFile file = saves();
    if (c.marks.isNull()) {
        // Written again as an older game wrote it: three keys only.
        const SaveTexts texts = ReadSave(file, QStringLiteral("旧"));
        file.EraseSection(QStringLiteral("旧"));
        file.WriteStrings(
            QStringLiteral("旧"),
            {{BoardKey(), texts.board}, {SolutionKey(), texts.solution}, {GivensKey(), texts.givens}});
    } else {
        file.WriteString(QStringLiteral("旧"), MarksKey(), c.marks);
    }
    key(Qt::Key_F4);
    setMarks(5, 5, marksOf({3}));
    load(QStringLiteral("旧"));
    EXPECT_EQ(grid->Cells(3, 3), QStringLiteral("4")) << "the board loads";
    EXPECT_EQ(GivenCells[idx(4, 0)], QStringLiteral("5"));
    EXPECT_EQ(form->BoardMarks(), MarkArray{});
    EXPECT_EQ(takeMessages(), c.damaged ? QStringList{DamagedMarksMessage()} : QStringList{});
    EXPECT_FALSE(form->Panel2->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Marks, StoredMarks,
                         ::testing::Values(StoredCase{"WithoutTheKey", QString(), false},
                                           StoredCase{"Empty", QStringLiteral(""), false},
                                           StoredCase{"TooFewFields", QStringLiteral("1,2,3"), true},
                                           StoredCase{"NotDigits", QString(80, QLatin1Char(',')) + "x",
                                                      true}),
                         [](const auto& p) { return std::string(p.param.name); });

// ---- The same-digit tint ------------------------------------------------------------------------

// Off by default, and the board draws exactly as without it. On, every cell showing the current
// cell's digit is tinted, given, picture or text, and every mark of that digit; the choice is kept
// for the next run.
TEST_F(Saves, TheSameDigitTint) {
    startGame();
    setCell(2, 1, "5", "5"); // a picture
    setCell(6, 6, "5", "");  // a text
    setCell(7, 2, "3", "3"); // another digit
    setMarks(1, 7, marksOf({5, 6}));
    click(4, 0); // the given 5
    EXPECT_FALSE(form->SameDigitTintOn);
    const QImage plain = drawn(1);

    key(Qt::Key_F8);
    EXPECT_TRUE(form->SameDigitTintOn);
    EXPECT_EQ(saves().ReadString(SettingsSectionName(), QStringLiteral("kvtongshu"), QString()),
              QStringLiteral("1"));
    const QImage tinted = drawn(1);
    auto differs = [&](int col, int row) {
        const QRect cell = grid->CellRect(col, row).adjusted(4, 4, -4, -4);
        return plain.copy(cell) != tinted.copy(cell);
    };
    EXPECT_TRUE(differs(2, 1));
    EXPECT_TRUE(differs(6, 6));
    EXPECT_TRUE(differs(1, 7)) << "the mark of 5";
    EXPECT_FALSE(differs(7, 2));
    EXPECT_FALSE(differs(3, 3));
    // The tint follows the current cell.
    click(7, 2);
    const QImage threes = drawn(1);
    EXPECT_EQ(threes.copy(grid->CellRect(2, 1)), plain.copy(grid->CellRect(2, 1)));

    // Kept for the next run, and the section stays out of the list of saves.
    form.reset();
    openWindow();
    EXPECT_TRUE(form->SameDigitTintOn);
    EXPECT_TRUE(ListSaves(saves()).isEmpty());
    key(Qt::Key_F8);
    EXPECT_FALSE(form->SameDigitTintOn);
    EXPECT_EQ(saves().ReadString(SettingsSectionName(), QStringLiteral("kvtongshu"), QString()),
              QStringLiteral("0"));
}

} // namespace
