// Gradient painting, colour settings commands and help: the main window's side.
#include "app/gamestate.h"
#include "app/mainform.h"
#include "appearance/gradient.h"
#include "appearance/helptext.h"
#include "appearance/shezhi.h"
#include "platform/controls.h"
#include "platform/messagebox.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <memory>

namespace kalvo {

namespace {

// True when one unit of the canvas is one device pixel at a whole-pixel offset, as on a screen at
// a device pixel ratio of 1: a picture drawn there lands pixel for pixel.
bool PixelForPixel(const QPainter& canvas) {
    const QTransform t = canvas.deviceTransform();
    if (t.type() > QTransform::TxTranslate || t.dx() != std::floor(t.dx()) || t.dy() != std::floor(t.dy()))
        return false;
    // A widget painted into an image (a grab, a render) paints there through a redirection, so the
    // ratio is the engine's device's rather than the widget's.
    const QPaintEngine* engine = canvas.paintEngine();
    const QPaintDevice* device = engine && engine->paintDevice() ? engine->paintDevice() : canvas.device();
    return device != nullptr && device->devicePixelRatio() == 1.0;
}

} // namespace

void TForm1::Draw(TColor startColor, TColor endColor, int direction) {
    QPainter* canvas = Canvas();
    if (canvas == nullptr)
        return;
    // The bands span the outer size while the canvas is the client area, so the last bands fall
    // outside it and are clipped: the last visible band is not quite the end colour.
    const QRect outer = frameGeometry();
    const int n = direction == 0 ? outer.width() : outer.height();
    // Only the bands that this paint reaches: a child control's repaint exposes a small part of the
    // window, and the bands beyond the client area would be clipped away.
    const QRect reach =
        (PaintRect().isValid() ? PaintRect() : rect()) & rect() & QRect(0, 0, outer.width(), outer.height());
    if (reach.isEmpty())
        return;

    if (direction == 0 && PixelForPixel(*canvas)) {
        // One row of band colours, repeated down the area by a single tiled fill: the same pixels
        // as a fill per band, without hundreds of one-pixel-wide fills through the clip region.
        QImage row(reach.width(), 1, QImage::Format_RGB32);
        auto* pixels = reinterpret_cast<QRgb*>(row.scanLine(0));
        for (int x = reach.left(); x <= reach.right(); ++x) {
            const TColor c = GradientBandColor(startColor, endColor, x, n);
            pixels[x - reach.left()] = qRgb(RedOf(c), GreenOf(c), BlueOf(c));
        }
        const QPointF origin = canvas->brushOrigin();
        canvas->setBrushOrigin(reach.topLeft());
        const QBrush brush(row);
        // A few rows at a time: Qt hands a fill of many rows to a pool of threads, and starting
        // those threads costs a start-up more than the whole gradient does.
        constexpr int rowsAtOnce = 8;
        for (int top = reach.top(); top <= reach.bottom(); top += rowsAtOnce)
            canvas->fillRect(
                QRect(reach.left(), top, reach.width(), std::min(rowsAtOnce, reach.bottom() + 1 - top)),
                brush);
        canvas->setBrushOrigin(origin);
        return;
    }

    // Scaled, a band covers the device pixels its own rounding gives it, so each band is filled as
    // it stands. A device pixel at the edge of the paint may belong to a band just outside the
    // reach in window units, hence the margin.
    const int margin = 2;
    const int first = std::max(0, (direction == 0 ? reach.left() : reach.top()) - margin);
    const int last = std::min(n - 1, (direction == 0 ? reach.right() : reach.bottom()) + margin);
    for (int i = first; i <= last; ++i) {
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
    ShowMessage(this, HelpText());
}

} // namespace kalvo
