// Draws every picture of the game (digit sets, menu icons, button glyphs, application icon) and
// writes them as PNG files into the resources folder, each also as an "@2x" file drawn at double
// resolution so the game stays sharp on high-density screens.
//
// Usage: QT_QPA_PLATFORM=offscreen kalvo_make_pictures [resources-folder] [--sheet contact-sheet.png]
//
// The pictures are drawn from vector shapes on a 1-pixel design grid: 1-pixel lines sit on half
// pixels, so they are crisp at both scales. Digits are font outlines turned into paths, so their
// outline and shadow follow the glyph exactly and the result does not depend on font hinting.
#include <QColor>
#include <QConicalGradient>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QRadialGradient>
#include <QRawFont>
#include <QTextStream>

#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using DrawFn = std::function<void(QPainter&)>;

struct Picture {
    QString path; // relative to the resources folder, without ".png"
    int size;     // logical edge length in pixels
    DrawFn draw;
};

// ---------------------------------------------------------------------------------------------
// Rendering helpers

QImage Render(int size, int scale, const DrawFn& draw) {
    QImage image(size * scale, size * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.scale(scale, scale);
    draw(p);
    p.end();
    return image;
}

// A separable box blur of all four channels, run twice so the falloff is close to a Gaussian.
QImage Blur(const QImage& source, int radius) {
    if (radius <= 0)
        return source;
    QImage img = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = img.width();
    const int h = img.height();
    auto pass = [&](bool horizontal) {
        QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
        const int len = horizontal ? w : h;
        const int lines = horizontal ? h : w;
        for (int line = 0; line < lines; ++line) {
            for (int i = 0; i < len; ++i) {
                int sum[4] = {0, 0, 0, 0};
                int count = 0;
                for (int k = i - radius; k <= i + radius; ++k) {
                    ++count;
                    if (k < 0 || k >= len)
                        continue;
                    const QRgb px = horizontal ? img.pixel(k, line) : img.pixel(line, k);
                    sum[0] += qAlpha(px);
                    sum[1] += qRed(px);
                    sum[2] += qGreen(px);
                    sum[3] += qBlue(px);
                }
                const QRgb v = qRgba(sum[1] / count, sum[2] / count, sum[3] / count, sum[0] / count);
                if (horizontal)
                    out.setPixel(i, line, v);
                else
                    out.setPixel(line, i, v);
            }
        }
        img = out;
    };
    for (int round = 0; round < 2; ++round) {
        pass(true);
        pass(false);
    }
    return img;
}

// Draws `shape` in `color` as a soft shadow: rendered on its own device-resolution layer, blurred by
// `blur` logical pixels, then laid under whatever the painter draws next.
void DrawSoftShadow(QPainter& p, const QPainterPath& shape, const QColor& color, qreal blur) {
    const QTransform t = p.worldTransform();
    const QRect device = p.device() ? QRect(0, 0, p.device()->width(), p.device()->height()) : QRect();
    QImage layer(device.size(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter lp(&layer);
        lp.setRenderHint(QPainter::Antialiasing);
        lp.setTransform(t);
        lp.fillPath(shape, color);
    }
    layer = Blur(layer, static_cast<int>(std::lround(blur * t.m11())));
    p.save();
    p.resetTransform();
    p.drawImage(0, 0, layer);
    p.restore();
}

// Fine detail that only the double-resolution pictures have room for.
bool HasRoomForDetail(const QPainter& p) {
    return p.worldTransform().m11() >= 2;
}

// Fills `path` and draws a 1-pixel outline along it.
void FillOutlined(QPainter& p, const QPainterPath& path, const QBrush& fill, const QColor& line,
                  qreal width = 1.0) {
    p.save();
    p.setBrush(fill);
    QPen pen(line, width);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    p.drawPath(path);
    p.restore();
}

// The area a stroke of `width` along `path` covers, as a fillable shape.
QPainterPath Stroke(const QPainterPath& path, qreal width, Qt::PenCapStyle cap = Qt::FlatCap,
                    Qt::PenJoinStyle join = Qt::MiterJoin) {
    QPainterPathStroker s;
    s.setWidth(width);
    s.setCapStyle(cap);
    s.setJoinStyle(join);
    return s.createStroke(path).simplified();
}

// Clears a margin of `width` around `shape`, so a badge laid over another picture stands apart
// from it on any background.
void KnockOut(QPainter& p, const QPainterPath& shape, qreal width) {
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.fillPath(Stroke(shape, 2 * width, Qt::RoundCap, Qt::RoundJoin).united(shape), Qt::black);
    p.restore();
}

QPainterPath Polygon(std::initializer_list<QPointF> points) {
    QPainterPath path;
    bool first = true;
    for (const QPointF& pt : points) {
        if (first)
            path.moveTo(pt);
        else
            path.lineTo(pt);
        first = false;
    }
    path.closeSubpath();
    return path;
}

QLinearGradient Vertical(qreal top, qreal bottom, const QColor& a, const QColor& b) {
    QLinearGradient g(0, top, 0, bottom);
    g.setColorAt(0, a);
    g.setColorAt(1, b);
    return g;
}

QLinearGradient Diagonal(QPointF from, QPointF to, const QColor& a, const QColor& b) {
    QLinearGradient g(from, to);
    g.setColorAt(0, a);
    g.setColorAt(1, b);
    return g;
}

// Outlines come straight from the font files, so no font configuration can swap the face, and
// are taken at a large size without hinting so that scaling keeps their exact shape.
QRawFont g_bold;      // DejaVu Sans Bold
QRawFont g_condensed; // DejaVu Sans Condensed Bold: narrower, for digits that must fit a disc

constexpr qreal kOutlineSize = 1000;

// The outline of one character with its origin on the baseline, `pixelSize` high per em.
QPainterPath Glyph(const QRawFont& face, QChar ch, qreal pixelSize) {
    const QList<quint32> glyphs = face.glyphIndexesForString(QString(ch));
    QPainterPath path = glyphs.isEmpty() ? QPainterPath() : face.pathForGlyph(glyphs.front());
    return QTransform::fromScale(pixelSize / kOutlineSize, pixelSize / kOutlineSize).map(path);
}

// A character's outline at `pixelSize`, its ink box centred on `centre`.
QPainterPath TextPath(QChar ch, qreal pixelSize, QPointF centre) {
    const QPainterPath path = Glyph(g_bold, ch, pixelSize);
    return path.translated(centre - path.boundingRect().center());
}

// ---------------------------------------------------------------------------------------------
// Digit sets

// A digit whose flat top and bottom ("1") are `height` apart. Digits of one set share a baseline,
// so a row of them sits level on the board; each is centred horizontally on its own ink.
QPainterPath DigitPath(int digit, qreal height, QPointF centre, const QRawFont& face = g_bold) {
    const QRectF one = Glyph(face, QLatin1Char('1'), kOutlineSize).boundingRect();
    const qreal pixelSize = kOutlineSize * height / one.height();
    const qreal k = pixelSize / kOutlineSize;
    const qreal baseline = centre.y() - (one.top() + one.bottom()) * k / 2;
    const QPainterPath path = Glyph(face, QChar(u'0' + digit), pixelSize);
    return path.translated(centre.x() - path.boundingRect().center().x(), baseline);
}

// "经典回忆": a navy digit on a raised silver disc.
void DrawClassicDigit(QPainter& p, int digit) {
    const QPointF c(25, 25);
    const QColor silver(0xC0, 0xC0, 0xC0);

    // Face, with a faint sheen toward the light so the disc reads as rounded.
    QRadialGradient face(QPointF(20, 19), 26);
    face.setColorAt(0, QColor(0xD4, 0xD4, 0xD4));
    face.setColorAt(0.6, silver);
    face.setColorAt(1, QColor(0xB4, 0xB4, 0xB4));
    p.setPen(Qt::NoPen);
    p.setBrush(face);
    p.drawEllipse(c, 23.5, 23.5);

    // Bevel: light falls from the upper left, so that rim is white and the lower right is grey.
    QConicalGradient bevel(c, 135);
    bevel.setColorAt(0.00, Qt::white);
    bevel.setColorAt(0.16, Qt::white);
    bevel.setColorAt(0.30, silver);
    bevel.setColorAt(0.40, QColor(0x80, 0x80, 0x80));
    bevel.setColorAt(0.60, QColor(0x80, 0x80, 0x80));
    bevel.setColorAt(0.70, silver);
    bevel.setColorAt(0.84, Qt::white);
    bevel.setColorAt(1.00, Qt::white);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QBrush(bevel), 2.5));
    p.drawEllipse(c, 21.75, 21.75);

    p.setPen(QPen(Qt::black, 1.0));
    p.drawEllipse(c, 23.5, 23.5);

    p.setPen(Qt::NoPen);
    p.fillPath(DigitPath(digit, 34, c, g_condensed), QColor(0x00, 0x00, 0x80));
}

