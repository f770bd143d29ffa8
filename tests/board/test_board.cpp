// The board: keys and their releases, prediction mode, selection, what is painted and when, and
// what screen readers hear.
#include "app/gamestate.h"
#include "app/mainform.h"
#include "board/boardview.h"
#include "platform/stringgrid.h"
#include "support/testenv.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPainter>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>

using namespace kalvo;
using kalvo::test::KalvoTest;

namespace {

std::size_t idx(int col, int row) {
    return std::size_t(CellIndex(col, row));
}

const QColor Cream(0xFF, 0xFB, 0xF0);
const QColor Green(0x00, 0x80, 0x00);
const QColor Red(0xFF, 0x00, 0x00);

// Records the area of every paint the grid receives.
class PaintRecorder : public QObject {
  public:
    explicit PaintRecorder(QWidget* w) { w->installEventFilter(this); }
    std::vector<QRegion> paints;

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint)
            paints.push_back(static_cast<QPaintEvent*>(e)->region());
        return false;
    }
};

class Board : public KalvoTest {
  protected:
    void SetUp() override {
        KalvoTest::SetUp();
        form = std::make_unique<TForm1>();
        grid = form->StringGrid1;
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        grid->setFocus();
        ASSERT_TRUE(grid->hasFocus());
    }
    void TearDown() override {
        form.reset();
        KalvoTest::TearDown();
    }

    // A game without the engine: the given digits in all three layers, the board in play.
    void startGame(std::initializer_list<std::tuple<int, int, const char*>> givens = {}) {
        for (auto [col, row, digit] : givens) {
            GivenCells[idx(col, row)] = CommittedCells[idx(col, row)] = QString::fromLatin1(digit);
            grid->SetCells(col, row, QString::fromLatin1(digit));
        }
        GameActive = true;
    }
    // A cell with its text and committed digit, as entry leaves them.
    void setCell(int col, int row, const QString& text, const QString& committed) {
        grid->SetCells(col, row, text);
        CommittedCells[idx(col, row)] = committed;
    }
    QString text(int col, int row) const { return grid->Cells(col, row); }
    QString committed(int col, int row) const { return CommittedCells[idx(col, row)]; }
    QPoint centre(int col, int row) const { return grid->CellRect(col, row).center(); }
    void click(int col, int row) { QTest::mouseClick(grid, Qt::LeftButton, {}, centre(col, row)); }

    // What the screen shows of the grid now: pending repaints served, then the window's pixels read
    // back, so a repaint that was never requested does not show.
    QImage onScreen() {
        QApplication::processEvents();
        const QPoint at = grid->mapTo(form.get(), QPoint(0, 0));
        return form->screen()
            ->grabWindow(form->winId(), at.x(), at.y(), grid->width(), grid->height())
            .toImage();
    }
    // A digit's picture as it should show: the picture file over a white square.
    static QImage square(DigitStyle style, int digit) {
        const QImage picture(
            QStringLiteral(":/digits/%1/%2.png")
                .arg(style == DigitStyle::Classic ? QLatin1String("classic") : QLatin1String("sky"))
                .arg(digit));
        EXPECT_EQ(picture.size(), QSize(50, 50));
        QImage img(50, 50, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter(&img).drawImage(0, 0, picture);
        return img;
    }
    static QImage cellOf(const QImage& board, const QRect& rect) {
        return board.copy(rect).convertToFormat(QImage::Format_RGB32);
    }

    std::unique_ptr<TForm1> form;
    TStringGrid* grid = nullptr;
};

// Names each case of a table after its name field.
struct ByName {
    template <class T> std::string operator()(const ::testing::TestParamInfo<T>& p) const {
        return p.param.name;
    }
};

// ---- Keys ---------------------------------------------------------------------------------------

struct KeyCase {
    const char* name;
    Qt::Key key;
    bool game;
    bool given;
    const char* textBefore;
    const char* committedBefore;
    const char* textAfter;
    const char* committedAfter;
    const char* typed = nullptr; // the text the desktop sends with the key, where QTest would send none
};

class Keys : public Board, public ::testing::WithParamInterface<KeyCase> {};

// Each key is pressed and released on cell (4, 4): the press decides the text, the release commits.
TEST_P(Keys, PressSetsTheTextAndReleaseCommitsIt) {
    const KeyCase& c = GetParam();
    if (c.game)
        startGame();
    if (c.given)
        GivenCells[idx(4, 4)] = QString::fromLatin1(c.committedBefore);
    setCell(4, 4, QString::fromLatin1(c.textBefore), QString::fromLatin1(c.committedBefore));
    click(4, 4);
    if (c.typed) {
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent e(type, c.key, Qt::NoModifier, QString::fromLatin1(c.typed));
            QApplication::sendEvent(grid, &e);
        }
    } else {
        QTest::keyClick(grid, c.key);
    }
    EXPECT_EQ(text(4, 4), QString::fromLatin1(c.textAfter));
    EXPECT_EQ(committed(4, 4), QString::fromLatin1(c.committedAfter));
}

INSTANTIATE_TEST_SUITE_P(
    Board, Keys,
    ::testing::Values(KeyCase{"DigitOnEmpty", Qt::Key_7, true, false, "", "", "7", "7"},
                      KeyCase{"DigitOverCommitted", Qt::Key_3, true, false, "5", "5", "3", "3"},
                      KeyCase{"Zero", Qt::Key_0, true, false, "5", "5", "", "5"},
                      KeyCase{"Letter", Qt::Key_A, true, false, "5", "5", "", "5"},
                      KeyCase{"Space", Qt::Key_Space, true, false, "5", "5", "", "5"},
                      KeyCase{"Backspace", Qt::Key_Backspace, true, false, "5", "5", "", "5"},
                      KeyCase{"Enter", Qt::Key_Return, true, false, "5", "5", "", "5"},
                      KeyCase{"Esc", Qt::Key_Escape, true, false, "5", "5", "", "5"},
                      // Keys that type nothing leave the text, and their release commits it.
                      // The desktop sends Delete with the text U+007F, which is not a typed key.
                      KeyCase{"Delete", Qt::Key_Delete, true, false, "7", "5", "7", "7", "\x7f"},
                      KeyCase{"Shift", Qt::Key_Shift, true, false, "7", "5", "7", "7"},
                      KeyCase{"F2", Qt::Key_F2, true, false, "7", "5", "7", "7"},
                      // The arrow moves on before its release, which commits the cell it reached.
                      KeyCase{"Left", Qt::Key_Left, true, false, "7", "5", "7", "5"},
                      KeyCase{"GivenLocked", Qt::Key_3, true, true, "5", "5", "5", "5"},
                      KeyCase{"GivenLockedLetter", Qt::Key_A, true, true, "5", "5", "5", "5"},
                      KeyCase{"BeforeAnyGame", Qt::Key_7, false, false, "", "", "", ""}),
    ByName());

