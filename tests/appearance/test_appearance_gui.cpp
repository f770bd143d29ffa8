// The window side of appearance and help: the painted gradient, start-up's reading of the settings,
// the settings dialog and its two menu commands, and the help box.
#include "app/gamestate.h"
#include "app/mainform.h"
#include "appearance/colorbox.h"
#include "appearance/gradient.h"
#include "appearance/gradientsettings.h"
#include "appearance/helptext.h"
#include "appearance/shezhi.h"
#include "platform/colortext.h"
#include "platform/inifile.h"
#include "support/testenv.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>

using namespace kalvo;
using kalvo::test::KalvoTest;
using kalvo::test::ReadBytes;
using kalvo::test::WriteBytes;

namespace {

const QString Saved = QStringLiteral("保存完成，下次启动时更改生效！");
const QString Restored = QStringLiteral("恢复完成，下次启动时更改生效！");

class Appearance : public KalvoTest {
  protected:
    // The saves file as start-up finds it, then the main window.
    void start(const QByteArray& savesFile = QByteArray()) {
        if (!savesFile.isNull())
            WriteBytes(file(QStringLiteral("inzuvo.ini")), savesFile);
        form = std::make_unique<TForm1>();
    }
    QString stored(const char* key) const {
        return IniFile(file(QStringLiteral("inzuvo.ini")))
            .ReadString(QStringLiteral("jbcolor"), QLatin1String(key), QStringLiteral("<missing>"));
    }
    std::unique_ptr<TForm1> form;
};

// What the window's own paint puts on its client area, without its child controls.
QImage paintedBackground(TForm1& window) {
    QImage image(window.size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    window.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

// --- The painted gradient ----------------------------------------------------------------------

TEST_F(Appearance, EveryPixelOfTheClientAreaHasItsBandColour) {
    for (const int direction : {0, 1, 7}) {
        SCOPED_TRACE(direction);
        start(QStringLiteral("[jbcolor]\r\nqishi=clBtnFace\r\nzhongzhi=clAqua\r\nfangxian=%1\r\n")
                  .arg(direction)
                  .toLatin1());
        // Shown, the window has a frame, so its outer size and its client area differ.
        form->show();
        const QImage image = paintedBackground(*form);
        const QRect outer = form->frameGeometry();
        const int n = direction == 0 ? outer.width() : outer.height();
        ASSERT_GE(n, direction == 0 ? image.width() : image.height());
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const TColor band = GradientBandColor(clBtnFace, clAqua, direction == 0 ? x : y, n);
                ASSERT_EQ(image.pixel(x, y), qRgb(RedOf(band), GreenOf(band), BlueOf(band))) << x << "," << y;
            }
        // The system colour paints as its low bytes.
        EXPECT_EQ(image.pixel(0, 0), qRgb(15, 0, 0));
    }
}

TEST_F(Appearance, WithoutASavesFileTheWindowRunsHorizontallyFromCreamToPurple) {
    start();
    EXPECT_TRUE(takeMessages().isEmpty());
    const QImage image = paintedBackground(*form);
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 251, 240));
    EXPECT_EQ(image.pixel(0, image.height() - 1), qRgb(255, 251, 240));
    const int n = form->frameGeometry().width();
    const TColor last = GradientBandColor(clCream, clPurple, image.width() - 1, n);
    EXPECT_EQ(image.pixel(image.width() - 1, 0), qRgb(RedOf(last), GreenOf(last), BlueOf(last)));
}

