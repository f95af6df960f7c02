#pragma once

#include "program.h"
#include "qmlpanelhost.h"
#include "qtfrench.h"

#include <QApplication>

#include <functional>

// The real boxes, and a look at each window of the program's own as it opens.
struct BenchDialogs : BoxDialogs {
    void windowOpening(QDialog &window) override { opening(window); }
    std::function<void(QDialog &)> opening = [](QDialog &) {};
};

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
    BenchDialogs dialogs;
    RandomSource random;
    Program program{dialogs, random};
};
