#include "app/application.h"

#include "platform/accessibilitybus.h"
#include "platform/fonts.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace kalvo {

void SetUpApplication(QApplication& app) {
    QApplication::setApplicationName(QString::fromLatin1(ApplicationTitle));
    StartAccessibilityBridge([&app] {
        // Qt's own texts (the message box's "确定") in the game's language.
        auto* translator = new QTranslator(&app);
        if (translator->load(QStringLiteral("qtbase_zh_CN"),
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QApplication::installTranslator(translator);
        InstallFontSubstitutes();
    });
}

} // namespace kalvo
