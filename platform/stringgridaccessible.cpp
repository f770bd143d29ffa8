// Screen readers see a string grid as a table of cells, each named by what it shows the player.
#include "platform/stringgrid.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>

#include <deque>
#include <vector>

namespace kalvo {

namespace {

// Far more than a reader has in hand at once, however fast the keys come.
constexpr std::size_t RetiredKept = 32;

class GridCellAccessible;

// Presents the grid widget to Qt as a table whose cells are objects made on demand. A query by
// index, screen point or keyboard position is turned into a row and column and passed to cellAt,
// which makes the cell's object on first use and then hands out the same one until renewCell
// replaces it. Sizes, selection and focus are read from the grid at each call; the ids of cell
// objects are the only state kept here.
class GridAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
  public:
    explicit GridAccessible(TStringGrid* grid)
        : QAccessibleWidget(grid, QAccessible::Table),
          cellIds_(std::size_t(grid->ColCount() * grid->RowCount()), QAccessible::Id(0)) {}

    // Cell objects belong to Qt's registry and are reached by id, so they are deleted through it.
    // Zero marks a cell never asked for; retired_ needs no such test, as renewCell puts only ids
    // in use there.
    ~GridAccessible() override {
        for (QAccessible::Id id : cellIds_)
            if (id)
                QAccessible::deleteAccessibleInterface(id);
        for (QAccessible::Id id : retired_)
            QAccessible::deleteAccessibleInterface(id);
    }

    TStringGrid* grid() const { return static_cast<TStringGrid*>(widget()); }

    // The cast to the table base matters: with two base classes that part of the object lies at
    // another address, and the void pointer handed back carries no type to correct it.
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // Children are the cells, row by row, as Qt's own tables order them.
    int childCount() const override { return grid()->ColCount() * grid()->RowCount(); }
    // With 9 columns, index 11 gives row 1, column 2. The range check also comes before the
    // division, so a grid without columns returns nullptr instead of dividing by zero.
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount())
            return nullptr;
        return cellAt(index / grid()->ColCount(), index % grid()->ColCount());
    }
    int indexOfChild(const QAccessibleInterface* child) const override;
    // The point arrives in screen coordinates and is mapped to the widget first. CellAt fills in
    // column then row, while cellAt takes row then column.
    QAccessibleInterface* childAt(int x, int y) const override {
        int col = 0;
        int row = 0;
        if (!grid()->CellAt(grid()->mapFromGlobal(QPoint(x, y)), col, row))
            return nullptr;
        return cellAt(row, col);
    }
    // Keyboard focus stays on the grid widget itself, so its current cell is reported as the
    // focused child, and only while the widget has focus.
    QAccessibleInterface* focusChild() const override {
        return grid()->hasFocus() ? cellAt(grid()->Row(), grid()->Col()) : nullptr;
    }

    // QAccessibleTableInterface
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    // The selection is a rectangle counted in cells, x for columns and y for rows: columns 2 to 4
    // over rows 1 to 2 make 3 * 2 = 6.
    int selectedCellCount() const override {
        const QRect sel = grid()->Selection();
        return sel.width() * sel.height();
    }
    QList<QAccessibleInterface*> selectedCells() const override {
        QList<QAccessibleInterface*> cells;
        const QRect sel = grid()->Selection();
        // QRect's bottom and right are the last row and column inside the rectangle, hence <= in
        // both loops.
        for (int row = sel.top(); row <= sel.bottom(); ++row)
            for (int col = sel.left(); col <= sel.right(); ++col)
                cells << cellAt(row, col);
        return cells;
    }
    QString columnDescription(int) const override { return QString(); }
    QString rowDescription(int) const override { return QString(); }
    int selectedColumnCount() const override { return int(selectedColumns().size()); }
    int selectedRowCount() const override { return int(selectedRows().size()); }
    int columnCount() const override { return grid()->ColCount(); }
    int rowCount() const override { return grid()->RowCount(); }
    // A column counts as selected only when the selection is as high as the grid; otherwise the
    // list is empty, even if some of the column's cells are selected.
    QList<int> selectedColumns() const override {
        QList<int> cols;
        const QRect sel = grid()->Selection();
        if (sel.height() == grid()->RowCount())
            for (int col = sel.left(); col <= sel.right(); ++col)
                cols << col;
        return cols;
    }
    // The same rule turned round: the selection must be as wide as the grid.
    QList<int> selectedRows() const override {
        QList<int> rows;
        const QRect sel = grid()->Selection();
        if (sel.width() == grid()->ColCount())
            for (int row = sel.top(); row <= sel.bottom(); ++row)
                rows << row;
        return rows;
    }
    bool isColumnSelected(int column) const override { return selectedColumns().contains(column); }
    bool isRowSelected(int row) const override { return selectedRows().contains(row); }
    // Whole rows and columns are chosen only with the mouse and the keyboard.
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

    // A new object for the cell from now on; the old one keeps the words it had.
    void renewCell(int row, int column, const QString& oldName, const QString& oldDescription);

  private:
    // One slot per cell at row * columns + column, holding the id of the cell's current object, or
    // 0 before there is one. Mutable because the const cellAt fills slots as cells are asked for.
    mutable std::vector<QAccessible::Id> cellIds_;
    // Objects of cells renewed lately: a reader may still be reading one it was told of a moment
    // ago, and an object gone under it leaves the reader without the cell's place.
    std::deque<QAccessible::Id> retired_;
};

