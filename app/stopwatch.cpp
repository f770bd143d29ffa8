/*
 * Counts play time as a banked total plus the stretch now running, and words the result for
 * messages and the title. A changed flag banks the old stretch and opens a new one at the current
 * reading. Both ends of a stretch must come from the same clock, so a test sets its clock before
 * the count starts.
 */
#include "app/stopwatch.h"

#include <chrono>

namespace kalvo {

namespace {

// Built on first use and empty until a test fills it, which is what StopwatchNow() checks.
MillisecondClock& clockOverride() {
    static MillisecondClock clock;
    return clock;
}

} // namespace

qint64 StopwatchNow() {
    if (clockOverride())
        return clockOverride()();
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void SetStopwatchClockForTesting(MillisecondClock clock) {
    clockOverride() = std::move(clock);
}

qint64 Stopwatch::Elapsed() const {
    return Running() ? banked_ + (StopwatchNow() - since_) : banked_;
}

// shown_ is left alone, so a game restarted behind a minimised window does not count yet.
void Stopwatch::Restart(qint64 elapsed) {
    banked_ = elapsed < 0 ? 0 : elapsed;
    since_ = StopwatchNow();
    inPlay_ = true;
    paused_ = false;
}

void Stopwatch::change(bool& flag, bool value) {
    if (flag == value)
        return;
    // The stretch that ends is banked, and one that begins starts now.
    banked_ = Elapsed();
    // Flipped only after banking, because Elapsed() asks Running(): pausing at 5000 with since_ at
    // 2000 must still add 3000.
    flag = value;
    since_ = StopwatchNow();
}

QString DurationWords(qint64 seconds) {
    if (seconds < 0)
        seconds = 0;
    // 3723 seconds give h = 1, m = 62 % 60 = 2 and s = 3.
    const qint64 h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
    if (h > 0)
        return QStringLiteral("%1小时%2分%3秒").arg(h).arg(m).arg(s);
    if (m > 0)
        return QStringLiteral("%1分%2秒").arg(m).arg(s);
    return QStringLiteral("%1秒").arg(s);
}

QString ElapsedWords(qint64 elapsedMs) {
    return QStringLiteral("这局用时 ") + DurationWords(elapsedMs / 1000);
}

QString TitleTime(qint64 elapsedMs) {
    const qint64 seconds = elapsedMs < 0 ? 0 : elapsedMs / 1000;
    const qint64 h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
    const auto two = [](qint64 n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    if (h > 0)
        return QStringLiteral("%1:%2:%3").arg(h).arg(two(m), two(s));
    return QStringLiteral("%1:%2").arg(two(m), two(s));
}

QString TitleWithTime(const QString& title, qint64 elapsedMs) {
    return title + QStringLiteral("  ") + TitleTime(elapsedMs);
}

} // namespace kalvo
