// New game, replay, answer check, hint and custom board: the main window's side. Each handler moves
// data between the game state, the board and the rules of engine/generation.h and engine/check.h.
#include "app/gamestate.h"
#include "app/mainform.h"
#include "app/onesolutionmode.h"
#include "app/stepwords.h"
#include "board/boardview.h"
#include "board/cellwords.h"
#include "engine/check.h"
#include "engine/gameroutines.h"
#include "engine/generation.h"
#include "engine/onesolution.h"
#include "engine/random.h"
#include "engine/templatelibrary.h"
#include "platform/errors.h"
#include "platform/messagebox.h"
#include "platform/stringgrid.h"

#include <QLineEdit>
#include <QRadioButton>

#include <optional>

namespace kalvo {

namespace {

Level SelectedLevelOf(const TForm1& form) {
    const QRadioButton* selected = form.SelectedLevel();
    if (selected == form.RadioButton6)
        return Level::Preschool;
    if (selected == form.RadioButton2)
        return Level::Secondary;
    if (selected == form.RadioButton3)
        return Level::University;
    if (selected == form.RadioButton4)
        return Level::Doctor;
    if (selected == form.RadioButton5)
        return Level::Postdoc;
    // RadioButton1, and the start-up choice should the box ever lose its selection.
    return Level::Primary;
}

// The level's draws as the usual way makes them (symmetry, then the number of cells to empty), then
// the level's puzzle of one solution that every step can be reasoned out of: one of the level's
// stored puzzles with that number of givens, turned at random, so the solution is its own and no
// longer the template's. Only without a stored puzzle is the template cut; the sets of few givens
// searched ahead of time for that fit the carried template only: a library file changed from
// outside gets the search alone.
void BlankCellsWithOneSolution(int k, const QString& text) {
    SeedFromClock();
    const int symmetry = Random(4);
    TransformTemplate(text, symmetry, SolutionCells, GivenCells);
    SeedFromClock();
    const LevelRange range = RangeOf(SelectedLevelOf(*Form1));
    const int wanted = 81 - (range.base + Random(range.span));
    const solver::Digits solution = DigitsOf(SolutionCells);
    std::vector<solver::GivenSet> stored;
    const std::span<const solver::Digits> carried = solver::LibraryTemplates();
    if (k >= 1 && static_cast<std::size_t>(k) <= carried.size()) {
        solver::Digits grid{};
        for (int p = 0; p < 81; ++p)
            grid[static_cast<std::size_t>(p)] = static_cast<std::uint8_t>(text[p].digitValue());
        if (grid == carried[static_cast<std::size_t>(k - 1)])
            for (const solver::GivenSet& set : solver::StoredGivenSets(k))
                stored.push_back(solver::TransformGivenSet(set, symmetry));
    }
    const solver::LevelPuzzle puzzle = solver::CutForLevel(static_cast<int>(SelectedLevelOf(*Form1)),
                                                           solution, wanted, stored, GameRandom());
    for (std::size_t i = 0; i < 81; ++i) {
        SolutionCells[i] = QString::number(puzzle.solution[i]);
        GivenCells[i] = puzzle.givens[i] == 0 ? QString() : SolutionCells[i];
    }
}

} // namespace

void ClearBoard() {
    for (int col = 0; col < 9; ++col) {
        for (int row = 0; row < 9; ++row) {
            const auto i = static_cast<std::size_t>(CellIndex(col, row));
            Form1->StringGrid1->SetCells(col, row, QString());
            Form1->StringGrid1->SetMarks(col, row, 0); // a new board starts without pencil marks
            GivenCells[i].clear();
            CommittedCells[i].clear();
        }
    }
    GameActive = true;
}

void TransformTemplate(const QString& text) {
    SeedFromClock();
    TransformTemplate(text, Random(4), SolutionCells, GivenCells);
}

void BlankCells() {
    SeedFromClock();
    BlankCells(GivenCells, RangeOf(SelectedLevelOf(*Form1)), GameRandom());
}

void RestoreBoard() {
    for (int col = 0; col < 9; ++col) {
        for (int row = 0; row < 9; ++row) {
            const auto i = static_cast<std::size_t>(CellIndex(col, row));
            Form1->StringGrid1->SetCells(col, row, GivenCells[i]);
            Form1->StringGrid1->SetMarks(col, row, 0); // a new board starts without pencil marks
            CommittedCells[i] = GivenCells[i];
        }
    }
}

void StartPuzzle(const CellArray& givens, const CellArray& solution) {
    SolutionCells = solution;
    GivenCells = givens;
    RestoreBoard();
    GameActive = true;
}

void TForm1::SpeedButton1Click() {
    // A negative count can only come from a damaged library and means no templates as well.
    if (TemplateCount <= 0) {
        ShowMessage(this, QStringLiteral("当前游戏没有任何模板，请先输入模板后再进行游戏！"));
        return;
    }
    SeedFromClock();
    const int k = Random(TemplateCount) + 1;
    const QString text = ReadTemplate(k);
    // The library file can be changed or deleted from outside while the game runs (another copy of
    // the program that ends first deletes it). The template is checked before anything is cleared, so
    // a refusal leaves the game in play as it was.
    if (!IsTemplateText(text)) {
        ShowMessage(this, QStringLiteral("模板文件已损坏或丢失，无法开始新游戏！"));
        return;
    }
    const bool oneSolution = OneSolutionMode();
    ClearBoard();
    if (oneSolution) {
        BlankCellsWithOneSolution(k, text);
    } else {
        TransformTemplate(text);
        BlankCells();
    }
    RestoreBoard();
    GameActive = true;
    // An edit box not yet made is empty already.
    if (Edit1.Made())
        Edit1->clear();
    StartNewHistory();
    BeginPlay(oneSolution ? GameStart::OneSolution : GameStart::NewGame);
    // The selected cell may read as before (empty then and now): a player who listens hears that
    // the game is new.
    StringGrid1->TellCurrent(NewGameWords(), true);
}

void TForm1::OneSolutionKey() {
    const bool on = !OneSolutionMode();
    SetOneSolutionMode(on);
    ShowOneSolutionMode();
    ShowMessage(this, OneSolutionModeWords(on));
}

void TForm1::N18Click() {
    MarkReplayed();
    RestoreBoard();
    StringGrid1->TellCurrent(ReplayWords(), true);
}

void TForm1::SpeedButton7Click() {
    if (!GameActive)
        return;
    const CellArray board = BoardTexts(*StringGrid1);
    switch (CheckAnswer(board)) {
    case Verdict::Unfinished:
        ShowMessage(this, QStringLiteral("游戏未完成，不能检查答案！"));
        break;
    case Verdict::Right: {
        // The game is done at the moment it is judged; the verdict is the first thing said, then a
        // failure to write the record, or a best time.
        QString best;
        std::optional<PlatformError> failure;
        try {
            best = GameSolved();
        } catch (const PlatformError& e) {
            failure = e;
        }
        ShowMessage(this, QStringLiteral("真棒！你答对了  ^o^  ！！！"));
        if (failure)
            throw *failure;
        if (!best.isEmpty())
            ShowMessage(this, best);
        break;
    }
    case Verdict::Wrong:
        ShowMessage(this, QStringLiteral("抱歉！答案错误，请再接再厉！！！"));
        break;
    }
}

void TForm1::SpeedButton6Click() {
    const CellArray board = BoardTexts(*StringGrid1);
    const HintDecision hint =
        DecideHint(GameActive, CurrentCol, CurrentRow, board, GivenCells, SolutionCells);
    if (hint.kind == HintDecision::Kind::NoSolution)
        ShowMessage(this, HintNoSolutionWords());
    if (hint.kind != HintDecision::Kind::Write)
        return;
    StringGrid1->SetCells(CurrentCol, CurrentRow, hint.digit);
    CommittedCells[static_cast<std::size_t>(CellIndex(CurrentCol, CurrentRow))] = hint.digit;
    MarkHinted();
}

void TForm1::SpeedButton2Click() {
    ClearBoard();
    StartNewHistory();
    BeginPlay(GameStart::Custom);
    StringGrid1->TellCurrent(CustomBoardWords(), true);
}

} // namespace kalvo
