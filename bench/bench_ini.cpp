// The saves file at the size a long-time player reaches: one section per save, each with three keys
// of 81 characters. Every call reads the file afresh, so each operation costs one pass over it.
#include "platform/inifile.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using kalvo::IniFile;

// A scratch folder holding a saves file of `sections` saves named 存档1, 存档2, ….
class SavesFile {
  public:
    explicit SavesFile(int sections) : path_(dir_.filePath(QStringLiteral("inzuvo.ini"))) {
        const QByteArray board(81, '5');
        QByteArray bytes;
        for (int i = 1; i <= sections; ++i) {
            bytes += "[\xB4\xE6\xB5\xB5" + QByteArray::number(i) + "]\r\n";
            bytes += "shuju=" + board + "\r\nbcdaan=" + board + "\r\nbcmonban=" + board + "\r\n";
        }
        bytes += "[jbcolor]\r\nfangxian=1\r\n";
        QFile file(path_);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            throw std::runtime_error("cannot write the benchmark file");
    }
    const QString& path() const { return path_; }
    static QString LastSave(int sections) { return QString::fromUtf8("存档") + QString::number(sections); }

  private:
    QTemporaryDir dir_;
    QString path_;
};

// Reading a key of the last save: the longest search a read makes.
void BM_ReadString(benchmark::State& state) {
    const int sections = static_cast<int>(state.range(0));
    SavesFile file(sections);
    const IniFile ini(file.path());
    const QString section = SavesFile::LastSave(sections);
    for (auto _ : state)
        benchmark::DoNotOptimize(ini.ReadString(section, QStringLiteral("bcmonban"), QString()));
}

// Overwriting a key of the last save: read, splice, write a new file and put it in place.
void BM_WriteString(benchmark::State& state) {
    const int sections = static_cast<int>(state.range(0));
    SavesFile file(sections);
    IniFile ini(file.path());
    const QString section = SavesFile::LastSave(sections);
    const QString board(81, QLatin1Char('7'));
    for (auto _ : state)
        ini.WriteString(section, QStringLiteral("shuju"), board);
}

void BM_ReadSections(benchmark::State& state) {
    SavesFile file(static_cast<int>(state.range(0)));
    const IniFile ini(file.path());
    for (auto _ : state)
        benchmark::DoNotOptimize(ini.ReadSections());
}

BENCHMARK(BM_ReadString)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteString)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadSections)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
