#include "app/mainform.h"

#include "app/application.h"
#include "app/gamestate.h"
#include "app/keylist.h"
#include "app/onesolutionmode.h"
#include "appearance/gradientsettings.h"
#include "board/boardview.h"
#include "board/cellwords.h"
#include "engine/templatelibrary.h"
#include "platform/accessiblerole.h"
#include "platform/buttonkeys.h"
#include "platform/contextmenukey.h"
#include "platform/controls.h"
#include "platform/embedded_pixels.h"
#include "platform/fonts.h"
#include "platform/handler.h"
#include "platform/inifile.h"
#include "platform/listcontrols.h"
#include "platform/pictures.h"
#include "platform/programfolder.h"
#include "platform/screenplace.h"
#include "platform/stringgrid.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

namespace kalvo {

TForm1* Form1 = nullptr;

namespace {

const QString SansSerif = QStringLiteral("MS Sans Serif");

QLabel* makeLabel(QWidget* parent, const QString& text, TColor color, const QRect& geometry, bool opaque) {
    auto* label = MakeLabel(parent, text, DesignFont(SansSerif, 11), color, geometry);
    // A label paints its parent's colour behind its text, as the window's controls do.
    label->setAutoFillBackground(opaque);
    return label;
}

// Read when the menu first opens.
QIcon menuIcon(int index) {
    return LazyIcon(QStringLiteral(":/icons/menu%1.png").arg(index));
}

// Every size the pictures come in, so the title bar, the task bar and a switcher each take a sharp one.
// Drawn from ready pixels: the window system asks for every size as the window opens.
QIcon applicationIcon() {
    QIcon icon;
    for (const char* size : {"16", "32", "48", "256"})
        icon.addPixmap(QPixmap::fromImage(EmbeddedPicture((QByteArray("kalvo-") + size).constData())));
    return icon;
}

// Runs an action when the watched control is first shown on screen, then stays quiet.
class OnFirstShow : public QObject {
  public:
    OnFirstShow(QWidget* watched, std::function<void()> action)
        : QObject(watched), action_(std::move(action)) {
        watched->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && action_) {
            const auto action = std::move(action_);
            action_ = nullptr;
            action();
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    std::function<void()> action_;
};

// Runs an action at the first turn of the event loop after the window's first picture, then stays
// quiet: what the player does not see in the window itself waits until the window is drawn.
class AfterFirstPicture : public QObject {
  public:
    AfterFirstPicture(QWidget* watched, std::function<void()> action)
        : QObject(watched), action_(std::move(action)) {
        watched->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && action_) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                const auto action = std::move(action_);
                action_ = nullptr;
                action();
            });
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    std::function<void()> action_;
};

// Connects a signal to a handler so that a failure ends the handler in the error box.
template <class Sender, class Signal>
void wire(Sender* sender, Signal signal, TForm1* form, void (TForm1::*handler)()) {
    QObject::connect(sender, signal, form,
                     [form, handler] { RunHandler(form, [&] { (form->*handler)(); }); });
}

// The same for a command that changes the board: what it changes is one step of the undo history.
template <class Sender, class Signal>
void wireStep(Sender* sender, Signal signal, TForm1* form, void (TForm1::*handler)()) {
    QObject::connect(sender, signal, form, [form, handler] {
        RunHandler(form, [&] { form->RecordStep([&] { RunHandler(form, [&] { (form->*handler)(); }); }); });
    });
}

// A checkable menu item whose handler sets the check mark itself: Qt's own toggle is taken back
// before the handler runs, so a click flips the mark exactly once. With `step`, what the item
// changes is one step of the undo history.
void wireChecked(QAction* action, TForm1* form, void (TForm1::*handler)(), bool step = false) {
    QObject::connect(action, &QAction::triggered, form, [action, form, handler, step](bool checked) {
        action->setChecked(!checked);
        const auto run = [&] { RunHandler(form, [&] { (form->*handler)(); }); };
        if (step)
            RunHandler(form, [&] { form->RecordStep(run); });
        else
            run();
    });
}

} // namespace

