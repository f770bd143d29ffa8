// The gradient settings in section "jbcolor" of the saves file.
#pragma once

namespace kalvo {

// Reads the start colour, end colour and direction into the game state, with their defaults.
void ReadGradientSettings();

} // namespace kalvo
