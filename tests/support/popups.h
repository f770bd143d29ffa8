// The popup menu that an action opens, seen from inside its own event loop and then closed.
#pragma once

#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QTimer>

#include <functional>

namespace kalvo::test {

struct OpenedMenu {
    QPointer<QMenu> menu; // none when no menu opened
    QPoint pos;           // its top-left corner on the screen
};

// Runs the action; a menu it opens is recorded and closed, at once when it runs its own loop.
inline OpenedMenu MenuOpenedBy(const std::function<void()>& action) {
    OpenedMenu opened;
    auto seeOpenMenu = [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            opened = {menu, menu->pos()};
            menu->close();
        }
    };
    QTimer watch; // a menu that runs its own loop (exec) is seen from inside it
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, seeOpenMenu);
    watch.start();
    action();
    watch.stop();
    seeOpenMenu(); // one that was only popped up is still open
    return opened;
}

} // namespace kalvo::test