TForm1::TForm1() {
    Form1 = this;
    setWindowTitle(QString::fromLatin1(ApplicationTitle));
    // Customised, so that the window manager is told of the missing maximise button too.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // The icon reaches the window manager as one large property (all four sizes, 276 KB of pixels),
    // which the window manager reads before it frames the window: given after the first picture,
    // neither the game nor the window manager makes the window wait for it, and its pixels are not
    // in the game's memory before then.
    new AfterFirstPicture(this, [this] { setWindowIcon(applicationIcon()); });
    // A plain widget is a part of a window to screen readers; this one is the window, named by its
    // title, and readers follow the focus only in the window that says it is active.
    SetAccessibleRole(this, QAccessible::Window);
    setFont(DesignFont(SansSerif, 11));
    SetColor(this, QPalette::Window, clMoneyGreen);
    resize(619, 494);
    move(192, 113);
    // The designed place where the window fits on the screen it opens on; moved in where it does not
    // (a small screen, or a large scale factor).
    KeepOnScreen(this);

    createControls();
    createMenus();
    wireEvents();
    createKeys();
    createHistoryKeys();
    createMarkKeys();
    createKeepKeys();
    InstallShiftF10ContextMenu(this);

    RunHandler(this, [this] { FormCreate(); });
    ShowOneSolutionMode();
}

TForm1::~TForm1() {
    // The window's own teardown still moves the focus off the board; what the board then reports
    // must not reach this half-destroyed window.
    stopRecordingSteps();
    stopKeeping();
    if (Form1 == this)
        Form1 = nullptr;
}