// "蓝色天空": a bold blue digit with an aqua rim and a soft grey shadow to the lower right.
void DrawSkyDigit(QPainter& p, int digit) {
    const QPainterPath glyph = DigitPath(digit, 36, QPointF(24, 24));
    // The rim is a 2-pixel stroke half covered by the fill, leaving one pixel of aqua outside.
    const QPainterPath rim = Stroke(glyph, 2.0, Qt::RoundCap, Qt::RoundJoin);
    const QPainterPath outer = rim.united(glyph);

    DrawSoftShadow(p, outer.translated(2.5, 2.5), QColor(0x50, 0x50, 0x50, 190), 1.0);
    p.fillPath(outer, QColor(0x00, 0xFF, 0xFF));
    p.fillPath(glyph, QColor(0x00, 0x00, 0xFF));
}

// ---------------------------------------------------------------------------------------------
// Small pictures on a 16-pixel grid

void DrawFloppy(QPainter& p, bool colourLabel) {
    const QColor line(0x12, 0x26, 0x5E);
    const QPainterPath body = Polygon({{1.5, 1.5}, {12.5, 1.5}, {14.5, 3.5}, {14.5, 14.5}, {1.5, 14.5}});
    FillOutlined(p, body, Vertical(1.5, 14.5, QColor(0x4A, 0x7C, 0xD8), QColor(0x23, 0x4E, 0xA8)), line);

    // Metal shutter with its window.
    FillOutlined(p, Polygon({{4.5, 1.5}, {11.5, 1.5}, {11.5, 6.5}, {4.5, 6.5}}),
                 Vertical(1.5, 6.5, QColor(0xF0, 0xF0, 0xF0), QColor(0xB8, 0xB8, 0xB8)), line);
    p.fillRect(QRectF(8.5, 2.5, 2, 3), QColor(0x23, 0x4E, 0xA8));

    // Label.
    FillOutlined(p, Polygon({{3.5, 8.5}, {12.5, 8.5}, {12.5, 14.5}, {3.5, 14.5}}), Qt::white, line);
    if (colourLabel) {
        p.fillRect(QRectF(4, 9.5, 8, 1.5), QColor(0xE0, 0x30, 0x30));
        p.fillRect(QRectF(4, 11, 8, 1.5), QColor(0xF0, 0xC0, 0x00));
        p.fillRect(QRectF(4, 12.5, 8, 1.5), QColor(0x20, 0xA0, 0x40));
    } else {
        p.fillRect(QRectF(5, 10, 6, 1), QColor(0x90, 0x90, 0x90));
        p.fillRect(QRectF(5, 12, 6, 1), QColor(0x90, 0x90, 0x90));
    }
}

