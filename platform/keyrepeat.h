// Key repeat that reports only real releases.
#pragma once

namespace kalvo {

// While a key is held, an X server repeats it by sending a release and a new press with the same
// time stamp, and Qt calls the release a repeat only when the press has already reached the
// program when the release is read; on a busy machine it often has not, and a held key seems to be
// released many times. This asks the server for repeats made of presses alone, so that a release
// is sent only when the key goes up. It does nothing on other platforms (Wayland's key repeat is
// made by Qt inside the program, its repeated releases always marked) or when the server cannot.
// Returns whether the server now repeats that way.
bool UseDetectableKeyRepeat();

} // namespace kalvo