// A repaint of part of the window (a child control's, an uncovered corner) paints that part exactly
// as a full paint does, at every device pixel ratio: at a ratio of 1 the bands come as one tiled
// row, scaled they are filled one by one, and only the bands the part reaches are drawn.
TEST_F(Appearance, APartialRepaintPaintsItsPartAsAFullPaintDoes) {
    struct Case {
        qreal ratio;
        int direction;
    };
    const QList<QRect> parts = {QRect(0, 0, 619, 494), QRect(101, 37, 3, 200), QRect(333, 0, 1, 494),
                                QRect(617, 491, 2, 3), QRect(0, 250, 619, 1),  QRect(480, 10, 139, 40)};
    for (const Case& c :
         {Case{1.0, 0}, Case{1.0, 1}, Case{2.0, 0}, Case{1.5, 0}, Case{1.5, 1}, Case{1.25, 0}}) {
        start(QStringLiteral("[jbcolor]\r\nqishi=clRed\r\nzhongzhi=clAqua\r\nfangxian=%1\r\n")
                  .arg(c.direction)
                  .toLatin1());
        form->show();
        const QSize pixels = (QSizeF(form->size()) * c.ratio).toSize();
        auto paint = [&](const QRegion& part) {
            QImage image(pixels, QImage::Format_RGB32);
            image.setDevicePixelRatio(c.ratio);
            image.fill(Qt::black); // no band is black
            // A part lands with its top left corner at the offset given.
            form->render(&image, part.boundingRect().topLeft(), part, QWidget::RenderFlags());
            return image;
        };
        const QImage full = paint(QRegion());
        for (const QRect& part : parts) {
            SCOPED_TRACE(testing::Message()
                         << "ratio " << c.ratio << ", direction " << c.direction << ", part " << part.x()
                         << "," << part.y() << " " << part.width() << "x" << part.height());
            const QImage partial = paint(part);
            // Every device pixel whose centre lies inside the part is painted, and as the full paint has
            // it; one whose centre is on the part's edge may go either way.
            const QRectF d(QPointF(part.topLeft()) * c.ratio, QSizeF(part.size()) * c.ratio);
            auto inside = [&](int x, int y) {
                return x + 0.5 > d.left() && x + 0.5 < d.right() && y + 0.5 > d.top() && y + 0.5 < d.bottom();
            };
            int painted = 0;
            for (int y = 0; y < pixels.height(); ++y)
                for (int x = 0; x < pixels.width(); ++x) {
                    const QRgb p = partial.pixel(x, y);
                    if (inside(x, y) || p != qRgb(0, 0, 0)) {
                        ASSERT_EQ(p, full.pixel(x, y)) << x << "," << y;
                    }
                    painted += p != qRgb(0, 0, 0);
                }
            EXPECT_GT(painted, 0);
        }
    }
}

// --- Start-up -----------------------------------------------------------------------------------

struct StartupCase {
    const char* what;
    const char* file;
    TColor start;
    TColor end;
    int direction;
};

class AppearanceStartup : public Appearance, public ::testing::WithParamInterface<StartupCase> {};

TEST_P(AppearanceStartup, ReadsTheSettingsSilently) {
    const StartupCase& c = GetParam();
    start(QByteArray(c.file));
    EXPECT_TRUE(takeMessages().isEmpty()) << c.what;
    EXPECT_EQ(GradientStartColor, c.start) << c.what;
    EXPECT_EQ(GradientEndColor, c.end) << c.what;
    EXPECT_EQ(GradientDirection, c.direction) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Startup, AppearanceStartup,
    ::testing::Values(
        StartupCase{"stored values", "[jbcolor]\r\nqishi=clRed\r\nzhongzhi=$00123456\r\nfangxian=1\r\n",
                    clRed, 0x00123456, 1},
        StartupCase{"texts with no colour value, direction 0x1",
                    "[jbcolor]\r\nqishi=$junk\r\nzhongzhi=\r\nfangxian=0x1\r\n", clCream, clPurple, 1},
        StartupCase{"direction abc", "[jbcolor]\r\nqishi=clNone\r\nfangxian=abc\r\n", clNone, clPurple, 0},
        StartupCase{"direction -1", "[jbcolor]\r\nfangxian=-1\r\n", clCream, clPurple, -1}));

// --- The settings dialog ------------------------------------------------------------------------