void DrawFolder(QPainter& p) {
    const QColor line(0x7A, 0x55, 0x08);
    const QPainterPath back =
        Polygon({{0.5, 2.5}, {5.5, 2.5}, {7.0, 4.5}, {13.5, 4.5}, {13.5, 13.5}, {0.5, 13.5}});
    FillOutlined(p, back, Vertical(2.5, 13.5, QColor(0xE8, 0xB4, 0x38), QColor(0xC8, 0x8C, 0x18)), line);
    // A sheet peeking out of the open folder.
    FillOutlined(p, Polygon({{2.5, 5.5}, {11.5, 5.5}, {11.5, 9.5}, {2.5, 9.5}}), Qt::white,
                 QColor(0x80, 0x80, 0x80));
    const QPainterPath front = Polygon({{3.0, 7.5}, {15.5, 7.5}, {13.5, 13.5}, {0.5, 13.5}});
    FillOutlined(p, front, Vertical(7.5, 13.5, QColor(0xFF, 0xE0, 0x78), QColor(0xF0, 0xB8, 0x30)), line);
}

void DrawPalette(QPainter& p) {
    QPainterPath board;
    board.addEllipse(QRectF(0.8, 2.0, 14.4, 12.2));
    QPainterPath hole;
    hole.addEllipse(QPointF(10.4, 10.2), 1.7, 1.7);
    QPainterPath notch;
    notch.addEllipse(QPointF(14.2, 12.8), 2.6, 2.0);
    board = board.subtracted(hole).subtracted(notch);
    FillOutlined(p, board, Diagonal({2, 2}, {14, 14}, QColor(0xF4, 0xDC, 0xA8), QColor(0xD8, 0xB0, 0x70)),
                 QColor(0x86, 0x5E, 0x22));
    struct Dab {
        QPointF at;
        QColor color;
    };
    const Dab dabs[] = {{{4.2, 6.0}, QColor(0xE0, 0x20, 0x20)},
                        {{7.6, 4.6}, QColor(0xF8, 0xC8, 0x00)},
                        {{11.2, 5.6}, QColor(0x20, 0xA0, 0x30)},
                        {{4.6, 10.0}, QColor(0x20, 0x50, 0xE0)}};
    for (const Dab& d : dabs) {
        p.setPen(QPen(d.color.darker(150), 0.6));
        p.setBrush(d.color);
        p.drawEllipse(d.at, 1.6, 1.6);
    }
}

// A curved arrow around `centre`, running clockwise from `startDeg` for `spanDeg` degrees (Qt's
// angles: 0 at three o'clock, counter-clockwise positive), with the head at the end.
QPainterPath CurvedArrow(QPointF centre, qreal radius, qreal startDeg, qreal spanDeg, qreal width,
                         qreal head) {
    QPainterPath arc;
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    arc.arcMoveTo(box, startDeg);
    arc.arcTo(box, startDeg, -spanDeg);
    QPainterPath shape = Stroke(arc, width, Qt::FlatCap, Qt::RoundJoin);

    const qreal end = (startDeg - spanDeg) * M_PI / 180.0;
    const QPointF tip0(centre.x() + radius * std::cos(end), centre.y() - radius * std::sin(end));
    // Tangent of a clockwise path on screen at angle a: (sin a, cos a).
    const QPointF dir(std::sin(end), std::cos(end));
    const QPointF normal(-dir.y(), dir.x());
    const QPointF tip = tip0 + dir * head;
    shape = shape.united(Polygon({tip, tip0 + normal * head, tip0 - normal * head}));
    return shape.simplified();
}

void DrawPage(QPainter& p, QRectF r) {
    const qreal fold = 3;
    const QPainterPath page = Polygon({r.topLeft(),
                                       {r.right() - fold, r.top()},
                                       {r.right(), r.top() + fold},
                                       r.bottomRight(),
                                       r.bottomLeft()});
    FillOutlined(p, page, Vertical(r.top(), r.bottom(), Qt::white, QColor(0xE8, 0xE8, 0xE8)),
                 QColor(0x60, 0x60, 0x60));
    FillOutlined(
        p,
        Polygon(
            {{r.right() - fold, r.top()}, {r.right() - fold, r.top() + fold}, {r.right(), r.top() + fold}}),
        QColor(0xD0, 0xD0, 0xD0), QColor(0x60, 0x60, 0x60));
    // Text lines on whole pixel rows, shorter under the folded corner.
    const int left = static_cast<int>(std::ceil(r.left())) + 2;
    const int right = static_cast<int>(std::floor(r.right())) - 2;
    for (int y = static_cast<int>(std::ceil(r.top())) + 3; y < r.bottom() - 1; y += 2) {
        const int end = y < r.top() + fold + 1 ? right - static_cast<int>(fold) : right;
        p.fillRect(QRectF(left, y, end - left, 1), QColor(0x90, 0xA0, 0xC0));
    }
}

