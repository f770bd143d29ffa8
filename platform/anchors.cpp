/*
 * Builds and paints the plain controls of a window: coloured labels, outlined shapes, bevelled
 * panels and flat picture buttons, placed by fixed coordinates in their parent. Colours go through
 * each control's palette, which the panel's painting reads back to derive its edges. A control
 * that must follow its parent's right or bottom edge gets an event filter, which moves it whenever
 * the parent is resized.
 */
#include "platform/controls.h"

#include "platform/pictures.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>

namespace kalvo {

// Works on a copy of the palette, so the other roles keep their colours; the role changes in the
// active, inactive and disabled groups alike.
void SetColor(QWidget* control, QPalette::ColorRole role, TColor color) {
    QPalette pal = control->palette();
    pal.setColor(role, ToQColor(color));
    control->setPalette(pal);
}

QLabel* MakeLabel(QWidget* parent, const QString& text, const QFont& font, TColor color,
                  const QRect& geometry) {
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    SetColor(label, QPalette::WindowText, color);
    label->setGeometry(geometry);
    return label;
}

// Mouse events pass through to whatever lies beneath, so a shape laid over a control doesn't block
// clicks.
TShape::TShape(Kind kind, QWidget* parent) : QWidget(parent), kind_(kind) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TShape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The pen lies inside the bounds, as a shape's outline does.
    const int half = penWidth_ / 2;
    // drawRect puts its right and bottom lines one pixel past the QRect, hence the extra 1. With a
    // pen of 3 in a width of 10, r spans 1 to 7, the right line is centred on 8 and covers 7 to 9.
    QRect r = rect().adjusted(half, half, -half - (penWidth_ % 2 == 1 ? 1 : 0),
                              -half - (penWidth_ % 2 == 1 ? 1 : 0));
    if (penWidth_ % 2 == 0)
        r.adjust(0, 0, -1, -1);
    QPen pen(pen_, penWidth_);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(brushStyle_ == Qt::NoBrush ? QBrush(Qt::NoBrush) : QBrush(brush_, brushStyle_));
    if (kind_ == Kind::RoundRect) {
        painter.setRenderHint(QPainter::Antialiasing);
        // A quarter of the shorter side: 80 by 40 gives a radius of 10.
        const int radius = std::min(width(), height()) / 4;
        painter.drawRoundedRect(r, radius, radius);
    } else {
        painter.drawRect(r);
    }
}

TPanel::TPanel(int bevelWidth, const QColor& color, QWidget* parent, Style style)
    : QFrame(parent), bevelWidth_(bevelWidth), style_(style) {
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, color);
    setPalette(pal);
}

void TPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor light = palette().color(QPalette::Window).lighter(160);
    const QColor dark = palette().color(QPalette::Window).darker(170);
    QRect r = rect();
    // Single border, then the raised outer bevel, then the lowered inner one.
    if (style_ == Style::BorderRaisedLowered) {
        painter.setPen(Qt::black);
        painter.drawRect(r.adjusted(0, 0, -1, -1));
        r.adjust(1, 1, -1, -1);
    }
    // Shrinks the shared r by a pixel per ring, so the next bevel starts where this one ended:
    // with a border and bevelWidth_ 2, the edge takes 1 + 2 + 2 = 5 pixels.
    auto bevel = [&](bool raised) {
        for (int i = 0; i < bevelWidth_; ++i) {
            painter.setPen(raised ? light : dark);
            painter.drawLine(r.topLeft(), r.topRight());
            painter.drawLine(r.topLeft(), r.bottomLeft());
            painter.setPen(raised ? dark : light);
            painter.drawLine(r.bottomLeft(), r.bottomRight());
            painter.drawLine(r.topRight(), r.bottomRight());
            r.adjust(1, 1, -1, -1);
        }
    };
    bevel(true);
    if (style_ == Style::BorderRaisedLowered)
        bevel(false);
}

QToolButton* MakeSpeedButton(QWidget* parent, const QString& caption, const QString& glyph, const QFont& font,
                             const QColor& captionColor, const QRect& geometry) {
    auto* button = new QToolButton(parent);
    button->setText(caption);
    button->setAccessibleName(caption);
    // Read when the button is first drawn: the hidden panels' buttons cost nothing at start.
    button->setIcon(LazyIcon(glyph));
    button->setIconSize(QSize(16, 16));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    // A click leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    button->setFont(font);
    QPalette pal = button->palette();
    pal.setColor(QPalette::ButtonText, captionColor);
    pal.setColor(QPalette::WindowText, captionColor);
    button->setPalette(pal);
    button->setGeometry(geometry);
    return button;
}

namespace {

// Keeps the distances from the control's top left corner to the parent's right and bottom edges,
// taken once at construction, so the control needs its parent and final position by then. Left 300
// in a width of 400 keeps 100; at width 500 the control moves to 400.
class RightAnchor : public QObject {
  public:
    RightAnchor(QWidget* control, bool alsoBottom)
        : QObject(control), control_(control), alsoBottom_(alsoBottom),
          right_(control->parentWidget()->width() - control->geometry().left()),
          bottom_(control->parentWidget()->height() - control->geometry().top()) {
        control->parentWidget()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize && watched == control_->parentWidget()) {
            const QWidget* parent = control_->parentWidget();
            control_->move(parent->width() - right_,
                           alsoBottom_ ? parent->height() - bottom_ : control_->y());
        }
        // The parent must still get its own resize event.
        return false;
    }

  private:
    QWidget* control_;
    bool alsoBottom_;
    int right_;
    int bottom_;
};

} // namespace

void AnchorRight(QWidget* control, bool alsoBottom) {
    // The control owns the filter, which is deleted with it.
    new RightAnchor(control, alsoBottom);
}

} // namespace kalvo
