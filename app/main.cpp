#include "program.h"
#include "ulanceur.h"

#include <QApplication>
#include <QSocketNotifier>

#include <csignal>
#include <unistd.h>

namespace {

int signalPipe[2] = {-1, -1};

void onTerminate(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("Bralune"));
    application.setQuitOnLastWindowClosed(false);  // the launcher decides when the program ends

    BoxDialogs dialogs;
    RandomSource random;
    Program program(dialogs, random);
    TFormLanceur &launcher = *program.FormLanceur;

    // SIGTERM and the end of the desktop session end the program as "Quitter" does.
    if (::pipe(signalPipe) == 0) {
        auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &application);
        QObject::connect(notifier, &QSocketNotifier::activated, &launcher, [&launcher] {
            char byte;
            [[maybe_unused]] const auto got = ::read(signalPipe[0], &byte, 1);
            launcher.quitProgram();
        });
        std::signal(SIGTERM, onTerminate);
        std::signal(SIGINT, onTerminate);
    }
    QObject::connect(&application, &QGuiApplication::commitDataRequest, &launcher,
                     [&launcher](QSessionManager &) { launcher.quitProgram(); });

    launcher.show();
    return application.exec();
}
