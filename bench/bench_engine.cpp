// The puzzle engine's work per command, without the window: a new game's rules from the draw of the
// template to the board texts, and one answer check of a full board.
#include "app/gamestate.h"
#include "engine/check.h"
#include "engine/generation.h"
#include "engine/random.h"
#include "engine/templatelibrary.h"
#include "platform/programfolder.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace kalvo;

// Draw, read, transform, blank and restore, seeding from the clock where a new game does, against
// the shipped library written to a scratch zuvo.ini.
void BM_NewGameLogic(benchmark::State& state) {
    QTemporaryDir dir;
    SetProgramFolderForTesting(dir.path());
    WriteTemplateFile();
    TemplateFile = std::make_unique<IniFile>(TemplateFileName());
    TemplateCount = ReadTemplateCount();
    CellArray solution, given, board;
    for (auto _ : state) {
        SeedFromClock();
        const QString text = ReadTemplate(Random(TemplateCount) + 1);
        if (!IsTemplateText(text)) {
            state.SkipWithError("damaged template");
            break;
        }
        given.fill(QString());
        board.fill(QString());
        SeedFromClock();
        TransformTemplate(text, Random(4), solution, given);
        SeedFromClock();
        BlankCells(given, RangeOf(Level::Postdoc), GameRandom());
        board = given;
        benchmark::DoNotOptimize(board);
    }
    TemplateFile.reset();
    SetProgramFolderForTesting(QString());
}
BENCHMARK(BM_NewGameLogic)->Unit(benchmark::kMicrosecond);

// A full valid board is the longest path: every cell is read and every unit checked.
void BM_AnswerCheck(benchmark::State& state) {
    const QString digits =
        QStringLiteral("589671234714253689362849751846395127125467893973128465637512948298734516451986372");
    CellArray board;
    for (int i = 0; i < 81; ++i)
        board[static_cast<std::size_t>(i)] = QString(digits[i]);
    for (auto _ : state)
        benchmark::DoNotOptimize(CheckAnswer(board));
}
BENCHMARK(BM_AnswerCheck)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
