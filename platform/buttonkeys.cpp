/*
 * Ties keys to buttons, menu actions and commands in two ways: event filters that see a widget's
 * events before the widget does, and QShortcut objects that work for a whole window. A filter
 * returns true to keep a key from the widget and false to let it through. Each helper object is a
 * child of the widget or menu it serves, so Qt deletes the two together and the functions need not
 * keep the pointer from new. The paths that press, trigger or run something ask FirstPressOf
 * first, so a held key acts once.
 */
#include "platform/buttonkeys.h"

#include "platform/keyrepeat.h"

#include <QAbstractButton>
#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QPointer>
#include <QShortcut>
#include <QWidget>

namespace kalvo {

namespace {

class EnterEscape : public QObject {
  public:
    EnterEscape(QWidget* input, QAbstractButton* onEnter, QAbstractButton* onEscape)
        : QObject(input), onEnter_(onEnter), onEscape_(onEscape) {
        input->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // The Enter of the numeric keypad arrives with KeypadModifier, so that bit is masked out.
        // Shift, Ctrl or Alt with the key leaves it to the control.
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        QAbstractButton* button = nullptr;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            button = onEnter_;
        else if (key->key() == Qt::Key_Escape)
            button = onEscape_;
        // Null means another key, or a key for which the caller gave no button; either way the
        // control gets the key as usual.
        if (button == nullptr)
            return false;
        // A held key presses once; its repeats are swallowed so they reach nothing else either.
        if (FirstPressOf(*key))
            button->click(); // a disabled button ignores it, as it ignores a click
        return true;
    }

  private:
    // Plain pointers, used on each matching key: both buttons must live as long as the input
    // control can receive keys.
    QAbstractButton* onEnter_;
    QAbstractButton* onEscape_;
};

class ItemKey : public QObject {
  public:
    ItemKey(QWidget* control, Qt::Key key, QAction* item, std::function<void()> command)
        : QObject(control), key_(key), item_(item), command_(std::move(command)) {
        control->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != key_ || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        // A repeat, a disabled item and a deleted item all do nothing here, yet the key still
        // counts as handled and does not reach the control.
        if (FirstPressOf(*key) && item_ && item_->isEnabled()) {
            if (command_)
                command_();
            else
                item_->trigger();
        }
        return true;
    }

  private:
    Qt::Key key_;
    // Turns null when the action is deleted, which the filter tests before it asks whether the
    // item is enabled.
    QPointer<QAction> item_;
    std::function<void()> command_;
};

class FocusFromStart : public QObject {
  public:
    explicit FocusFromStart(QWidget* window) : QObject(window), window_(window) {
        window->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show || event->type() == QEvent::WindowActivate) {
            window_->setAttribute(Qt::WA_KeyboardFocusChange);
            // Setting the attribute repaints nothing by itself, so the control that holds the
            // focus is asked to draw itself again, now with its frame. There may be no such
            // control yet.
            if (QWidget* focus = window_->focusWidget())
                focus->update();
        }
        // The window must still handle its own show and activation.
        return false;
    }

  private:
    QWidget* window_;
};

} // namespace

void ShowFocusFromStart(QWidget* window) {
    new FocusFromStart(window);
}

void AddItemKey(QWidget* control, Qt::Key key, QAction* item, std::function<void()> command) {
    new ItemKey(control, key, item, std::move(command));
}

void AddButtonKey(QWidget* window, const QKeySequence& key, QAbstractButton* button, QWidget* goOnIn) {
    auto* shortcut = new QShortcut(key, window);
    shortcut->setAutoRepeat(false); // drops the repeats Qt marks; FirstPressOf the unmarked ones
    // An empty sequence has no key[0] to read. Otherwise the first chord counts, without its
    // modifiers: Ctrl+N gives Key_N.
    const int code = key.isEmpty() ? 0 : key[0].key();
    // With the button as context, the connection ends when the button is deleted, so the captured
    // plain pointer is not used after that. The control to go on in is held by QPointer because
    // the click itself may delete it.
    QObject::connect(shortcut, &QShortcut::activated, button,
                     [button, code, goOn = QPointer<QWidget>(goOnIn)] {
                         // click() would ignore a disabled button anyway; returning here also
                         // keeps the focus from moving when nothing was started.
                         if (!FirstPressOf(code) || !button->isEnabled())
                             return;
                         button->click();
                         // The command may have ended the program or closed the window.
                         if (goOn && goOn->isVisible() && goOn->isEnabled())
                             goOn->setFocus(Qt::ShortcutFocusReason);
                     });
}

void AddCommandKey(QWidget* window, const QKeySequence& key, std::function<void()> command) {
    auto* shortcut = new QShortcut(key, window);
    shortcut->setAutoRepeat(false);
    const int code = key.isEmpty() ? 0 : key[0].key();
    // The window is the context, so whatever the command captures must last as long as the window
    // does.
    QObject::connect(shortcut, &QShortcut::activated, window, [command = std::move(command), code] {
        if (FirstPressOf(code))
            command();
    });
}

void AddEnterEscape(QWidget* input, QAbstractButton* onEnter, QAbstractButton* onEscape) {
    new EnterEscape(input, onEnter, onEscape);
}

MenuChoice::MenuChoice(QMenu* menu) : QObject(menu) {
    menu->installEventFilter(this);
}

bool MenuChoice::eventFilter(QObject*, QEvent* event) {
    // The menu acts on the key press or the mouse release that chooses the item; this sees each first.
    switch (event->type()) {
    case QEvent::KeyPress:
        byKey_ = true;
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        // The latest event wins: arrows followed by a mouse click on an item end as a mouse
        // choice, since the release comes last.
        byKey_ = false;
        break;
    default:
        break;
    }
    return false;
}

} // namespace kalvo
