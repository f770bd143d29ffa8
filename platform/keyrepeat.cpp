#include "platform/keyrepeat.h"

#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QObject>
#include <QPointer>
#include <QSet>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
// The header names a field "explicit", which C++ reserves.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

#include <cstdlib>
#endif

namespace kalvo {

bool UseDetectableKeyRepeat() {
#if QT_CONFIG(xcb)
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    // Qt has already taken the keyboard extension into use on this connection for its key maps.
    const xcb_query_extension_reply_t* xkb = xcb_get_extension_data(connection, &xcb_xkb_id);
    if (!xkb || !xkb->present)
        return false;
    const auto flag = uint32_t(XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT);
    xcb_xkb_per_client_flags_reply_t* reply = xcb_xkb_per_client_flags_reply(
        connection, xcb_xkb_per_client_flags(connection, XCB_XKB_ID_USE_CORE_KBD, flag, flag, 0, 0, 0),
        nullptr);
    const bool set = reply && (reply->value & flag);
    std::free(reply);
    return set;
#else
    return false;
#endif
}

namespace {

// The keys pressed since their last release, as the first presses saw them. It watches every
// release the program receives, whatever the control or window it goes to (a box opened by the
// press takes the release, for one).
class HeldKeys : public QObject {
  public:
    explicit HeldKeys(QObject* application) : QObject(application) { application->installEventFilter(this); }

    bool press(int key) {
        if (down_.contains(key))
            return false;
        down_.insert(key);
        return true;
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyRelease:
            if (!static_cast<QKeyEvent*>(event)->isAutoRepeat())
                down_.remove(static_cast<QKeyEvent*>(event)->key());
            break;
        // A release can go where this never sees it: to a window that a box has just blocked (Qt
        // drops its keys), or nowhere while the keyboard moves between windows or to another
        // program. So whenever the keyboard may have moved, the next press of any key counts.
        case QEvent::WindowBlocked:
        case QEvent::WindowUnblocked:
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
        case QEvent::ApplicationDeactivate:
            down_.clear();
            break;
        case QEvent::ApplicationStateChange:
            if (static_cast<QApplicationStateChangeEvent*>(event)->applicationState() !=
                Qt::ApplicationActive)
                down_.clear();
            break;
        default:
            break;
        }
        return false;
    }

  private:
    QSet<int> down_;
};

HeldKeys& Held() {
    static QPointer<HeldKeys> held; // owned by the application object it watches
    if (!held)
        held = new HeldKeys(qGuiApp);
    return *held;
}

} // namespace

bool FirstPressOf(int key) {
    return qGuiApp == nullptr || Held().press(key);
}

bool FirstPressOf(const QKeyEvent& press) {
    return !press.isAutoRepeat() && FirstPressOf(press.key());
}

} // namespace kalvo