TEST_F(Appearance, DialogIsBuiltAsDesignedAndShowsTheStartUpValues) {
    start();
    TForm2 dialog(form.get());
    EXPECT_EQ(Form2, &dialog);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("设置"));
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.Label1->text(), QStringLiteral("时间颜色设置"));
    EXPECT_EQ(dialog.SpeedButton1->text(), QStringLiteral("恢复默认"));
    EXPECT_EQ(dialog.SpeedButton8->text(), QStringLiteral("保存设置"));
    EXPECT_EQ(dialog.SpeedButton7->text(), QStringLiteral("离开退出"));
    for (const QToolButton* b : {dialog.SpeedButton1, dialog.SpeedButton8, dialog.SpeedButton7})
        EXPECT_FALSE(b->icon().pixmap(16, 16).isNull()) << b->text().toStdString();
    EXPECT_TRUE(dialog.ComboBox1->isEditable());
    ASSERT_EQ(dialog.ComboBox1->count(), 2);
    EXPECT_EQ(dialog.ComboBox1->itemText(1), QStringLiteral("垂直渐变"));
    ASSERT_EQ(dialog.ColorBox1->count(), 50);
    EXPECT_FALSE(dialog.ColorBox1->itemIcon(0).isNull());
    EXPECT_EQ(dialog.ColorBox1->findText(QStringLiteral("clNone")), -1);
    EXPECT_EQ(dialog.ColorBox1->findText(QStringLiteral("clDefault")), -1);

    EXPECT_EQ(dialog.ColorBox1->currentText(), QStringLiteral("clCream"));
    EXPECT_EQ(dialog.ColorBox2->currentText(), QStringLiteral("clPurple"));
    EXPECT_EQ(dialog.ComboBox1->currentText(), QStringLiteral("水平渐变"));
    EXPECT_EQ(dialog.SelectedDirection(), 0);
}

TEST_F(Appearance, SaveStoresTheChoiceForTheNextStartOnly) {
    start("[jbcolor]\r\nqishi=clBtnFace\r\nzhongzhi=clAqua\r\nfangxian=1\r\n");
    {
        TForm2 dialog(form.get());
        EXPECT_EQ(dialog.ColorBox1->Selected(), clBtnFace);
        EXPECT_EQ(dialog.ComboBox1->currentIndex(), 1);
        dialog.ColorBox1->SetSelected(clRed);
        dialog.ColorBox2->SetSelected(0x00A4A0A0); // clMedGray
        dialog.ComboBox1->setCurrentIndex(0);
        dialog.SpeedButton8->click();
        EXPECT_EQ(takeMessages(), QStringList{Saved});
        EXPECT_EQ(stored("qishi"), QStringLiteral("clRed"));
        EXPECT_EQ(stored("zhongzhi"), QStringLiteral("clMedGray"));
        EXPECT_EQ(stored("fangxian"), QStringLiteral("0"));
        EXPECT_EQ(Form2, &dialog) << "the dialog stays";
    }
    EXPECT_EQ(Form2, nullptr);
    // The running window and a dialog made again keep what start-up read.
    EXPECT_EQ(GradientStartColor, clBtnFace);
    EXPECT_EQ(GradientDirection, 1);
    TForm2 again(form.get());
    EXPECT_EQ(again.ColorBox1->currentText(), QStringLiteral("clBtnFace"));
    EXPECT_EQ(again.ComboBox1->currentIndex(), 1);
}

TEST_F(Appearance, ValuesNoEntryHasLeaveNoSelectionAndSaveAsScrollBarAndMinusOne) {
    for (const char* stored : {"clNone", "clDefault", "$00123456"}) {
        SCOPED_TRACE(stored);
        start(QByteArray("[jbcolor]\r\nqishi=") + stored + "\r\nzhongzhi=" + stored + "\r\nfangxian=7\r\n");
        TForm2 dialog(form.get());
        EXPECT_EQ(dialog.ColorBox1->currentIndex(), -1);
        EXPECT_EQ(dialog.ColorBox2->currentIndex(), -1);
        EXPECT_EQ(dialog.ColorBox1->Selected(), clScrollBar);
        EXPECT_EQ(dialog.ComboBox1->currentIndex(), -1);
        dialog.SpeedButton8Click();
        EXPECT_EQ(this->stored("qishi"), QStringLiteral("clScrollBar"));
        EXPECT_EQ(this->stored("zhongzhi"), QStringLiteral("clScrollBar"));
        EXPECT_EQ(this->stored("fangxian"), QStringLiteral("-1"));
        takeMessages();
    }
}

