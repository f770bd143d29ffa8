// Where a window opens: on the screen's free area, as near its own place as that allows.
#pragma once

#include <QRect>

class QWidget;

namespace kalvo {

// The window's outer rectangle (its frame included) moved onto the available area: unchanged where
// it fits, otherwise moved in as little as needed. A window larger than the area puts its top left
// corner at the area's, so that its title bar and its first controls stay within reach.
QRect PlaceOnScreen(const QRect& frame, const QRect& available);

// From now on, each time the window is shown it is moved onto the available area of its screen:
// first with the frame the window manager is expected to add, then with the real frame as soon as
// the window is on screen and its frame is known, and again while the window manager may still move
// it in its first few seconds. The window's own showing (a dialog centres itself then) runs before
// the first placement, ahead of event filters installed earlier on the window: install this one
// first.
void KeepOnScreen(QWidget* window);

} // namespace kalvo
