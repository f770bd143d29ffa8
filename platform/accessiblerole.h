// What kind of thing a window or control is, for screen readers, where Qt's guess from the widget's
// class misleads them.
#pragma once

#include <QAccessible>

class QWidget;

namespace kalvo {

// Screen readers take the control as this role from now on: its name is its accessible name, or a
// window's title; a window says whether it is the active one. Set before the control is first shown.
void SetAccessibleRole(QWidget* control, QAccessible::Role role);

} // namespace kalvo
