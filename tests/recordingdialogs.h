#pragma once

#include "dialogs.h"

#include <QEventLoop>
#include <QStringList>
#include <QTimer>

#include <algorithm>
#include <optional>

// Dialogs that record what would have been shown, and answer the printer and
// save dialogs as the test says. With errorBoxOpenMs set, an error box blocks
// like the real one: a nested event loop, where timers go on ticking, until
// the box is closed that many milliseconds later.
class RecordingDialogs : public Dialogs {
public:
    void warning(QWidget *, const QString &text) override { warnings << text; }
    void error(QWidget *, const QString &text) override
    {
        errors << text;
        if (errorBoxOpenMs <= 0)
            return;
        mostBoxesOpen = std::max(mostBoxesOpen, ++boxesOpen);
        QEventLoop loop;
        QTimer::singleShot(errorBoxOpenMs, &loop, &QEventLoop::quit);
        loop.exec();
        --boxesOpen;
    }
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
    // Records the files it was asked to replace, and answers replaceAnswer.
    bool confirmReplace(QWidget *, const QString &path) override
    {
        replaceQuestions << path;
        return replaceAnswer;
    }

    // Records the lesson it was shown, and answers lessonAnswer (the lesson
    // as shown when unset); false when cancelLesson is set.
    // Hears of each window of the program's own as it opens (a test looks at it and closes it).
    void windowOpening(QDialog &window) override { opening(window); }
    std::function<void(QDialog &)> opening = [](QDialog &) {};

    bool describeLesson(QWidget *, LessonDescription &lesson) override
    {
        lessonsShown.append(lesson);
        if (cancelLesson)
            return false;
        if (lessonAnswer)
            lesson = *lessonAnswer;
        return true;
    }

    QStringList warnings, errors;
    int printerDialogs = 0;
    bool acceptPrinter = false;
    QStringList saveTitles, proposedPaths, offeredFilters;
    QString saveAnswer, saveFilter;
    QStringList replaceQuestions;
    bool replaceAnswer = false;
    QList<LessonDescription> lessonsShown;
    std::optional<LessonDescription> lessonAnswer;
    bool cancelLesson = false;
    int errorBoxOpenMs = 0;
    int boxesOpen = 0, mostBoxesOpen = 0;
};
