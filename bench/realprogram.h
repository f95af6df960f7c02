#pragma once

#include "program.h"
#include "qmlpanelhost.h"
#include "qtfrench.h"

#include <QApplication>

// The real program as a plain bench program runs it: French, the panels'
// software renderer, real dialogs and clock; the caller shows the launcher
// and runs application.exec().
struct RealProgram {
    RealProgram(int &argc, char **argv) : application(argc, argv)
    {
        application.setQuitOnLastWindowClosed(false);
        installQtFrench(application);
        useSoftwarePanelRenderer();
    }

    QApplication application;
    BoxDialogs dialogs;
    RandomSource random;
    Program program{dialogs, random};
};