TEST_F(Appearance, TheDirectionIsTheEntryThatTheEditableTextNames) {
    start();
    TForm2 dialog(form.get());
    dialog.ComboBox1->lineEdit()->setText(QStringLiteral("垂直渐变"));
    EXPECT_EQ(dialog.SelectedDirection(), 1);
    dialog.ComboBox1->lineEdit()->setText(QStringLiteral("abc"));
    EXPECT_EQ(dialog.SelectedDirection(), -1);
    dialog.SpeedButton8Click();
    EXPECT_EQ(stored("fangxian"), QStringLiteral("-1"));
    EXPECT_EQ(dialog.ComboBox1->count(), 2) << "typing adds no entry";
}

TEST_F(Appearance, RestoreStoresTheDefaultsAndLeavesTheControls) {
    start("[jbcolor]\r\nqishi=clRed\r\nzhongzhi=clLime\r\nfangxian=0\r\n");
    TForm2 dialog(form.get());
    dialog.SpeedButton1->click();
    EXPECT_EQ(takeMessages(), QStringList{Restored});
    EXPECT_EQ(stored("qishi"), QStringLiteral("clCream"));
    EXPECT_EQ(stored("zhongzhi"), QStringLiteral("clPurple"));
    EXPECT_EQ(stored("fangxian"), QStringLiteral("1"));
    EXPECT_EQ(dialog.ColorBox1->currentText(), QStringLiteral("clRed"));
    EXPECT_EQ(dialog.ComboBox1->currentIndex(), 0);
}

TEST_F(Appearance, SetColoursShowsTheDialogModallyAndDestroysItWhenClosed) {
    start();
    bool seenModal = false;
    QTimer::singleShot(0, [&] {
        ASSERT_NE(Form2, nullptr);
        seenModal = Form2->isVisible() && Form2->isModal() && Form2->parentWidget() == form.get();
        Form2->SpeedButton7->click(); // 离开退出
    });
    form->N5->trigger();
    EXPECT_TRUE(seenModal);
    EXPECT_EQ(Form2, nullptr);
    EXPECT_TRUE(form->findChildren<TForm2*>().isEmpty());
    EXPECT_TRUE(takeMessages().isEmpty());
}

TEST_F(Appearance, DefaultColoursShowOnlyTheMessageAndStoreTheDefaults) {
    start("[jbcolor]\r\nqishi=clRed\r\n");
    bool dialogHidden = false;
    SetMessageHookForTesting([&](MessageKind kind, const QString& text, QWidget* parent) {
        dialogHidden = Form2 != nullptr && !Form2->isVisible();
        messages.push_back({kind, text, parent});
    });
    form->N6->trigger();
    EXPECT_EQ(takeMessages(), QStringList{Restored});
    EXPECT_TRUE(dialogHidden);
    EXPECT_EQ(Form2, nullptr);
    EXPECT_EQ(ReadBytes(file(QStringLiteral("inzuvo.ini"))),
              QByteArray("[jbcolor]\r\nqishi=clCream\r\nzhongzhi=clPurple\r\nfangxian=1\r\n"));
    EXPECT_EQ(GradientStartColor, clRed) << "the running window keeps its gradient";
}

TEST_F(Appearance, AFailingWriteShowsTheErrorNamingTheFileAndNoConfirmation) {
    start();
    const QString unwritable = folder() + QStringLiteral("gone/inzuvo.ini");
    SaveFile = std::make_unique<IniFile>(unwritable);
    auto onlyTheError = [&] {
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].kind, MessageKind::Error);
        EXPECT_TRUE(messages[0].text.contains(unwritable)) << messages[0].text.toStdString();
        messages.clear();
    };
    form->N6->trigger();
    onlyTheError();
    EXPECT_EQ(Form2, nullptr);
    TForm2 dialog(form.get());
    dialog.SpeedButton8->click();
    onlyTheError();
    dialog.SpeedButton1->click();
    onlyTheError();
}

TEST_F(Appearance, WithoutASavesFileTheColourCommandsSaySoAndStoreNothing) {
    start();
    SaveFile.reset(); // as after a start-up that stopped at its first step
    form->N6->trigger();
    EXPECT_EQ(takeMessages(), QStringList{NoSettingsFileMessage()});
    EXPECT_EQ(Form2, nullptr);
    TForm2 dialog(form.get());
    dialog.SpeedButton8->click();
    EXPECT_EQ(takeMessages(), QStringList{NoSettingsFileMessage()});
    dialog.SpeedButton1->click();
    EXPECT_EQ(takeMessages(), QStringList{NoSettingsFileMessage()});
    EXPECT_EQ(dialog.ColorBox1->Selected(), clCream) << "the dialog keeps its choice";
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("inzuvo.ini"))));
}

