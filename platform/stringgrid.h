// A string grid: a fixed table of text cells with grid lines, a current cell, a highlighted block,
// and the events through which the game draws over cells and takes the keyboard.
#pragma once

#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

namespace kalvo {

struct GridDrawState {
    bool selected = false; // inside the highlighted block (or the current cell when there is none)
    bool focused = false;  // the current cell while the grid is the active control
};

class TStringGrid : public QWidget {
    Q_OBJECT
public:
    TStringGrid(int colCount, int rowCount, int cellSize, QWidget* parent = nullptr);

    int ColCount() const { return colCount_; }
    int RowCount() const { return rowCount_; }
    int CellSize() const { return cellSize_; }
    static constexpr int GridLineWidth = 1;

    QString Cells(int col, int row) const;
    // Setting a text repaints that cell on the next paint cycle, and only when the text changes.
    void SetCells(int col, int row, const QString& text);

    int Col() const { return col_; }
    int Row() const { return row_; }
    // Moves the current cell as a click or a movement key would: through OnSelectCell, which may refuse.
    bool MoveCurrent(int col, int row);
    // The highlighted block: anchor to the current cell, or the current cell alone.
    QRect Selection() const;

    QRect CellRect(int col, int row) const;
    // The cell under a point of the grid, or false outside every cell.
    bool CellAt(const QPoint& pos, int& col, int& row) const;

    // Repaints the whole grid at once.
    void Refresh();

    // The cell's font colour; a change repaints the whole grid, the same colour does nothing.
    void SetFontColor(const QColor& color);
    QColor FontColor() const { return fontColor_; }

    // Called after the grid has painted a cell's background and text, before the focus rectangle.
    std::function<void(QPainter& canvas, int col, int row, const QRect& rect, GridDrawState state)> OnDrawCell;
    // A key that types a character; control characters (Backspace, Enter, Esc) included.
    std::function<void(QChar& key)> OnKeyPress;
    // The release of any key while the grid has the keyboard focus.
    std::function<void(int key, Qt::KeyboardModifiers modifiers)> OnKeyUp;
    // The grid is about to move its current cell; set canSelect false to refuse.
    std::function<void(int col, int row, bool& canSelect)> OnSelectCell;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void paintCell(QPainter& painter, int col, int row);
    void updateCell(int col, int row);
    void updateBlock(const QRect& cells);

    int colCount_;
    int rowCount_;
    int cellSize_;
    std::vector<QString> cells_;
    int col_ = 0;
    int row_ = 0;
    int anchorCol_ = 0;
    int anchorRow_ = 0;
    QColor fontColor_{Qt::black};
};

} // namespace kalvo
