// Program entry: the command line's options that need no window, then the application, its title,
// the main window, the message loop.
#include "app/application.h"
#include "app/commandline.h"
#include "app/mainform.h"
#include "app/playoptions.h"
#include "app/stepwords.h"
#include "platform/endsignals.h"
#include "platform/inifile.h"
#include "platform/messagebox.h"
#include "saves/keptgame.h"
#include "saves/records.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv) {
    const kalvo::CommandLine line = kalvo::ReadCommandLine(argc, argv, stdout, stderr);
    if (line.exitStatus)
        return *line.exitStatus;
    if (line.record) {
        // Only to know where the files live.
        QCoreApplication core(argc, argv);
        const QByteArray table =
            kalvo::RecordTable(kalvo::ReadRecord(kalvo::RecordFileName())).toUtf8() + '\n';
        std::fwrite(table.constData(), 1, std::size_t(table.size()), stdout);
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
    if (line.resume) {
        // Refused before anything is shown, and without a display, so that a script can tell.
        QCoreApplication core(argc, argv);
        const kalvo::KeptRead kept = kalvo::ReadKeptGame(kalvo::IniFile(kalvo::KeptGameFileName()));
        if (kept.status != kalvo::KeptStatus::Kept) {
            const QString words = kept.status == kalvo::KeptStatus::None ? kalvo::NoKeptGameMessage()
                                                                         : kalvo::DamagedKeptGameMessage();
            std::fprintf(stderr, "kalvo: %s\n", words.toUtf8().constData());
            return 2;
        }
    }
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
    } else if (line.resume) {
        form.ResumeKey();
    } else if (kalvo::ResumeAtStart()) {
        form.ResumeAtStartup();
    }
    return QApplication::exec();
}
