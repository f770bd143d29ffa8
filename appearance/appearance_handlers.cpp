// Gradient painting, colour settings commands and help: the main window's side.
#include "app/gamestate.h"
#include "app/mainform.h"
#include "appearance/gradient.h"
#include "appearance/helptext.h"
#include "appearance/shezhi.h"
#include "platform/controls.h"
#include "platform/messagebox.h"

#include <QPainter>

#include <memory>

namespace kalvo {

void TForm1::Draw(TColor startColor, TColor endColor, int direction) {
    QPainter* canvas = Canvas();
    if (canvas == nullptr)
        return;
    // The bands span the outer size while the canvas is the client area, so the last bands fall
    // outside it and are clipped: the last visible band is not quite the end colour.
    const QRect outer = frameGeometry();
    const int n = direction == 0 ? outer.width() : outer.height();
    for (int i = 0; i < n; ++i) {
        const TColor c = GradientBandColor(startColor, endColor, i, n);
        const QRect band = direction == 0 ? QRect(i, 0, 1, outer.height()) : QRect(0, i, outer.width(), 1);
        canvas->fillRect(band, ToQColor(c));
    }
}

void TForm1::FormPaint() {
    Draw(GradientStartColor, GradientEndColor, GradientDirection);
}

void TForm1::N5Click() {
    // The dialog lives only while it is shown; it reads the start-up values each time it is made.
    const auto dialog = std::make_unique<TForm2>(this);
    dialog->exec();
}

void TForm1::N6Click() {
    const auto dialog = std::make_unique<TForm2>(this);
    dialog->SpeedButton1Click();
}

void TForm1::SpeedButton4Click() {
    ShowMessage(HelpText());
}

} // namespace kalvo
