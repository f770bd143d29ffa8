#include "platform/stringgrid.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace kalvo {

TStringGrid::TStringGrid(int colCount, int rowCount, int cellSize, QWidget* parent)
    : QWidget(parent), colCount_(colCount), rowCount_(rowCount), cellSize_(cellSize),
      cells_(std::size_t(colCount * rowCount)) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_InputMethodEnabled, false);
}

QSize TStringGrid::sizeHint() const {
    return {colCount_ * (cellSize_ + GridLineWidth) - GridLineWidth,
            rowCount_ * (cellSize_ + GridLineWidth) - GridLineWidth};
}

QString TStringGrid::Cells(int col, int row) const {
    if (col < 0 || col >= colCount_ || row < 0 || row >= rowCount_)
        return QString();
    return cells_[std::size_t(col * rowCount_ + row)];
}

void TStringGrid::SetCells(int col, int row, const QString& text) {
    if (col < 0 || col >= colCount_ || row < 0 || row >= rowCount_)
        return;
    QString& cell = cells_[std::size_t(col * rowCount_ + row)];
    if (cell == text)
        return;
    cell = text;
    updateCell(col, row);
}

QRect TStringGrid::CellRect(int col, int row) const {
    const int step = cellSize_ + GridLineWidth;
    return {col * step, row * step, cellSize_, cellSize_};
}

bool TStringGrid::CellAt(const QPoint& pos, int& col, int& row) const {
    const int step = cellSize_ + GridLineWidth;
    if (pos.x() < 0 || pos.y() < 0)
        return false;
    col = pos.x() / step;
    row = pos.y() / step;
    return col < colCount_ && row < rowCount_;
}

QRect TStringGrid::Selection() const {
    return QRect(QPoint(std::min(col_, anchorCol_), std::min(row_, anchorRow_)),
                 QPoint(std::max(col_, anchorCol_), std::max(row_, anchorRow_)));
}

bool TStringGrid::MoveCurrent(int col, int row) {
    col = std::clamp(col, 0, colCount_ - 1);
    row = std::clamp(row, 0, rowCount_ - 1);
    bool canSelect = true;
    if (OnSelectCell)
        OnSelectCell(col, row, canSelect);
    if (!canSelect)
        return false;
    updateBlock(Selection());
    col_ = anchorCol_ = col;
    row_ = anchorRow_ = row;
    updateBlock(Selection());
    return true;
}

void TStringGrid::Refresh() { repaint(); }

void TStringGrid::SetFontColor(const QColor& color) {
    if (color == fontColor_)
        return;
    fontColor_ = color;
    update();
}

void TStringGrid::updateCell(int col, int row) { update(CellRect(col, row)); }

void TStringGrid::updateBlock(const QRect& cells) {
    update(CellRect(cells.left(), cells.top()).united(CellRect(cells.right(), cells.bottom())));
}

void TStringGrid::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect area = event->rect();
    const int step = cellSize_ + GridLineWidth;
    // Lines first, then the cells in rows from the top, each cell left to right.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xC0, 0xC0, 0xC0));
    for (int i = 0; i < colCount_; ++i)
        painter.drawRect(i * step + cellSize_, 0, GridLineWidth, height());
    for (int i = 0; i < rowCount_; ++i)
        painter.drawRect(0, i * step + cellSize_, width(), GridLineWidth);
    for (int row = 0; row < rowCount_; ++row)
        for (int col = 0; col < colCount_; ++col)
            if (CellRect(col, row).intersects(area))
                paintCell(painter, col, row);
}

