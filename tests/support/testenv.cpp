/*
 * Points the program folder, stopwatch clock and message boxes at the fixture's own members for
 * one test, resetting game state before and after.
 */
#include "support/testenv.h"

#include "app/gamestate.h"
#include "app/stopwatch.h"
#include "platform/programfolder.h"

#include <QFile>

namespace kalvo::test {

void KalvoTest::SetUp() {
    ASSERT_TRUE(dir_.isValid());
    SetProgramFolderForTesting(dir_.path());
    ResetGameState();
    // Captures this, not a copied time, so later changes to clockMs count.
    SetStopwatchClockForTesting([this] { return clockMs; });
    SetMessageHookForTesting([this](MessageKind kind, const QString& text, QWidget* parent) {
        messages.push_back({kind, text, parent});
    });
}

void KalvoTest::TearDown() {
    // Both hooks hold this, so they must go before the fixture is destroyed.
    SetMessageHookForTesting({});
    SetStopwatchClockForTesting({});
    ResetGameState();
    SetProgramFolderForTesting(QString());
}

QStringList KalvoTest::takeMessages() {
    QStringList texts;
    for (const auto& m : messages)
        texts << m.text;
    messages.clear();
    return texts;
}

} // namespace kalvo::test