// The dialog's three buttons never take the focus; Ctrl+S, Ctrl+R and Esc press them from whichever
// box has it, and do what a click does: the same file, the same message, the dialog left open or closed.
TEST_F(Appearance, TheDialogsKeysPressItsButtons) {
    const struct {
        const char* name;
        QKeySequence key;
        QToolButton* TForm2::*button;
        QStringList messages;
        bool closes;
    } cases[] = {
        {"Ctrl+S 保存设置", QKeySequence(Qt::CTRL | Qt::Key_S), &TForm2::SpeedButton8, {Saved}, false},
        {"Ctrl+R 恢复默认", QKeySequence(Qt::CTRL | Qt::Key_R), &TForm2::SpeedButton1, {Restored}, false},
        {"Esc 离开退出", QKeySequence(Qt::Key_Escape), &TForm2::SpeedButton7, {}, true},
    };
    struct Outcome {
        QByteArray file;
        QStringList messages;
        bool stillOpen;
        bool firstFocusOnColorBox1;
    };
    // The dialog opened from the menu, a colour chosen, then the key on the box given (or the click).
    auto run = [&](const auto& c, QWidget* (*box)(TForm2&)) {
        QFile::remove(file(QStringLiteral("inzuvo.ini")));
        Outcome o{};
        QTimer::singleShot(0, form.get(), [&] {
            TForm2& dialog = *Form2;
            QApplication::setActiveWindow(&dialog);
            o.firstFocusOnColorBox1 = dialog.focusWidget() == dialog.ColorBox1;
            dialog.ColorBox1->SetSelected(clNavy);
            if (box) {
                QWidget* target = box(dialog);
                target->setFocus(Qt::OtherFocusReason);
                QTest::keySequence(QApplication::focusWidget(), c.key);
            } else {
                (dialog.*c.button)->click();
            }
            o.stillOpen = Form2 != nullptr && Form2->isVisible();
            o.messages = takeMessages();
            if (o.stillOpen)
                Form2->SpeedButton7->click();
        });
        form->N5->trigger();
        o.file = ReadBytes(file(QStringLiteral("inzuvo.ini")));
        return o;
    };
    start();
    form->show();
    QWidget* (*const boxes[])(TForm2&) = {[](TForm2& d) -> QWidget* { return d.ColorBox1; },
                                          [](TForm2& d) -> QWidget* { return d.ComboBox1->lineEdit(); }};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome byClick = run(c, nullptr);
        EXPECT_EQ(byClick.messages, c.messages);
        EXPECT_EQ(byClick.stillOpen, !c.closes);
        for (auto* box : boxes) {
            const Outcome byKey = run(c, box);
            EXPECT_EQ(byKey.file, byClick.file);
            EXPECT_EQ(byKey.messages, byClick.messages);
            EXPECT_EQ(byKey.stillOpen, byClick.stillOpen);
            EXPECT_TRUE(byKey.firstFocusOnColorBox1) << "the dialog opens with the focus on its first box";
        }
    }
}

// --- Help ---------------------------------------------------------------------------------------

TEST_F(Appearance, HelpShowsTheTextWithItsCarriageReturnsAsLineBreaks) {
    start();
    form->SpeedButton4->click();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, MessageKind::Message);
    EXPECT_EQ(messages[0].text, HelpText()) << "the box is given the text with its CRs";
    messages.clear();

    // A real box: each CR must come out as a line break, with nothing else changed.
    SetMessageHookForTesting({});
    QString shown;
    QString caption;
    QMessageBox::Icon icon = QMessageBox::Warning;
    int buttons = 0;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                shown = box->text();
                caption = box->windowTitle();
                icon = box->icon();
                buttons = int(box->buttons().size());
                box->accept();
            }
    });
    form->SpeedButton4->click();
    QString expected = HelpText();
    expected.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(shown.count(QLatin1Char('\n')), 22);
    EXPECT_FALSE(shown.contains(QLatin1Char('\r')));
    EXPECT_EQ(caption, QStringLiteral("Kalvo"));
    EXPECT_EQ(icon, QMessageBox::NoIcon);
    EXPECT_EQ(buttons, 1);
}

