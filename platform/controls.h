// Small controls that the window's layout needs and Qt lacks as such: shapes, bevelled panels,
// flat picture buttons, and anchoring a control to the right and bottom edges.
#pragma once

#include "platform/tcolor.h"

#include <QColor>
#include <QFrame>
#include <QToolButton>
#include <QWidget>

class QLabel;

namespace kalvo {

// A colour value as Qt draws it: the three low bytes, so a system colour paints as those bytes.
inline QColor ToQColor(TColor c) {
    return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}

// Sets one colour of a control's palette.
void SetColor(QWidget* control, QPalette::ColorRole role, TColor color);

// A label of fixed size with its text colour.
QLabel* MakeLabel(QWidget* parent, const QString& text, const QFont& font, TColor color,
                  const QRect& geometry);

// A rectangle or rounded rectangle with a pen and an optional brush; it takes no input.
class TShape : public QWidget {
  public:
    enum class Kind { Rectangle, RoundRect };
    TShape(Kind kind, QWidget* parent);
    void SetPen(const QColor& color, int width) {
        pen_ = color;
        penWidth_ = width;
        update();
    }
    // Qt::NoBrush leaves the inside as it is.
    void SetBrush(const QColor& color, Qt::BrushStyle style) {
        brush_ = color;
        brushStyle_ = style;
        update();
    }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    Kind kind_;
    QColor pen_{Qt::black};
    int penWidth_ = 1;
    QColor brush_{Qt::white};
    Qt::BrushStyle brushStyle_ = Qt::NoBrush;
};

// A panel with a single border, a raised outer and a lowered inner bevel of the given width; or,
// in the Raised style, the raised outer bevel alone.
class TPanel : public QFrame {
  public:
    enum class Style { BorderRaisedLowered, Raised };
    TPanel(int bevelWidth, const QColor& color, QWidget* parent, Style style = Style::BorderRaisedLowered);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int bevelWidth_;
    Style style_;
};

// A flat speed button: a picture left of the caption, never taking the keyboard focus.
QToolButton* MakeSpeedButton(QWidget* parent, const QString& caption, const QString& glyph, const QFont& font,
                             const QColor& captionColor, const QRect& geometry);

// Keeps the control's distance to the right (and bottom) edge of its parent when the parent resizes.
void AnchorRight(QWidget* control, bool alsoBottom);

} // namespace kalvo
