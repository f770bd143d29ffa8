// List controls as the game's windows need them: a list box whose right button only opens its menu,
// and drop-down lists with entries of a fixed height.
#pragma once

#include <QListWidget>

class QComboBox;

namespace kalvo {

// A list box whose selection follows the left button and the keys only: a right-click opens the
// context menu over whatever name was selected, so the menu's commands act on that name.
class TListBox : public QListWidget {
  public:
    using QListWidget::QListWidget;

    // The selected name is where the keyboard is: the menu key and Shift+F10 open the menu there.
    // In the coordinates of the list's viewport, as the mouse's requests come.
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

// Every entry of the box's drop-down list is this many pixels high (device-independent), whatever
// the style would make it; the entries keep their icons and texts.
void SetEntryHeight(QComboBox* box, int height);

} // namespace kalvo
