#pragma once

#include "dialogs.h"

#include <QStringList>

// Dialogs that record what would have been shown, and answer the printer and
// save dialogs as the test says.
class RecordingDialogs : public Dialogs {
public:
    void warning(QWidget *, const QString &text) override { warnings << text; }
    void error(QWidget *, const QString &text) override { errors << text; }
    bool choosePrinter(QWidget *, QPrinter &) override
    {
        ++printerDialogs;
        return acceptPrinter;
    }

    // Records what a save dialog proposed and answers with saveAnswer (empty:
    // cancel) and, when set, saveFilter.
    QString chooseSaveFile(QWidget *, const QString &title, const QString &proposed, const QStringList &filters,
                           QString &filter) override
    {
        saveTitles << title;
        proposedPaths << proposed;
        offeredFilters = filters;
        if (!saveFilter.isEmpty())
            filter = saveFilter;
        return saveAnswer;
    }

    QStringList warnings, errors;
    int printerDialogs = 0;
    bool acceptPrinter = false;
    QStringList saveTitles, proposedPaths, offeredFilters;
    QString saveAnswer, saveFilter;
};