void TStringGrid::paintCell(QPainter& painter, int col, int row) {
    const QRect rect = CellRect(col, row);
    const bool active = window()->focusWidget() == this;
    const bool current = col == col_ && row == row_;
    GridDrawState state;
    state.selected = Selection().contains(col, row);
    state.focused = current && active;
    // The current cell of the active grid keeps the plain background: only the block around it shows.
    const bool highlighted = state.selected && !(current && active);

    painter.save();
    painter.setClipRect(rect);
    painter.fillRect(rect, highlighted ? palette().color(QPalette::Highlight) : palette().color(QPalette::Base));
    const QString text = Cells(col, row);
    if (!text.isEmpty()) {
        painter.setFont(font());
        painter.setPen(highlighted ? palette().color(QPalette::HighlightedText) : fontColor_);
        const QRect textRect = rect.adjusted(2, 2, 0, 0);
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    }
    painter.restore();

    if (OnDrawCell) {
        painter.save();
        OnDrawCell(painter, col, row, rect, state);
        painter.restore();
    }

    if (state.focused) {
        painter.save();
        // Drawn by inverting the pixels, so the rectangle shows on any background.
        painter.setBrush(Qt::NoBrush);
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.setPen(QPen(Qt::white, 1, Qt::DotLine));
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
        painter.restore();
    }
}

void TStringGrid::keyPressEvent(QKeyEvent* event) {
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    int col = extend ? anchorCol_ : col_;
    int row = extend ? anchorRow_ : row_;
    bool movement = true;
    switch (event->key()) {
    case Qt::Key_Left: --col; break;
    case Qt::Key_Right: ++col; break;
    case Qt::Key_Up: --row; break;
    case Qt::Key_Down: ++row; break;
    case Qt::Key_Home:
        col = 0;
        if (event->modifiers() & Qt::ControlModifier)
            row = 0;
        break;
    case Qt::Key_End:
        col = colCount_ - 1;
        if (event->modifiers() & Qt::ControlModifier)
            row = rowCount_ - 1;
        break;
    case Qt::Key_PageUp: row = 0; break;   // every row is visible: a page is the whole height
    case Qt::Key_PageDown: row = rowCount_ - 1; break;
    default: movement = false;
    }
    if (movement) {
        col = std::clamp(col, 0, colCount_ - 1);
        row = std::clamp(row, 0, rowCount_ - 1);
        if (extend) {
            // Shift with a movement key stretches the block; the current cell stays.
            updateBlock(Selection());
            anchorCol_ = col;
            anchorRow_ = row;
            updateBlock(Selection());
        } else {
            MoveCurrent(col, row);
        }
        return;
    }
    // Delete types nothing on the keyboards the game was made for, though Qt reports it as DEL.
    const QString text = event->text();
    if (event->key() != Qt::Key_Delete && text.size() == 1 && OnKeyPress) {
        QChar key = text.at(0);
        OnKeyPress(key);
        return;
    }
    QWidget::keyPressEvent(event);
}

void TStringGrid::keyReleaseEvent(QKeyEvent* event) {
    // A held key repeats its press but is released once: Qt's repeated releases are not releases.
    if (event->isAutoRepeat())
        return;
    if (OnKeyUp)
        OnKeyUp(event->key(), event->modifiers());
}

void TStringGrid::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    int col = 0;
    int row = 0;
    if (CellAt(event->position().toPoint(), col, row))
        MoveCurrent(col, row);
}

void TStringGrid::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton))
        return;
    int col = 0;
    int row = 0;
    QPoint pos = event->position().toPoint();
    pos.setX(std::clamp(pos.x(), 0, width() - 1));
    pos.setY(std::clamp(pos.y(), 0, height() - 1));
    if (!CellAt(pos, col, row) || (col == anchorCol_ && row == anchorRow_))
        return;
    // Dragging stretches the block from the cell that was pressed; the current cell stays.
    updateBlock(Selection());
    anchorCol_ = col;
    anchorRow_ = row;
    updateBlock(Selection());
}

void TStringGrid::focusInEvent(QFocusEvent* event) {
    updateBlock(Selection());
    QWidget::focusInEvent(event);
}

void TStringGrid::focusOutEvent(QFocusEvent* event) {
    updateBlock(Selection());
    QWidget::focusOutEvent(event);
}


} // namespace kalvo
