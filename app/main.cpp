#include "program.h"
#include "qmlpanelhost.h"
#include "qtfrench.h"
#include "quitsignals.h"
#include "ulanceur.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("Bralune"));
    application.setQuitOnLastWindowClosed(false);  // the launcher decides when the program ends
    installQtFrench(application);                  // without the file, Qt's texts stay English
    useSoftwarePanelRenderer();                    // before the windows create their panels

    BoxDialogs dialogs;
    RandomSource random;
    Program program(dialogs, random);
    TFormLanceur &launcher = *program.FormLanceur;

    // SIGTERM, SIGINT, SIGHUP and the end of the desktop session close every
    // box and window and end the program.
    QuitSignals quitSignals([&launcher] { launcher.quitProgram(); });
    QObject::connect(&application, &QGuiApplication::commitDataRequest, &launcher,
                     [&launcher](QSessionManager &) { launcher.quitProgram(); });

    launcher.show();
    return application.exec();
}