TEST_F(Board, TheReleaseCommitsWhicheverCellIsCurrentThen) {
    startGame();
    // The mouse moves the selection while the digit is held: the cell now current is committed.
    setCell(2, 2, QStringLiteral("4"), QString());
    click(1, 1);
    QTest::keyPress(grid, Qt::Key_7);
    click(2, 2);
    EXPECT_EQ(CurrentCol, 2);
    EXPECT_EQ(CurrentRow, 2);
    QTest::keyRelease(grid, Qt::Key_7);
    EXPECT_EQ(text(1, 1), QStringLiteral("7"));
    EXPECT_EQ(committed(1, 1), QString());
    EXPECT_EQ(committed(2, 2), QStringLiteral("4"));

    // A digit left by prediction mode is committed by the release of the arrow that reaches it.
    form->N9->trigger();
    click(5, 5);
    QTest::keyClick(grid, Qt::Key_8);
    form->N9->trigger();
    EXPECT_EQ(committed(5, 5), QString());
    click(4, 5);
    QTest::keyClick(grid, Qt::Key_Right);
    EXPECT_EQ(committed(5, 5), QStringLiteral("8"));
}

TEST_F(Board, AHeldDigitSetsItsTextOnEveryRepeatAndCommitsOnceAtTheRealRelease) {
    startGame();
    setCell(3, 3, QStringLiteral("2"), QStringLiteral("2"));
    click(3, 3);
    auto send = [&](QEvent::Type type, bool autoRepeat) {
        QKeyEvent e(type, Qt::Key_6, Qt::NoModifier, QStringLiteral("6"), autoRepeat);
        QApplication::sendEvent(grid, &e);
    };
    send(QEvent::KeyPress, false);
    for (int repeat = 0; repeat < 3; ++repeat) {
        // Qt pairs every repeated press with a repeated release, which commits nothing.
        send(QEvent::KeyRelease, true);
        EXPECT_EQ(committed(3, 3), QStringLiteral("2")) << "repeat " << repeat;
        // Emptied behind the key's back: each repeated press types the digit again.
        grid->SetCells(3, 3, QString());
        send(QEvent::KeyPress, true);
        EXPECT_EQ(text(3, 3), QStringLiteral("6"));
    }
    send(QEvent::KeyRelease, false);
    EXPECT_EQ(committed(3, 3), QStringLiteral("6"));
}

// On a busy machine a key's press and release are often handled in one go, before any paint: the
// press must still show the text it typed, or the picture the release commits would show at once.
TEST_F(Board, APressAndItsReleaseQueuedTogetherLeaveTheTextShowing) {
    startGame();
    auto queueKey = [&](Qt::Key key, const QString& typed) {
        QApplication::postEvent(grid, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, typed));
        QApplication::postEvent(grid, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, typed));
        // The keys, then every paint they leave pending (posted as the keys are handled).
        QApplication::processEvents();
    };
    // Within the dotted focus rectangle of the current cell.
    auto within = [&](const QImage& image, int col, int row) {
        return cellOf(image, grid->CellRect(col, row).adjusted(2, 2, -2, -2));
    };
    auto picture = [&](int digit) { return square(DigitStyle::Classic, digit).copy(2, 2, 46, 46); };
    const QImage blank = within(onScreen(), 7, 4);

    // A digit typed into an empty cell.
    click(1, 4);
    onScreen();
    queueKey(Qt::Key_7, QStringLiteral("7"));
    QImage board = onScreen();
    EXPECT_EQ(committed(1, 4), QStringLiteral("7"));
    EXPECT_NE(within(board, 1, 4), picture(7));
    EXPECT_NE(within(board, 1, 4), blank) << "the text shows";

    // An arrow reaching a digit left by prediction mode: its release commits the digit.
    setCell(5, 5, QStringLiteral("8"), QString());
    click(4, 5);
    onScreen();
    queueKey(Qt::Key_Right, QString());
    board = onScreen();
    EXPECT_EQ(committed(5, 5), QStringLiteral("8"));
    EXPECT_NE(within(board, 5, 5), picture(8));

    // The next repaint brings the pictures.
    click(0, 0);
    grid->Refresh();
    board = onScreen();
    EXPECT_EQ(within(board, 1, 4), picture(7));
    EXPECT_EQ(within(board, 5, 5), picture(8));
}

// ---- Prediction mode ----------------------------------------------------------------------------

struct PredictionCase {
    const char* name;
    bool startOn;
    QAction* TForm1::*command;
    // Cells (1,0) committed 5 and typed over with 4 in prediction mode, (2,0) typed 3 in prediction
    // mode, (3,0) committed 7 and emptied in normal mode, (0,0) given 9.
    const char* texts;     // of (0,0), (1,0), (2,0), (3,0); '.' for empty
    const char* committed; // the same cells
};

class Prediction : public Board, public ::testing::WithParamInterface<PredictionCase> {};

QString cellText(char c) {
    return c == '.' ? QString() : QString(QLatin1Char(c));
}

