// The main window: start-up, the two ways out, the popup menu's rule, the layout and the fonts.
#include "app/gamestate.h"
#include "app/keylist.h"
#include "app/mainform.h"
#include "appearance/helptext.h"
#include "appearance/shezhi.h"
#include "engine/random.h"
#include "engine/templatelibrary.h"
#include "platform/controls.h"
#include "platform/fonts.h"
#include "platform/inifile.h"
#include "platform/listcontrols.h"
#include "platform/messagebox.h"
#include "platform/programfolder.h"
#include "platform/resource.h"
#include "platform/screenplace.h"
#include "platform/stringgrid.h"
#include "support/popups.h"
#include "support/testenv.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace kalvo;
using kalvo::test::KalvoTest;
using kalvo::test::ReadBytes;
using kalvo::test::WriteBytes;

namespace {

class MainWindow : public KalvoTest {};

QByteArray Library() {
    return FindResource(QStringLiteral("INI"), QStringLiteral("zuvo"));
}

} // namespace

TEST_F(MainWindow, StartUpWritesTheLibraryReadsItsCountAndStartsNoGame) {
    WriteBytes(file(QStringLiteral("zuvo.ini")), "left over by an earlier run");
    TForm1 form;
    EXPECT_EQ(ReadBytes(file(QStringLiteral("zuvo.ini"))), Library());
    EXPECT_EQ(TemplateCount, 95);
    EXPECT_TRUE(TemplateFile && SaveFile);
    EXPECT_FALSE(GameActive);
    EXPECT_EQ(CurrentCol, 0);
    EXPECT_EQ(CurrentRow, 0);
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("inzuvo.ini")))) << "start-up only reads the saves file";
    EXPECT_TRUE(takeMessages().isEmpty());
    EXPECT_TRUE(form.RadioButton1->isChecked());
    EXPECT_FALSE(form.Panel1->isVisible());
    EXPECT_FALSE(form.Panel2->isVisible());
}

TEST_F(MainWindow, AnUnwritableFolderShowsTheErrorAndTheWindowOpensWithoutIniObjects) {
    // A folder that does not exist cannot be written, even by root.
    const QString missing = folder() + QStringLiteral("gone/");
    SetProgramFolderForTesting(missing);
    TForm1 form;
    form.show();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, MessageKind::Error);
    EXPECT_TRUE(messages[0].text.contains(missing + QStringLiteral("zuvo.ini")))
        << messages[0].text.toStdString();
    EXPECT_EQ(TemplateCount, 0);
    EXPECT_FALSE(TemplateFile);
    EXPECT_FALSE(SaveFile);
    EXPECT_TRUE(form.isVisible());
}

TEST_F(MainWindow, BothWaysOutDeleteTheLibraryAndKeepTheSaves) {
    for (const bool throughExitButton : {true, false}) {
        SCOPED_TRACE(throughExitButton ? "退出游戏" : "close box");
        WriteBytes(file(QStringLiteral("inzuvo.ini")), "[a]\r\nshuju=1\r\n");
        TForm1 form;
        form.show();
        ASSERT_TRUE(QFile::exists(file(QStringLiteral("zuvo.ini"))));
        if (throughExitButton) {
            // The button must end the running message loop by itself.
            QTimer::singleShot(0, form.SpeedButton5, &QToolButton::click);
            EXPECT_EQ(QApplication::exec(), 0);
            EXPECT_TRUE(form.isVisible()) << "the exit command ends the loop without closing the window";
        } else {
            form.close();
        }
        EXPECT_FALSE(QFile::exists(file(QStringLiteral("zuvo.ini"))));
        EXPECT_EQ(ReadBytes(file(QStringLiteral("inzuvo.ini"))), QByteArray("[a]\r\nshuju=1\r\n"));
    }
}

TEST_F(MainWindow, PopupMenuOffersTheGameCommandsOnlyWhileAGameIsInPlay) {
    TForm1 form;
    const QList<QAction*> inPlayOnly = {form.N18, form.N1, form.N8->menuAction(), form.N20};
    const QList<QAction*> always = {form.N3, form.N5, form.N6, form.N14->menuAction()};
    for (const bool active : {false, true}) {
        GameActive = active;
        emit form.PopupMenu1->aboutToShow();
        for (QAction* a : inPlayOnly)
            EXPECT_EQ(a->isEnabled(), active) << a->text().toStdString();
        for (QAction* a : always)
            EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
    }
    EXPECT_TRUE(form.N16->isChecked());
    EXPECT_FALSE(form.N15->isChecked());
    EXPECT_FALSE(form.N9->isChecked());
    EXPECT_FALSE(form.N11->isEnabled());
    EXPECT_FALSE(form.N12->isEnabled());
}

