/*
 * Keeps one on/off choice in the saves file, read afresh on each call, with a variable standing in
 * while SaveFile is null.
 */
#include "app/onesolutionmode.h"

#include "app/gamestate.h"
#include "platform/inifile.h"

namespace kalvo {

namespace {

const QString Section = QStringLiteral("jbcolor");
const QString Key = QStringLiteral("weiyijie");

bool withoutFile_ = false;

} // namespace

bool OneSolutionMode() {
    if (!SaveFile)
        return withoutFile_;
    return SaveFile->ReadString(Section, Key, QString()).trimmed() == QLatin1String("1");
}

void SetOneSolutionMode(bool on) {
    if (SaveFile)
        SaveFile->WriteString(Section, Key, on ? QStringLiteral("1") : QStringLiteral("0"));
    // Comes after the write, which may throw, so a failure leaves this value unchanged too.
    withoutFile_ = on;
}

} // namespace kalvo
