#include "platform/buttonkeys.h"

#include "platform/keyrepeat.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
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
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        QAbstractButton* button = nullptr;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            button = onEnter_;
        else if (key->key() == Qt::Key_Escape)
            button = onEscape_;
        if (button == nullptr)
            return false;
        // A held key presses once; its repeats are swallowed so they reach nothing else either.
        if (FirstPressOf(*key))
            button->click(); // a disabled button ignores it, as it ignores a click
        return true;
    }

  private:
    QAbstractButton* onEnter_;
    QAbstractButton* onEscape_;
};

} // namespace

void AddButtonKey(QWidget* window, const QKeySequence& key, QAbstractButton* button) {
    auto* shortcut = new QShortcut(key, window);
    shortcut->setAutoRepeat(false); // drops the repeats Qt marks; FirstPressOf the unmarked ones
    const int code = key.isEmpty() ? 0 : key[0].key();
    QObject::connect(shortcut, &QShortcut::activated, button, [button, code] {
        if (FirstPressOf(code))
            button->click();
    });
}

void AddCommandKey(QWidget* window, const QKeySequence& key, std::function<void()> command) {
    auto* shortcut = new QShortcut(key, window);
    shortcut->setAutoRepeat(false);
    const int code = key.isEmpty() ? 0 : key[0].key();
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
        byKey_ = false;
        break;
    default:
        break;
    }
    return false;
}

} // namespace kalvo
