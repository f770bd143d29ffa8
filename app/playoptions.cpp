/*
 * Keeps two on/off choices through one Option type: each accessor owns an Option with its own key,
 * and the public functions pass through to its read and write. The saves file decides while there
 * is one, memory otherwise.
 */
#include "app/playoptions.h"

#include "app/gamestate.h"
#include "platform/inifile.h"

namespace kalvo {

namespace {

const QString Section = QStringLiteral("jbcolor");

struct Option {
    QString key;
    bool withoutFile = false;

    bool read() const {
        if (!SaveFile)
            return withoutFile;
        return SaveFile->ReadString(Section, key, QString()).trimmed() == QLatin1String("1");
    }
    void write(bool on) {
        if (SaveFile)
            SaveFile->WriteString(Section, key, on ? QStringLiteral("1") : QStringLiteral("0"));
        // Set after the write, so that a write that throws leaves the remembered choice as it was.
        withoutFile = on;
    }
};

Option& resumeOption() {
    static Option option{QStringLiteral("kvjixu")};
    return option;
}

Option& titleOption() {
    static Option option{QStringLiteral("kvjishi")};
    return option;
}

} // namespace

bool ResumeAtStart() {
    return resumeOption().read();
}

bool TimeInTitle() {
    return titleOption().read();
}

void SetResumeAtStart(bool on) {
    resumeOption().write(on);
}

void SetTimeInTitle(bool on) {
    titleOption().write(on);
}

} // namespace kalvo
