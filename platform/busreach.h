// Whether a screen reader could be reached over D-Bus from this process.
#pragma once

namespace kalvo {

// Whether a session bus that a screen reader could be reached through may exist: one named in the
// environment, the user's bus in XDG_RUNTIME_DIR, or the accessibility bus that the X display
// advertises (atSpiBusOnDisplay). Without one, D-Bus would only launch a new, empty bus.
bool ReaderMayBeReachable(bool atSpiBusOnDisplay);

} // namespace kalvo
