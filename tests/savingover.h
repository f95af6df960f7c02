#pragma once

#include "recordingdialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

// A folder holding files of old content, for a save that may replace one:
// the files are made before the save, and check() tells afterwards whether
// the save asked about the right file and replaced it only on "Oui".
struct SavingOver {
    QTemporaryDir folder;
    QStringList existing;
    QByteArray old = "ancien contenu";

    explicit SavingOver(const QStringList &names) : existing(names)
    {
        for (const QString &name : existing) {
            QFile file(folder.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(old), old.size());
        }
    }
    QString path(const QString &name) const { return folder.filePath(name); }
    QByteArray contentOf(const QString &name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The save wrote written, answering answer to the question about it, if
    // asked; no error, no other file changed, no other file made.
    void check(const RecordingDialogs &dialogs, const QString &written, bool answer, bool asked) const
    {
        const QString target = QFileInfo(path(written)).absoluteFilePath();
        QCOMPARE(dialogs.replaceQuestions, asked ? QStringList{target} : QStringList{});
        QCOMPARE(dialogs.errors, QStringList{});
        for (const QString &name : existing) {
            const bool replaced = name == written && answer;
            QCOMPARE(contentOf(name) == old, !replaced);  // byte for byte when kept
        }
        QVERIFY(QFile::exists(target));
        QCOMPARE(contentOf(written) == old, asked && !answer);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files).size(),
                 existing.size() + (existing.contains(written) ? 0 : 1));
    }
};