// Tab runs the board, the selected level (one stop for the group), then the panels' edit box and
// list once they are shown, and round again: the panels' inputs, made when first needed, take their
// places all the same.
TEST_F(MainWindow, TabRunsThroughTheControlsInTheirOrder) {
    TForm1 form;
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    auto tabRound = [&] {
        QList<QWidget*> seen{QApplication::focusWidget()};
        for (int i = 0; i < 12; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            if (QApplication::focusWidget() == seen.first())
                break;
            seen << QApplication::focusWidget();
        }
        return seen;
    };
    const QList<QWidget*> levels = {form.StringGrid1, form.RadioButton1};
    EXPECT_EQ(tabRound(), levels) << "the hidden panels take no part";
    form.Panel1->show();
    form.Panel2->show();
    const QList<QWidget*> inputs = {static_cast<QWidget*>(form.Edit1), static_cast<QWidget*>(form.ListBox1)};
    EXPECT_EQ(tabRound(), levels + inputs);
}

TEST_F(MainWindow, LayoutFollowsTheDesignAndResizingMovesOnlyTheRightHandControls) {
    TForm1 form;
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_EQ(form.size(), QSize(619, 494));
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(QApplication::focusWidget(), form.StringGrid1) << "the board is first in tab order";

    const struct {
        QWidget* control;
        QRect geometry;
        QPoint moveOnGrow; // how far it moves when the window grows by (100, 50)
    } table[] = {
        {form.StringGrid1, {17, 16, 458, 458}, {0, 0}},
        {form.Shape1, {8, 8, 476, 476}, {0, 0}},
        {form.SpeedButton1, {496, 200, 113, 33}, {100, 50}},
        {form.SpeedButton5, {496, 440, 113, 33}, {100, 50}},
        {form.RadioButton6, {520, 35, 57, 17}, {100, 0}},
        {form.RadioButton5, {520, 155, 57, 17}, {100, 0}},
        {form.Label1, {504, 8, 84, 13}, {100, 0}},
        {form.Panel1, {120, 176, 257, 97}, {0, 0}},
        {form.Panel2, {184, 56, 153, 369}, {0, 0}},
    };
    for (const auto& row : table)
        EXPECT_EQ(row.control->geometry(), row.geometry) << row.control->metaObject()->className();
    form.resize(719, 544);
    for (const auto& row : table)
        EXPECT_EQ(row.control->geometry().topLeft(), row.geometry.topLeft() + row.moveOnGrow)
            << row.control->metaObject()->className();
}

TEST_F(MainWindow, CaptionsAreReadableAndExposedToScreenReaders) {
    TForm1 form;
    const QStringList commands = {QStringLiteral("新 游 戏"), QStringLiteral("核查答案"),
                                  QStringLiteral("小 助 手"), QStringLiteral("自 定 义"),
                                  QStringLiteral("帮助文档"), QStringLiteral("退出游戏")};
    const QList<QToolButton*> buttons = {form.SpeedButton1, form.SpeedButton7, form.SpeedButton6,
                                         form.SpeedButton2, form.SpeedButton4, form.SpeedButton5};
    for (int i = 0; i < buttons.size(); ++i) {
        EXPECT_EQ(buttons[i]->text(), commands[i]);
        EXPECT_EQ(buttons[i]->focusPolicy(), Qt::NoFocus) << "speed buttons leave the focus where it was";
        EXPECT_FALSE(buttons[i]->icon().isNull()) << commands[i].toStdString();
    }
    const QStringList levels = {QStringLiteral("学前"), QStringLiteral("小学"), QStringLiteral("中学"),
                                QStringLiteral("大学"), QStringLiteral("博士"), QStringLiteral("博士后")};
    const QList<QRadioButton*> radios = {form.RadioButton6, form.RadioButton1, form.RadioButton2,
                                         form.RadioButton3, form.RadioButton4, form.RadioButton5};
    for (int i = 0; i < radios.size(); ++i)
        EXPECT_EQ(radios[i]->text(), levels[i]);
}

TEST(Fonts, DesignFacesMapToInstalledFacesWithChineseGlyphs) {
    for (const QString& family : {QStringLiteral("宋体"), QStringLiteral("楷体_GB2312"),
                                  QStringLiteral("MS Sans Serif"), QStringLiteral("隶书")}) {
        const QFont font = DesignFont(family, 16);
        const QFontMetrics metrics(font);
        for (const QChar c : QStringLiteral("新游戏核查答案确定"))
            EXPECT_TRUE(metrics.inFont(c)) << family.toStdString() << " lacks " << QString(c).toStdString()
                                           << " (drawn by " << QFontInfo(font).family().toStdString() << ")";
    }
}

