// Saved games: the main window's side.
#include "app/mainform.h"

namespace kalvo {

void TForm1::N1Click() {}
void TForm1::SpeedButton8Click() {}
void TForm1::SpeedButton9Click() {}
void TForm1::N3Click() {}
void TForm1::SpeedButton10Click() {}
void TForm1::SpeedButton11Click() {}
void TForm1::N25Click() {}
void TForm1::PopupMenu2Popup() {}

} // namespace kalvo
