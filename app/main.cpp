// Program entry: the command line's options that need no window, then the application, its title,
// the main window, the message loop.
#include "app/application.h"
#include "app/commandline.h"
#include "app/mainform.h"
#include "app/stepwords.h"
#include "platform/endsignals.h"
#include "platform/messagebox.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv) {
    const kalvo::CommandLine line = kalvo::ReadCommandLine(argc, argv, stdout, stderr);
    if (line.exitStatus)
        return *line.exitStatus;
    QApplication app(argc, argv);
    kalvo::SetUpApplication(app);
    // A logout's SIGTERM and a closed terminal's SIGHUP end the game as closing its window does. Set up
    // before the window is made: one that comes while it is made waits for the event loop. A box open
    // at that moment (its own event loop) ends with it; the quit posted as well ends the main loop when
    // the signal is read before it runs.
    kalvo::TForm1* window = nullptr;
    kalvo::EndOnSignals(&app, [&window] {
        if (window != nullptr)
            window->close();
        QCoreApplication::exit(0);
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                                  Qt::QueuedConnection);
    });
    kalvo::TForm1 form;
    window = &form;
    form.show();
    if (line.puzzle) {
        form.StartPastedPuzzle(*line.puzzle);
        // Said once, as a pasted puzzle says it.
        if (line.puzzle->several)
            kalvo::ShowMessage(&form, kalvo::SeveralSolutionsNotice());
    }
    return QApplication::exec();
}
