// Saving, listing and loading with a saves file of a few hundred to a few thousand games. Every
// operation reads the file afresh and a save rewrites it, so each should cost a few passes over the
// file and grow with its size, no faster.
#include "platform/inifile.h"
#include "saves/savegames.h"
#include "saves/savetexts.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

using namespace kalvo;

SaveTexts sampleGame() {
    CellArray board, solution, givens;
    for (int k = 0; k < 81; ++k) {
        solution[k] = QString::number(k % 9 + 1);
        if (k % 3 == 0)
            givens[k] = board[k] = solution[k];
    }
    return EncodeSave(board, solution, givens);
}

QString saveName(int i) {
    return QStringLiteral("s%1").arg(i, 4, 10, QLatin1Char('0'));
}

// A scratch folder holding a saves file of `count` saves named s0000, s0001, … and the colour
// settings after them, as a file grown by play looks. The short names keep 2,000 saves listable.
class ScratchSaves {
  public:
    explicit ScratchSaves(int count) : path_(dir_.filePath(QStringLiteral("inzuvo.ini"))) {
        const SaveTexts game = sampleGame();
        for (int i = 0; i < count; ++i) {
            bytes_ += '[' + saveName(i).toLatin1() + "]\r\n";
            bytes_ += "shuju=" + game.board.toLatin1() + "\r\nbcdaan=" + game.solution.toLatin1() +
                      "\r\nbcmonban=" + game.givens.toLatin1() + "\r\n";
        }
        bytes_ += "[jbcolor]\r\nqishi=clCream\r\nzhongzhi=clPurple\r\nfangxian=0\r\n";
        restore();
    }
    const QString& path() const { return path_; }
    qint64 size() const { return bytes_.size(); }
    void restore() const {
        QFile file(path_);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes_) != bytes_.size())
            throw std::runtime_error("cannot write the benchmark file");
    }

  private:
    QTemporaryDir dir_;
    QString path_;
    QByteArray bytes_;
};

void report(benchmark::State& state, const ScratchSaves& saves) {
    state.SetComplexityN(state.range(0));
    state.counters["file_kB"] = static_cast<double>(saves.size()) / 1024.0;
}

// One more save under a new name: the checks, then three writes that each rewrite the file.
void BM_SaveOneMore(benchmark::State& state) {
    const ScratchSaves saves(static_cast<int>(state.range(0)));
    IniFile file(saves.path());
    const SaveTexts game = sampleGame();
    for (auto _ : state) {
        if (SaveGame(file, QStringLiteral("新的一局"), game) != SaveOutcome::Saved)
            state.SkipWithError("save refused");
        state.PauseTiming();
        saves.restore();
        state.ResumeTiming();
    }
    report(state, saves);
}

// Filling the load list: every section name, the settings left out.
void BM_ListAll(benchmark::State& state) {
    const ScratchSaves saves(static_cast<int>(state.range(0)));
    const IniFile file(saves.path());
    for (auto _ : state) {
        const QStringList names = ListSaves(file);
        if (names.size() != state.range(0))
            state.SkipWithError("not every save listed");
        benchmark::DoNotOptimize(names);
    }
    report(state, saves);
}

// Loading the last save, the one every lookup has to walk the whole file for.
void BM_LoadOne(benchmark::State& state) {
    const ScratchSaves saves(static_cast<int>(state.range(0)));
    const IniFile file(saves.path());
    const QString last = saveName(static_cast<int>(state.range(0)) - 1);
    for (auto _ : state) {
        const std::optional<SavedBoard> saved = LoadGame(file, last);
        if (!saved)
            state.SkipWithError("save not loaded");
        benchmark::DoNotOptimize(saved);
    }
    report(state, saves);
}

void sizes(benchmark::internal::Benchmark* b) {
    for (int n : {250, 500, 1000, 2000})
        b->Arg(n);
    b->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
}

BENCHMARK(BM_SaveOneMore)->Apply(sizes);
BENCHMARK(BM_ListAll)->Apply(sizes);
BENCHMARK(BM_LoadOne)->Apply(sizes);

} // namespace

BENCHMARK_MAIN();
