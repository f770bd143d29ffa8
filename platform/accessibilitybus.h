// When Qt's bridge to screen readers (AT-SPI over D-Bus) starts, and on which bus.
#pragma once

#include <functional>

namespace kalvo {

// Starts the bridge once the application exists and before the first control, running `meanwhile`
// (the start-up work that needs no bus) while the session bus connects, so that the first picture
// does not wait for it. On an X display with no session bus that a screen reader could be reached
// through, the bridge is started without one, so that D-Bus does not launch a bus for the game.
void StartAccessibilityBridge(const std::function<void()>& meanwhile);

} // namespace kalvo