TEST_P(Prediction, Transitions) {
    const PredictionCase& c = GetParam();
    startGame({{0, 0, "9"}});
    setCell(1, 0, QStringLiteral("5"), QStringLiteral("5"));
    setCell(3, 0, QString(), QStringLiteral("7"));
    if (c.startOn) {
        form->N9->trigger();
        click(1, 0);
        QTest::keyClick(grid, Qt::Key_4);
        click(2, 0);
        QTest::keyClick(grid, Qt::Key_3);
        click(0, 0);
        QTest::keyClick(grid, Qt::Key_1);
    }
    (form.get()->*c.command)->trigger();

    const bool on = !c.startOn;
    EXPECT_EQ(form->N9->isChecked(), on);
    EXPECT_EQ(form->N11->isEnabled(), on);
    EXPECT_EQ(form->N12->isEnabled(), on);
    EXPECT_EQ(grid->FontColor(), on ? Red : Green);
    for (int col = 0; col < 4; ++col) {
        SCOPED_TRACE(col);
        EXPECT_EQ(text(col, 0), cellText(c.texts[col]));
        EXPECT_EQ(committed(col, 0), cellText(c.committed[col]));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Board, Prediction,
    ::testing::Values(PredictionCase{"OnWithN9", false, &TForm1::N9, "95..", "95.7"},
                      PredictionCase{"OffWithN9KeepsTheTentativeTexts", true, &TForm1::N9, "943.", "95.7"},
                      PredictionCase{"DiscardWithN11", true, &TForm1::N11, "95.7", "95.7"},
                      PredictionCase{"ApplyWithN12", true, &TForm1::N12, "943.", "943."}),
    ByName());

TEST_F(Board, TentativeDigitsAreNotCommittedUntilApplied) {
    startGame();
    form->N9->trigger();
    click(6, 6);
    QTest::keyClick(grid, Qt::Key_2);
    EXPECT_EQ(text(6, 6), QStringLiteral("2"));
    EXPECT_EQ(committed(6, 6), QString());
}

TEST_F(Board, ClearingTheCurrentCell) {
    startGame({{0, 0, "9"}});
    setCell(1, 0, QString(), QStringLiteral("5"));
    click(0, 0);
    form->PopupMenu1Popup(); // the menu offers the command once a game is in play
    form->N20->trigger();
    EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("当前框中数字不能清除，其属于固定模板数字！")});
    EXPECT_EQ(text(0, 0), QStringLiteral("9"));
    EXPECT_EQ(committed(0, 0), QStringLiteral("9"));

    // Both layers go, whatever the text was.
    click(1, 0);
    form->N20->trigger();
    EXPECT_TRUE(takeMessages().isEmpty());
    EXPECT_EQ(text(1, 0), QString());
    EXPECT_EQ(committed(1, 0), QString());
}

// The command asks whether the current cell itself is a given, by its own column and row: a given
// at (2, 7) and a player's digit at (7, 2), the same numbers the other way round, are told apart.
// Both ways round, so that neither reading of the address can pass by luck.
TEST_F(Board, ClearingTellsAGivenFromTheCellWithItsColumnAndRowSwapped) {
    for (const bool givenFirst : {true, false}) {
        SCOPED_TRACE(givenFirst ? "given at (2, 7)" : "given at (7, 2)");
        const QPoint given = givenFirst ? QPoint(2, 7) : QPoint(7, 2);
        const QPoint played = givenFirst ? QPoint(7, 2) : QPoint(2, 7);
        for (int col = 0; col < 9; ++col)
            for (int row = 0; row < 9; ++row) {
                GivenCells[idx(col, row)].clear();
                setCell(col, row, QString(), QString());
            }
        startGame({{given.x(), given.y(), "4"}});
        setCell(played.x(), played.y(), QStringLiteral("6"), QStringLiteral("6"));
        form->PopupMenu1Popup();

        click(given.x(), given.y());
        form->N20->trigger();
        EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("当前框中数字不能清除，其属于固定模板数字！")});
        EXPECT_EQ(text(given.x(), given.y()), QStringLiteral("4"));
        EXPECT_EQ(committed(given.x(), given.y()), QStringLiteral("4"));

        click(played.x(), played.y());
        form->N20->trigger();
        EXPECT_TRUE(takeMessages().isEmpty());
        EXPECT_EQ(text(played.x(), played.y()), QString());
        EXPECT_EQ(committed(played.x(), played.y()), QString());
    }
}

// ---- Selection ----------------------------------------------------------------------------------

struct MoveCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    int col, row; // from (4, 4)
};

class Moves : public Board, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(Moves, MovementKeysMoveTheCurrentCellThroughTheSelectHandler) {
    const MoveCase& c = GetParam();
    click(4, 4);
    CurrentCol = CurrentRow = -1; // only the handler sets them
    QTest::keyClick(grid, c.key, c.mods);
    EXPECT_EQ(CurrentCol, c.col);
    EXPECT_EQ(CurrentRow, c.row);
    EXPECT_EQ(grid->Col(), c.col);
    EXPECT_EQ(grid->Row(), c.row);
    EXPECT_EQ(grid->Selection(), QRect(QPoint(c.col, c.row), QSize(1, 1)));
}

INSTANTIATE_TEST_SUITE_P(
    Board, Moves,
    ::testing::Values(MoveCase{"Left", Qt::Key_Left, {}, 3, 4}, MoveCase{"Right", Qt::Key_Right, {}, 5, 4},
                      MoveCase{"Up", Qt::Key_Up, {}, 4, 3}, MoveCase{"Down", Qt::Key_Down, {}, 4, 5},
                      MoveCase{"Home", Qt::Key_Home, {}, 0, 4}, MoveCase{"End", Qt::Key_End, {}, 8, 4},
                      MoveCase{"PageUp", Qt::Key_PageUp, {}, 4, 0},
                      MoveCase{"PageDown", Qt::Key_PageDown, {}, 4, 8},
                      // Ctrl with an arrow moves as the arrow alone.
                      MoveCase{"CtrlLeft", Qt::Key_Left, Qt::ControlModifier, 3, 4},
                      MoveCase{"CtrlRight", Qt::Key_Right, Qt::ControlModifier, 5, 4},
                      MoveCase{"CtrlUp", Qt::Key_Up, Qt::ControlModifier, 4, 3},
                      MoveCase{"CtrlDown", Qt::Key_Down, Qt::ControlModifier, 4, 5},
                      MoveCase{"CtrlHome", Qt::Key_Home, Qt::ControlModifier, 0, 0},
                      MoveCase{"CtrlEnd", Qt::Key_End, Qt::ControlModifier, 8, 8}),
    ByName());