void DrawRestore(QPainter& p) {
    DrawPage(p, QRectF(1.5, 0.5, 10, 13));
    // Halo so the arrow stands off the page.
    const QPainterPath arrow = CurvedArrow(QPointF(11, 11), 3.2, 200, -250, 1.8, 2.4);
    KnockOut(p, arrow, 1.0);
    FillOutlined(p, arrow, QColor(0x20, 0xA0, 0x30), QColor(0x0C, 0x50, 0x14), 0.7);
}

// A pencil lying from lower left (point) to upper right (eraser), `length` long.
void DrawPencil(QPainter& p, QPointF tip, qreal length, qreal width) {
    p.save();
    p.translate(tip);
    p.rotate(-45);
    const qreal h = width / 2;
    const QColor line(0x5A, 0x40, 0x00);
    const qreal cone = width * 1.25;
    // Wooden cone and graphite point.
    FillOutlined(p, Polygon({{0, 0}, {cone, -h}, {cone, h}}), QColor(0xF0, 0xD0, 0xA0), line, 0.7);
    p.fillPath(Polygon({{0, 0}, {cone * 0.4, -h * 0.4}, {cone * 0.4, h * 0.4}}), QColor(0x30, 0x30, 0x30));
    // Painted body.
    const qreal bodyEnd = length - width * 1.3;
    QLinearGradient paint(0, -h, 0, h);
    paint.setColorAt(0, QColor(0xFF, 0xE0, 0x50));
    paint.setColorAt(1, QColor(0xE0, 0xA0, 0x00));
    FillOutlined(p, Polygon({{cone, -h}, {bodyEnd, -h}, {bodyEnd, h}, {cone, h}}), paint, line, 0.7);
    // Ferrule and eraser.
    FillOutlined(
        p, Polygon({{bodyEnd, -h}, {bodyEnd + width * 0.5, -h}, {bodyEnd + width * 0.5, h}, {bodyEnd, h}}),
        QColor(0xC8, 0xC8, 0xC8), line, 0.7);
    QPainterPath eraser;
    eraser.addRoundedRect(QRectF(bodyEnd + width * 0.5, -h, width * 0.8, width), 0.8, 0.8);
    FillOutlined(p, eraser, QColor(0xF4, 0x90, 0x98), line, 0.7);
    p.restore();
}

void DrawPrediction(QPainter& p) {
    DrawPencil(p, QPointF(2.2, 13.8), 16.5, 4.2);
    const QPainterPath mark = TextPath(QLatin1Char('?'), 9.5, QPointF(3.6, 4.4));
    KnockOut(p, mark, 0.8);
    p.fillPath(mark, QColor(0xE0, 0x00, 0x00));
}

// A small window with a red close box, showing a navy digit: the look of the board and closing.
void DrawWindowDigit(QPainter& p) {
    const QColor line(0x20, 0x30, 0x60);
    FillOutlined(p, Polygon({{0.5, 1.5}, {15.5, 1.5}, {15.5, 14.5}, {0.5, 14.5}}), QColor(0xFF, 0xFB, 0xF0),
                 line);
    QLinearGradient bar(0, 0, 16, 0);
    bar.setColorAt(0, QColor(0x00, 0x00, 0x80));
    bar.setColorAt(1, QColor(0x10, 0x84, 0xD0));
    p.fillRect(QRectF(1, 2, 14, 3), bar);
    p.fillRect(QRectF(11, 2, 4, 3), QColor(0xE0, 0x20, 0x20));
    p.setPen(QPen(Qt::white, 0.8));
    p.drawLine(QPointF(12, 2.6), QPointF(14, 4.4));
    p.drawLine(QPointF(14, 2.6), QPointF(12, 4.4));
    p.fillPath(DigitPath(9, 7.6, QPointF(8, 9.8)), QColor(0x00, 0x00, 0x80));
}

void DrawReplay(QPainter& p) {
    const QPainterPath arrow = CurvedArrow(QPointF(8, 8.3), 5.0, 110, 285, 2.6, 3.4);
    FillOutlined(p, arrow, Diagonal({2, 2}, {14, 14}, QColor(0x50, 0xD0, 0x50), QColor(0x10, 0x88, 0x20)),
                 QColor(0x0A, 0x4A, 0x10), 0.8);
}

QPainterPath Cross(qreal from, qreal to, qreal width) {
    QPainterPath lines;
    lines.moveTo(from, from);
    lines.lineTo(to, to);
    lines.moveTo(to, from);
    lines.lineTo(from, to);
    return Stroke(lines, width, Qt::FlatCap);
}

void DrawRedCross(QPainter& p) {
    FillOutlined(p, Cross(3.0, 13.0, 3.2),
                 Diagonal({2, 2}, {14, 14}, QColor(0xFF, 0x50, 0x50), QColor(0xC0, 0x00, 0x00)),
                 QColor(0x70, 0x00, 0x00), 0.8);
}

void DrawTick(QPainter& p) {
    QPainterPath stroke;
    stroke.moveTo(2.6, 8.6);
    stroke.lineTo(6.2, 12.2);
    stroke.lineTo(13.6, 3.6);
    const QPainterPath tick = Stroke(stroke, 3.2, Qt::FlatCap, Qt::MiterJoin);
    FillOutlined(p, tick, Diagonal({2, 2}, {14, 14}, QColor(0x50, 0xD8, 0x40), QColor(0x10, 0x90, 0x20)),
                 QColor(0x0A, 0x4A, 0x10), 0.8);
}

