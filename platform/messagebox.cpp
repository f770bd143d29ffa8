#include "platform/messagebox.h"

#include "platform/accessiblerole.h"
#include "platform/screenplace.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace kalvo {

namespace {

// Qt's box caps its width near half the screen and wraps longer lines there. Ours is as wide as its
// longest line needs, so a text laid out in lines (the help) keeps them; only a line wider than the
// screen still wraps.
class TMessageBox : public QMessageBox {
  public:
    using QMessageBox::QMessageBox;

  protected:
    // Ctrl+C copies the box's text, as message boxes on many desktops do: a player can keep an
    // explanation of a step, and a test can read what the box says.
    void keyPressEvent(QKeyEvent* event) override {
        if (event->matches(QKeySequence::Copy)) {
            QGuiApplication::clipboard()->setText(text());
            event->accept();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }

    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event); // lays the box out at Qt's width
        auto* label = textLabel();
        if (label == nullptr || !label->wordWrap())
            return; // Qt's layout already shows every line whole
        const QPoint centre = frameGeometry().center();
        linesKept_ = keepLinesWhole();
        if (linesKept_)
            recentre(centre);
    }

    // Qt lays the box out again, capped and wrapped, at every layout request; once the lines are
    // known to fit, they stay whole.
    bool event(QEvent* event) override {
        if (event->type() != QEvent::LayoutRequest || !linesKept_)
            return QMessageBox::event(event);
        const bool handled = QDialog::event(event);
        keepLinesWhole();
        return handled;
    }

  private:
    QLabel* textLabel() const { return findChild<QLabel*>(QStringLiteral("qt_msgbox_label")); }

    // Sizes the box to its unwrapped text when that fits on the screen; otherwise leaves Qt's wrapping.
    bool keepLinesWhole() {
        auto* label = textLabel();
        if (label == nullptr || layout() == nullptr || screen() == nullptr)
            return false;
        const bool wrapped = label->wordWrap();
        label->setWordWrap(false);
        layout()->activate();
        const int frame = frameGeometry().width() - geometry().width();
        const int width = layout()->totalMinimumSize().width();
        if (width + frame > screen()->availableGeometry().width()) {
            label->setWordWrap(wrapped);
            return false;
        }
        const int height = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width)
                                                         : layout()->totalMinimumSize().height();
        setFixedSize(width, height);
        return true;
    }

    // The wider box centred where Qt centred the narrower one, and kept on the screen.
    void recentre(QPoint centre) {
        QRect placed(QPoint(), frameSize());
        placed.moveCenter(centre);
        move(PlaceOnScreen(placed, screen()->availableGeometry()).topLeft());
    }

    bool linesKept_ = false;
};

// A box that screen readers read as a message: a dialog with its caption, the text as its
// description. Readers read a dialog's text from its labels only when the text has a few words
// between spaces, which Chinese has not.
void readAsMessage(QMessageBox& box) {
    SetAccessibleRole(&box, QAccessible::Dialog);
    box.setAccessibleDescription(box.text());
}

MessageHook& hook() {
    static MessageHook h;
    return h;
}

// A box of ours gives the keyboard back to the window it stood over. The window manager hands the
// focus back as the box goes; the box is destroyed at once after it is hidden, and where that hand-back
// is lost, no window would take the next keys. Once the box's last events are handled, a window left
// without the keyboard asks for it.
void GiveBackTheKeyboard(QWidget* parent) {
    if (parent == nullptr)
        return;
    QTimer::singleShot(0, parent, [window = QPointer<QWidget>(parent)] {
        if (window && window->isVisible() && QApplication::activeWindow() == nullptr)
            window->activateWindow();
    });
}

bool& testAnswer() {
    static bool goOn = false;
    return goOn;
}

void show(QWidget* owner, MessageKind kind, const QString& text) {
    QWidget* parent = BoxParent(owner);
    if (hook()) {
        hook()(kind, text, parent);
        return;
    }
    TMessageBox box(kind == MessageKind::Error ? QMessageBox::Critical : QMessageBox::NoIcon,
                    QApplication::applicationName(), MessageDisplayText(text), QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    // Qt makes every message box an alert, which readers begin with "alert"; only the error box is one.
    if (kind != MessageKind::Error)
        readAsMessage(box);
    KeepOnScreen(&box);
    box.exec();
    GiveBackTheKeyboard(parent);
}

} // namespace

bool AskBeforeDoing(QWidget* owner, const QString& text, const QString& doIt, const QString& dont) {
    QWidget* parent = BoxParent(owner);
    if (hook()) {
        hook()(MessageKind::Question, text, parent);
        return testAnswer();
    }
    TMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), MessageDisplayText(text),
                    QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    readAsMessage(box);
    QPushButton* yes = box.addButton(doIt, QMessageBox::AcceptRole);
    QPushButton* no = box.addButton(dont, QMessageBox::RejectRole);
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    KeepOnScreen(&box);
    box.exec();
    GiveBackTheKeyboard(parent);
    return box.clickedButton() == yes;
}

QWidget* BoxParent(QWidget* owner) {
    QWidget* window = owner != nullptr ? owner->window() : nullptr;
    while (window != nullptr && !window->isVisible() && window->parentWidget() != nullptr)
        window = window->parentWidget()->window();
    return window;
}

QString MessageDisplayText(const QString& text) {
    QString display = text;
    display.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    display.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return display;
}

void ShowMessage(QWidget* owner, const QString& text) {
    show(owner, MessageKind::Message, text);
}

void ShowErrorBox(QWidget* owner, const QString& text) {
    show(owner, MessageKind::Error, text);
}

void SetMessageHookForTesting(MessageHook h) {
    hook() = std::move(h);
    testAnswer() = false;
}

void SetQuestionAnswerForTesting(bool goOn) {
    testAnswer() = goOn;
}

} // namespace kalvo