TEST_F(Board, BlocksAreHighlightedByDraggingOrByShiftWithAnArrow) {
    click(2, 2);
    // Dragging stretches the block; the pressed cell stays current and the handler is not called.
    QTest::mousePress(grid, Qt::LeftButton, {}, centre(2, 2));
    CurrentCol = CurrentRow = -1;
    QTest::mouseMove(grid, centre(3, 3));
    QTest::mouseMove(grid, centre(4, 3));
    QTest::mouseRelease(grid, Qt::LeftButton, {}, centre(4, 3));
    EXPECT_EQ(grid->Selection(), QRect(QPoint(2, 2), QPoint(4, 3)));
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_EQ(CurrentCol, -1);

    // Shift with an arrow stretches the block the same way: the current cell stays, and the handler
    // is not called.
    click(6, 6);
    QTest::keyClick(grid, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(grid, Qt::Key_Up, Qt::ShiftModifier);
    QTest::keyClick(grid, Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(grid->Selection(), QRect(QPoint(5, 4), QPoint(6, 6)));
    EXPECT_EQ(grid->Col(), 6);
    EXPECT_EQ(grid->Row(), 6);
    EXPECT_EQ(CurrentCol, 6);
    EXPECT_EQ(CurrentRow, 6);
}

// ---- Drawing ------------------------------------------------------------------------------------

TEST_F(Board, BoxLinesPicturesAndTexts) {
    startGame();
    setCell(1, 1, QStringLiteral("7"), QStringLiteral("5")); // the picture hides the text
    setCell(4, 1, QStringLiteral("8"), QString());
    click(8, 8);
    const QImage board = onScreen();
    const QColor line = BoxLineColor;
    for (const int at : {153, 306}) {
        SCOPED_TRACE(at);
        for (const int offset : {-1, 0, 1}) {
            EXPECT_EQ(board.pixelColor(75, at + offset), line);
            EXPECT_EQ(board.pixelColor(at + offset, 75), line);
        }
        EXPECT_NE(board.pixelColor(75, at - 2), line);
        EXPECT_NE(board.pixelColor(75, at + 2), line);
    }
    EXPECT_EQ(board.pixelColor(50, 10), QColor(0xC0, 0xC0, 0xC0)) << "the thin line after column 0";
    EXPECT_EQ(cellOf(board, grid->CellRect(1, 1)), square(DigitStyle::Classic, 5));
    // The text's cell: cream with green glyphs, drawn from two pixels in.
    const QImage textCell = cellOf(board, grid->CellRect(4, 1));
    EXPECT_EQ(textCell.pixelColor(0, 0), Cream);
    bool green = false;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x)
            green |= textCell.pixelColor(x, y) == Green;
    EXPECT_TRUE(green);
}

TEST_F(Board, TheHighlightFillsTheBlockExceptPicturesAndTheFocusedCell) {
    startGame();
    setCell(4, 1, QStringLiteral("5"), QStringLiteral("5"));
    click(2, 1);
    QTest::mousePress(grid, Qt::LeftButton, {}, centre(2, 1));
    QTest::mouseMove(grid, centre(4, 2));
    QTest::mouseRelease(grid, Qt::LeftButton, {}, centre(4, 2));
    const QColor highlight = grid->palette().color(QPalette::Active, QPalette::Highlight);
    auto inside = [&](const QImage& board, int col, int row) {
        return board.pixelColor(grid->CellRect(col, row).topLeft() + QPoint(5, 5));
    };
    QImage board = onScreen();
    EXPECT_EQ(inside(board, 2, 1), Cream) << "the current cell of the active grid";
    bool focusRect = false;
    for (int x = 0; x < 4; ++x)
        focusRect |= board.pixelColor(grid->CellRect(2, 1).topLeft() + QPoint(x, 0)) != Cream;
    EXPECT_TRUE(focusRect) << "the dotted focus rectangle";
    EXPECT_EQ(cellOf(board, grid->CellRect(4, 1)), square(DigitStyle::Classic, 5));
    for (auto [col, row] : {std::pair{3, 1}, {2, 2}, {3, 2}, {4, 2}})
        EXPECT_EQ(inside(board, col, row), highlight) << col << "," << row;
    EXPECT_EQ(inside(board, 5, 1), Cream);

    // Another control of the window active: the current cell joins the highlight.
    form->RadioButton2->setFocus();
    board = onScreen();
    EXPECT_EQ(inside(board, 2, 1), highlight);
    EXPECT_EQ(board.pixelColor(grid->CellRect(2, 1).topLeft()), highlight);
}

TEST_F(Board, AStyleSwitchShowsOnlyWhereCellsAreRepainted) {
    startGame();
    setCell(1, 1, QStringLiteral("5"), QStringLiteral("5"));
    setCell(7, 7, QStringLiteral("3"), QStringLiteral("3"));
    click(0, 0);
    const QImage before = onScreen();
    ASSERT_EQ(cellOf(before, grid->CellRect(1, 1)), square(DigitStyle::Classic, 5));

    form->N15->trigger();
    EXPECT_TRUE(form->N15->isChecked());
    EXPECT_FALSE(form->N16->isChecked());
    EXPECT_EQ(onScreen(), before) << "the switch repaints nothing";

    // A cell whose text is set again is repainted, and only it takes the new style.
    grid->SetCells(1, 1, QStringLiteral("5"));
    QImage board = onScreen();
    EXPECT_EQ(cellOf(board, grid->CellRect(1, 1)), square(DigitStyle::Sky, 5));
    EXPECT_EQ(cellOf(board, grid->CellRect(7, 7)), square(DigitStyle::Classic, 3));

    grid->Refresh();
    EXPECT_EQ(cellOf(onScreen(), grid->CellRect(7, 7)), square(DigitStyle::Sky, 3));

    // A click on the checked item moves the mark to the other one.
    form->N15->trigger();
    EXPECT_TRUE(form->N16->isChecked());
    EXPECT_FALSE(form->N15->isChecked());
    form->N16->trigger();
    EXPECT_FALSE(form->N16->isChecked());
    EXPECT_TRUE(form->N15->isChecked());
}

TEST_F(Board, ALoneRepaintedPictureOnABoxLineCoversItUntilTheNextFullRepaint) {
    startGame();
    setCell(3, 1, QStringLiteral("4"), QStringLiteral("4"));
    setCell(1, 6, QStringLiteral("4"), QStringLiteral("4"));
    click(0, 0);
    const QImage picture = square(DigitStyle::Classic, 4);
    // (153, 76) lies in cell (3, 1) on the line at x = 153; (76, 306) in cell (1, 6) on y = 306.
    struct Probe {
        int col, row;
        QPoint at;
        QPoint inPicture;
    };
    for (const Probe& p : {Probe{3, 1, {153, 76}, {0, 25}}, Probe{1, 6, {76, 306}, {25, 0}}}) {
        SCOPED_TRACE(p.col);
        grid->Refresh();
        EXPECT_EQ(onScreen().pixelColor(p.at), BoxLineColor) << "a full repaint ends with the lines on top";
        grid->SetCells(p.col, p.row, QStringLiteral("4"));
        EXPECT_EQ(onScreen().pixelColor(p.at), picture.pixelColor(p.inPicture));
    }
}

// A lone repaint of a cell without a picture, empty or holding only a text, keeps the box lines that
// cross it: the cell's background is painted first and the lines over it.
TEST_F(Board, ALoneRepaintedCellWithoutAPictureKeepsTheBoxLineOnIt) {
    startGame();
    click(0, 0);
    // (153, 76) lies in cell (3, 1) on the line at x = 153; (76, 306) in cell (1, 6) on y = 306;
    // (153, 306) in cell (3, 6) where both lines cross.
    struct Probe {
        int col, row;
        QPoint at;
    };
    for (const Probe& p : {Probe{3, 1, {153, 76}}, Probe{1, 6, {76, 306}}, Probe{3, 6, {153, 306}}})
        for (const QString& cell : {QString(), QStringLiteral("7")}) {
            SCOPED_TRACE(QStringLiteral("%1,%2 \"%3\"").arg(p.col).arg(p.row).arg(cell).toStdString());
            grid->Refresh();
            ASSERT_EQ(onScreen().pixelColor(p.at), BoxLineColor);
            setCell(p.col, p.row, cell, QString());
            const QImage board = onScreen();
            EXPECT_EQ(board.pixelColor(p.at), BoxLineColor);
            EXPECT_NE(board.pixelColor(p.at + QPoint(2, 2)), BoxLineColor) << "the lines are 3 pixels wide";
        }
}

// A repaint of several cells at once: the box lines end on top of every picture but that of the last
// cell drawn (the bottom right one of the area), which covers them in its square.
TEST_F(Board, ARepaintOfSeveralCellsEndsWithTheLinesOnTopButUnderTheLastCellsPicture) {
    startGame();
    setCell(3, 1, QStringLiteral("4"), QStringLiteral("4")); // on the line at x = 153
    setCell(3, 2, QStringLiteral("4"), QStringLiteral("4")); // on the same line, below
    click(0, 0);
    const QImage picture = square(DigitStyle::Classic, 4);
    grid->update(grid->CellRect(3, 1).united(grid->CellRect(3, 2)));
    const QImage board = onScreen();
    EXPECT_EQ(board.pixelColor(153, 76), BoxLineColor) << "the earlier cell's picture lies under the line";
    EXPECT_EQ(board.pixelColor(153, 127), picture.pixelColor(0, 25)) << "the last cell's picture covers it";
    EXPECT_EQ(board.pixelColor(75, 153), BoxLineColor) << "lines outside the area stay";
}

TEST_F(Board, PicturesStaySharpAtDoubleDensity) {
    startGame();
    setCell(2, 2, QStringLiteral("8"), QStringLiteral("8"));
    QImage image(grid->size() * 2, QImage::Format_RGB32);
    image.setDevicePixelRatio(2);
    grid->render(&image);
    QImage expected(QStringLiteral(":/digits/classic/8@2x.png"));
    ASSERT_EQ(expected.size(), QSize(100, 100));
    expected.setDevicePixelRatio(1);
    QImage onWhite(expected.size(), QImage::Format_RGB32);
    onWhite.fill(Qt::white);
    QPainter(&onWhite).drawImage(0, 0, expected);
    const QRect cell = grid->CellRect(2, 2);
    QImage drawn =
        image.copy(QRect(cell.topLeft() * 2, cell.size() * 2)).convertToFormat(QImage::Format_RGB32);
    drawn.setDevicePixelRatio(1);
    EXPECT_EQ(drawn, onWhite);
}

// ---- Repaint requests ---------------------------------------------------------------------------

TEST_F(Board, OneTextRepaintsOneCellAndRefreshRepaintsAllAtOnce) {
    startGame();
    onScreen();
    PaintRecorder recorder(grid);
    grid->SetCells(3, 5, QStringLiteral("6"));
    EXPECT_TRUE(recorder.paints.empty()) << "the repaint waits for the next paint cycle";
    QApplication::processEvents();
    ASSERT_EQ(recorder.paints.size(), 1u);
    EXPECT_EQ(recorder.paints[0], QRegion(grid->CellRect(3, 5)));

    recorder.paints.clear();
    CommittedCells[idx(3, 5)] = QStringLiteral("6");
    QApplication::processEvents();
    EXPECT_TRUE(recorder.paints.empty()) << "a committed digit alone requests nothing";

    grid->Refresh();
    ASSERT_EQ(recorder.paints.size(), 1u);
    EXPECT_EQ(recorder.paints[0], QRegion(grid->rect()));
}

// ---- Screen readers -----------------------------------------------------------------------------

TEST_F(Board, ScreenReadersReadATableOfWhatTheCellsShow) {
    startGame({{0, 0, "9"}});
    setCell(1, 0, QStringLiteral("4"), QStringLiteral("5")); // a tentative 4 under the picture of 5
    setCell(2, 0, QStringLiteral("3"), QString());
    setCell(3, 0, QString(), QStringLiteral("7"));
    click(2, 0);
    QAccessibleInterface* board = QAccessible::queryAccessibleInterface(grid);
    ASSERT_TRUE(board);
    EXPECT_EQ(board->role(), QAccessible::Table);
    EXPECT_EQ(board->childCount(), 81);
    QAccessibleTableInterface* table = board->tableInterface();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->rowCount(), 9);
    EXPECT_EQ(table->columnCount(), 9);
    // Each cell says where it is, what shows in it and whose digit that is.
    const QStringList names{QStringLiteral("第1行第1列，9"), QStringLiteral("第1行第2列，5"),
                            QStringLiteral("第1行第3列，3"), QStringLiteral("第1行第4列，7"),
                            QStringLiteral("第1行第5列，空")};
    const QStringList descriptions{QStringLiteral("题目数字"), QStringLiteral("你填的数字，下面是预测数字4"),
                                   QStringLiteral("预测数字"), QStringLiteral("你填的数字"), QString()};
    for (int col = 0; col < names.size(); ++col) {
        QAccessibleInterface* cell = table->cellAt(0, col);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->role(), QAccessible::Cell);
        EXPECT_EQ(cell->text(QAccessible::Name), names[col]) << col;
        EXPECT_EQ(cell->text(QAccessible::Description), descriptions[col]) << col;
        EXPECT_EQ(cell->tableCellInterface()->columnIndex(), col);
        EXPECT_EQ(board->indexOfChild(cell), col);
    }
    QAccessibleInterface* current = board->focusChild();
    ASSERT_TRUE(current);
    EXPECT_EQ(current, table->cellAt(0, 2));
    EXPECT_TRUE(current->state().focused);
    EXPECT_TRUE(current->state().selected);
    EXPECT_EQ(board->childAt(grid->mapToGlobal(centre(3, 0)).x(), grid->mapToGlobal(centre(3, 0)).y()),
              table->cellAt(0, 3));
}

