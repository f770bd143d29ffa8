// The folder where both INI files live: beside the executable for a copy the player owns, the player's
// own data folder for an installed game.
#pragma once

#include <QString>
#include <QStringList>

namespace kalvo {

// The folder with a trailing separator. Decided once per run, so that the template library is deleted
// from the same folder it was written to.
QString ProgramFolder();

// Tests point the game at a folder of their own; an empty text goes back to the folder chosen for the
// executable. A folder set here always wins.
void SetProgramFolderForTesting(const QString& folder);

// The choice behind ProgramFolder, apart from the running process. An executable whose folder is one of
// installedFolders or lies below one (as a package installs it), or whose folder the player cannot
// write, keeps its files in userDataFolder, which is created when missing; any other keeps them beside
// itself. An empty userDataFolder (no home to put it in) leaves the files beside the executable.
// Gives the folder with a trailing separator.
QString ChooseProgramFolder(const QString& executableFolder, const QStringList& installedFolders,
                            const QString& userDataFolder);

// The folders a package or `cmake --install` puts the game in: an executable in one of them, or below
// one, is an installed game.
QStringList InstalledFolders();

// The per-user folder of an installed game: "kalvo" in the player's data folder
// (~/.local/share/kalvo, or under $XDG_DATA_HOME).
QString UserDataFolder();

// The folder of the game kept between runs (a file of the game's own): the program folder for a copy
// that keeps its files beside its executable; for an installed game the player's state folder, which
// is created when missing. Decided once per run, like ProgramFolder; the testing folder wins here too.
QString StateFolder();

// The choice behind StateFolder: programFolder when it is the executable's folder (or when there is
// no userStateFolder), userStateFolder otherwise. Gives the folder with a trailing separator.
QString ChooseStateFolder(const QString& programFolder, const QString& executableFolder,
                          const QString& userStateFolder);

// "kalvo" in the player's state folder: $XDG_STATE_HOME/kalvo, or ~/.local/state/kalvo.
QString UserStateFolder();

} // namespace kalvo