// How a real box lays out a text: whether its label wraps, the widest line against the label's room,
// and the box's outer width against the screen's.
struct BoxLayout {
    bool wraps = true;
    int widestLine = 0;
    int room = 0;
    int outerWidth = 0;
    int innerWidth = 0;
    int screenWidth = 0;
    QRect frame; // where the box stands on the screen, its frame included
};

// Shows the text in a real box, or lets `open` show one, and reads how the box laid it out.
BoxLayout layOut(const QString& text, const std::function<void()>& open = {}) {
    SetMessageHookForTesting({});
    BoxLayout seen;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        // Qt lays the box out again at each layout request; what counts is what stays after them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        seen.wraps = label->wordWrap();
        for (const QString& line : box->text().split(QLatin1Char('\n')))
            seen.widestLine = std::max(seen.widestLine, label->fontMetrics().horizontalAdvance(line));
        seen.room = label->contentsRect().width();
        seen.outerWidth = box->frameGeometry().width();
        seen.innerWidth = box->width();
        seen.screenWidth = box->screen()->availableGeometry().width();
        seen.frame = box->frameGeometry();
        box->accept();
    });
    if (open)
        open();
    else
        ShowMessage(nullptr, text);
    return seen;
}

TEST_F(Appearance, HelpLinesAreNeverWrappedWhereTheScreenHasRoom) {
    start();
    const BoxLayout help = layOut(HelpText());
    ASSERT_GE(help.screenWidth, 800) << "the test screen is narrower than the game supports";
    EXPECT_FALSE(help.wraps);
    EXPECT_LE(help.widestLine, help.room);
    EXPECT_LE(help.outerWidth, help.screenWidth);

    // A line wider than the screen still wraps, inside the screen.
    const BoxLayout tooWide = layOut(QString(300, QChar(0x5B57)));
    EXPECT_TRUE(tooWide.wraps);
    EXPECT_LE(tooWide.outerWidth, tooWide.screenWidth);
}

// The help box, widened to its longest line, opens centred over the main window, as Qt centres its
// narrower box: with the window in the middle of the screen and away from it, so that centring on
// the screen is not taken for centring on the window.
TEST_F(Appearance, TheWidenedHelpBoxOpensCentredOverTheMainWindow) {
    start();
    form->show();
    const QRect area = form->screen()->availableGeometry();
    for (const QPoint offset : {QPoint(0, 0), QPoint(-60, 40)}) {
        SCOPED_TRACE(offset.x());
        QRect placed = form->frameGeometry();
        placed.moveCenter(area.center() + offset);
        form->move(placed.topLeft());
        // The offscreen platform hands the activation back to no window when a box closes.
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        const QPoint windowCentre = form->geometry().center();
        const BoxLayout help = layOut(QString(), [&] { form->SpeedButton4->click(); });
        EXPECT_FALSE(help.wraps);
        // The whole box is on the screen, so nothing moved it there from its centred place.
        ASSERT_TRUE(area.contains(help.frame)) << help.frame.x() << "," << help.frame.y();
        EXPECT_LE((help.frame.center() - windowCentre).manhattanLength(), 2)
            << help.frame.center().x() << "," << help.frame.center().y() << " against " << windowCentre.x()
            << "," << windowCentre.y();
    }
}