// One cell at a fixed column and row. Until retire() it asks the grid for its words at each call;
// afterwards name and description are frozen, while place, rectangle and selection still follow
// the grid. The guarded pointer turns null when the grid is destroyed, so an object that outlives
// it gives empty answers.
class GridCellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
  public:
    GridCellAccessible(TStringGrid* grid, int col, int row) : grid_(grid), col_(col), row_(row) {}

    bool isValid() const override { return !grid_.isNull(); }
    // A cell has no QObject of its own, which is why it is registered and found by id.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return grid_ ? grid_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(grid_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }

    QString text(QAccessible::Text t) const override {
        if (!grid_)
            return QString();
        if (t == QAccessible::Name)
            return retired_ ? name_ : grid_->ReaderName(col_, row_);
        if (t == QAccessible::Description)
            return retired_ ? description_ : grid_->ReaderDescription(col_, row_);
        return QString();
    }

    // The cell has a new object. This one keeps the words readers were told of the cell before,
    // and is no longer under the keyboard: a reader that comes to it late tells it apart from the
    // new one, which it would otherwise take for the same object and not read.
    void retire(const QString& name, const QString& description) {
        retired_ = true;
        name_ = name;
        description_ = description;
    }
    void setText(QAccessible::Text, const QString&) override {}
    // CellRect is relative to the widget, while accessibility rectangles are in screen
    // coordinates; only the corner needs mapping.
    QRect rect() const override {
        if (!grid_)
            return QRect();
        const QRect cell = grid_->CellRect(col_, row_);
        return QRect(grid_->mapToGlobal(cell.topLeft()), cell.size());
    }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override {
        QAccessible::State st;
        if (!grid_)
            return st;
        st.focusable = true;
        st.selectable = true;
        st.selected = isSelected();
        // Without the retired_ test, the old and the new object of the current cell would both
        // claim the focus.
        st.focused = !retired_ && grid_->hasFocus() && grid_->Col() == col_ && grid_->Row() == row_;
        st.invisible = !grid_->isVisible();
        return st;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface*>(this);
        return nullptr;
    }

    // QAccessibleTableCellInterface
    bool isSelected() const override { return grid_ && grid_->Selection().contains(col_, row_); }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return col_; }
    int rowIndex() const override { return row_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

    int col() const { return col_; }
    int row() const { return row_; }

  private:
    // The pencil marks a cell shows, "笔记 1 2 5": only while it shows no digit, as on screen.
    QPointer<TStringGrid> grid_;
    int col_;
    int row_;
    bool retired_ = false;
    QString name_;
    QString description_;
};

QAccessibleInterface* GridAccessible::cellAt(int row, int column) const {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return nullptr;
    // A reference, so the id registered below is stored in the table and the next call finds the
    // same object. Row 2, column 3 of 9 columns is slot 21.
    QAccessible::Id& id = cellIds_[std::size_t(row * columnCount() + column)];
    if (!id)
        id = QAccessible::registerAccessibleInterface(new GridCellAccessible(grid(), column, row));
    return QAccessible::accessibleInterface(id);
}

void GridAccessible::renewCell(int row, int column, const QString& oldName, const QString& oldDescription) {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return;
    QAccessible::Id& id = cellIds_[std::size_t(row * columnCount() + column)];
    // With no id, no object was ever made for the cell, so there is nothing to retire; a new one
    // is still registered below.
    if (id) {
        static_cast<GridCellAccessible*>(QAccessible::accessibleInterface(id))
            ->retire(oldName, oldDescription);
        retired_.push_back(id);
    }
    // A call retires at most one object, so dropping the oldest once is enough to keep the limit:
    // the 33rd pushes out the first.
    if (retired_.size() > RetiredKept) {
        QAccessible::deleteAccessibleInterface(retired_.front());
        retired_.pop_front();
    }
    // Overwrites the slot through the reference, so cellAt hands out the new object from here on.
    id = QAccessible::registerAccessibleInterface(new GridCellAccessible(grid(), column, row));
}

// The role and parent tests come first because the static_cast is right only for this table's own
// cells. A retired cell still gives its index, since its row and column never change.
int GridAccessible::indexOfChild(const QAccessibleInterface* child) const {
    if (!child || child->role() != QAccessible::Cell || child->parent() != this)
        return -1;
    auto* cell = static_cast<const GridCellAccessible*>(child);
    return cell->row() * columnCount() + cell->col();
}

// Qt offers the class name of the object and then of each base class, so an exact match also
// serves classes derived from the grid. Returning nullptr leaves the object to other factories.
QAccessibleInterface* gridFactory(const QString& className, QObject* object) {
    if (className != QLatin1String(TStringGrid::staticMetaObject.className()))
        return nullptr;
    if (auto* grid = qobject_cast<TStringGrid*>(object))
        return new GridAccessible(grid);
    return nullptr;
}

} // namespace

// The old words are passed in because the grid answers only with its present ones. Column comes
// before row here, but renewCell takes the row first. If the grid's interface is not a
// GridAccessible, nothing happens.
void RenewCellForReaders(TStringGrid* grid, int col, int row, const QString& oldName,
                         const QString& oldDescription) {
    if (auto* table = dynamic_cast<GridAccessible*>(QAccessible::queryAccessibleInterface(grid)))
        table->renewCell(row, col, oldName, oldDescription);
}

// The static initialiser installs the factory once, however often this is called. It has to run
// before Qt is first asked about a grid, because Qt keeps the interface it made for an object.
void InstallStringGridAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(gridFactory);
        return true;
    }();
    (void)installed;
}

} // namespace kalvo
