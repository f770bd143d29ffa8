// The main window: the board, the level choice, the command buttons, the two saved-games panels
// and the popup menus. Each handler reads the controls, calls the core and writes the controls back.
#pragma once

#include "app/stopwatch.h"
#include "board/history.h"
#include "engine/puzzletext.h"
#include "platform/tcolor.h"

#include <QWidget>

#include <functional>
#include <utility>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QRadioButton;
class QToolButton;

namespace kalvo {

class TShape;
class TPanel;
class TStringGrid;
class TListBox;
class StepRecorder;
class GameKeeper;
struct KeptGame;
struct GridDrawState;

// A control that is made the first time it is used. The edit box and the list of the saved-games
// panels, hidden at start, are made so: their code is a large part of what the window's start would
// otherwise load and run, for controls that no one sees until a panel opens.
template <class T> class DeferredControl {
  public:
    explicit DeferredControl(std::function<void()> make) : make_(std::move(make)) {}
    DeferredControl(const DeferredControl&) = delete;
    DeferredControl& operator=(const DeferredControl&) = delete;

    T* get() const {
        if (control_ == nullptr)
            make_();
        return control_;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    operator T*() const { return get(); }
    bool Made() const { return control_ != nullptr; }
    void Set(T* control) { control_ = control; }

  private:
    std::function<void()> make_;
    T* control_ = nullptr;
};

class TForm1 : public QWidget {
    Q_OBJECT
  public:
    TForm1();
    ~TForm1() override;

    // Board
    TShape* Shape1 = nullptr;
    TShape* Shape2 = nullptr;
    TStringGrid* StringGrid1 = nullptr;
    // Command buttons
    QToolButton* SpeedButton1 = nullptr; // 新 游 戏
    QToolButton* SpeedButton2 = nullptr; // 自 定 义
    QToolButton* SpeedButton4 = nullptr; // 帮助文档
    QToolButton* SpeedButton5 = nullptr; // 退出游戏
    QToolButton* SpeedButton6 = nullptr; // 小 助 手
    QToolButton* SpeedButton7 = nullptr; // 核查答案
    // Level group
    TShape* Shape3 = nullptr;
    QLabel* Label1 = nullptr;
    QRadioButton* RadioButton1 = nullptr; // 小学
    QRadioButton* RadioButton2 = nullptr; // 中学
    QRadioButton* RadioButton3 = nullptr; // 大学
    QRadioButton* RadioButton4 = nullptr; // 博士
    QRadioButton* RadioButton5 = nullptr; // 博士后
    QRadioButton* RadioButton6 = nullptr; // 学前
    // Save panel
    TPanel* Panel1 = nullptr;
    QLabel* Label2 = nullptr;
    DeferredControl<QLineEdit> Edit1{[this] { createPanelInputs(); }};
    QToolButton* SpeedButton8 = nullptr; // 保存
    QToolButton* SpeedButton9 = nullptr; // 取消
    TShape* Shape4 = nullptr;
    TShape* Shape6 = nullptr;
    // Load panel
    TPanel* Panel2 = nullptr;
    QLabel* Label3 = nullptr;
    DeferredControl<TListBox> ListBox1{[this] { createPanelInputs(); }};
    QToolButton* SpeedButton10 = nullptr; // 读取游戏
    QToolButton* SpeedButton11 = nullptr; // 取消离开
    TShape* Shape5 = nullptr;
    // The window's popup menu and its items
    QMenu* PopupMenu1 = nullptr;
    QAction* N18 = nullptr; // 重玩本局游戏
    QAction* N1 = nullptr;  // 保存当前游戏
    QAction* N3 = nullptr;  // 读取存档游戏
    QAction* N5 = nullptr;  // 设置窗体颜色
    QAction* N6 = nullptr;  // 窗体默认颜色
    QMenu* N8 = nullptr;    // ◎ 预测输入
    QAction* N9 = nullptr;  // 设定为预测输入数字
    QAction* N11 = nullptr; // 清除预测输入数字
    QAction* N12 = nullptr; // 应用预测数字到游戏
    QMenu* N14 = nullptr;   // 输入数字选择
    QAction* N16 = nullptr; // 经典回忆
    QAction* N15 = nullptr; // 蓝色天空
    QAction* N20 = nullptr; // 清除当前框中数字
    // The saved-games list's popup menu
    QMenu* PopupMenu2 = nullptr;
    QAction* N23 = nullptr; // 读取游戏
    QAction* N25 = nullptr; // 删除存档
    QAction* N27 = nullptr; // 离开关闭

    // Start-up and shutdown
    void FormCreate();
    void FormClose();
    void PopupMenu1Popup();
    void SpeedButton5Click();

    // New game, replay, check, hint, custom board
    void SpeedButton1Click();
    void N18Click();
    void SpeedButton7Click();
    void SpeedButton6Click();
    void SpeedButton2Click();

    // Keys of the solver, with no button of their own: the next step explained, the check so far,
    // the selected cell's candidates, how many solutions, and the puzzle copied out and pasted in.
    void NextStepKey();
    void CheckSoFarKey();
    void CandidatesKey();
    void SolutionCountKey();
    // How hard the puzzle in play is: its rating and the technique it is for.
    void RatingKey();
    void CopyPuzzleKey();
    void PastePuzzleKey();
    // A puzzle read from a text as the paste key reads it, put in play; the command line's too.
    void StartPastedPuzzle(const solver::ParsedPuzzle& parsed);
    // Turns puzzles of one solution for "新 游 戏" on or off, and says which.
    void OneSolutionKey();
    // "新 游 戏"'s tooltip, which says whether puzzles of one solution are on.
    void ShowOneSolutionMode();
    // Every key and what it does, grouped, in one message.
    void KeyListKey();

    // Board drawing, style, selection, entry and prediction mode
    void StringGrid1DrawCell(QPainter& canvas, int ACol, int ARow, const QRect& Rect,
                             const GridDrawState& State);
    void N16Click();
    void N15Click();
    void StringGrid1SelectCell(int ACol, int ARow, bool& CanSelect);
    void StringGrid1KeyPress(QChar& Key);
    void StringGrid1KeyUp(int Key, Qt::KeyboardModifiers Shift);
    void N9Click();
    void N11Click();
    void N12Click();
    void N20Click();
    void UpdateGridFontColor();
    // Questions asked by keys, for players who listen: the selected cell's row, column and box read
    // out, and how many of each digit are placed.
    void HousesKey();
    void DigitCountKey();

    // Saved games
    void N1Click();
    void SpeedButton8Click();
    void SpeedButton9Click();
    void N3Click();
    void SpeedButton10Click();
    void SpeedButton11Click();
    void N25Click();
    void DeleteSaveKey();
    void PopupMenu2Popup();

    // Gradient, colour settings, help
    void Draw(TColor startColor, TColor endColor, int direction);
    void FormPaint();
    void N5Click();
    void N6Click();
    void SpeedButton4Click();

    // Pencil marks, by keys only: a mark of the current cell on and off, every empty cell's
    // candidates, every mark away; and the same-digit tint on and off.
    void MarkKey(int digit);
    void FillMarksKey();
    void ClearMarksKey();
    void SameDigitKey();
    // The marks of the board in CellIndex order, as the grid keeps them.
    MarkArray BoardMarks() const;
    void SetBoardMarks(const MarkArray& marks);
    // Whether the same-digit tint is on; kept in the settings section between runs.
    bool SameDigitTintOn = false;
    // Repaints the whole board while the tint is on: which cells it covers follows the current cell
    // and the digits.
    void RefreshSameDigitTint();
    // Reads the tint's setting at start-up, after the gradient's.
    void ReadSameDigitSetting();

    // Undo and redo of the board's steps, by keys only
    void UndoStep();
    void RedoStep();
    // A new game, a custom board or a loaded save: nothing before it can be undone.
    void StartNewHistory();
    // Runs a command that changes the board as one step of the history.
    void RecordStep(const std::function<void()>& command);
    // Runs a command that puts another puzzle in place of the game as one step: undo brings back
    // the game before it whole (givens, solution, both layers, prediction mode).
    void RecordPuzzleStep(const std::function<void()>& command);
    History BoardHistory;

    // The game kept between runs, its time, pause and the record of solved games, by keys only.
    // A game begins: how it began, the level selected now, its time from nothing (or from `elapsed`).
    void BeginPlay(GameStart start, qint64 elapsed = 0);
    // "重玩本局游戏", "小 助 手" and Shift+F3 mark the game, so that the record can tell.
    void MarkReplayed();
    void MarkHinted();
    void MarkStepped();
    // "核查答案" said right: the time stops, the game is no longer kept, and one begun by "新 游 戏"
    // enters the record. Gives the words of a best time when the player shows the time, else empty.
    QString GameSolved();
    void ResumeKey();        // the kept game back, whole
    void ResumeAtStartKey(); // resume at every start, on or off
    void TimeKey();          // "这局用时 12分34秒"
    void TimeInTitleKey();   // the time in the title, on or off
    void PauseKey();         // the board covered and the time stopped, or back again
    void RecordKey();        // the record of solved games
    // At start, when the player asked for it: the kept game back; a damaged one is said once.
    void ResumeAtStartup();
    // The game as it stands, as the kept game's file holds it.
    KeptGame CurrentKeptGame() const;
    // Writes the kept game now when it changed since the last write (or, with `always`, whatever it
    // holds): the keeper's timer calls it every second, and every way of ending the program calls
    // it with always.
    void KeepGame(bool always);
    bool Paused() const;
    Stopwatch GameTime;

    // The level radio button that is selected.
    QRadioButton* SelectedLevel() const;
    // The window's canvas while a paint runs, null otherwise.
    QPainter* Canvas() const { return canvas_; }
    // The part of the window that the running paint must cover, in window coordinates.
    QRect PaintRect() const { return paintRect_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    void createControls();
    void createPanelInputs();
    void createMenus();
    void wireEvents();
    void createKeys();
    void createHistoryKeys();
    void createMarkKeys();
    void createKeepKeys();
    void stopKeeping();
    void stopRecordingSteps();
    StepRecorder* recorder_ = nullptr; // owned as a child of the window
    GameKeeper* keeper_ = nullptr;     // owned as a child of the window
    QPainter* canvas_ = nullptr;
    QRect paintRect_;
};

// The one main window, set when program entry creates it.
extern TForm1* Form1;

} // namespace kalvo