// What the board tells screen readers: the kind of each event, and for an event about a cell, the
// cell and its name at that moment.
struct Told {
    QAccessible::Event type;
    int col = -1;
    int row = -1;
    QString name;
};

class ReaderEvents {
  public:
    ReaderEvents() {
        QApplication::processEvents(); // what was told before is no part of the test
        told().clear();
        SetReaderHookForTesting([](QAccessibleEvent& event) { record(&event); });
    }
    ~ReaderEvents() {
        SetReaderHookForTesting(nullptr);
        told().clear();
    }
    // The events of one kind told and not yet taken, once the events already queued are handled.
    std::vector<Told> take(QAccessible::Event type) {
        QApplication::processEvents();
        std::vector<Told> picked;
        std::vector<Told> rest;
        for (const Told& t : told())
            (t.type == type ? picked : rest).push_back(t);
        told() = std::move(rest);
        return picked;
    }
    void clear() {
        QApplication::processEvents();
        told().clear();
    }

  private:
    static std::vector<Told>& told() {
        static std::vector<Told> events;
        return events;
    }
    static void record(QAccessibleEvent* event) {
        Told t{event->type(), -1, -1, QString()};
        if (QAccessibleInterface* iface = event->accessibleInterface()) {
            t.name = iface->text(QAccessible::Name);
            if (QAccessibleTableCellInterface* cell = iface->tableCellInterface()) {
                t.col = cell->columnIndex();
                t.row = cell->rowIndex();
            }
        }
        told().push_back(t);
    }
};

