// Saves games into a saves file through the game's own save routine, for the test of two programs
// writing at once: saves_writer FILE W COUNT writes the saves "writerW-0" to "writerW-<COUNT-1>".
#include "platform/errors.h"
#include "platform/inifile.h"
#include "saves/savegames.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 4)
        return 2;
    kalvo::IniFile file(args[1]);
    const int writer = args[2].toInt();
    const int count = args[3].toInt();
    try {
        for (int i = 0; i < count; ++i) {
            // Column `writer`, row i mod 9 holds digit i mod 9 + 1: the reader checks it was not mixed up.
            kalvo::CellArray grid, solution, givens;
            grid[kalvo::CellIndex(writer, i % 9)] = QString::number(i % 9 + 1);
            for (int k = 0; k < 81; ++k)
                solution[k] = QString::number(k % 9 + 1);
            const auto outcome = kalvo::SaveGame(file, QStringLiteral("writer%1-%2").arg(writer).arg(i),
                                                 kalvo::EncodeSave(grid, solution, givens));
            if (outcome != kalvo::SaveOutcome::Saved)
                return 3;
        }
    } catch (const kalvo::PlatformError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
