// Program entry: the command line's options that need no window, then the application, its title,
// the main window, the message loop.
#include "app/application.h"
#include "app/commandline.h"
#include "app/mainform.h"
#include "app/stepwords.h"
#include "platform/messagebox.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv) {
    const kalvo::CommandLine line = kalvo::ReadCommandLine(argc, argv, stdout, stderr);
    if (line.exitStatus)
        return *line.exitStatus;
    QApplication app(argc, argv);
    kalvo::SetUpApplication(app);
    kalvo::TForm1 form;
    form.show();
    if (line.puzzle) {
        form.StartPastedPuzzle(*line.puzzle);
        // Said once, as a pasted puzzle says it.
        if (line.puzzle->several)
            kalvo::ShowMessage(&form, kalvo::SeveralSolutionsNotice());
    }
    return QApplication::exec();
}
