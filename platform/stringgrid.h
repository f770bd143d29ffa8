// A string grid: a fixed table of text cells with grid lines, a current cell, a highlighted block,
// and the events through which the game draws over cells and takes the keyboard.
#pragma once

#include <QAccessible>
#include <QColor>
#include <QRect>
#include <QRegion>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace kalvo {

struct GridDrawState {
    bool selected = false; // inside the highlighted block (or the current cell when there is none)
    bool focused = false;  // the current cell while the grid is the active control
    // The last cell that this paint draws: what it draws over the whole area being repainted, rather
    // than in its own cell, is drawn after every other cell.
    bool lastOfPaint = false;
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
    // Setting a text repaints that cell on the next paint cycle, even when the text is the same:
    // whatever else the cell shows (a picture drawn over it) is brought up to date with it.
    void SetCells(int col, int row, const QString& text);

    int Col() const { return col_; }
    int Row() const { return row_; }
    // Moves the current cell as a click or a movement key would: through OnSelectCell, which may
    // refuse. With moveAnchor false the other corner of the block stays, as Shift with an arrow does.
    bool MoveCurrent(int col, int row, bool moveAnchor = true);
    // Moves the other corner of the block, as dragging does; the current cell stays.
    void MoveAnchor(int col, int row);
    // The highlighted block: anchor to the current cell, or the current cell alone.
    QRect Selection() const;

    QRect CellRect(int col, int row) const;
    // The cell under a point of the grid, or false outside every cell.
    bool CellAt(const QPoint& pos, int& col, int& row) const;

    // Repaints the whole grid at once.
    void Refresh();

    // The cells' font colour; a change repaints the whole grid, the same colour does nothing.
    void SetFontColor(const QColor& color);
    QColor FontColor() const { return fontColor_; }

    // Small notes of a cell, apart from its text: bit d - 1 stands for digit d. The grid keeps them and
    // tells screen readers of them; the game draws them. A change repaints the cell.
    std::uint16_t Marks(int col, int row) const;
    void SetMarks(int col, int row, std::uint16_t marks);

    // What a cell shows the player: the hook's answer, or the cell text.
    QString ShownText(int col, int row) const;
    // What screen readers say of a cell: its name (the hook's answer, or what it shows) and its
    // description (the hook's answer, or nothing).
    QString AccessibleName(int col, int row) const;
    QString AccessibleDescription(int col, int row) const;
    // Tells screen readers that what a cell shows may have changed though its text has not. Setting
    // a text and Refresh tell them too. Once the running event is handled, each cell whose name or
    // description is not what readers were last told is announced, once, however often it changed.
    void ShownTextChanged(int col, int row);
    // Tells screen readers that the keyboard is on the current cell, naming it, once the running
    // event is handled; nothing unless the grid has the keyboard focus.
    void AnnounceCurrent();
    // Tells screen readers something of the current cell that its words do not say, as why a key did
    // nothing there or that a new game began: said once with the cell's name, once the running
    // event is handled (a typed key's, at its release). Forgotten when the cell changes after it or
    // the keyboard moves; nothing unless the grid has the keyboard focus. A reason stands in place
    // of the cell's description; other news is said with it.
    void TellCurrent(const QString& note, bool withDescription = false);
    // What a reader is given for a cell: its name and description, with what TellCurrent adds and,
    // after a move from another row, the words of OnAccessibleRowEntered first in the description.
    QString ReaderName(int col, int row) const;
    QString ReaderDescription(int col, int row) const;

    // Called after the grid has painted a cell's background and text, before the focus rectangle.
    // The canvas is clipped to the area being repainted, not to the cell.
    std::function<void(QPainter& canvas, int col, int row, const QRect& rect, GridDrawState state)>
        OnDrawCell;
    // A key that types a character; control characters (Backspace, Enter, Esc) included.
    std::function<void(QChar& key)> OnKeyPress;
    // The release of any key while the grid has the keyboard focus.
    std::function<void(int key, Qt::KeyboardModifiers modifiers)> OnKeyUp;
    // The grid is about to move its current cell; set canSelect false to refuse.
    std::function<void(int col, int row, bool& canSelect)> OnSelectCell;
    // What a cell shows when something is drawn over its text; unset, the text is what it shows.
    std::function<QString(int col, int row)> OnShownText;
    // What screen readers say of a cell; unset, the name is what the cell shows and there is no
    // description.
    std::function<QString(int col, int row)> OnAccessibleName;
    std::function<QString(int col, int row)> OnAccessibleDescription;
    // What a reader says first of the current cell's description when the keyboard came to it from
    // another row. Readers read the whole row then, every cell with its name, and the cell's own
    // description comes last: it must say which cell of the row the keyboard is on.
    std::function<QString(int col, int row)> OnAccessibleRowEntered;

    QSize sizeHint() const override;

    // True while the grid is its window's active control: the control that has, or last had, the
    // keyboard focus in the window, whether or not the window itself is active.
    bool IsActiveControl() const;

    // The current cell is where the keyboard is: the menu key and Shift+F10 open the menu there.
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void paintCell(QPainter& painter, int col, int row, bool active, bool last, std::optional<int>& ascent);
    void updateCell(int col, int row);
    void updateBlock(const QRect& cells);
    void updateArea(const QRect& area);
    void handleKeyPress(QKeyEvent* event);
    void notifyFocus();
    void tellReaders(QAccessible::Event type, int col, int row);
    struct Spoken {
        QString name;
        QString description;
    };
    Spoken spoken(int col, int row) const;
    void takeSpoken();
    void announceChanges();
    bool isCurrentForReaders(int col, int row) const;
    void releaseTyping();
    void tellRenewed(bool renamed, const Spoken& before);

    int colCount_;
    int rowCount_;
    int cellSize_;
    std::vector<QString> cells_;
    std::vector<std::uint16_t> marks_;
    int col_ = 0;
    int row_ = 0;
    int anchorCol_ = 0;
    int anchorRow_ = 0;
    QColor fontColor_{Qt::black};
    // While a key press is handled: the area it has changed, to be painted before the press returns.
    QRegion* keyArea_ = nullptr;
    // What screen readers were last told of each cell (name and description), in CellIndex order;
    // empty until first taken.
    std::vector<Spoken> spoken_;
    bool changesPending_ = false;
    bool focusPending_ = false;
    // The key typed on the current cell and not yet released: what it changes there is told at the
    // release, which commits it, so that the reader hears the cell once, as it ends up.
    int typingKey_ = 0;
    QString note_;
    bool noteToTell_ = false;
    bool noteWithDescription_ = false;
    int renewals_ = 0;
    // Texts and marks changed so far, and when the note was given.
    unsigned textChanges_ = 0;
    unsigned noteChanges_ = 0;
    bool rowEntered_ = false;
};

// Gives the cell a new accessible object for screen readers. A reader takes a focus event on the
// object it is already on as no news, and a change to a table cell's name as redundant: a cell
// whose words changed under the keyboard is told as the keyboard arriving on a new object.
// The old object keeps the words readers were told of the cell before.
void RenewCellForReaders(TStringGrid* grid, int col, int row, const QString& oldName,
                         const QString& oldDescription);

// Makes string grids known to screen readers as tables; the grid does it on its first construction.
void InstallStringGridAccessibility();

// Tests take what grids tell screen readers (their cells' names and focus) instead of Qt, which
// hands nothing on while no reader listens; an empty function gives it back to Qt.
using ReaderHook = std::function<void(QAccessibleEvent& event)>;
void SetReaderHookForTesting(ReaderHook hook);

} // namespace kalvo
