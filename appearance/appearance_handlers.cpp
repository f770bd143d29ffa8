// Gradient painting, colour settings commands and help: the main window's side.
#include "app/mainform.h"

namespace kalvo {

void TForm1::Draw(TColor, TColor, int) {}
void TForm1::FormPaint() {}
void TForm1::N5Click() {}
void TForm1::N6Click() {}
void TForm1::SpeedButton4Click() {}

} // namespace kalvo
