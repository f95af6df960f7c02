#include "filesaver.h"

#include "browserpage.h"
#include "dialogs.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

namespace {

// "-2026-12-15-14h30": when a file was made, to end its proposed name.
QString timeStamp()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("-yyyy-MM-dd-HH'h'mm"));
}

// The user's folder of that kind, or the home folder where there is none.
QString folderOr(QStandardPaths::StandardLocation location)
{
    const QString folder = QStandardPaths::writableLocation(location);
    return !folder.isEmpty() && QDir(folder).exists() ? folder : QDir::homePath();
}

// The extensions a filter names, without their dots: "png" for "Image PNG (*.png)".
QStringList extensionsOf(const QString &filter)
{
    static const QRegularExpression pattern(QStringLiteral("\\*\\.([^\\s;)]+)"));
    QStringList extensions;
    for (const QRegularExpressionMatch &match : pattern.globalMatch(filter))
        extensions << match.captured(1);
    return extensions;
}

// Writes all of bytes to a file opened unbuffered. A short write is followed
// by another, which then fails with the system's reason (a full disk, a size
// limit). Buffered, the last block would only be written by commit(), which
// in Qt 6.4 renames the file over the old one even when that block failed.
bool writeAll(QSaveFile &file, const QByteArray &bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

} // namespace

const QStringList &figureFilters()
{
    static const QStringList filters{QStringLiteral("Image PNG (*.png)"), QStringLiteral("Image vectorielle SVG (*.svg)"),
                                     QStringLiteral("Document PDF (*.pdf)")};
    return filters;
}

FileSaver::FileSaver(Dialogs *dialogs, std::shared_ptr<QString> lastFolder)
    : dialogs_(dialogs), lastFolder_(lastFolder ? std::move(lastFolder) : std::make_shared<QString>())
{
}

QString FileSaver::settledName(const QString &typed, const QStringList &filters, const QString &chosen)
{
    const QString suffix = QFileInfo(typed).suffix();
    for (const QString &filter : filters)
        if (extensionsOf(filter).contains(suffix, Qt::CaseInsensitive))
            return typed;
    // A filter the dialog made up (or none) counts as the first one offered.
    const QStringList added = extensionsOf(filters.contains(chosen) ? chosen : filters.value(0));
    if (added.isEmpty())
        return typed;
    return (typed.endsWith(QLatin1Char('.')) ? typed : typed + QLatin1Char('.')) + added.constFirst();
}

QString FileSaver::choose(QWidget *parent, const SaveRequest &request) const
{
#ifdef Q_OS_WASM
    // A browser asks its own questions about a download: the name proposed,
    // in the first filter's format, is the download's.
    Q_UNUSED(parent);
    return request.stem + timeStamp() + QLatin1Char('.') + extensionsOf(request.filters.value(0)).value(0);
#endif
    const QString folder = lastFolder_->isEmpty() ? folderOr(request.folder) : *lastFolder_;
    QString filter = request.filters.value(0);
    const QString proposed =
        QDir(folder).filePath(request.stem + timeStamp() + QLatin1Char('.') + extensionsOf(filter).value(0));
    const QString typed = dialogs_->chooseSaveFile(parent, request.title, proposed, request.filters, filter);
    if (typed.isEmpty())
        return QString();
    // Asked about the file that will be written, never about the name as typed.
    const QString fileName = settledName(typed, request.filters, filter);
    const QFileInfo target(fileName);
    // A folder of that name is not replaced: the write says so.
    if (target.exists() && !target.isDir() && !dialogs_->confirmReplace(parent, target.absoluteFilePath()))
        return QString();
    return fileName;
}

bool FileSaver::write(QWidget *parent, const QString &fileName, const QByteArray &bytes, const QString &message) const
{
#ifdef Q_OS_WASM
    if (!bytes.isEmpty()) {
        offerDownload(bytes, QFileInfo(fileName).fileName());
        return true;
    }
#endif
    // Written to a temporary file first and renamed over the target once
    // complete; never written in place, so a failure leaves an existing file whole.
    QSaveFile file(fileName);
    file.setDirectWriteFallback(false);
    if (!bytes.isEmpty() && file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && writeAll(file, bytes)
        && file.commit()) {
        *lastFolder_ = QFileInfo(fileName).absolutePath();
        return true;
    }
    const QFileInfo target(fileName);
    const QString reason = bytes.isEmpty() ? QStringLiteral("le contenu n'a pas pu être produit.")
                           : !QFileInfo(target.absolutePath()).isDir() ? QStringLiteral("son dossier n'existe pas ou plus.")
                           : target.isDir() ? QStringLiteral("un dossier porte déjà ce nom.")
                                            : QStringLiteral("l'écriture a échoué (%1).").arg(file.errorString());
    dialogs_->error(parent, message.arg(QDir::toNativeSeparators(fileName)) + reason);
    return false;
}