// Each change to what a cell shows is told once, after the command that made it, with the cell's
// new name. The keyboard's cell is told as a new object under the keyboard: a reader takes a focus
// event on the object it is on as no news, and a name change of a table cell as redundant. A digit
// typed there is told at its release, which commits it, so the reader hears it once, as committed.
// What changes nothing that is shown (a release that commits the same digit again, a repaint)
// tells nothing.
TEST_F(Board, ReadersAreToldOfEachChangedCellOnce) {
    // A valid solution with a 1 given in the corner: the hint writes 9 in the middle.
    for (int col = 0; col < 9; ++col)
        for (int row = 0; row < 9; ++row)
            SolutionCells[idx(col, row)] = QString::number((row * 3 + row / 3 + col) % 9 + 1);
    startGame({{0, 0, "1"}});
    grid->MoveCurrent(4, 4);
    QAccessibleTableInterface* table = QAccessible::queryAccessibleInterface(grid)->tableInterface();
    ASSERT_TRUE(grid->hasFocus());
    ReaderEvents reader;
    const auto told = [&](const char* what) {
        SCOPED_TRACE(what);
        const std::vector<Told> focus = reader.take(QAccessible::Focus);
        const std::vector<Told> names = reader.take(QAccessible::NameChanged);
        EXPECT_EQ(focus.size(), 1u);
        EXPECT_EQ(names.size(), 1u) << "for readers that follow names";
        EXPECT_TRUE(reader.take(QAccessible::DescriptionChanged).empty()) << "read with the name";
        EXPECT_TRUE(focus.empty() || (focus.back().col == 4 && focus.back().row == 4));
        return focus.empty() ? QString() : focus.back().name;
    };

    QAccessibleInterface* old = table->cellAt(4, 4);
    const QAccessible::Id cellId = QAccessible::uniqueId(old);
    QTest::keyPress(grid, Qt::Key_3);
    QApplication::processEvents();
    EXPECT_TRUE(reader.take(QAccessible::Focus).empty()) << "told at the release";
    EXPECT_TRUE(reader.take(QAccessible::NameChanged).empty());
    QTest::keyRelease(grid, Qt::Key_3);
    EXPECT_EQ(told("typed"), QStringLiteral("第5行第5列，3"));
    EXPECT_EQ(grid->ReaderDescription(4, 4), QStringLiteral("你填的数字")) << "committed when told";
    EXPECT_NE(QAccessible::uniqueId(table->cellAt(4, 4)), cellId) << "a new object for the reader";
    // A reader still reading the old object hears what it was told, and not as the focus: were the
    // two alike, a reader would take them for one object and say nothing.
    EXPECT_EQ(old->text(QAccessible::Name), QStringLiteral("第5行第5列，空"));
    EXPECT_FALSE(old->state().focused);
    EXPECT_TRUE(table->cellAt(4, 4)->state().focused);
    QTest::keyClick(grid, Qt::Key_3);
    EXPECT_TRUE(reader.take(QAccessible::Focus).empty()) << "the same digit again";

    QTest::keyClick(grid, Qt::Key_Right);
    QTest::keyClick(grid, Qt::Key_Left);
    grid->Refresh();
    reader.take(QAccessible::Focus); // the moves
    EXPECT_TRUE(reader.take(QAccessible::NameChanged).empty()) << "moves and repaints change nothing";
    EXPECT_TRUE(reader.take(QAccessible::DescriptionChanged).empty());

    form->RecordStep([&] { form->N20Click(); });
    EXPECT_EQ(told("erased"), QStringLiteral("第5行第5列，空"));
    form->SpeedButton6->click();
    EXPECT_EQ(told("hinted"), QStringLiteral("第5行第5列，9"));
    form->UndoStep();
    EXPECT_EQ(told("undone"), QStringLiteral("第5行第5列，空"));
    form->RedoStep();
    EXPECT_EQ(told("redone"), QStringLiteral("第5行第5列，9"));
    form->MarkKey(1);
    const std::vector<Told> refused = reader.take(QAccessible::Focus);
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused.back().name, QStringLiteral("第5行第5列，9，有数字，不记笔记"));
    form->RecordStep([&] { form->N20Click(); });
    told("erased again");
    form->MarkKey(1);
    EXPECT_EQ(told("marked"), QStringLiteral("第5行第5列，笔记：1"));

    // A cell away from the keyboard is told by its name alone.
    grid->SetCells(8, 0, QStringLiteral("5"));
    EXPECT_TRUE(reader.take(QAccessible::Focus).empty());
    const std::vector<Told> away = reader.take(QAccessible::NameChanged);
    ASSERT_EQ(away.size(), 1u);
    EXPECT_EQ(away.back().name, QStringLiteral("第1行第9列，5"));
    EXPECT_EQ(reader.take(QAccessible::DescriptionChanged).size(), 1u);
    form->MarkKey(1);
    told("unmarked");

    // A tentative digit typed over a picture changes no name, only what the description says.
    QTest::keyClick(grid, Qt::Key_7);
    reader.clear();
    form->N9->trigger(); // prediction mode
    reader.clear();
    QTest::keyClick(grid, Qt::Key_2);
    EXPECT_EQ(reader.take(QAccessible::NameChanged).size(), 0u);
    EXPECT_EQ(reader.take(QAccessible::Focus).size(), 0u);
    EXPECT_EQ(reader.take(QAccessible::DescriptionChanged).size(), 1u);
    QTest::keyClick(grid, Qt::Key_4);
    QApplication::processEvents();
    QTest::keyClick(grid, Qt::Key_4);
    EXPECT_EQ(reader.take(QAccessible::DescriptionChanged).size(), 1u) << "told once, when it changed";
    EXPECT_EQ(grid->AccessibleDescription(4, 4), QStringLiteral("你填的数字，下面是预测数字4"));

    // "应用预测数字到游戏" makes the tentative digits the player's: the cell under the picture is named by
    // its new digit, and a tentative digit in an empty cell keeps its name but is now the player's.
    grid->MoveCurrent(3, 3);
    QTest::keyClick(grid, Qt::Key_6);
    const QString tentative = grid->AccessibleDescription(3, 3);
    reader.clear();
    form->N12->trigger();
    ASSERT_NE(grid->AccessibleDescription(3, 3), tentative);
    const std::vector<Told> renamed = reader.take(QAccessible::NameChanged);
    ASSERT_EQ(renamed.size(), 1u);
    EXPECT_EQ(std::pair(renamed[0].col, renamed[0].row), std::pair(4, 4));
    EXPECT_EQ(renamed[0].name, QStringLiteral("第5行第5列，4"));
    const std::vector<Told> described = reader.take(QAccessible::DescriptionChanged);
    EXPECT_EQ(std::count_if(described.begin(), described.end(),
                            [](const Told& t) { return t.col == 3 && t.row == 3; }),
              1);
    EXPECT_EQ(std::count_if(described.begin(), described.end(),
                            [](const Told& t) { return t.col == 4 && t.row == 4; }),
              1);
}

