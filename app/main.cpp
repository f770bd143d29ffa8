// Program entry: the application, its title, the main window, the message loop.
#include "app/application.h"
#include "app/mainform.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    kalvo::SetUpApplication(app);
    kalvo::TForm1 form;
    form.show();
    return QApplication::exec();
}