void TForm1::createControls() {
    // Shapes, labels and speed buttons first: the windowed controls lie above them.
    Shape1 = new TShape(TShape::Kind::Rectangle, this);
    Shape1->setGeometry(8, 8, 476, 476);
    Shape1->SetPen(ToQColor(clGreen), 3);
    Shape2 = new TShape(TShape::Kind::Rectangle, this);
    Shape2->setGeometry(15, 15, 462, 462);
    Shape2->SetPen(ToQColor(clGreen), 2);
    Shape2->SetBrush(ToQColor(clCream), Qt::SolidPattern);

    const QFont buttonFont = DesignFont(QStringLiteral("楷体_GB2312"), 16, false, true);
    auto command = [&](const char16_t* caption, const char* glyph, TColor color, int top) {
        QToolButton* b = MakeSpeedButton(this, QString::fromUtf16(caption),
                                         QStringLiteral(":/glyphs/%1.png").arg(QLatin1String(glyph)),
                                         buttonFont, ToQColor(color), QRect(496, top, 113, 33));
        AnchorRight(b, true);
        return b;
    };
    SpeedButton1 = command(u"新 游 戏", "newgame", clGreen, 200);
    SpeedButton7 = command(u"核查答案", "check", clYellow, 248);
    SpeedButton6 = command(u"小 助 手", "helper", clRed, 296);
    SpeedButton2 = command(u"自 定 义", "custom", clPurple, 344);
    SpeedButton4 = command(u"帮助文档", "help", clMaroon, 392);
    SpeedButton5 = command(u"退出游戏", "exit", clNavy, 440);
    // What each button does and the keys that do it and its kin, for players who look for keys.
    // SpeedButton1's tooltip says whether Ctrl+U is on: ShowOneSolutionMode, once the setting is read.
    SpeedButton7->setToolTip(QStringLiteral(
        "核查答案（填满后）：F2\n检查目前有无错误：Shift+F2\n成绩记录（各等级最快用时）：Ctrl+H"));
    SpeedButton6->setToolTip(
        QStringLiteral("显示当前格的答案：F3\n下一步提示及理由：Shift+F3\n当前格候选数：F6\n"
                       "所有空格填上候选数笔记：F7；清除全部笔记：Shift+F7"));
    SpeedButton2->setToolTip(QStringLiteral("清空棋盘，输入自己的题目：F4\n解的个数：Shift+F4"));
    SpeedButton4->setToolTip(QStringLiteral("帮助文档：F1\n按键列表：Ctrl+? 或 Shift+F1"));
    SpeedButton5->setToolTip(
        QStringLiteral("退出游戏：Ctrl+Q（没完成的游戏会留下来）\n"
                       "接着玩上次没完成的游戏：Ctrl+O；每次启动都接着玩（开/关）：Ctrl+Shift+O\n"
                       "暂停/继续：Pause或Ctrl+P\n"
                       "这局用时：Ctrl+T；标题栏显示用时（开/关）：Ctrl+Shift+T"));

    Shape3 = new TShape(TShape::Kind::RoundRect, this);
    Shape3->setGeometry(496, 24, 105, 161);
    Shape3->SetPen(ToQColor(clTeal), 1);
    AnchorRight(Shape3, false);
    Label1 = makeLabel(this, QStringLiteral("游戏等级选择："), clNavy, QRect(504, 8, 84, 13), true);
    AnchorRight(Label1, false);

    StringGrid1 = new TStringGrid(9, 9, 50, this);
    StringGrid1->setGeometry(17, 16, 458, 458);
    SetColor(StringGrid1, QPalette::Base, clCream);
    StringGrid1->setFont(DesignFont(QStringLiteral("宋体"), 48));
    StringGrid1->SetFontColor(ToQColor(clGreen));
    StringGrid1->setAccessibleName(QStringLiteral("棋盘"));
    StringGrid1->setToolTip(QStringLiteral("方向键/Home/End/PageUp/PageDown：移动\n"
                                           "1–9：填数；Ctrl+1–9：笔记（再按去掉）；F8：同数高亮\n"
                                           "0、字母、退格：清空文字（图片留到“清除当前框中数字”）\n"
                                           "菜单键或Shift+F10：右键菜单\n"
                                           "Ctrl+Z：撤销；Ctrl+Y或Ctrl+Shift+Z：重做\n"
                                           "F9：读出所在的行、列、宫；Shift+F9：各数字个数；Ctrl+D：难度"));

    auto level = [&](const char16_t* caption, int top) {
        auto* r = new QRadioButton(QString::fromUtf16(caption), this);
        r->setGeometry(520, top, 57, 17);
        // The window's colour behind the button, as the window's controls without a colour of their own take
        // it.
        SetColor(r, QPalette::Window, clMoneyGreen);
        r->setBackgroundRole(QPalette::Window); // buttons fill with their button colour otherwise
        r->setAutoFillBackground(true);
        AnchorRight(r, false);
        return r;
    };
    RadioButton6 = level(u"学前", 35);
    RadioButton1 = level(u"小学", 59);
    RadioButton2 = level(u"中学", 83);
    RadioButton3 = level(u"大学", 107);
    RadioButton4 = level(u"博士", 131);
    RadioButton5 = level(u"博士后", 155);
    RadioButton1->setChecked(true);

    const QFont panelFont = DesignFont(SansSerif, 11);
    auto panelButton = [&](QWidget* parent, const char16_t* caption, const char* glyph,
                           const QRect& geometry) {
        return MakeSpeedButton(parent, QString::fromUtf16(caption),
                               QStringLiteral(":/glyphs/%1.png").arg(QLatin1String(glyph)), panelFont,
                               ToQColor(clYellow), geometry);
    };
    auto hatch = [](QWidget* parent, TShape::Kind kind, const QRect& geometry, TColor pen) {
        auto* s = new TShape(kind, parent);
        s->setGeometry(geometry);
        s->SetPen(ToQColor(pen), 1);
        s->SetBrush(ToQColor(clLime), Qt::DiagCrossPattern);
        return s;
    };

    // The load panel is made first, so the save panel lies above it where they overlap.
    Panel2 = new TPanel(3, ToQColor(clTeal), this);
    Panel2->setGeometry(184, 56, 153, 369);
    Label3 =
        makeLabel(Panel2, QStringLiteral("选择存档的游戏名称："), clYellow, QRect(16, 20, 113, 13), false);
    Shape5 = hatch(Panel2, TShape::Kind::Rectangle, QRect(8, 40, 129, 225), clNavy);
    SpeedButton10 = panelButton(Panel2, u"读取游戏", "load", QRect(24, 277, 97, 30));
    SpeedButton11 = panelButton(Panel2, u"取消离开", "leave", QRect(24, 320, 97, 30));
    SpeedButton10->setToolTip(QStringLiteral("读取游戏：在列表中按Enter"));
    SpeedButton11->setToolTip(QStringLiteral("取消离开：在列表中按Esc"));
    // A frame is a window of its own to screen readers, and one that is never active: they would
    // ignore the focus inside. Each panel is a part of the window, named by the command that opens it.
    SetAccessibleRole(Panel2, QAccessible::Grouping);
    Panel2->setAccessibleName(QStringLiteral("读取存档游戏"));
    Panel2->hide();

    Panel1 = new TPanel(2, ToQColor(clTeal), this);
    Panel1->setGeometry(120, 176, 257, 97);
    Label2 = makeLabel(Panel1, QStringLiteral("输入保存游戏名称："), clYellow, QRect(16, 20, 113, 13), false);
    Shape6 = hatch(Panel1, TShape::Kind::Rectangle, QRect(8, 40, 121, 41), clBlack);
    Shape4 = hatch(Panel1, TShape::Kind::RoundRect, QRect(237, 5, 8, 81), clGreen);
    SpeedButton8 = panelButton(Panel1, u"保存", "save", QRect(159, 15, 73, 30));
    SpeedButton9 = panelButton(Panel1, u"取消", "cancel", QRect(159, 52, 73, 30));
    SpeedButton8->setToolTip(QStringLiteral("保存：在名称框中按Enter"));
    SpeedButton9->setToolTip(QStringLiteral("取消：在名称框中按Esc"));
    SetAccessibleRole(Panel1, QAccessible::Grouping);
    Panel1->setAccessibleName(QStringLiteral("保存当前游戏"));
    Panel1->hide();

    // The panels' edit box and list are made when first used, or when their panel first shows.
    for (TPanel* panel : {Panel1, Panel2})
        new OnFirstShow(panel, [this] { createPanelInputs(); });

    // Keyboard order: the board first, then the levels from "小学", then the panels.
    setTabOrder(StringGrid1, RadioButton1);
    setTabOrder(RadioButton1, RadioButton2);
    setTabOrder(RadioButton2, RadioButton3);
    setTabOrder(RadioButton3, RadioButton4);
    setTabOrder(RadioButton4, RadioButton5);
    setTabOrder(RadioButton5, RadioButton6);
    StringGrid1->setFocus(Qt::OtherFocusReason);
}

