#pragma once

#include "dialogs.h"

#include <QStringList>

// Dialogs that record what would have been shown, and answer the printer
// dialog as the test says.
class RecordingDialogs : public Dialogs {
public:
    void warning(QWidget *, const QString &text) override { warnings << text; }
    void error(QWidget *, const QString &text) override { errors << text; }
    bool choosePrinter(QWidget *, QPrinter &) override
    {
        ++printerDialogs;
        return acceptPrinter;
    }

    QStringList warnings, errors;
    int printerDialogs = 0;
    bool acceptPrinter = false;
};