// The box keeps a line whole only while the line, the box's margins and its frame fit on the screen.
// Two lines on either side of that edge: one whose box with its frame just fits stays whole, one whose
// box is narrower than the screen only without its frame wraps, and the box fits the screen.
TEST_F(Appearance, ABoxThatFitsTheScreenOnlyWithoutItsFrameWraps) {
    start();
    // What the box adds to its line: margins inside, the frame outside, measured on a line that fits.
    const QString probe = QString(30, QChar(0x5B57));
    const BoxLayout measured = layOut(probe);
    ASSERT_FALSE(measured.wraps);
    const int margins = measured.innerWidth - measured.widestLine;
    const int frame = measured.outerWidth - measured.innerWidth;
    ASSERT_GT(frame, 0) << "the platform draws no frame, so there is no edge to test";
    const int screen = measured.screenWidth;
    const QFontMetrics metrics = [&] {
        QMessageBox box;
        box.setText(probe);
        return box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->fontMetrics();
    }();

    // The longest line of wide and narrow characters whose width is at most `limit`.
    auto lineUpTo = [&](int limit) {
        QString line;
        for (const QChar c : {QChar(0x5B57), QChar(u'0'), QChar(u'i'), QChar(u'.'), QChar(u'\'')})
            while (metrics.horizontalAdvance(line + c) <= limit)
                line += c;
        return line;
    };
    const QString fits = lineUpTo(screen - margins - frame);
    const QString tooWide = lineUpTo(screen - margins);
    ASSERT_GT(metrics.horizontalAdvance(tooWide) + margins + frame, screen);
    ASSERT_LE(metrics.horizontalAdvance(tooWide) + margins, screen);

    const BoxLayout whole = layOut(fits);
    EXPECT_FALSE(whole.wraps);
    EXPECT_LE(whole.outerWidth, whole.screenWidth);
    const BoxLayout wrapped = layOut(tooWide);
    EXPECT_TRUE(wrapped.wraps);
    EXPECT_LE(wrapped.outerWidth, wrapped.screenWidth);
}

// Entries as high as the boxes were designed with: 16 pixels for colours, 13 for directions, and
// sharp swatches at twice the pixel density.
TEST_F(Appearance, DropDownEntriesHaveTheirDesignedHeights) {
    start();
    TForm2 dialog(form.get());
    for (auto [box, height] :
         {std::pair<QComboBox*, int>{dialog.ColorBox1, 16}, {dialog.ColorBox2, 16}, {dialog.ComboBox1, 13}}) {
        SCOPED_TRACE(box->accessibleName().toStdString());
        box->showPopup();
        for (int row = 0; row < box->count(); ++row)
            EXPECT_EQ(box->view()->visualRect(box->model()->index(row, 0)).height(), height) << row;
        box->hidePopup();
    }
    const int white = dialog.ColorBox1->findText(QStringLiteral("clWhite"));
    const QImage sharp = dialog.ColorBox1->itemIcon(white).pixmap(QSize(16, 12), 2.0).toImage();
    EXPECT_EQ(sharp.size(), QSize(32, 24));
    EXPECT_EQ(sharp.pixelColor(0, 0), QColor(Qt::black));
    EXPECT_EQ(sharp.pixelColor(1, 1), QColor(Qt::white)) << "the frame is one device pixel wide";
    EXPECT_EQ(sharp.pixelColor(31, 23), QColor(Qt::black));
}

} // namespace

// The settings dialog shows where the keyboard is from the moment it opens: its first colour box,
// which has the keyboard, looks as it does once Tab has gone away and come back, focus frame and all.
// Its buttons name their keys.
TEST_F(Appearance, TheSettingsDialogShowsWhereTheKeyboardIsFromTheStart) {
    start();
    form->show();
    bool ran = false;
    QTimer::singleShot(0, [&] {
        ran = true;
        QApplication::setActiveWindow(Form2);
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form2));
        TColorBox* first = Form2->ColorBox1;
        EXPECT_EQ(QApplication::focusWidget(), first);
        const QImage opened = first->grab().toImage();
        QTest::keyClick(first, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), Form2->ColorBox2);
        QTest::keyClick(Form2->ColorBox2, Qt::Key_Backtab);
        ASSERT_EQ(QApplication::focusWidget(), first);
        EXPECT_TRUE(opened == first->grab().toImage());
        EXPECT_TRUE(Form2->SpeedButton8->toolTip().contains(QStringLiteral("Ctrl+S")));
        EXPECT_TRUE(Form2->SpeedButton1->toolTip().contains(QStringLiteral("Ctrl+R")));
        EXPECT_TRUE(Form2->SpeedButton7->toolTip().contains(QStringLiteral("Esc")));
        Form2->SpeedButton7->click();
    });
    form->N5->trigger();
    EXPECT_TRUE(ran);
}
