#include "platform/messagebox.h"

#include <QApplication>
#include <QMessageBox>

namespace kalvo {

namespace {

MessageHook& hook() {
    static MessageHook h;
    return h;
}

void show(MessageKind kind, const QString& text) {
    if (hook()) {
        hook()(kind, text);
        return;
    }
    QMessageBox box(kind == MessageKind::Error ? QMessageBox::Critical : QMessageBox::NoIcon,
                    QApplication::applicationName(), MessageDisplayText(text), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace

QString MessageDisplayText(const QString& text) {
    QString display = text;
    display.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    display.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return display;
}

void ShowMessage(const QString& text) { show(MessageKind::Message, text); }

void ShowErrorBox(const QString& text) { show(MessageKind::Error, text); }

void SetMessageHookForTesting(MessageHook h) { hook() = std::move(h); }

} // namespace kalvo