TEST_F(MainWindow, TheRealMessageBoxIsCaptionedKalvoWithOneOkButtonInChinese) {
    SetMessageHookForTesting({});
    QString caption, okText, shownText;
    int buttons = -1;
    QMessageBox::Icon icon = QMessageBox::Warning;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        caption = box->windowTitle();
        icon = box->icon();
        buttons = int(box->buttons().size());
        okText = box->buttons().value(0)->text();
        shownText = box->text();
        box->accept();
    });
    ShowMessage(nullptr, QStringLiteral("第一行\r第二行"));
    EXPECT_EQ(caption, QStringLiteral("Kalvo"));
    EXPECT_EQ(icon, QMessageBox::NoIcon);
    EXPECT_EQ(buttons, 1);
    EXPECT_EQ(okText, QStringLiteral("确定"));
    EXPECT_EQ(shownText, QStringLiteral("第一行\n第二行"));
}

// Ctrl+C in a box copies its text, whichever control of the box has the keyboard; the box stays.
TEST_F(MainWindow, CtrlCInTheMessageBoxCopiesItsText) {
    SetMessageHookForTesting({});
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QString copied;
    bool stillOpen = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        QWidget* focus = box->focusWidget() ? box->focusWidget() : box;
        QTest::keySequence(focus, QKeySequence(Qt::CTRL | Qt::Key_C));
        copied = QGuiApplication::clipboard()->text();
        stillOpen = box->isVisible();
        box->accept();
    });
    ShowMessage(nullptr, QStringLiteral("第3行第5列可以填 7。\r\n唯一余数"));
    EXPECT_EQ(copied, QStringLiteral("第3行第5列可以填 7。\n唯一余数"));
    EXPECT_TRUE(stillOpen);
}

// CR LF, a lone CR and a lone LF each break a line once, in the real box as in its layout of the
// text; each break stands alone, so two breaks in a row of any kinds give an empty line.
TEST_F(MainWindow, MessageLineBreaksOfEveryKindBreakTheSameWay) {
    SetMessageHookForTesting({});
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("第一行\r\n第二行"), QStringLiteral("第一行\n第二行")},
        {QStringLiteral("第一行\r第二行"), QStringLiteral("第一行\n第二行")},
        {QStringLiteral("第一行\n第二行"), QStringLiteral("第一行\n第二行")},
        {QStringLiteral("a\r\n\r\nb"), QStringLiteral("a\n\nb")},
        {QStringLiteral("a\n\rb"), QStringLiteral("a\n\nb")},
        {QStringLiteral("a\r\r\nb\n"), QStringLiteral("a\n\nb\n")},
        {QStringLiteral("a\rb\nc\r\nd"), QStringLiteral("a\nb\nc\nd")},
    };
    for (const auto& [text, lines] : cases) {
        SCOPED_TRACE(QString(text).replace(u'\r', u'R').replace(u'\n', u'N').toStdString());
        EXPECT_EQ(MessageDisplayText(text), lines);
        QString shown;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            shown = box->text();
            box->accept();
        });
        ShowMessage(nullptr, text);
        EXPECT_EQ(shown, lines);
    }
}

// Shift+F10 asks the focused control for its menu exactly as the menu key does: the board and the
// controls without a menu of their own get the window's, the name field keeps its own.
struct MenuKeyCase {
    const char* name;
    QWidget* (*control)(TForm1& form);
    bool windowMenu;
};
void PrintTo(const MenuKeyCase& c, std::ostream* os) {
    *os << c.name;
}

class ShiftF10 : public MainWindow, public ::testing::WithParamInterface<MenuKeyCase> {};