void TForm1::createPanelInputs() {
    if (ListBox1.Made())
        return;
    // Each is the last control made in its panel, so it lies above the panel's other controls.
    auto* list = new TListBox(Panel2);
    ListBox1.Set(list);
    list->setGeometry(16, 48, 113, 209);
    list->setFrameShape(QFrame::NoFrame);
    list->setFont(DesignFont(SansSerif, 16, false, true));
    SetColor(list, QPalette::Base, clSkyBlue);
    SetColor(list, QPalette::Text, clPurple);
    list->setStyleSheet(QStringLiteral("QListWidget::item { height: 20px; }"));
    list->setToolTip(QStringLiteral("单击右键弹出快捷菜单"));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    list->setAccessibleName(QStringLiteral("选择存档的游戏名称："));
    Label3->setBuddy(list); // readers hear the list by its label

    auto* edit = new QLineEdit(Panel1);
    Edit1.Set(edit);
    edit->setGeometry(16, 50, 105, 19);
    edit->setFrame(false);
    edit->setFont(DesignFont(SansSerif, 11));
    SetColor(edit, QPalette::Base, clSkyBlue);
    SetColor(edit, QPalette::Text, clPurple);
    edit->setAccessibleName(QStringLiteral("输入保存游戏名称："));
    Label2->setBuddy(edit);

    setTabOrder(RadioButton6, edit);
    setTabOrder(edit, list);
    AddEnterEscape(edit, SpeedButton8, SpeedButton9);   // 保存, 取消
    AddEnterEscape(list, SpeedButton10, SpeedButton11); // 读取游戏, 取消离开
    // 删除存档, asked first
    AddItemKey(list, Qt::Key_Delete, N25, [this] { RunHandler(this, [this] { DeleteSaveKey(); }); });
    connect(list, &QWidget::customContextMenuRequested, this,
            [this, list](const QPoint& pos) { PopupMenu2->exec(list->viewport()->mapToGlobal(pos)); });
    // A control made while its panel is on screen must be shown; otherwise it shows with its panel.
    for (QWidget* control : {static_cast<QWidget*>(list), static_cast<QWidget*>(edit)})
        if (control->parentWidget()->isVisible())
            control->show();
}

