// The window's background gradient: the colour of each one-pixel band between two colours.
#pragma once

#include "platform/tcolor.h"

namespace kalvo {

// Colour of band i (0 .. n-1) of n. Each channel moves from its byte in start to its byte in end by
// (e - s) * i / (n - 1), truncated toward zero, so band 0 is exactly start and band n-1 exactly end.
// Only the three low bytes count: a system colour paints as those bytes, not as what the system
// shows for it. The result is a plain colour (top byte 0). A single band (n == 1) is the start
// colour, as band 0 always is.
TColor GradientBandColor(TColor start, TColor end, int i, int n);

} // namespace kalvo
