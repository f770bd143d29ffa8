/*
 * Gives the one game's shared variables their storage and start values; the reset repeats those
 * values by hand, so a variable added here needs its line there too.
 */
#include "app/gamestate.h"

namespace kalvo {

int CurrentCol = 0;
int CurrentRow = 0;
int TemplateCount = 0;
std::unique_ptr<IniFile> TemplateFile;
std::unique_ptr<IniFile> SaveFile;
CellArray SolutionCells;
CellArray GivenCells;
CellArray CommittedCells;
bool GameActive = false;
TColor GradientStartColor = 0;
TColor GradientEndColor = 0;
int GradientDirection = 0;
PlayInfo CurrentPlay;

void ResetGameState() {
    CurrentCol = 0;
    CurrentRow = 0;
    TemplateCount = 0;
    // Destroys the object it owns, so references taken from it earlier dangle.
    TemplateFile.reset();
    SaveFile.reset();
    SolutionCells.fill(QString());
    GivenCells.fill(QString());
    CommittedCells.fill(QString());
    GameActive = false;
    GradientStartColor = 0;
    GradientEndColor = 0;
    GradientDirection = 0;
    // A fresh PlayInfo takes its member defaults, so level returns to 2, not 0.
    CurrentPlay = PlayInfo();
}

} // namespace kalvo