void DrawEraser(QPainter& p) {
    // The surface being wiped, with a smear.
    p.fillRect(QRectF(1, 14, 14, 1), QColor(0x80, 0x80, 0x80));
    p.save();
    p.translate(8.3, 8.2);
    p.rotate(-35);
    const QColor line(0x50, 0x30, 0x40);
    QPainterPath sleeve;
    sleeve.addRoundedRect(QRectF(-1.5, -3.2, 8, 6.4), 1, 1);
    QPainterPath rubber;
    rubber.addRoundedRect(QRectF(-6.5, -3.2, 6, 6.4), 1, 1);
    FillOutlined(p, rubber, Vertical(-3, 3, QColor(0xFF, 0xB8, 0xC4), QColor(0xE8, 0x78, 0x90)), line, 0.8);
    FillOutlined(p, sleeve, Vertical(-3, 3, QColor(0x70, 0xA8, 0xF0), QColor(0x28, 0x60, 0xC0)), line, 0.8);
    p.restore();
}

// The 3×3 board of the game in miniature.
void DrawMiniBoard(QPainter& p, QRectF r) {
    p.fillRect(r, QColor(0xFF, 0xFB, 0xF0));
    const qreal cw = r.width() / 3;
    const qreal ch = r.height() / 3;
    p.setPen(QPen(QColor(0x70, 0xB0, 0x70), 1));
    for (int i = 1; i < 3; ++i) {
        p.drawLine(QPointF(r.left() + cw * i, r.top()), QPointF(r.left() + cw * i, r.bottom()));
        p.drawLine(QPointF(r.left(), r.top() + ch * i), QPointF(r.right(), r.top() + ch * i));
    }
    p.setPen(QPen(QColor(0x00, 0x80, 0x00), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
}

QPainterPath Star(QPointF c, qreal outer, qreal inner) {
    QPainterPath star;
    for (int i = 0; i < 10; ++i) {
        const qreal a = (-90 + 36 * i) * M_PI / 180.0;
        const qreal rr = (i % 2 == 0) ? outer : inner;
        const QPointF pt(c.x() + rr * std::cos(a), c.y() + rr * std::sin(a));
        if (i == 0)
            star.moveTo(pt);
        else
            star.lineTo(pt);
    }
    star.closeSubpath();
    return star;
}

void DrawNewGame(QPainter& p) {
    DrawMiniBoard(p, QRectF(1.5, 3.5, 12, 12));
    if (HasRoomForDetail(p)) {
        p.fillPath(DigitPath(5, 3.2, QPointF(7.5, 9.5)), QColor(0x00, 0x00, 0x80));
        p.fillPath(DigitPath(1, 3.2, QPointF(3.5, 13.5)), QColor(0x00, 0x00, 0x80));
    }
    const QPainterPath star = Star(QPointF(12.2, 4.0), 4.0, 1.8);
    KnockOut(p, star, 0.8);
    FillOutlined(p, star, Diagonal({9, 1}, {15, 7}, QColor(0xFF, 0xF0, 0x60), QColor(0xF0, 0xA0, 0x00)),
                 QColor(0x90, 0x58, 0x00), 0.7);
}

void DrawMagnifier(QPainter& p) {
    // Handle.
    QPainterPath handle;
    handle.moveTo(9.6, 9.6);
    handle.lineTo(14.2, 14.2);
    FillOutlined(p, Stroke(handle, 2.8, Qt::RoundCap), QColor(0x70, 0x40, 0x18), QColor(0x30, 0x18, 0x08),
                 0.7);
    // Glass and rim.
    QRadialGradient glass(QPointF(5, 5), 6);
    glass.setColorAt(0, Qt::white);
    glass.setColorAt(1, QColor(0xB8, 0xDC, 0xF8));
    p.setBrush(glass);
    p.setPen(QPen(QColor(0x40, 0x40, 0x48), 1.5));
    p.drawEllipse(QPointF(6.5, 6.5), 4.7, 4.7);
    // A tick inside: the answer checks out.
    QPainterPath tick;
    tick.moveTo(4.4, 6.6);
    tick.lineTo(6.0, 8.2);
    tick.lineTo(8.8, 4.8);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x10, 0x90, 0x20), 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(tick);
}

void DrawBulb(QPainter& p) {
    QPainterPath glass;
    glass.addEllipse(QPointF(8, 6.2), 5.2, 5.2);
    glass = glass.united(Polygon({{5.2, 9.5}, {10.8, 9.5}, {10.2, 11.5}, {5.8, 11.5}}));
    QRadialGradient light(QPointF(6.6, 4.6), 6.5);
    light.setColorAt(0, QColor(0xFF, 0xFF, 0xE0));
    light.setColorAt(0.5, QColor(0xFF, 0xEC, 0x50));
    light.setColorAt(1, QColor(0xF0, 0xB0, 0x00));
    FillOutlined(p, glass.simplified(), light, QColor(0x8A, 0x60, 0x00), 0.9);
    // Screw base.
    FillOutlined(p, Polygon({{5.5, 11.5}, {10.5, 11.5}, {10.5, 14.0}, {5.5, 14.0}}),
                 Vertical(11.5, 14, QColor(0xD8, 0xD8, 0xD8), QColor(0x90, 0x90, 0x90)),
                 QColor(0x50, 0x50, 0x50), 0.8);
    p.fillRect(QRectF(5.5, 12.6, 5, 0.6), QColor(0x60, 0x60, 0x60));
    FillOutlined(p, Polygon({{6.8, 14.0}, {9.2, 14.0}, {8.6, 15.3}, {7.4, 15.3}}), QColor(0x50, 0x50, 0x50),
                 QColor(0x40, 0x40, 0x40), 0.6);
}

void DrawCustom(QPainter& p) {
    DrawMiniBoard(p, QRectF(0.5, 0.5, 12, 12));
    DrawPencil(p, QPointF(6.2, 9.8), 12.5, 3.6);
}

void DrawHelp(QPainter& p) {
    QRadialGradient ball(QPointF(5.5, 4.5), 10);
    ball.setColorAt(0, QColor(0x80, 0xB8, 0xFF));
    ball.setColorAt(1, QColor(0x10, 0x48, 0xC0));
    p.setBrush(ball);
    p.setPen(QPen(QColor(0x08, 0x28, 0x78), 1));
    p.drawEllipse(QPointF(8, 8), 7, 7);
    p.fillPath(TextPath(QLatin1Char('?'), 12.5, QPointF(8, 8.1)), Qt::white);
}

void DrawDoor(QPainter& p) {
    // Door frame with the dark room behind.
    FillOutlined(p, Polygon({{1.5, 0.5}, {9.5, 0.5}, {9.5, 15.5}, {1.5, 15.5}}), QColor(0x30, 0x28, 0x20),
                 QColor(0x40, 0x28, 0x10));
    // The door swung open on its left hinge.
    const QPainterPath door = Polygon({{1.5, 0.5}, {6.5, 2.0}, {6.5, 15.5}, {1.5, 15.5}});
    FillOutlined(p, door, Diagonal({1, 1}, {7, 15}, QColor(0xD0, 0x8C, 0x48), QColor(0x98, 0x58, 0x20)),
                 QColor(0x50, 0x30, 0x10), 0.8);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF0, 0xD0, 0x40));
    p.drawEllipse(QPointF(5.3, 8.8), 0.8, 0.8);
    // The way out.
    QPainterPath shaft;
    shaft.moveTo(7.5, 8.5);
    shaft.lineTo(11.5, 8.5);
    QPainterPath arrow = Stroke(shaft, 2.6, Qt::FlatCap);
    arrow = arrow.united(Polygon({{11.0, 4.8}, {15.5, 8.5}, {11.0, 12.2}})).simplified();
    FillOutlined(p, arrow, Vertical(5, 12, QColor(0x50, 0xD8, 0x40), QColor(0x10, 0x90, 0x20)),
                 QColor(0x0A, 0x4A, 0x10), 0.8);
}

