#include "platform/accessibilitybus.h"

#include "platform/busreach.h"

#include <QAccessible>
#include <QByteArray>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QString>
#include <QTimer>

#include <thread>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>

#include <cstdlib>
#endif

namespace kalvo {

namespace {

// Whether the X display carries the address of an accessibility bus on its root window, as
// at-spi2-core's bus launcher puts it there for the clients that reach it without the session bus.
bool AtSpiBusOnDisplay() {
#if QT_CONFIG(xcb)
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    static const char name[] = "AT_SPI_BUS";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, sizeof name - 1, name), nullptr);
    const xcb_atom_t property = atom ? atom->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(atom);
    if (property == XCB_ATOM_NONE)
        return false;
    bool found = false;
    for (auto roots = xcb_setup_roots_iterator(xcb_get_setup(connection)); roots.rem && !found;
         xcb_screen_next(&roots)) {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, roots.data->root, property, XCB_ATOM_ANY, 0, 0),
            nullptr);
        found = reply && reply->type != XCB_ATOM_NONE;
        std::free(reply);
    }
    return found;
#else
    return false;
#endif
}

// The platforms whose integration brings the bridge; the others (offscreen, for one) never ask for
// a bus, and must not be made to.
bool PlatformHasBridge() {
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"));
}

// With a screen reader on, Qt's bridge holds every key event until the reader's registry has seen
// it (100 ms at most) and only then hands it on; those it still holds when the program ends are
// lost with the memory they took (the keys that ended the game, for one). So the program gives the
// bridge that long before it ends, and only when a reader is on.
void LetBridgeHandOnHeldKeys() {
    if (!QAccessible::isActive())
        return;
    const QDeadlineTimer deadline(150);
    QTimer tick; // wakes the wait below, which waits for any event
    tick.start(10);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

} // namespace

void StartAccessibilityBridge(const std::function<void()>& meanwhile) {
    if (!PlatformHasBridge()) {
        meanwhile();
        return;
    }
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, LetBridgeHandOnHeldKeys);
    // The bridge connects to the session bus, synchronously, the moment the first control tells
    // it anything. Without a bus in reach, D-Bus launches one on the X display (dbus-launch, then
    // a dbus-daemon that outlives the game): tens of milliseconds, hundreds on a busy machine, for
    // a new bus on which no screen reader can be. A desktop always has a bus in reach, and a
    // reader on this display without one advertises its bus on the root window, which the bridge
    // reads once it has a session bus; in those cases everything goes on as Qt does it.
    if (QGuiApplication::platformName() == QLatin1String("xcb") &&
        !ReaderMayBeReachable(AtSpiBusOnDisplay())) {
        // An address that D-Bus refuses at once; the environment is put back once the bridge has
        // started, for anything the game might start later.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
        meanwhile();
        QAccessible::isActive(); // the bridge, made now
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        return;
    }
    // The connection (the socket, its authentication, the greeting) is made on another thread
    // while the fonts are listed; the bridge then finds it ready.
    std::thread connecting([] { QDBusConnection::sessionBus(); });
    meanwhile();
    connecting.join();
    QAccessible::isActive();
}

} // namespace kalvo
