#include "board/boardview.h"

#include "app/gamestate.h"
#include "board/cellentry.h"
#include "platform/fonts.h"
#include "platform/pictures.h"
#include "platform/stringgrid.h"

#include <QCoreApplication>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>

#include <array>
#include <cmath>
#include <map>
#include <tuple>

namespace kalvo {

namespace {

constexpr int PictureSize = 50;

QString picturePath(DigitStyle style, int digit, bool doubleSize) {
    return QStringLiteral(":/digits/%1/%2%3.png")
        .arg(style == DigitStyle::Classic ? QLatin1String("classic") : QLatin1String("sky"))
        .arg(digit)
        .arg(doubleSize ? QLatin1String("@2x") : QLatin1String(""));
}

// The finished squares, one per style, digit and device pixel ratio, so that a repaint only copies
// pixels. Cleared when the application ends, while the painting system still exists.
using SquareKey = std::tuple<int, int, int>;
std::map<SquareKey, QPixmap>& squares() {
    static std::map<SquareKey, QPixmap> cache;
    static const bool cleanup = [] {
        qAddPostRoutine([] { squares().clear(); });
        return true;
    }();
    (void)cleanup;
    return cache;
}

// A digit drawn plainly, for a picture that cannot be read: the board stays playable.
void drawPlainDigit(QPainter& p, int digit) {
    QFont font = p.font();
    font.setPixelSize(36);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(0x00, 0x00, 0x80));
    p.drawText(QRect(0, 0, PictureSize, PictureSize), Qt::AlignCenter, QString::number(digit));
}

const QPixmap& square(DigitStyle style, int digit, qreal dpr) {
    const SquareKey key{int(style), digit, int(std::lround(dpr * 100))};
    auto& cache = squares();
    if (auto it = cache.find(key); it != cache.end())
        return it->second;

    QPixmap square(QSize(PictureSize, PictureSize) * dpr);
    square.setDevicePixelRatio(dpr);
    // The picture's transparent parts come out white, so the square hides whatever lies below.
    square.fill(Qt::white);
    QPainter p(&square);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QImage picture = ReadPicture(picturePath(style, digit, dpr > 1.0));
    if (picture.isNull())
        drawPlainDigit(p, digit);
    else
        p.drawImage(QRect(0, 0, PictureSize, PictureSize), picture);
    p.end();
    return cache.emplace(key, std::move(square)).first->second;
}

} // namespace

void DrawBoxLines(QPainter& canvas) {
    // A 3-pixel pen along x or y = 153 covers the pixels 152 to 154. Filled as rectangles, the lines
    // cover exactly those pixels at every device pixel ratio, where a stroked line would be placed
    // by the ratio's own rounding.
    for (const int at : {153, 306}) {
        canvas.fillRect(0, at - 1, 461, 3, BoxLineColor);
        canvas.fillRect(at - 1, 0, 3, 461, BoxLineColor);
    }
}

void DrawDigitPicture(QPainter& canvas, DigitStyle style, int digit, const QPoint& topLeft) {
    if (digit < 1 || digit > 9)
        return;
    // The device the pixels land on: a widget painted into an image (a grab, a render) paints there
    // through a redirection, and the widget's own ratio would be the wrong one.
    const QPaintEngine* engine = canvas.paintEngine();
    const QPaintDevice* device = engine && engine->paintDevice() ? engine->paintDevice() : canvas.device();
    const qreal dpr = device ? device->devicePixelRatio() : 1.0;
    canvas.drawPixmap(topLeft, square(style, digit, dpr));
}

void DrawMarks(QPainter& canvas, const QRect& cell, MarkSet marks, const QColor& color, MarkSet tinted) {
    if ((marks & AllMarks) == 0)
        return;
    canvas.save();
    // A plain sans face: the cell font's serif face at this size thins out at scale 1.
    canvas.setFont(DesignFont(QStringLiteral("MS Sans Serif"), 13, true));
    canvas.setRenderHint(QPainter::Antialiasing);
    // Three places of 16 pixels across a 50-pixel cell, one pixel in from each side.
    constexpr int Place = 16;
    for (int digit = 1; digit <= 9; ++digit) {
        if (!(marks & MarkBit(digit)))
            continue;
        const QRect place(cell.left() + 1 + (digit - 1) % 3 * Place, cell.top() + 1 + (digit - 1) / 3 * Place,
                          Place, Place);
        if (tinted & MarkBit(digit)) {
            canvas.setPen(Qt::NoPen);
            canvas.setBrush(SameDigitTint);
            canvas.drawRoundedRect(QRectF(place).adjusted(1, 1, -1, -1), 3, 3);
        }
        canvas.setPen(color);
        canvas.drawText(place, Qt::AlignCenter, QString::number(digit));
    }
    canvas.restore();
}

void DrawSameDigitTint(QPainter& canvas, const QRect& cell) {
    canvas.fillRect(cell, SameDigitTint);
}

QString BoardCellShows(const TStringGrid& grid, int col, int row) {
    const QString& committed = CommittedCells[std::size_t(CellIndex(col, row))];
    return PictureDigit(committed) ? committed : grid.Cells(col, row);
}

CellSpeech BoardCellSpeech(const TStringGrid& grid, int col, int row) {
    const auto i = std::size_t(CellIndex(col, row));
    // A digit hides the cell's pencil marks, from the reader as from the eye.
    const unsigned marks = BoardCellShows(grid, col, row).isEmpty() ? grid.Marks(col, row) : 0u;
    return DescribeCell(col, row, grid.Cells(col, row), CommittedCells[i], !GivenCells[i].isEmpty(), marks);
}

CellArray BoardShown(const TStringGrid& grid) {
    CellArray shown;
    for (int col = 0; col < 9; ++col)
        for (int row = 0; row < 9; ++row)
            shown[std::size_t(CellIndex(col, row))] = BoardCellShows(grid, col, row);
    return shown;
}

CellArray BoardTexts(const TStringGrid& grid) {
    CellArray texts;
    for (int col = 0; col < 9; ++col)
        for (int row = 0; row < 9; ++row)
            texts[static_cast<std::size_t>(CellIndex(col, row))] = grid.Cells(col, row);
    return texts;
}

} // namespace kalvo
