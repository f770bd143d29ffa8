// The main window opened for a board test, with the keyboard on the board, and the few moves a
// player makes on it: a game without the engine, a click, a key, undo and redo.
#pragma once

#include "app/gamestate.h"
#include "app/mainform.h"
#include "platform/stringgrid.h"
#include "support/testenv.h"

#include <QTest>

#include <memory>
#include <utility>

namespace kalvo::test {

class BoardWindow : public KalvoTest {
  public:
    using KalvoTest::takeMessages;
    void SetUp() override {
        KalvoTest::SetUp();
        openWindow();
    }
    void TearDown() override {
        form.reset();
        KalvoTest::TearDown();
    }
    // A new window, shown and active, with the keyboard on the board.
    void openWindow() {
        form = std::make_unique<TForm1>();
        grid = form->StringGrid1;
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        grid->setFocus();
        ASSERT_TRUE(grid->hasFocus());
    }

    // A game without the engine: givens in all three layers, a valid solution, the board in play and
    // a new history, as a new game leaves them. The givens are 1 at (0,0), 5 at (4,0) and 8 at (8,8).
    void startGame() {
        for (int k = 0; k < 81; ++k) {
            const int col = k / 9, row = k % 9;
            SolutionCells[std::size_t(k)] = QString::number(1 + (row * 3 + row / 3 + col) % 9);
        }
        for (auto [col, row] : {std::pair{0, 0}, {8, 8}, {4, 0}}) {
            const auto i = std::size_t(CellIndex(col, row));
            GivenCells[i] = CommittedCells[i] = SolutionCells[i];
            grid->SetCells(col, row, GivenCells[i]);
        }
        GameActive = true;
        form->StartNewHistory();
    }
    void setCell(int col, int row, const char* text, const char* committed) {
        grid->SetCells(col, row, QString::fromLatin1(text));
        CommittedCells[std::size_t(CellIndex(col, row))] = QString::fromLatin1(committed);
    }
    void click(int col, int row) {
        QTest::mouseClick(grid, Qt::LeftButton, {}, grid->CellRect(col, row).center());
    }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = {}) { QTest::keyClick(grid, k, mods); }
    void undo() { key(Qt::Key_Z, Qt::ControlModifier); }
    void redo() { key(Qt::Key_Y, Qt::ControlModifier); }

    std::unique_ptr<TForm1> form;
    TStringGrid* grid = nullptr;
};

} // namespace kalvo::test