TEST_P(ShiftF10, OpensTheMenuThatTheMenuKeyOpensAtTheSamePlace) {
    TForm1 form;
    form.show();
    form.Panel1->show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QWidget* control = GetParam().control(form);
    control->setFocus(Qt::OtherFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), control);

    // What the window system's menu key delivers: a keyboard request at the control's cursor or middle.
    const test::OpenedMenu byMenuKey = test::MenuOpenedBy([&] {
        const QPoint pos = control->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        QContextMenuEvent request(QContextMenuEvent::Keyboard, pos, control->mapToGlobal(pos));
        QApplication::sendEvent(control, &request);
    });
    const test::OpenedMenu byShiftF10 =
        test::MenuOpenedBy([&] { QTest::keyClick(control, Qt::Key_F10, Qt::ShiftModifier); });

    ASSERT_NE(byShiftF10.menu, nullptr);
    EXPECT_EQ(byShiftF10.menu == form.PopupMenu1, GetParam().windowMenu);
    EXPECT_EQ(byShiftF10.pos, byMenuKey.pos);
    EXPECT_EQ(byShiftF10.menu == form.PopupMenu1, byMenuKey.menu == form.PopupMenu1);
    // F10 alone, and Shift+F10 with Ctrl or Alt held as well, open nothing.
    for (const Qt::KeyboardModifiers modifiers :
         {Qt::KeyboardModifiers(Qt::NoModifier), Qt::ControlModifier | Qt::ShiftModifier,
          Qt::AltModifier | Qt::ShiftModifier, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier})
        EXPECT_EQ(test::MenuOpenedBy([&] { QTest::keyClick(control, Qt::Key_F10, modifiers); }).menu, nullptr)
            << modifiers.toInt();
}

INSTANTIATE_TEST_SUITE_P(
    Controls, ShiftF10,
    ::testing::Values(MenuKeyCase{"Board", [](TForm1& f) -> QWidget* { return f.StringGrid1; }, true},
                      MenuKeyCase{"Level", [](TForm1& f) -> QWidget* { return f.RadioButton1; }, true},
                      MenuKeyCase{"NameField", [](TForm1& f) -> QWidget* { return f.Edit1; }, false}),
    [](const auto& c) { return std::string(c.param.name); });

// ---- Boxes and their windows ---------------------------------------------------------------------

// Every box stands over the window whose command asked for it, whichever window is active at the
// moment: on Wayland the active window is at times none, and a box with no window of its own sinks
// under the main window at the next click on it.
TEST_F(MainWindow, EveryBoxStandsOverTheWindowThatAskedForIt) {
    TForm1 form;
    form.show();
    QWidget elsewhere; // holds the activation, as the compositor may leave it with none of ours
    elsewhere.show();
    QApplication::setActiveWindow(&elsewhere);
    auto inDialog = [&](const std::function<void()>& action) {
        QWidget* dialog = nullptr;
        QTimer::singleShot(0, [&] {
            dialog = Form2;
            action();
            Form2->SpeedButton7->click(); // 离开退出
        });
        form.N5->trigger(); // 设置窗体颜色
        return dialog;
    };
    auto unwritable = [&] {
        SaveFile = std::make_unique<IniFile>(folder() + QStringLiteral("gone/inzuvo.ini"));
    };
    const struct {
        const char* name;
        std::function<QWidget*()> ask; // returns the window that asked
    } cases[] = {
        {"help", [&] { return form.SpeedButton4->click(), &form; }},
        {"check, unfinished", [&] { return GameActive = true, form.SpeedButton7->click(), &form; }},
        {"clearing a given",
         [&] {
             GivenCells[0] = QStringLiteral("4");
             form.PopupMenu1Popup(); // as the menu opens
             form.N20->trigger();
             return &form;
         }},
        {"saving without a name", [&] { return form.Edit1->clear(), form.SpeedButton8->click(), &form; }},
        {"saving into an unwritable file (error box)",
         [&] {
             unwritable();
             form.Edit1->setText(QStringLiteral("a"));
             form.SpeedButton8->click();
             return &form;
         }},
        {"default colours, the dialog never shown", [&] { return form.N6->trigger(), &form; }},
        {"the dialog's save", [&] { return inDialog([] { Form2->SpeedButton8->click(); }); }},
        {"the dialog's unwritable file (error box)",
         [&] {
             unwritable();
             return inDialog([] { Form2->SpeedButton1->click(); });
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SaveFile = std::make_unique<IniFile>(file(QStringLiteral("inzuvo.ini")));
        messages.clear();
        QWidget* asker = c.ask();
        ASSERT_NE(asker, nullptr);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].parent, asker);
    }

    // The real box takes that window as its parent.
    SetMessageHookForTesting({});
    QWidget* parent = nullptr;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        parent = box->parentWidget();
        box->accept();
    });
    form.SpeedButton4->click();
    EXPECT_EQ(parent, &form);
}

// ---- Keys for the commands -----------------------------------------------------------------------

// What a command may leave behind.
struct Outcome {
    QStringList grid;
    CellArray committed, givens;
    bool active;
    QStringList messages;
    int loopResult; // 0 when the command ended the event loop
    bool library;   // zuvo.ini still there
    friend bool operator==(const Outcome&, const Outcome&) = default;
};
void PrintTo(const Outcome& o, std::ostream* os) {
    *os << o.grid.join(QLatin1Char('.')).toStdString() << " active " << o.active << " messages "
        << o.messages.join(QLatin1Char('|')).toStdString() << " loop " << o.loopResult << " library "
        << o.library;
}