void DrawCancel(QPainter& p) {
    QRadialGradient ball(QPointF(5.5, 4.5), 10);
    ball.setColorAt(0, QColor(0xFF, 0x80, 0x70));
    ball.setColorAt(1, QColor(0xC0, 0x10, 0x10));
    p.setBrush(ball);
    p.setPen(QPen(QColor(0x70, 0x00, 0x00), 1));
    p.drawEllipse(QPointF(8, 8), 7, 7);
    p.fillPath(Cross(5.0, 11.0, 2.0), Qt::white);
}

// A bent arrow that turns back to the left: leaving a panel without doing anything.
void DrawBack(QPainter& p) {
    QPainterPath bend;
    bend.moveTo(13.5, 14.0);
    bend.lineTo(13.5, 9.0);
    bend.cubicTo(13.5, 6.8, 12.2, 5.8, 10.0, 5.8);
    bend.lineTo(6.5, 5.8);
    QPainterPath arrow = Stroke(bend, 3.0, Qt::FlatCap, Qt::RoundJoin);
    arrow = arrow.united(Polygon({{7.0, 1.4}, {1.2, 5.8}, {7.0, 10.2}})).simplified();
    FillOutlined(p, arrow, Vertical(1, 14, QColor(0x70, 0xB0, 0xFF), QColor(0x18, 0x50, 0xC8)),
                 QColor(0x08, 0x28, 0x70), 0.8);
}

// ---------------------------------------------------------------------------------------------
// Application icon: the board with a few digits, as shapes that both the PNGs and the SVG draw.

struct Shape {
    QPainterPath path;
    QColor fill;   // invalid: no fill
    QColor stroke; // invalid: no stroke
    qreal strokeWidth = 0;
};

