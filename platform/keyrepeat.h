// Key repeat that reports only real releases, and held keys that act once.
#pragma once

class QKeyEvent;

namespace kalvo {

// While a key is held, an X server repeats it by sending a release and a new press with the same
// time stamp, and Qt calls the release a repeat only when the press has already reached the
// program when the release is read; on a busy machine it often has not, and a held key seems to be
// released many times. This asks the server for repeats made of presses alone, so that a release
// is sent only when the key goes up. It does nothing on other platforms (Wayland's key repeat is
// made by Qt inside the program, its repeated releases always marked) or when the server cannot.
// Returns whether the server now repeats that way.
bool UseDetectableKeyRepeat();

// Whether a press of `key` (a Qt::Key, modifiers aside) is the first since the key went down, for
// commands that a held key must run once. The repeats of a held key come marked as such where Qt
// makes them (Wayland), but as plain presses from an X server asked for detectable repeat: such a
// press is told apart by the key not having been released since its last press. A key counts as
// released at its real release, and every key does when the keyboard may have moved to another
// window or program (a box opening or closing, say), where its release may never be seen.
bool FirstPressOf(int key);
// The same for a press event, which may also carry Qt's own repeat mark.
bool FirstPressOf(const QKeyEvent& press);

} // namespace kalvo