struct CommandKey {
    const char* name;
    QKeySequence key;
    QToolButton* TForm1::*button;
};
void PrintTo(const CommandKey& c, std::ostream* os) {
    *os << c.name;
}

class CommandKeys : public MainWindow, public ::testing::WithParamInterface<CommandKey> {
  protected:
    void TearDown() override {
        SetRandomSeedForTesting(std::nullopt);
        MainWindow::TearDown();
    }
    enum class Way { Nothing, Click, Key };
    // The same game each time: a new puzzle with a digit other than the solution's typed into its
    // first blank cell, both saved-games panels open, and the focus on the control given. Then the
    // command, inside the event loop.
    Outcome run(Way way, QWidget* (*focus)(TForm1&) = nullptr) {
        SetRandomSeedForTesting(16u);
        TForm1 form;
        form.show();
        QApplication::setActiveWindow(&form);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
        form.SpeedButton1->click();
        int blank = 0;
        while (!GivenCells[std::size_t(blank)].isEmpty())
            ++blank;
        form.StringGrid1->MoveCurrent(blank / 9, blank % 9);
        QTest::keyClick(form.StringGrid1, SolutionCells[std::size_t(blank)] == u"5" ? Qt::Key_6 : Qt::Key_5);
        form.N1Click();
        form.N3Click();
        (focus ? focus(form) : form.StringGrid1)->setFocus(Qt::OtherFocusReason);
        messages.clear();
        QTimer::singleShot(0, &form, [&] {
            if (way == Way::Key)
                QTest::keySequence(QApplication::focusWidget(), GetParam().key);
            else if (way == Way::Click)
                (form.*GetParam().button)->click();
            QTimer::singleShot(0, &form, [] { QCoreApplication::exit(99); });
        });
        Outcome o{{}, CommittedCells, GivenCells, false, {}, QApplication::exec(), false};
        for (int k = 0; k < 81; ++k)
            o.grid << form.StringGrid1->Cells(k / 9, k % 9);
        o.active = GameActive;
        o.messages = takeMessages();
        o.library = QFile::exists(file(QStringLiteral("zuvo.ini")));
        return o;
    }
};