void TForm1::createMenus() {
    PopupMenu1 = new QMenu(this);
    N18 = PopupMenu1->addAction(menuIcon(6), QStringLiteral("重玩本局游戏"));
    PopupMenu1->addSeparator(); // N17
    N1 = PopupMenu1->addAction(menuIcon(0), QStringLiteral("保存当前游戏"));
    PopupMenu1->addSeparator(); // N2
    N3 = PopupMenu1->addAction(menuIcon(1), QStringLiteral("读取存档游戏"));
    PopupMenu1->addSeparator(); // N4
    N5 = PopupMenu1->addAction(menuIcon(2), QStringLiteral("设置窗体颜色"));
    N6 = PopupMenu1->addAction(menuIcon(3), QStringLiteral("窗体默认颜色"));
    PopupMenu1->addSeparator(); // N7
    N8 = PopupMenu1->addMenu(menuIcon(4), QStringLiteral("◎ 预测输入"));
    N9 = N8->addAction(QStringLiteral("设定为预测输入数字"));
    N9->setCheckable(true);
    N8->addSeparator(); // N10
    N11 = N8->addAction(menuIcon(7), QStringLiteral("清除预测输入数字"));
    N11->setEnabled(false);
    N12 = N8->addAction(menuIcon(8), QStringLiteral("应用预测数字到游戏"));
    N12->setEnabled(false);
    PopupMenu1->addSeparator(); // N13
    N14 = PopupMenu1->addMenu(menuIcon(5), QStringLiteral("输入数字选择"));
    N16 = N14->addAction(QStringLiteral("经典回忆"));
    N16->setCheckable(true);
    N16->setChecked(true);
    N15 = N14->addAction(QStringLiteral("蓝色天空"));
    N15->setCheckable(true);
    PopupMenu1->addSeparator(); // N19
    N20 = PopupMenu1->addAction(menuIcon(9), QStringLiteral("清除当前框中数字"));
    for (QAction* inPlayOnly : {N18, N1, N8->menuAction(), N20})
        inPlayOnly->setEnabled(false);

    PopupMenu2 = new QMenu(this);
    N23 = PopupMenu2->addAction(menuIcon(3), QStringLiteral("读取游戏"));
    PopupMenu2->addSeparator(); // N24
    N25 = PopupMenu2->addAction(menuIcon(7), QStringLiteral("删除存档"));
    PopupMenu2->addSeparator(); // N26
    N27 = PopupMenu2->addAction(menuIcon(5), QStringLiteral("离开关闭"));
}

