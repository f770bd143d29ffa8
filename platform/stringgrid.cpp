#include "platform/stringgrid.h"

#include "platform/keyrepeat.h"

#include <QAccessible>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <optional>

namespace kalvo {

namespace {

// The colour of the lines between cells. A grid whose own colour is silver would hide them, so it
// takes grey then.
const QColor LineColor(0xC0, 0xC0, 0xC0);
const QColor LineColorOnSilver(0x80, 0x80, 0x80);

} // namespace

TStringGrid::TStringGrid(int colCount, int rowCount, int cellSize, QWidget* parent)
    : QWidget(parent), colCount_(colCount), rowCount_(rowCount), cellSize_(cellSize),
      cells_(std::size_t(colCount * rowCount)), marks_(std::size_t(colCount * rowCount), 0) {
    InstallStringGridAccessibility();
    // A held key must be released once, when it goes up, whatever the load (see keyReleaseEvent).
    // The server is asked at the first turn of the event loop, once: the answer is a round trip,
    // which asked here would keep the window from being mapped until the server has been scheduled
    // to answer; by then the window is on its way and no key can have reached it yet.
    static bool asked = false;
    if (!asked) {
        asked = true;
        QTimer::singleShot(0, [] { UseDetectableKeyRepeat(); });
    }
    setFocusPolicy(Qt::StrongFocus);
    // Every pixel is painted on every paint, so Qt need not clear the background first.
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
    // What readers knew before the first change, so that the first change is announced too.
    if (spoken_.empty())
        takeSpoken();
    QString& kept = cells_[std::size_t(col * rowCount_ + row)];
    if (kept != text)
        ++textChanges_;
    kept = text;
    updateCell(col, row);
    ShownTextChanged(col, row);
}

std::uint16_t TStringGrid::Marks(int col, int row) const {
    if (col < 0 || col >= colCount_ || row < 0 || row >= rowCount_)
        return 0;
    return marks_[std::size_t(col * rowCount_ + row)];
}

void TStringGrid::SetMarks(int col, int row, std::uint16_t marks) {
    if (col < 0 || col >= colCount_ || row < 0 || row >= rowCount_)
        return;
    std::uint16_t& kept = marks_[std::size_t(col * rowCount_ + row)];
    if (kept == marks)
        return;
    kept = marks;
    ++textChanges_;
    updateCell(col, row);
    ShownTextChanged(col, row);
}

QString TStringGrid::ShownText(int col, int row) const {
    return OnShownText ? OnShownText(col, row) : Cells(col, row);
}

QString TStringGrid::AccessibleName(int col, int row) const {
    return OnAccessibleName ? OnAccessibleName(col, row) : ShownText(col, row);
}

QString TStringGrid::AccessibleDescription(int col, int row) const {
    return OnAccessibleDescription ? OnAccessibleDescription(col, row) : QString();
}

TStringGrid::Spoken TStringGrid::spoken(int col, int row) const {
    return {AccessibleName(col, row), AccessibleDescription(col, row)};
}

void TStringGrid::takeSpoken() {
    spoken_.resize(std::size_t(colCount_ * rowCount_));
    for (int col = 0; col < colCount_; ++col)
        for (int row = 0; row < rowCount_; ++row)
            spoken_[std::size_t(col * rowCount_ + row)] = spoken(col, row);
}

// A command changes both layers of a cell in either order, and a whole board at once: comparing
// after the event, rather than at each change, tells readers of the cell as it ends up, once.
void TStringGrid::ShownTextChanged(int, int) {
    if (changesPending_)
        return;
    changesPending_ = true;
    QMetaObject::invokeMethod(this, &TStringGrid::announceChanges, Qt::QueuedConnection);
}

void TStringGrid::announceChanges() {
    changesPending_ = false;
    if (spoken_.empty()) {
        takeSpoken();
        return;
    }
    bool renew = false;
    bool renamed = false;
    bool changed = false;
    // What readers were told of the keyboard's cell before: its words without a note now to be told.
    Spoken told{AccessibleName(col_, row_), AccessibleDescription(col_, row_)};
    for (int col = 0; col < colCount_; ++col)
        for (int row = 0; row < rowCount_; ++row) {
            Spoken& before = spoken_[std::size_t(col * rowCount_ + row)];
            Spoken now = spoken(col, row);
            const bool nameChanged = now.name != before.name;
            const bool descriptionChanged = now.description != before.description;
            if (!nameChanged && !descriptionChanged)
                continue;
            changed = true;
            // The keyboard's cell whose name changed is told as a new cell under the keyboard; its
            // words are read whole then, the description with the name.
            if (nameChanged && isCurrentForReaders(col, row)) {
                if (typingKey_ != 0)
                    continue; // told at the key's release
                told = before;
                before = std::move(now);
                renew = true;
                renamed = true;
                continue;
            }
            before = std::move(now);
            if (nameChanged)
                tellReaders(QAccessible::NameChanged, col, row);
            if (descriptionChanged)
                tellReaders(QAccessible::DescriptionChanged, col, row);
        }
    // A change to the board after the note was given, told or not: the note no longer applies.
    if (noteToTell_ && textChanges_ != noteChanges_)
        noteToTell_ = false;
    if (changed && !noteToTell_)
        note_.clear();
    // A note waits for the key's release as a change does, so that the cell is told once.
    if (typingKey_ != 0 || !(renew || noteToTell_))
        return;
    noteToTell_ = false;
    rowEntered_ = false;
    tellRenewed(renamed, told);
}

bool TStringGrid::isCurrentForReaders(int col, int row) const {
    return col == col_ && row == row_ && hasFocus();
}

void TStringGrid::tellRenewed(bool renamed, const Spoken& before) {
    if (!hasFocus())
        return;
    RenewCellForReaders(this, col_, row_, before.name, before.description);
    ++renewals_;
    tellReaders(QAccessible::Focus, col_, row_);
    if (renamed)
        tellReaders(QAccessible::NameChanged, col_, row_);
}

void TStringGrid::TellCurrent(const QString& note, bool withDescription) {
    if (!hasFocus())
        return;
    note_ = note;
    noteWithDescription_ = withDescription;
    noteChanges_ = textChanges_;
    noteToTell_ = true;
    ShownTextChanged(col_, row_);
}

QString TStringGrid::ReaderName(int col, int row) const {
    const QString name = AccessibleName(col, row);
    if (note_.isEmpty() || col != col_ || row != row_)
        return name;
    return name + QStringLiteral("，") + note_;
}

QString TStringGrid::ReaderDescription(int col, int row) const {
    // A reason says what matters now; the cell's usual words would only repeat it.
    if (!note_.isEmpty() && !noteWithDescription_ && col == col_ && row == row_)
        return QString();
    const QString description = AccessibleDescription(col, row);
    if (!rowEntered_ || col != col_ || row != row_ || !OnAccessibleRowEntered)
        return description;
    const QString first = OnAccessibleRowEntered(col, row);
    if (description.isEmpty())
        return first;
    return first + QStringLiteral("，") + description;
}

void TStringGrid::AnnounceCurrent() {
    if (focusPending_)
        return;
    focusPending_ = true;
    const int renewed = renewals_;
    QMetaObject::invokeMethod(
        this,
        [this, renewed] {
            focusPending_ = false;
            // The cell told since, or about to be told with a note, is told once.
            if (!noteToTell_ && renewals_ == renewed)
                notifyFocus();
        },
        Qt::QueuedConnection);
}

QRect TStringGrid::CellRect(int col, int row) const {
    const int step = cellSize_ + GridLineWidth;
    return {col * step, row * step, cellSize_, cellSize_};
}

bool TStringGrid::CellAt(const QPoint& pos, int& col, int& row) const {
    // A line belongs to the cell before it.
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

bool TStringGrid::IsActiveControl() const {
    const QWidget* w = window();
    return w && w->focusWidget() == this;
}

QVariant TStringGrid::inputMethodQuery(Qt::InputMethodQuery query) const {
    if (query == Qt::ImCursorRectangle)
        return CellRect(col_, row_);
    return QWidget::inputMethodQuery(query);
}

bool TStringGrid::MoveCurrent(int col, int row, bool moveAnchor) {
    col = std::clamp(col, 0, colCount_ - 1);
    row = std::clamp(row, 0, rowCount_ - 1);
    bool canSelect = true;
    if (OnSelectCell)
        OnSelectCell(col, row, canSelect);
    if (!canSelect)
        return false;
    updateBlock(Selection());
    // A reader is on the cell already when it stays: what changed in it is told as a change.
    const bool moved = col != col_ || row != row_;
    if (moved) {
        note_.clear();
        noteToTell_ = false;
        rowEntered_ = row != row_;
    }
    col_ = col;
    row_ = row;
    if (moveAnchor) {
        anchorCol_ = col;
        anchorRow_ = row;
    }
    updateBlock(Selection());
    if (moved)
        notifyFocus();
    return true;
}

void TStringGrid::MoveAnchor(int col, int row) {
    col = std::clamp(col, 0, colCount_ - 1);
    row = std::clamp(row, 0, rowCount_ - 1);
    if (col == anchorCol_ && row == anchorRow_)
        return;
    updateBlock(Selection());
    anchorCol_ = col;
    anchorRow_ = row;
    updateBlock(Selection());
}

void TStringGrid::Refresh() {
    repaint();
    // A whole repaint follows changes to what cells show that set no text.
    ShownTextChanged(col_, row_);
}

void TStringGrid::SetFontColor(const QColor& color) {
    if (color == fontColor_)
        return;
    fontColor_ = color;
    update();
}

void TStringGrid::updateCell(int col, int row) {
    updateArea(CellRect(col, row));
}

void TStringGrid::updateBlock(const QRect& cells) {
    updateArea(CellRect(cells.left(), cells.top()).united(CellRect(cells.right(), cells.bottom())));
}

void TStringGrid::updateArea(const QRect& area) {
    if (keyArea_)
        *keyArea_ += area;
    update(area);
}

void TStringGrid::notifyFocus() {
    if (hasFocus())
        tellReaders(QAccessible::Focus, col_, row_);
}

namespace {

ReaderHook& readerHook() {
    static ReaderHook hook;
    return hook;
}

} // namespace

void SetReaderHookForTesting(ReaderHook hook) {
    readerHook() = std::move(hook);
}

void TStringGrid::tellReaders(QAccessible::Event type, int col, int row) {
    if (!readerHook() && !QAccessible::isActive())
        return;
    QAccessibleEvent event(this, type);
    event.setChild(row * colCount_ + col);
    if (readerHook())
        readerHook()(event);
    else
        QAccessible::updateAccessibility(&event);
}

void TStringGrid::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect area = event->rect();
    const int step = cellSize_ + GridLineWidth;
    // Lines first, then the cells in rows from the top, each row left to right; Qt clips all of it
    // to the area being repainted.
    const QColor& background = palette().color(QPalette::Base);
    const QColor& line = background == LineColor ? LineColorOnSilver : LineColor;
    for (int i = 0; i < colCount_; ++i)
        painter.fillRect(i * step + cellSize_, 0, GridLineWidth, height(), line);
    for (int i = 0; i < rowCount_; ++i)
        painter.fillRect(0, i * step + cellSize_, width(), GridLineWidth, line);
    const bool active = IsActiveControl();
    painter.setFont(font());
    // Asked of the font only once a cell has text: an empty board (the board at start) draws no
    // text, and measuring would load the large font for nothing.
    std::optional<int> ascent;
    QPoint last(-1, -1);
    for (int row = 0; row < rowCount_; ++row)
        for (int col = 0; col < colCount_; ++col)
            if (CellRect(col, row).intersects(area))
                last = QPoint(col, row);
    for (int row = 0; row < rowCount_; ++row)
        for (int col = 0; col < colCount_; ++col)
            if (CellRect(col, row).intersects(area))
                paintCell(painter, col, row, active, last == QPoint(col, row), ascent);
}

void TStringGrid::paintCell(QPainter& painter, int col, int row, bool active, bool last,
                            std::optional<int>& ascent) {
    const QRect rect = CellRect(col, row);
    const bool current = col == col_ && row == row_;
    GridDrawState state;
    state.selected = Selection().contains(col, row);
    state.focused = current && active;
    state.lastOfPaint = last;
    // The current cell of the active grid keeps the plain background: only the block around it shows.
    const bool highlighted = state.selected && !state.focused;

    // The system's selection colours, the same whether or not the window is the active one.
    const QPalette& pal = palette();
    painter.fillRect(rect, highlighted ? pal.color(QPalette::Active, QPalette::Highlight)
                                       : pal.color(QPalette::Base));
    const QString& text = cells_[std::size_t(col * rowCount_ + row)];
    if (!text.isEmpty()) {
        painter.save();
        painter.setClipRect(rect, Qt::IntersectClip);
        painter.setPen(highlighted ? pal.color(QPalette::Active, QPalette::HighlightedText) : fontColor_);
        // The text's top left corner at two pixels in from the cell's.
        if (!ascent)
            ascent = painter.fontMetrics().ascent();
        painter.drawText(QPoint(rect.left() + 2, rect.top() + 2 + *ascent), text);
        painter.restore();
    }

    if (OnDrawCell) {
        painter.save();
        OnDrawCell(painter, col, row, rect, state);
        painter.restore();
    }

    if (state.focused) {
        painter.save();
        // Drawn by inverting the pixels under a dotted line, so the rectangle shows on any picture.
        painter.setBrush(Qt::NoBrush);
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.setPen(QPen(Qt::white, 1, Qt::DotLine));
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
        painter.restore();
    }
}

// What a press changes is painted before the press returns. A paint otherwise waits until the
// events already queued are handled, and on a busy machine the key's release is often among them:
// the release commits the cell, and the paint would show the committed picture at once instead of
// the text, which stays until the cell is next repainted.
void TStringGrid::keyPressEvent(QKeyEvent* event) {
    // A typing key; the first press of a held key, whose release is the one that commits.
    if (!event->isAutoRepeat() && !event->text().isEmpty())
        typingKey_ = event->key();
    QRegion area;
    keyArea_ = &area;
    const QPointer<TStringGrid> self(this);
    handleKeyPress(event);
    if (!self)
        return;
    keyArea_ = nullptr;
    if (!area.isEmpty())
        repaint(area);
}

void TStringGrid::handleKeyPress(QKeyEvent* event) {
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool ctrl = mods & Qt::ControlModifier;
    // Shift with a movement key stretches the block: the key moves its far corner, not the current cell.
    const bool stretch = mods & Qt::ShiftModifier;
    int col = stretch ? anchorCol_ : col_;
    int row = stretch ? anchorRow_ : row_;
    bool movement = true;
    // Every cell is always in view, so there is nothing to scroll: Ctrl with an arrow moves the cell
    // as the arrow alone does (a player still holding Ctrl from Ctrl+Z goes on moving), a page is
    // the whole height, and Ctrl with Page Up or Page Down reaches the top or bottom row.
    switch (event->key()) {
    case Qt::Key_Left:
        --col;
        break;
    case Qt::Key_Right:
        ++col;
        break;
    case Qt::Key_Up:
        --row;
        break;
    case Qt::Key_Down:
        ++row;
        break;
    case Qt::Key_Home:
        col = 0;
        if (ctrl)
            row = 0;
        break;
    case Qt::Key_End:
        col = colCount_ - 1;
        if (ctrl)
            row = rowCount_ - 1;
        break;
    case Qt::Key_PageUp:
        row = 0;
        break;
    case Qt::Key_PageDown:
        row = rowCount_ - 1;
        break;
    default:
        movement = false;
    }
    if (movement) {
        col = std::clamp(col, 0, colCount_ - 1);
        row = std::clamp(row, 0, rowCount_ - 1);
        if (stretch)
            MoveAnchor(col, row);
        else if (col != col_ || row != row_)
            MoveCurrent(col, row);
        return;
    }
    // Delete types nothing on the keyboards the game was made for, though Qt reports it as DEL; and a
    // character typed with Alt is a menu key there, not text.
    const QString text = event->text();
    if (event->key() != Qt::Key_Delete && !(mods & Qt::AltModifier) && text.size() == 1 && OnKeyPress) {
        QChar key = text.at(0);
        OnKeyPress(key);
        return;
    }
    QWidget::keyPressEvent(event);
}

void TStringGrid::keyReleaseEvent(QKeyEvent* event) {
    // A held key repeats its press but is released once. Where Qt makes the repeats itself (Wayland)
    // it pairs each repeated press with a release marked as a repeat; the X server, asked at the
    // grid's first construction, sends the repeated presses alone.
    if (event->isAutoRepeat())
        return;
    const QPointer<TStringGrid> self(this);
    if (OnKeyUp)
        OnKeyUp(event->key(), event->modifiers());
    // The release of the typing key, whatever Shift made of its code meanwhile; a modifier let go
    // while the key is held is not it.
    const int key = event->key();
    const bool modifier = key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
                          key == Qt::Key_Meta || key == Qt::Key_AltGr;
    if (self && typingKey_ != 0 && !modifier)
        releaseTyping();
}

void TStringGrid::releaseTyping() {
    typingKey_ = 0;
    // What the key changed is told now, if it is still to be told.
    ShownTextChanged(col_, row_);
}

void TStringGrid::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    int col = 0;
    int row = 0;
    if (!CellAt(event->position().toPoint(), col, row))
        return;
    // A click makes the cell current; Shift with a click stretches the block to it instead.
    if (event->modifiers() & Qt::ShiftModifier)
        MoveAnchor(col, row);
    else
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
    // Dragging stretches the block from the cell that was pressed; the current cell stays.
    if (CellAt(pos, col, row))
        MoveAnchor(col, row);
}

void TStringGrid::focusInEvent(QFocusEvent* event) {
    // A reader that comes to the board from elsewhere reads the current cell's whole row.
    rowEntered_ = true;
    updateBlock(Selection());
    QWidget::focusInEvent(event);
    // Qt tells readers of the grid as a whole after this returns (the name "棋盘" and its list of
    // keys); the cell is told of after that, so the reader ends on the cell, which is where the keys
    // act. This is also how the reader comes back to the cell when a message box closes.
    AnnounceCurrent();
}

void TStringGrid::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (spoken_.empty())
        takeSpoken();
}

void TStringGrid::focusOutEvent(QFocusEvent* event) {
    // A key whose release goes elsewhere (it opened a box) has done its typing.
    if (typingKey_ != 0)
        releaseTyping();
    note_.clear();
    noteToTell_ = false;
    updateBlock(Selection());
    QWidget::focusOutEvent(event);
}

} // namespace kalvo
