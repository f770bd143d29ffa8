// The solver's keys: the main window's side. Each reads the board as the answer check does (the
// cell texts, prediction digits included), asks the solver and shows the words in a message box.
#include "app/gamestate.h"
#include "app/mainform.h"
#include "app/stepwords.h"
#include "board/boardview.h"
#include "engine/check.h"
#include "engine/gameroutines.h"
#include "engine/puzzletext.h"
#include "engine/rating.h"
#include "engine/solver.h"
#include "engine/steps.h"
#include "platform/messagebox.h"
#include "platform/stringgrid.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>

#include <algorithm>

namespace kalvo {

namespace {

solver::Digits BoardDigits(const TStringGrid& grid) {
    return DigitsOf(BoardTexts(grid));
}

bool HasGivens() {
    return std::any_of(GivenCells.begin(), GivenCells.end(), [](const QString& v) { return !v.isEmpty(); });
}

// The puzzle in play: its givens; a custom board has none, and its digits are the puzzle.
solver::Digits PuzzleInPlay(const TStringGrid& grid) {
    return HasGivens() ? DigitsOf(GivenCells) : BoardDigits(grid);
}

CellArray CellsOf(const solver::Digits& digits) {
    CellArray cells;
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (digits[i] != 0)
            cells[i] = QString::number(digits[i]);
    return cells;
}

} // namespace

void TForm1::NextStepKey() {
    if (!GameActive)
        return;
    const solver::StepResult result = solver::FindNextStep(BoardDigits(*StringGrid1));
    ShowMessage(this, StepWords(result));
    // The board has no row or column labels: rather than leave the player to count to the cell the
    // words name, the cell is selected, empty as it was, with the keyboard on it.
    if (result.outcome == solver::StepOutcome::Found && GameActive) {
        StringGrid1->MoveCurrent(result.step.cell / 9, result.step.cell % 9);
        StringGrid1->setFocus(Qt::ShortcutFocusReason);
    }
}

void TForm1::CheckSoFarKey() {
    if (!GameActive)
        return;
    // On a custom board there are no givens: every digit is the player's, and each is checked.
    const solver::Digits board = BoardDigits(*StringGrid1);
    ShowMessage(this, CheckSoFarWords(CheckSoFar(DigitsOf(GivenCells), board), board));
}

void TForm1::CandidatesKey() {
    if (!GameActive)
        return;
    const int i = CellIndex(CurrentCol, CurrentRow);
    ShowMessage(this, CandidatesWords(i, BoardDigits(*StringGrid1),
                                      !GivenCells[static_cast<std::size_t>(i)].isEmpty()));
}

void TForm1::SolutionCountKey() {
    if (!GameActive)
        return;
    ShowMessage(this, SolutionCountWords(solver::CountUpToTwo(BoardDigits(*StringGrid1))));
}

// The puzzle's rating, not the board's: the player's digits, right or wrong, do not change how hard
// the puzzle is, and a wrong one is not given away.
void TForm1::RatingKey() {
    if (!GameActive)
        return;
    const solver::Digits puzzle = PuzzleInPlay(*StringGrid1);
    const solver::SolutionCount count = solver::CountUpToTwo(puzzle);
    ShowMessage(this, RatingWords(solver::RateBoard(puzzle, count == solver::SolutionCount::One), count));
}

void TForm1::CopyPuzzleKey() {
    if (!GameActive)
        return;
    const solver::Digits puzzle = PuzzleInPlay(*StringGrid1);
    QGuiApplication::clipboard()->setText(QString::fromStdString(solver::PuzzleText(puzzle)));
}

void TForm1::PastePuzzleKey() {
    const QByteArray text = QGuiApplication::clipboard()->text().toUtf8();
    const std::string_view bytes(text.constData(), static_cast<std::size_t>(text.size()));
    const solver::ParsedPuzzle parsed = solver::ReadPuzzleText(bytes);
    if (parsed.error != solver::PuzzleTextError::None) {
        ShowMessage(this, PasteErrorWords(parsed, bytes));
        return;
    }
    // A paste by mistake (meant for a text box, say) is taken back with the undo key, and the game
    // before it comes back whole, its own steps with it.
    RecordPuzzleStep([&] { StartPastedPuzzle(parsed); });
    if (parsed.several)
        ShowMessage(this, SeveralSolutionsNotice());
}

// The board part of a paste, also the puzzle given on the command line (no history yet to keep).
void TForm1::StartPastedPuzzle(const solver::ParsedPuzzle& parsed) {
    StartPuzzle(CellsOf(parsed.givens), CellsOf(parsed.solution));
    // A new puzzle, as a new game makes one: the save name of the last one goes.
    if (Edit1.Made())
        Edit1->clear();
    // The player goes on typing into the new board, wherever the keyboard was.
    StringGrid1->setFocus(Qt::ShortcutFocusReason);
}

} // namespace kalvo