void TForm1::wireEvents() {
    wire(SpeedButton1, &QToolButton::clicked, this, &TForm1::SpeedButton1Click);
    wire(SpeedButton7, &QToolButton::clicked, this, &TForm1::SpeedButton7Click);
    wireStep(SpeedButton6, &QToolButton::clicked, this, &TForm1::SpeedButton6Click);
    wire(SpeedButton2, &QToolButton::clicked, this, &TForm1::SpeedButton2Click);
    wire(SpeedButton4, &QToolButton::clicked, this, &TForm1::SpeedButton4Click);
    wire(SpeedButton5, &QToolButton::clicked, this, &TForm1::SpeedButton5Click);
    wire(SpeedButton8, &QToolButton::clicked, this, &TForm1::SpeedButton8Click);
    wire(SpeedButton9, &QToolButton::clicked, this, &TForm1::SpeedButton9Click);
    wire(SpeedButton10, &QToolButton::clicked, this, &TForm1::SpeedButton10Click);
    wire(SpeedButton11, &QToolButton::clicked, this, &TForm1::SpeedButton11Click);

    wire(PopupMenu1, &QMenu::aboutToShow, this, &TForm1::PopupMenu1Popup);
    wireStep(N18, &QAction::triggered, this, &TForm1::N18Click);
    wire(N1, &QAction::triggered, this, &TForm1::N1Click);
    wire(N3, &QAction::triggered, this, &TForm1::N3Click);
    wire(N5, &QAction::triggered, this, &TForm1::N5Click);
    wire(N6, &QAction::triggered, this, &TForm1::N6Click);
    // Prediction mode decides the colour of every text and what a release does: turning it on or off
    // is a step, so that undo and redo bring back each board with the mode it was played in.
    wireChecked(N9, this, &TForm1::N9Click, true);
    wireStep(N11, &QAction::triggered, this, &TForm1::N11Click);
    wireStep(N12, &QAction::triggered, this, &TForm1::N12Click);
    wireChecked(N16, this, &TForm1::N16Click);
    wireChecked(N15, this, &TForm1::N15Click);
    wireStep(N20, &QAction::triggered, this, &TForm1::N20Click);

    // Chosen with the keys, the saved-games commands put the focus in their panel, where a keyboard
    // player goes on; chosen with the mouse, they leave it where it was.
    auto* choice = new MenuChoice(PopupMenu1);
    connect(N1, &QAction::triggered, this, [this, choice] {
        if (choice->ByKey() && Panel1->isVisible())
            Edit1->setFocus(Qt::ShortcutFocusReason); // the kept name selected, ready to be typed over
    });
    connect(N3, &QAction::triggered, this, [this, choice] {
        if (choice->ByKey() && Panel2->isVisible())
            ListBox1->setFocus(Qt::ShortcutFocusReason);
    });
    // The game replayed from the keys is played from the keys.
    connect(N18, &QAction::triggered, this, [this, choice] {
        if (choice->ByKey())
            StringGrid1->setFocus(Qt::ShortcutFocusReason);
    });

    wire(PopupMenu2, &QMenu::aboutToShow, this, &TForm1::PopupMenu2Popup);
    wire(N23, &QAction::triggered, this, &TForm1::SpeedButton10Click);
    wire(N25, &QAction::triggered, this, &TForm1::N25Click);
    wire(N27, &QAction::triggered, this, &TForm1::SpeedButton11Click);

    StringGrid1->OnDrawCell = [this](QPainter& canvas, int col, int row, const QRect& rect,
                                     GridDrawState state) {
        RunHandler(this, [&] { StringGrid1DrawCell(canvas, col, row, rect, state); });
    };
    StringGrid1->OnKeyPress = [this](QChar& key) { RunHandler(this, [&] { StringGrid1KeyPress(key); }); };
    StringGrid1->OnKeyUp = [this](int key, Qt::KeyboardModifiers mods) {
        RunHandler(this, [&] { StringGrid1KeyUp(key, mods); });
    };
    StringGrid1->OnSelectCell = [this](int col, int row, bool& canSelect) {
        RunHandler(this, [&] { StringGrid1SelectCell(col, row, canSelect); });
    };
    // What a cell shows: a committed digit's picture covers the cell text.
    StringGrid1->OnShownText = [this](int col, int row) { return BoardCellShows(*StringGrid1, col, row); };
    // Each cell says where it is and what it holds, and whose digit it is.
    StringGrid1->OnAccessibleName = [this](int col, int row) {
        return BoardCellSpeech(*StringGrid1, col, row).name;
    };
    StringGrid1->OnAccessibleDescription = [this](int col, int row) {
        return BoardCellSpeech(*StringGrid1, col, row).description;
    };
    // After a move to another row a reader reads the row: the column says which cell is current.
    StringGrid1->OnAccessibleRowEntered = [](int col, int) { return ColumnWords(col); };
}

