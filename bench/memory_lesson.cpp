// A long lesson in one process: the real program on the panels of anims/,
// 500 window switches then 5,000 runs in each window, driven through the
// panels' own commands. Prints the resident memory at start and after each
// stage. Run it from the repository root, in a real window (DISPLAY) or with
// QT_QPA_PLATFORM=offscreen: build/bench/bralune-memory-lesson
#include "realprogram.h"
#include "uderive.h"
#include "ulanceur.h"
#include "uprincipale.h"

#include <QApplication>
#include <QFile>
#include <QTimer>

#include <cstdio>

namespace {

long residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

void report(const QString &stage)
{
    // QString::number: the process locale may want a decimal comma.
    std::printf("%-36s %7s MB\n", qPrintable(stage), qPrintable(QString::number(residentKiB() / 1024.0, 'f', 1)));
    std::fflush(stdout);
}

// The command a control panel document sends.
void send(SimulationWindow &window, const char *command)
{
    QMetaObject::invokeMethod(window.FlashBut->rootObject(), "fsCommand", Q_ARG(QString, QString::fromLatin1(command)),
                              Q_ARG(QString, QString()));
}

} // namespace

int main(int argc, char *argv[])
{
    RealProgram real(argc, argv);
    Program &program = real.program;
    TFormLanceur &launcher = *program.FormLanceur;
    const int switches = argc > 1 ? atoi(argv[1]) : 500;
    const int runs = argc > 2 ? atoi(argv[2]) : 5000;

    enum class Stage { Start, Switching, RunsHere, RunsThere, Done } stage = Stage::Start;
    int count = 0;
    QTimer driver;
    driver.setInterval(1);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        SimulationWindow *shown = program.FormPrincipale->isVisible() ? static_cast<SimulationWindow *>(program.FormPrincipale.get())
                                  : program.FormDerive->isVisible()   ? program.FormDerive.get()
                                                                      : nullptr;
        if (!shown || shown->store.raz)
            return;  // between two showings, or the activation's reset still to come
        switch (stage) {
        case Stage::Start:
            report(QStringLiteral("start (first window shown)"));
            stage = Stage::Switching;
            break;
        case Stage::Switching:
            if (count < switches) {
                if ((++count == 2 || count % 100 == 0) && count < switches)
                    report(QStringLiteral("after %1 switches").arg(count));
                send(*shown, "bascule");
                return;
            }
            report(QStringLiteral("after %1 switches").arg(switches));
            stage = Stage::RunsHere;
            count = 0;
            break;
        case Stage::RunsHere:
        case Stage::RunsThere:
            if (count < runs) {
                ++count;
                send(*shown, "lancer");
                return;
            }
            report(QStringLiteral("after %1 runs in %2").arg(runs).arg(shown->objectName()));
            count = 0;
            if (stage == Stage::RunsHere) {
                stage = Stage::RunsThere;
                send(*shown, "bascule");
            } else {
                stage = Stage::Done;
                shown->Quitter1Click();
            }
            break;
        case Stage::Done:
            break;
        }
    });
    // The first report once the panels have played their start.
    QTimer::singleShot(3000, &driver, [&driver] { driver.start(); });
    launcher.show();
    return real.application.exec();
}
