#include "platform/contextmenukey.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QWidget>

namespace kalvo {

namespace {

class ShiftF10Filter : public QObject {
  public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_F10 || (key->modifiers() & ~Qt::KeypadModifier) != Qt::ShiftModifier)
            return false;
        // An open menu takes its own keys.
        if (QApplication::activePopupWidget() != nullptr)
            return false;
        // A key goes first to the focused control (or to the window when none has the focus), which
        // is the control the menu key asks.
        auto* target = static_cast<QWidget*>(watched);
        if (!target->isEnabled())
            return true;
        // Where the window system's menu-key request lands: the control's text cursor, or its middle.
        const QPoint pos = target->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        QContextMenuEvent request(QContextMenuEvent::Keyboard, pos, target->mapToGlobal(pos),
                                  key->modifiers());
        QApplication::sendEvent(target, &request);
        return true;
    }
};

} // namespace

void InstallShiftF10ContextMenu(QObject* owner) {
    qApp->installEventFilter(new ShiftF10Filter(owner));
}

} // namespace kalvo
