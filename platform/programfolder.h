// The folder beside the executable, where both INI files live.
#pragma once

#include <QString>

namespace kalvo {

// The folder with a trailing separator.
QString ProgramFolder();

// Tests point the game at a folder of their own; an empty text goes back to the executable's folder.
void SetProgramFolderForTesting(const QString& folder);

} // namespace kalvo
