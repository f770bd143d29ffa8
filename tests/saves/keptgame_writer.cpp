// Keeps games in a kept game's file through the game's own routine, for the test of two windows
// writing at once: keptgame_writer FILE W COUNT writes COUNT games, game i of writer W with the time
// W * 1000000 + i and digit W + 1 in the first i % 81 + 1 cells, so a reader can tell whose and whether
// it is whole.
#include "platform/errors.h"
#include "platform/inifile.h"
#include "saves/keptgame.h"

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
            kalvo::KeptGame game;
            for (int k = 0; k <= i % 81; ++k)
                game.texts[std::size_t(k)] = game.committed[std::size_t(k)] = QString::number(writer + 1);
            game.play.start = kalvo::GameStart::NewGame;
            game.elapsedMs = writer * 1000000LL + i;
            kalvo::WriteKeptGame(file, game, QStringLiteral("writer%1").arg(writer));
        }
    } catch (const kalvo::PlatformError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