// A key that does nothing on the keyboard's cell is told with the cell's name and why: a given
// cannot change, no game is in play, a drawn digit stays under Backspace, a digit takes no mark.
// The reason is said once and forgotten when the keyboard moves.
TEST_F(Board, ReadersAreToldWhyAKeyDidNothing) {
    const auto tellsWhy = [&](std::function<void()> keys, const QString& name) {
        ReaderEvents reader;
        keys();
        const std::vector<Told> focus = reader.take(QAccessible::Focus);
        ASSERT_EQ(focus.size(), 1u);
        EXPECT_EQ(focus.back().name, name);
        EXPECT_EQ(grid->ReaderDescription(grid->Col(), grid->Row()), QString()) << "the reason says it";
    };
    grid->MoveCurrent(0, 0);
    tellsWhy([&] { QTest::keyClick(grid, Qt::Key_5); }, QStringLiteral("第1行第1列，空，还没有开始游戏"));
    startGame({{0, 0, "9"}});
    grid->MoveCurrent(0, 0);
    tellsWhy([&] { QTest::keyClick(grid, Qt::Key_5); }, QStringLiteral("第1行第1列，9，题目数字不能改"));
    EXPECT_EQ(text(0, 0), QStringLiteral("9"));
    tellsWhy([&] { form->MarkKey(3); }, QStringLiteral("第1行第1列，9，题目数字不能改"));
    grid->MoveCurrent(1, 0);
    EXPECT_EQ(grid->ReaderName(0, 0), QStringLiteral("第1行第1列，9")) << "forgotten at the move";
    QTest::keyClick(grid, Qt::Key_6);
    QApplication::processEvents();
    tellsWhy([&] { form->MarkKey(3); }, QStringLiteral("第1行第2列，6，有数字，不记笔记"));
    tellsWhy([&] { QTest::keyClick(grid, Qt::Key_Backspace); },
             QStringLiteral("第1行第2列，6，数字没有清除"));
}

