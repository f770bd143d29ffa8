#include "platform/busreach.h"

#include <QFileInfo>
#include <QString>
#include <QtGlobal>

namespace kalvo {

bool ReaderMayBeReachable(bool atSpiBusOnDisplay) {
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    // Where D-Bus looks next: the user's bus that systemd and dbus-user-session keep.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo::exists(runtime + QLatin1String("/bus")))
        return true;
    return atSpiBusOnDisplay;
}

} // namespace kalvo
