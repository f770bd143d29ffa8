// Keyboard ways to the buttons that never take the focus, for players without a mouse.
#pragma once

#include <QObject>

#include <functional>

class QAbstractButton;
class QKeySequence;
class QMenu;
class QWidget;

namespace kalvo {

// The key presses the button, as a click on it does, while the button's window is active. Held
// down, it presses once: a repeating key would start game after game.
void AddButtonKey(QWidget* window, const QKeySequence& key, QAbstractButton* button);

// The key runs the command while the window is active, once however long it is held: a command that
// shows a box must not stack one box on another.
void AddCommandKey(QWidget* window, const QKeySequence& key, std::function<void()> command);

// In the input control, Enter (either key) presses the first button and Esc the second.
void AddEnterEscape(QWidget* input, QAbstractButton* onEnter, QAbstractButton* onEscape);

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