void TForm1::createKeys() {
    // The desktop's keys where it has them; for the three commands it has none for, F2 to F4 after
    // the buttons' places in the column, second to fourth. Function keys type nothing on the board.
    // Ctrl+N and Ctrl+Q would type a control character, which only empties the current cell of a
    // board that the command then replaces or closes.
    // A game started by its key is played from the keyboard: the board takes it, wherever it was.
    AddButtonKey(this, QKeySequence(Qt::CTRL | Qt::Key_N), SpeedButton1, StringGrid1); // 新 游 戏
    AddButtonKey(this, QKeySequence(Qt::Key_F2), SpeedButton7);                        // 核查答案
    AddButtonKey(this, QKeySequence(Qt::Key_F3), SpeedButton6);                        // 小 助 手
    AddButtonKey(this, QKeySequence(Qt::Key_F4), SpeedButton2, StringGrid1);           // 自 定 义
    AddButtonKey(this, QKeySequence(Qt::Key_F1), SpeedButton4);                        // 帮助文档
    AddButtonKey(this, QKeySequence(Qt::CTRL | Qt::Key_Q), SpeedButton5);              // 退出游戏
    // The solver's commands beside the buttons they extend: Shift with the check's, the hint's and
    // the custom board's keys; F6 after them; the desktop's copy and paste for the puzzle text. In a
    // text box Ctrl+C and Ctrl+V stay the box's own.
    const auto key = [this](const QKeySequence& sequence, void (TForm1::*handler)()) {
        AddCommandKey(this, sequence, [this, handler] { RunHandler(this, [&] { (this->*handler)(); }); });
    };
    key(QKeySequence(Qt::SHIFT | Qt::Key_F3), &TForm1::NextStepKey);
    key(QKeySequence(Qt::SHIFT | Qt::Key_F2), &TForm1::CheckSoFarKey);
    key(QKeySequence(Qt::Key_F6), &TForm1::CandidatesKey);
    key(QKeySequence(Qt::SHIFT | Qt::Key_F4), &TForm1::SolutionCountKey);
    // The puzzle's rating: Ctrl with the first letter of "difficulty".
    key(QKeySequence(Qt::CTRL | Qt::Key_D), &TForm1::RatingKey);
    key(QKeySequence(Qt::CTRL | Qt::Key_C), &TForm1::CopyPuzzleKey);
    key(QKeySequence(Qt::CTRL | Qt::Key_V), &TForm1::PastePuzzleKey);
    // Questions for players who listen, after the solver's F6: a row, a column and a box read at
    // once, and the digits counted.
    key(QKeySequence(Qt::Key_F9), &TForm1::HousesKey);
    key(QKeySequence(Qt::SHIFT | Qt::Key_F9), &TForm1::DigitCountKey);
    // New games of one solution, on or off: Ctrl with the first letter of "unique".
    key(QKeySequence(Qt::CTRL | Qt::Key_U), &TForm1::OneSolutionKey);
    // The list of keys, under the desktop's keys for it; F1's help box stays the design's.
    key(QKeySequence(Qt::CTRL | Qt::Key_Question), &TForm1::KeyListKey);
    key(QKeySequence(Qt::SHIFT | Qt::Key_F1), &TForm1::KeyListKey);
}

QRadioButton* TForm1::SelectedLevel() const {
    for (QRadioButton* r :
         {RadioButton6, RadioButton1, RadioButton2, RadioButton3, RadioButton4, RadioButton5})
        if (r->isChecked())
            return r;
    return nullptr;
}

void TForm1::FormCreate() {
    // Each step may fail; a failure ends the sequence here and the window opens all the same.
    WriteTemplateFile();
    CurrentCol = 0;
    CurrentRow = 0;
    GameActive = false;
    TemplateFile = std::make_unique<IniFile>(TemplateFileName());
    SaveFile = std::make_unique<IniFile>(ProgramFolder() + QStringLiteral("inzuvo.ini"));
    TemplateCount = ReadTemplateCount();
    ReadGradientSettings();
    ReadSameDigitSetting();
}

void TForm1::ShowOneSolutionMode() {
    SpeedButton1->setToolTip(NewGameToolTip(OneSolutionMode()));
}

void TForm1::KeyListKey() {
    ShowMessage(this, KeyListText());
}

void TForm1::PopupMenu1Popup() {
    for (QAction* inPlayOnly : {N1, N8->menuAction(), N18, N20})
        inPlayOnly->setEnabled(GameActive);
}

void TForm1::SpeedButton5Click() {
    // The game in play is kept before anything else: whatever fails after, it is not lost.
    KeepGame(true);
    DeleteTemplateFile();
    // Ends the loop without closing the window, so the close handler does not run on this way out.
    QCoreApplication::exit(0);
}

void TForm1::FormClose() {
    KeepGame(true);
    DeleteTemplateFile();
}

void TForm1::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    canvas_ = &painter;
    paintRect_ = event->rect();
    RunHandler(this, [this] { FormPaint(); });
    canvas_ = nullptr;
}

void TForm1::closeEvent(QCloseEvent* event) {
    RunHandler(this, [this] { FormClose(); });
    event->accept();
}

void TForm1::contextMenuEvent(QContextMenuEvent* event) {
    PopupMenu1->exec(event->globalPos());
}

} // namespace kalvo