// After a move to another row a reader reads the whole row, and the keyboard's cell says its column
// first in its description, which comes last; a move along the row says the cell alone.
TEST_F(Board, AfterAMoveToAnotherRowTheCellSaysItsColumn) {
    startGame({{2, 1, "8"}});
    grid->MoveCurrent(2, 0);
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(grid->ReaderDescription(2, 1), QStringLiteral("第3列，题目数字"));
    EXPECT_EQ(grid->AccessibleDescription(2, 1), QStringLiteral("题目数字")) << "the cell's own words";
    QTest::keyClick(grid, Qt::Key_Right);
    QTest::keyClick(grid, Qt::Key_Left);
    EXPECT_EQ(grid->ReaderDescription(2, 1), QStringLiteral("题目数字"));
    QTest::keyClick(grid, Qt::Key_Up);
    EXPECT_EQ(grid->ReaderDescription(2, 0), QStringLiteral("第3列"));
}

// The keyboard's cell is what the reader names: the new cell when the keys move it, and the cell,
// not the board as a whole, when the board takes the keyboard back from a box or another control.
TEST_F(Board, TheReaderIsToldOfTheCellWhereTheKeyboardIs) {
    startGame({{2, 1, "8"}});
    grid->MoveCurrent(1, 1);
    ReaderEvents reader;
    QTest::keyClick(grid, Qt::Key_Right);
    std::vector<Told> focus = reader.take(QAccessible::Focus);
    ASSERT_FALSE(focus.empty());
    EXPECT_EQ(focus.back().name, QStringLiteral("第2行第3列，8")) << "the cell moved to, not the one left";
    EXPECT_EQ(focus.back().col, 2);

    struct Away {
        const char* name;
        std::function<void()> leaveAndComeBack;
    };
    const Away aways[] = {
        {"a level button and back",
         [&] {
             form->RadioButton2->setFocus(Qt::TabFocusReason);
             grid->setFocus(Qt::BacktabFocusReason);
         }},
        {"a message box closed",
         [&] {
             QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Kalvo"), QStringLiteral("..."),
                             QMessageBox::Ok, form.get());
             box.open();
             QApplication::setActiveWindow(&box);
             ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
             ASSERT_FALSE(grid->hasFocus());
             box.accept();
             QApplication::setActiveWindow(form.get());
             ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
         }},
    };
    for (const Away& away : aways) {
        SCOPED_TRACE(away.name);
        away.leaveAndComeBack();
        ASSERT_TRUE(grid->hasFocus());
        focus = reader.take(QAccessible::Focus);
        ASSERT_FALSE(focus.empty());
        EXPECT_EQ(focus.back().name, QStringLiteral("第2行第3列，8")) << "the last word is the cell's";
    }
}

// A game started by its key while the board already has the keyboard still tells where it is, and
// that the game is new, however the cell reads; once, though the cell changed and the board was told
// of again.
TEST_F(Board, ANewGameByItsKeyNamesTheSelectedCell) {
    grid->MoveCurrent(6, 7);
    ReaderEvents reader;
    for (int game = 0; game < 2; ++game) {
        QTest::keyClick(form.get(), Qt::Key_N, Qt::ControlModifier);
        ASSERT_TRUE(GameActive);
        const std::vector<Told> focus = reader.take(QAccessible::Focus);
        ASSERT_EQ(focus.size(), 1u);
        EXPECT_EQ(focus.back().name, grid->AccessibleName(6, 7) + QStringLiteral("，新游戏"));
    }
    QTest::keyClick(grid, Qt::Key_Right);
    EXPECT_EQ(grid->ReaderName(6, 7), grid->AccessibleName(6, 7)) << "said once";
}

// F9 reads the selected cell's row, column and box as they show; Shift+F9 counts the digits. Both
// say nothing before a game, as the other keys that tell about the board.
TEST_F(Board, QuestionKeysReadTheBoardAsItShows) {
    QTest::keyClick(grid, Qt::Key_F9);
    QTest::keyClick(grid, Qt::Key_F9, Qt::ShiftModifier);
    EXPECT_TRUE(takeMessages().isEmpty());

    startGame({{0, 0, "9"}, {8, 8, "9"}});
    setCell(1, 0, QStringLiteral("4"), QStringLiteral("5")); // the picture of 5 shows
    setCell(0, 1, QStringLiteral("9"), QString());           // a tentative 9
    grid->MoveCurrent(0, 0);
    QTest::keyClick(grid, Qt::Key_F9);
    QTest::keyClick(grid, Qt::Key_F9, Qt::ShiftModifier);
    const QStringList boxes = takeMessages();
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[0], QStringLiteral("第1行：9 5 空 空 空 空 空 空 空\n"
                                       "第1列：9 9 空 空 空 空 空 空 空\n"
                                       "第1宫：9 5 空 9 空 空 空 空 空"));
    EXPECT_TRUE(boxes[1].startsWith(QStringLiteral("1：0个，还差9个\n")));
    EXPECT_TRUE(boxes[1].contains(QStringLiteral("\n5：1个，还差8个\n")));
    EXPECT_TRUE(boxes[1].contains(QStringLiteral("\n9：3个，还差6个\n")));
    EXPECT_EQ(text(0, 0), QStringLiteral("9")) << "the keys type nothing";
}

} // namespace