std::vector<Shape> AppIconShapes(int n) {
    const QColor green(0x00, 0x80, 0x00);
    const QColor cream(0xFF, 0xFB, 0xF0);
    const QColor navy(0x00, 0x00, 0x80);
    const QColor red(0xE0, 0x00, 0x00);
    std::vector<Shape> shapes;

    // Cells, lines and frame are whole pixels at every size, so the board stays crisp even at 16.
    const int line = n <= 32 ? 1 : static_cast<int>(std::lround(n / 48.0));
    const int frameGoal = n <= 16 ? 1 : static_cast<int>(std::lround(n / 12.0));
    const int cell = (n - 2 * frameGoal - 2 * line) / 3;
    const qreal frame = (n - 3 * cell - 2 * line) / 2.0;
    const qreal corner = n <= 16 ? 1.5 : n / 16.0;
    QPainterPath outer;
    outer.addRoundedRect(QRectF(0, 0, n, n), corner, corner);
    shapes.push_back({outer, green, {}, 0});
    QPainterPath inner;
    const QRectF board(frame, frame, n - 2 * frame, n - 2 * frame);
    inner.addRect(board);
    shapes.push_back({inner, cream, {}, 0});

    QPainterPath grid;
    grid.setFillRule(Qt::WindingFill); // the crossings are covered once, not cut out
    for (int i = 1; i < 3; ++i) {
        const qreal at = board.left() + i * cell + (i - 1) * line;
        grid.addRect(QRectF(at, board.top(), line, board.height()));
        grid.addRect(QRectF(board.left(), at, board.width(), line));
    }
    shapes.push_back({grid, QColor(0x4F, 0xA6, 0x4A), {}, 0}); // the frame green softened toward cream

    auto cellCentre = [&](int col, int row) {
        return QPointF(board.left() + col * (cell + line) + cell / 2,
                       board.top() + row * (cell + line) + cell / 2);
    };
    const qreal height = cell * 0.72;
    struct Mark {
        int col, row, digit;
        QColor color;
    };
    std::vector<Mark> marks = {{0, 0, 5, navy}, {1, 1, 3, navy}, {2, 2, 9, navy}};
    if (n >= 32)
        marks.push_back({2, 0, 7, red});
    if (n >= 48)
        marks.push_back({0, 2, 1, navy});
    for (const Mark& m : marks) {
        QPainterPath mark;
        if (n <= 16) {
            // Four pixels leave no room for a legible digit: a solid square stands for one.
            const QPointF c = cellCentre(m.col, m.row);
            mark.addRect(QRectF(c.x() - 1, c.y() - 1, 2, 2));
        } else {
            mark = DigitPath(m.digit, height, cellCentre(m.col, m.row));
        }
        shapes.push_back({mark, m.color, {}, 0});
    }
    return shapes;
}

void DrawShapes(QPainter& p, const std::vector<Shape>& shapes) {
    for (const Shape& s : shapes) {
        p.setBrush(s.fill.isValid() ? QBrush(s.fill) : QBrush());
        p.setPen(s.stroke.isValid() ? QPen(s.stroke, s.strokeWidth) : QPen(Qt::NoPen));
        p.drawPath(s.path);
    }
}

QString SvgNumber(qreal v) {
    QString text = QString::number(v, 'f', 2);
    while (text.contains(QLatin1Char('.')) &&
           (text.endsWith(QLatin1Char('0')) || text.endsWith(QLatin1Char('.'))))
        text.chop(1);
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

QString SvgPathData(const QPainterPath& path) {
    QStringList parts;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        const QString xy = SvgNumber(e.x) + QLatin1Char(' ') + SvgNumber(e.y);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            parts << QStringLiteral("M") + xy;
            break;
        case QPainterPath::LineToElement:
            parts << QStringLiteral("L") + xy;
            break;
        case QPainterPath::CurveToElement:
            parts << QStringLiteral("C") + xy;
            break;
        case QPainterPath::CurveToDataElement:
            parts << xy;
            break;
        }
    }
    return parts.join(QLatin1Char(' '));
}

QString SvgColour(const QColor& c) {
    return c.isValid() ? c.name(QColor::HexRgb).toUpper() : QStringLiteral("none");
}

QString AppIconSvg() {
    const int n = 256;
    QString svg;
    QTextStream out(&svg);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << n << "\" height=\"" << n
        << "\" viewBox=\"0 0 " << n << ' ' << n << "\">\n"
        << "  <title>Kalvo</title>\n";
    for (const Shape& s : AppIconShapes(n)) {
        out << "  <path fill=\"" << SvgColour(s.fill) << '"';
        if (s.fill.isValid() && s.fill.alpha() != 255)
            out << " fill-opacity=\"" << SvgNumber(s.fill.alphaF()) << '"';
        if (s.stroke.isValid())
            out << " stroke=\"" << SvgColour(s.stroke) << "\" stroke-width=\"" << SvgNumber(s.strokeWidth)
                << '"';
        else
            out << " stroke=\"none\"";
        if (s.path.fillRule() == Qt::WindingFill)
            out << " fill-rule=\"nonzero\"";
        else
            out << " fill-rule=\"evenodd\"";
        out << " d=\"" << SvgPathData(s.path) << "\"/>\n";
    }
    out << "</svg>\n";
    return svg;
}

// ---------------------------------------------------------------------------------------------

std::vector<Picture> AllPictures() {
    std::vector<Picture> list;
    for (int d = 1; d <= 9; ++d)
        list.push_back(
            {QStringLiteral("digits/classic/%1").arg(d), 50, [d](QPainter& p) { DrawClassicDigit(p, d); }});
    for (int d = 1; d <= 9; ++d)
        list.push_back(
            {QStringLiteral("digits/sky/%1").arg(d), 50, [d](QPainter& p) { DrawSkyDigit(p, d); }});

    // ImageList1, by index; both popup menus take their item pictures from it.
    const DrawFn menu[10] = {
        [](QPainter& p) { DrawFloppy(p, false); }, // 0 save the game
        DrawFolder,                                // 1 open a saved game
        DrawPalette,                               // 2 window colours
        DrawRestore,                               // 3 default colours; load the chosen save
        DrawPrediction,                            // 4 prediction submenu
        DrawWindowDigit,                           // 5 digit style submenu; close the list's menu
        DrawReplay,                                // 6 replay this game
        DrawRedCross,                              // 7 clear predictions; delete a save
        DrawTick,                                  // 8 apply predictions
        DrawEraser,                                // 9 clear the cell
    };
    for (int i = 0; i < 10; ++i)
        list.push_back({QStringLiteral("icons/menu%1").arg(i), 16, menu[i]});

    const std::pair<const char*, DrawFn> glyphs[] = {
        {"newgame", DrawNewGame},
        {"check", DrawMagnifier},
        {"helper", DrawBulb},
        {"custom", DrawCustom},
        {"help", DrawHelp},
        {"exit", DrawDoor},
        {"save", [](QPainter& p) { DrawFloppy(p, false); }},
        {"cancel", DrawCancel},
        {"load", DrawFolder},
        {"leave", DrawBack},
        {"restore", DrawRestore},
        {"savesettings", [](QPainter& p) { DrawFloppy(p, true); }},
        {"close", DrawDoor},
    };
    for (const auto& [name, fn] : glyphs)
        list.push_back({QStringLiteral("glyphs/%1").arg(QLatin1String(name)), 16, fn});
    return list;
}

