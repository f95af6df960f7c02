#pragma once

#include <QByteArray>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <memory>

class Dialogs;
class QWidget;

// The filters a figure (the graph or the summary) is offered in, PNG first.
const QStringList &figureFilters();

// What a save dialog offers and proposes.
struct SaveRequest {
    QString title;        // the dialog's title: "Enregistrer le graphique"
    QStringList filters;  // "Image PNG (*.png)"...; the first is chosen first and names the proposed file
    QStandardPaths::StandardLocation folder;  // where the session's first save goes
    QString stem;         // the proposed name before its time stamp and extension
};

// Every file the program writes goes through here, so that none is lost:
// the name actually written is settled before anything is asked, an existing
// file is replaced only after one question, and a write is whole or nothing.
// The folder of the last save is proposed next.
class FileSaver {
public:
    // lastFolder is shared by the savers of a session; null gives this one its own.
    FileSaver(Dialogs *dialogs, std::shared_ptr<QString> lastFolder);

    // Asks for a file over parent; returns the path to write, empty when the
    // user cancels or keeps an existing file.
    QString choose(QWidget *parent, const SaveRequest &request) const;
    // Writes bytes as the whole of fileName; false, after an error naming the
    // file (message, with « %1 » for it) and the reason, when it cannot. An
    // existing file is then left as it was.
    bool write(QWidget *parent, const QString &fileName, const QByteArray &bytes, const QString &message) const;

    // The name written for a name typed: as typed when it ends in one of the
    // filters' extensions (any case), else with the chosen filter's added.
    static QString settledName(const QString &typed, const QStringList &filters, const QString &chosen);

private:
    Dialogs *dialogs_;
    std::shared_ptr<QString> lastFolder_;
};
