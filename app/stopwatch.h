// The time spent on the game in play: counted only while a game is in play, its window is shown and
// not minimised, and the player has not paused it. The clock it reads can be replaced, so that tests
// drive the time by hand instead of waiting for it.
#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

namespace kalvo {

// Milliseconds of a clock that never goes back. Every stopwatch reads the clock set here.
using MillisecondClock = std::function<qint64()>;
qint64 StopwatchNow();
// Tests set a clock of their own; an empty function goes back to the steady clock.
void SetStopwatchClockForTesting(MillisecondClock clock);

class Stopwatch {
  public:
    // Whether a game is in play and not finished.
    void SetInPlay(bool inPlay) { change(inPlay_, inPlay); }
    // Whether the window is on screen and not minimised.
    void SetShown(bool shown) { change(shown_, shown); }
    void SetPaused(bool paused) { change(paused_, paused); }
    bool InPlay() const { return inPlay_; }
    bool Paused() const { return paused_; }
    bool Running() const { return inPlay_ && shown_ && !paused_; }

    // The time counted so far.
    qint64 Elapsed() const;
    // A game begins, or comes back with the time it had: the count starts from `elapsed`, in play
    // and not paused.
    void Restart(qint64 elapsed = 0);

  private:
    void change(bool& flag, bool value);
    qint64 banked_ = 0; // counted up to since_
    qint64 since_ = 0;  // when the running stretch began
    bool inPlay_ = false;
    bool shown_ = false;
    bool paused_ = false;
};

// "12分34秒", "1小时2分3秒", "45秒": whole seconds, as a player says them.
QString DurationWords(qint64 seconds);
// What the time key says: "这局用时 12分34秒".
QString ElapsedWords(qint64 elapsedMs);
// The time in the window's title: "12:34", "1:02:03" from an hour on.
QString TitleTime(qint64 elapsedMs);
// The window's title with the time: "Kalvo  12:34".
QString TitleWithTime(const QString& title, qint64 elapsedMs);

} // namespace kalvo