// Each key does exactly what a click on its button does, from the board, the save name field and
// the list of saves alike: the same board, messages and ending. So the key types nothing either.
TEST_P(CommandKeys, DoWhatAClickOnTheirButtonDoes) {
    const Outcome byClick = run(Way::Click);
    EXPECT_NE(byClick, run(Way::Nothing)) << "the command must change something to compare";
    const struct {
        const char* name;
        QWidget* (*control)(TForm1&);
    } places[] = {{"board", [](TForm1& f) -> QWidget* { return f.StringGrid1; }},
                  {"name field", [](TForm1& f) -> QWidget* { return f.Edit1; }},
                  {"list", [](TForm1& f) -> QWidget* { return f.ListBox1; }}};
    for (const auto& place : places) {
        SCOPED_TRACE(place.name);
        EXPECT_EQ(run(Way::Key, place.control), byClick);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, CommandKeys,
    ::testing::Values(CommandKey{"NewGame_CtrlN", QKeySequence(Qt::CTRL | Qt::Key_N), &TForm1::SpeedButton1},
                      CommandKey{"Check_F2", QKeySequence(Qt::Key_F2), &TForm1::SpeedButton7},
                      CommandKey{"Hint_F3", QKeySequence(Qt::Key_F3), &TForm1::SpeedButton6},
                      CommandKey{"Custom_F4", QKeySequence(Qt::Key_F4), &TForm1::SpeedButton2},
                      CommandKey{"Help_F1", QKeySequence(Qt::Key_F1), &TForm1::SpeedButton4},
                      CommandKey{"Exit_CtrlQ", QKeySequence(Qt::CTRL | Qt::Key_Q), &TForm1::SpeedButton5}),
    [](const auto& c) { return std::string(c.param.name); });

// The command keys leave the board's entry rule whole: every other character still reaches it, the
// panels' Enter and Esc among them, while keys that type nothing still leave the cell alone.
TEST_F(MainWindow, TypingOnTheBoardStillFollowsTheEntryRule) {
    TForm1 form;
    form.show();
    form.N1Click(); // both panels open, with Enter and Esc of their own
    form.N3Click();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    GameActive = true;
    const struct {
        const char* name;
        QKeySequence key;
        const char* text; // the cell's text afterwards, over a "7"
    } cases[] = {
        {"digit", QKeySequence(Qt::Key_3), "3"},
        {"zero", QKeySequence(Qt::Key_0), ""},
        {"letter", QKeySequence(Qt::Key_N), ""},
        {"Backspace", QKeySequence(Qt::Key_Backspace), ""},
        {"Enter", QKeySequence(Qt::Key_Return), ""},
        {"Esc", QKeySequence(Qt::Key_Escape), ""},
        {"Ctrl+S", QKeySequence(Qt::CTRL | Qt::Key_S), ""}, // a control character like any other
        {"F5", QKeySequence(Qt::Key_F5), "7"},
        {"Alt+N", QKeySequence(Qt::ALT | Qt::Key_N), "7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        form.StringGrid1->SetCells(2, 3, QStringLiteral("7"));
        form.StringGrid1->MoveCurrent(2, 3);
        form.StringGrid1->setFocus(Qt::OtherFocusReason);
        QTest::keySequence(form.StringGrid1, c.key);
        EXPECT_EQ(form.StringGrid1->Cells(2, 3), QString::fromLatin1(c.text));
        EXPECT_TRUE(form.Panel1->isVisible() && form.Panel2->isVisible());
    }
    EXPECT_TRUE(takeMessages().isEmpty());
}

// A held key runs its command once, however its repeats arrive: marked as repeats (Qt's own repeat,
// as on Wayland) or as plain presses with no release between them (an X server asked for
// detectable repeat). The next press after the release runs it again.
TEST_F(MainWindow, AHeldCommandKeyPressesItsButtonOnce) {
    TForm1 form;
    form.show();
    form.N1Click(); // the save panel, with an empty name: "保存" refuses and the panel stays
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    const struct {
        const char* name;
        QWidget* (*control)(TForm1&);
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QToolButton* TForm1::*button;
    } keys[] = {
        {"F2 on the board", [](TForm1& f) -> QWidget* { return f.StringGrid1; }, Qt::Key_F2, Qt::NoModifier,
         &TForm1::SpeedButton7},
        {"Ctrl+N on the board", [](TForm1& f) -> QWidget* { return f.StringGrid1; }, Qt::Key_N,
         Qt::ControlModifier, &TForm1::SpeedButton1},
        {"Enter in the name field", [](TForm1& f) -> QWidget* { return f.Edit1; }, Qt::Key_Return,
         Qt::NoModifier, &TForm1::SpeedButton8},
    };
    for (const auto& k : keys) {
        for (const bool marked : {true, false}) {
            SCOPED_TRACE(std::string(k.name) + (marked ? ", repeats marked" : ", repeats as plain presses"));
            QWidget* control = k.control(form);
            control->setFocus(Qt::OtherFocusReason);
            QSignalSpy clicks(form.*k.button, &QAbstractButton::clicked);
            QTest::simulateEvent(control, true, k.key, k.modifiers, QString(), false);
            for (int repeat = 0; repeat < 3; ++repeat) {
                if (marked)
                    QTest::simulateEvent(control, false, k.key, k.modifiers, QString(), true);
                QTest::simulateEvent(control, true, k.key, k.modifiers, QString(), marked);
            }
            EXPECT_EQ(clicks.count(), 1) << "during the hold";
            QTest::simulateEvent(control, false, k.key, k.modifiers, QString(), false);
            QTest::simulateEvent(control, true, k.key, k.modifiers, QString(), false);
            QTest::simulateEvent(control, false, k.key, k.modifiers, QString(), false);
            EXPECT_EQ(clicks.count(), 2) << "after the release and a new press";

            // A box blocking the window takes the release where Qt drops it: the next press counts.
            QTest::simulateEvent(control, true, k.key, k.modifiers, QString(), false);
            QEvent blocked(QEvent::WindowBlocked), unblocked(QEvent::WindowUnblocked);
            QApplication::sendEvent(&form, &blocked);
            QApplication::sendEvent(&form, &unblocked);
            QTest::simulateEvent(control, true, k.key, k.modifiers, QString(), false);
            QTest::simulateEvent(control, false, k.key, k.modifiers, QString(), false);
            EXPECT_EQ(clicks.count(), 4) << "after a release that a box took";
        }
    }
    takeMessages();
}

// ---- The keyboard after a command, the menu by key, the keys' tooltips -----------------------

// A game started by its key is played from the keyboard at once: wherever the keyboard was (a level
// button, the save name box, the list of saves, the board), the board has it afterwards and the
// next digit lands on it. A click on the button leaves the keyboard where it was.
TEST_F(MainWindow, AGameStartedByItsKeyHandsTheBoardTheKeyboard) {
    TForm1 form;
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.N1Click(); // both panels open, each with an input of its own
    form.N3Click();
    const struct {
        const char* name;
        QKeySequence key;
        QToolButton* TForm1::*button;
    } commands[] = {{"Ctrl+N", QKeySequence(Qt::CTRL | Qt::Key_N), &TForm1::SpeedButton1},
                    {"F4", QKeySequence(Qt::Key_F4), &TForm1::SpeedButton2}};
    const struct {
        const char* name;
        QWidget* (*control)(TForm1&);
    } places[] = {{"level", [](TForm1& f) -> QWidget* { return f.RadioButton2; }},
                  {"name field", [](TForm1& f) -> QWidget* { return f.Edit1; }},
                  {"list", [](TForm1& f) -> QWidget* { return f.ListBox1; }},
                  {"board", [](TForm1& f) -> QWidget* { return f.StringGrid1; }}};
    for (const auto& command : commands)
        for (const auto& place : places) {
            SCOPED_TRACE(std::string(command.name) + " from the " + place.name);
            QWidget* control = place.control(form);
            control->setFocus(Qt::TabFocusReason);
            ASSERT_EQ(QApplication::focusWidget(), control);
            QTest::keySequence(control, command.key);
            EXPECT_EQ(QApplication::focusWidget(), form.StringGrid1);
            int blank = 0;
            while (!GivenCells[std::size_t(blank)].isEmpty())
                ++blank;
            form.StringGrid1->MoveCurrent(blank / 9, blank % 9);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_3);
            EXPECT_EQ(form.StringGrid1->Cells(blank / 9, blank % 9), QStringLiteral("3"));

            control->setFocus(Qt::MouseFocusReason);
            (form.*command.button)->click();
            EXPECT_EQ(QApplication::focusWidget(), control) << "after a click";
        }
    EXPECT_TRUE(takeMessages().isEmpty());

    // "重玩本局游戏" chosen in the menu with the keys replays the game on the board's keyboard too.
    form.RadioButton2->setFocus(Qt::TabFocusReason);
    QTimer::singleShot(0, &form, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_EQ(menu, form.PopupMenu1);
        QTest::keyClick(menu, Qt::Key_Down); // the first enabled item: 重玩本局游戏
        QTest::keyClick(menu, Qt::Key_Return);
    });
    QTest::keyClick(form.RadioButton2, Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(form.focusWidget(), form.StringGrid1);
}

// The menu key and Shift+F10 on the board open its menu at the selected cell; a right-click opens it
// at the pointer, as before.
TEST_F(MainWindow, TheMenuKeyOpensTheBoardsMenuAtTheSelectedCell) {
    TForm1 form;
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    TStringGrid* grid = form.StringGrid1;
    grid->setFocus(Qt::OtherFocusReason);
    // Cells where the menu has room below and to the right on the test screen, so that it is not
    // moved to stay on it.
    for (const QPoint cell : {QPoint(0, 0), QPoint(6, 1), QPoint(3, 2)}) {
        SCOPED_TRACE(cell.x() * 10 + cell.y());
        grid->MoveCurrent(cell.x(), cell.y());
        const QPoint at = grid->mapToGlobal(grid->CellRect(cell.x(), cell.y()).center());
        // The window system's menu key: a keyboard request where the focused control says it is.
        const test::OpenedMenu byMenuKey = test::MenuOpenedBy([&] {
            const QPoint pos = grid->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
            QContextMenuEvent request(QContextMenuEvent::Keyboard, pos, grid->mapToGlobal(pos));
            QApplication::sendEvent(grid, &request);
        });
        const test::OpenedMenu byShiftF10 =
            test::MenuOpenedBy([&] { QTest::keyClick(grid, Qt::Key_F10, Qt::ShiftModifier); });
        EXPECT_EQ(byMenuKey.menu, form.PopupMenu1);
        EXPECT_EQ(byMenuKey.pos, at);
        EXPECT_EQ(byShiftF10.pos, at);
    }
    const QPoint pointer = grid->mapToGlobal(QPoint(30, 400));
    const test::OpenedMenu byMouse = test::MenuOpenedBy([&] {
        QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(30, 400), pointer);
        QApplication::sendEvent(grid, &request);
    });
    EXPECT_EQ(byMouse.pos, pointer);
}

