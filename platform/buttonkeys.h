// Keyboard ways to the buttons that never take the focus, for players without a mouse.
#pragma once

#include <QObject>

#include <functional>

class QAbstractButton;
class QAction;
class QKeySequence;
class QMenu;
class QWidget;

namespace kalvo {

// The key presses the button, as a click on it does, while the button's window is active. Held
// down, it presses once: a repeating key would start game after game. Given a control to go on in,
// the key hands it the keyboard after the press: a command that starts something to be typed into,
// started from the keyboard, leaves the keyboard there (a click leaves the focus where it was).
void AddButtonKey(QWidget* window, const QKeySequence& key, QAbstractButton* button,
                  QWidget* goOnIn = nullptr);

// The key runs the command while the window is active, once however long it is held: a command that
// shows a box must not stack one box on another.
void AddCommandKey(QWidget* window, const QKeySequence& key, std::function<void()> command);

// In the input control, Enter (either key) presses the first button and Esc the second.
void AddEnterEscape(QWidget* input, QAbstractButton* onEnter, QAbstractButton* onEscape);

// In the control, the key without modifiers chooses the menu item, as choosing it in the menu does
// (a disabled item, nothing). Held down, it chooses once. With a command, the key runs that instead,
// where the item is offered: a key that asks before it does what the item does.
void AddItemKey(QWidget* control, Qt::Key key, QAction* item, std::function<void()> command = {});

// The window shows where the keyboard is from the moment it opens. The style draws the focus frame
// only in a window where the keyboard has moved the focus (Tab, a key that focuses), and a window's
// first focus comes with its opening, which is no such move; a player who opens a dialog from the
// keys would have to press Tab to see which box takes the keys.
void ShowFocusFromStart(QWidget* window);

// Tells whether the last item chosen in a menu was chosen with a key (Return, Space, the arrows'
// way) rather than the mouse, so that the command can put the focus where a keyboard player goes on.
class MenuChoice : public QObject {
  public:
    explicit MenuChoice(QMenu* menu);
    bool ByKey() const { return byKey_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool byKey_ = false;
};

} // namespace kalvo
