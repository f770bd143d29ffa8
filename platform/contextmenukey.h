// Shift+F10, the context-menu key of Linux desktops, for keyboards without a menu key.
#pragma once

class QObject;

namespace kalvo {

// From now on Shift+F10 anywhere in the application asks the focused control for its context menu
// exactly as the menu key does: the same request, from the keyboard, at the same place.
void InstallShiftF10ContextMenu(QObject* owner);

} // namespace kalvo
