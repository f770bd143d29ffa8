// New game, replay, answer check, hint and custom board: the main window's side.
#include "app/mainform.h"

namespace kalvo {

void TForm1::SpeedButton1Click() {}
void TForm1::N18Click() {}
void TForm1::SpeedButton7Click() {}
void TForm1::SpeedButton6Click() {}
void TForm1::SpeedButton2Click() {}

} // namespace kalvo