bool Save(const QImage& image, const QString& file) {
    QDir().mkpath(QFileInfo(file).absolutePath());
    if (!image.save(file, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        return false;
    }
    return true;
}

// A contact sheet for looking the pictures over on one background: per row of pictures, the
// normal file enlarged `big` times with hard pixel edges, the double-resolution file enlarged half
// as much, and both at their real size.
QImage ContactSheet(const std::vector<std::pair<QImage, QImage>>& pictures, int columns, int big,
                    const QColor& background) {
    const int pad = 8;
    const int edge = pictures.front().first.width();
    const int tile = edge * big + pad;
    const int chunks = (static_cast<int>(pictures.size()) + columns - 1) / columns;
    const int chunkH = 2 * tile + 2 * edge + 3 * pad;
    QImage sheet(columns * tile + pad, chunks * chunkH + pad, QImage::Format_ARGB32);
    sheet.fill(background);
    QPainter p(&sheet);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const int x = pad + static_cast<int>(i % columns) * tile;
        const int y = pad + static_cast<int>(i / columns) * chunkH;
        p.drawImage(QRect(x, y, edge * big, edge * big), pictures[i].first);
        p.drawImage(QRect(x, y + tile, edge * big, edge * big), pictures[i].second);
        p.drawImage(x, y + 2 * tile, pictures[i].first);
        p.drawImage(x + edge + pad, y + 2 * tile, pictures[i].second);
    }
    p.end();
    return sheet;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QString outDir = QStringLiteral(KALVO_RESOURCES_DIR);
    QString sheetFile;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--sheet") && i + 1 < args.size())
            sheetFile = args[++i];
        else
            outDir = args[i];
    }

    const QString fonts = QStringLiteral("/usr/share/fonts/truetype/dejavu/");
    g_bold.loadFromFile(fonts + QStringLiteral("DejaVuSans-Bold.ttf"), kOutlineSize, QFont::PreferNoHinting);
    g_condensed.loadFromFile(fonts + QStringLiteral("DejaVuSansCondensed-Bold.ttf"), kOutlineSize,
                             QFont::PreferNoHinting);
    if (!g_bold.isValid() || !g_condensed.isValid()) {
        std::fprintf(stderr, "the DejaVu Sans Bold fonts are needed in %s\n", qPrintable(fonts));
        return 1;
    }

    bool ok = true;
    std::vector<std::pair<QImage, QImage>> drawn;
    for (const Picture& pic : AllPictures()) {
        const QImage one = Render(pic.size, 1, pic.draw);
        const QImage two = Render(pic.size, 2, pic.draw);
        ok &= Save(one, outDir + QLatin1Char('/') + pic.path + QStringLiteral(".png"));
        ok &= Save(two, outDir + QLatin1Char('/') + pic.path + QStringLiteral("@2x.png"));
        drawn.emplace_back(one, two);
    }

    std::vector<QImage> appIcons;
    for (int n : {16, 32, 48, 256}) {
        const std::vector<Shape> shapes = AppIconShapes(n);
        const QImage icon = Render(n, 1, [&](QPainter& p) { DrawShapes(p, shapes); });
        ok &= Save(icon, outDir + QStringLiteral("/icons/kalvo-%1.png").arg(n));
        appIcons.push_back(icon);
    }
    QFile svg(outDir + QStringLiteral("/icons/kalvo.svg"));
    if (svg.open(QIODevice::WriteOnly | QIODevice::Truncate))
        svg.write(AppIconSvg().toUtf8());
    else
        ok = false;

    if (!sheetFile.isEmpty()) {
        const QFileInfo info(sheetFile);
        const QString base = info.path() + QLatin1Char('/') + info.completeBaseName();
        const std::vector<std::pair<QImage, QImage>> digits(drawn.begin(), drawn.begin() + 18);
        const std::vector<std::pair<QImage, QImage>> small(drawn.begin() + 18, drawn.end());
        const std::pair<const char*, QColor> backgrounds[] = {{"white", Qt::white},
                                                              {"grey", QColor(0x80, 0x80, 0x80)}};
        for (const auto& [name, colour] : backgrounds) {
            ok &= Save(ContactSheet(digits, 9, 3, colour),
                       base + QStringLiteral("-digits-%1.png").arg(QLatin1String(name)));
            ok &= Save(ContactSheet(small, 12, 6, colour),
                       base + QStringLiteral("-small-%1.png").arg(QLatin1String(name)));
        }
        QImage icons(256 + 48 + 32 + 16 + 5 * 16, 256 + 32, QImage::Format_ARGB32);
        icons.fill(QColor(0x80, 0x80, 0x80));
        QPainter p(&icons);
        int x = 16;
        for (const QImage& icon : appIcons) {
            p.drawImage(x, 16, icon);
            x += icon.width() + 16;
        }
        p.end();
        ok &= Save(icons, base + QStringLiteral("-appicon.png"));
    }
    return ok ? 0 : 1;
}