// Every command button names what it does and the keys that do it; the board names its entry keys.
TEST_F(MainWindow, TooltipsNameTheKeys) {
    TForm1 form;
    const struct {
        QWidget* control;
        QStringList keys;
    } cases[] = {
        {form.SpeedButton1, {"Ctrl+N", "Ctrl+V", "Ctrl+C", "Ctrl+U"}},
        {form.SpeedButton7, {"F2", "Shift+F2"}},
        {form.SpeedButton6, {"F3", "Shift+F3", "F6", "F7", "Shift+F7"}},
        {form.SpeedButton2, {"F4", "Shift+F4"}},
        {form.SpeedButton4, {"F1", "Ctrl+?", "Shift+F1"}},
        {form.SpeedButton5, {"Ctrl+Q"}},
        {form.SpeedButton8, {"Enter"}},
        {form.SpeedButton9, {"Esc"}},
        {form.SpeedButton10, {"Enter"}},
        {form.SpeedButton11, {"Esc"}},
        {form.StringGrid1,
         {"1–9", "Shift+F10", "Ctrl+Z", "Ctrl+Y", "清除当前框中数字", "Ctrl+1–9", "F8", "F9", "Shift+F9",
          "Ctrl+D"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control->accessibleName().toStdString() + " " +
                     (qobject_cast<QAbstractButton*>(c.control)
                          ? qobject_cast<QAbstractButton*>(c.control)->text().toStdString()
                          : std::string()));
        const QString tip = c.control->toolTip();
        for (const QString& key : c.keys)
            EXPECT_TRUE(tip.contains(key)) << key.toStdString() << " in " << tip.toStdString();
        // The board has the most keys of its own; the rest a few short lines.
        EXPECT_LE(tip.count(QLatin1Char('\n')), c.control == form.StringGrid1 ? 5 : 4) << "a few short lines";
    }
    // The list keeps its own tooltip.
    EXPECT_EQ(form.ListBox1->toolTip(), QStringLiteral("单击右键弹出快捷菜单"));
    // The paste key names the forms it reads.
    for (const char16_t* form_ : {u"81个字符", u"九行", u"表格线", u"逗号", u"制表符"})
        EXPECT_TRUE(form.SpeedButton1->toolTip().contains(QString::fromUtf16(form_)));
}

// Ctrl+? (the desktop's key for the list of keys) and Shift+F1 show one message with every key of the
// window in it, grouped; F1 still shows the help text alone.
TEST_F(MainWindow, TheKeyListNamesEveryKeyOfTheWindow) {
    TForm1 form;
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    for (const QKeySequence& key :
         {QKeySequence(Qt::CTRL | Qt::Key_Question), QKeySequence(Qt::SHIFT | Qt::Key_F1)}) {
        SCOPED_TRACE(key.toString().toStdString());
        QTest::keySequence(form.StringGrid1, key);
        EXPECT_EQ(takeMessages(), QStringList{KeyListText()});
    }
    const QString list = KeyListText();
    EXPECT_TRUE(list.startsWith(QStringLiteral("【开局和退出】\n")));
    for (const char16_t* group :
         {u"【填数】", u"【笔记】", u"【提示和检查】", u"【读盘】", u"【面板和对话框】"})
        EXPECT_TRUE(list.contains(QStringLiteral("\n\n") + QString::fromUtf16(group) + QLatin1Char('\n')));
    // Every key the window answers to, as the list writes it: a key added without its row fails here.
    const QList<QShortcut*> shortcuts = form.findChildren<QShortcut*>();
    EXPECT_GE(shortcuts.size(), 25);
    for (const QShortcut* shortcut : shortcuts)
        for (const QKeySequence& key : shortcut->keys()) {
            QString name = key.toString(QKeySequence::PortableText).remove(QStringLiteral("Num+"));
            static const QRegularExpression markDigit(QStringLiteral("^Ctrl\\+[1-9]$"));
            if (markDigit.match(name).hasMatch())
                name = QStringLiteral("Ctrl+1–9");
            EXPECT_TRUE(list.contains(name + QStringLiteral("：")) ||
                        list.contains(name + QStringLiteral("、")))
                << name.toStdString();
        }
}

// At start the window opens at its place where it fits on the screen, and is moved in just enough
// where it does not: the test screen is narrower than the designed place and width need.
TEST_F(MainWindow, TheWindowOpensWhollyOnTheScreen) {
    TForm1 form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QRect area = form.screen()->availableGeometry();
    const QRect designed(QPoint(192, 113), form.frameGeometry().size());
    ASSERT_FALSE(area.contains(designed)) << "the test screen has room: nothing to move";
    EXPECT_TRUE(QTest::qWaitFor([&] { return area.contains(form.frameGeometry()); }, 4000))
        << form.frameGeometry().x() << "," << form.frameGeometry().y();
    EXPECT_EQ(form.frameGeometry(), PlaceOnScreen(designed, area));
}
