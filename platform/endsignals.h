// The signals that end a desktop program from outside (SIGTERM at a logout or from `kill`, SIGHUP when
// its terminal goes) end the game as closing its window does, so that everything the close writes or
// deletes is written or deleted.
#pragma once

#include <functional>

class QObject;

namespace kalvo {

// From now on SIGTERM and SIGHUP run `end` in the event loop of the calling thread, once; a signal that
// comes before the loop runs waits for it. The handler itself only writes a byte to a pipe (the
// self-pipe form: nothing but async-signal-safe calls there); a socket notifier owned by `owner` reads
// it and calls `end`. Returns false (and leaves the default action in place) when the pipe or the
// handlers cannot be set up.
bool EndOnSignals(QObject* owner, std::function<void()> end);

} // namespace kalvo
