/*
 * Carries files and images between the browser page and the program. Incoming bytes are written
 * under the temporary directory, so that the caller's callback works with a path like any other;
 * outgoing bytes go straight to the browser. An image copy first tests what the page may do, and a
 * refusal ends in a warning with the clipboard untouched.
 */
#include "browserpage.h"

#include "dialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>

#ifdef Q_OS_WASM
#include <emscripten/val.h>
#endif

QString keepInPage(const QString &name, const QByteArray &bytes)
{
    // Only the name: a browser gives no folder, and none may be climbed.
    QString fileName = QFileInfo(name).fileName();
    // "a/b.bralune" has become "b.bralune", but "a/" leaves an empty name and "a/.." leaves "..",
    // neither of which can name a file.
    if (fileName.isEmpty() || fileName == QLatin1String("..") || fileName == QLatin1String("."))
        fileName = QStringLiteral("lecon.bralune");
    const QDir folder(QDir::temp().filePath(QStringLiteral("lecons")));
    if (!folder.mkpath(QStringLiteral(".")))
        return QString();
    // The target is replaced only at commit, so a failed write leaves an earlier file of the same
    // name whole.
    QSaveFile file(folder.filePath(fileName));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return QString();
    return folder.filePath(fileName);
}

void pickFileInPage(const QString &filter, std::function<void(const QString &path)> chosen)
{
    // In a browser this returns before the pupil has chosen, so the lambda must own the callback.
    QFileDialog::getOpenFileContent(filter, [chosen = std::move(chosen)](const QString &name, const QByteArray &bytes) {
        if (name.isEmpty())
            return;
        // A file that cannot be kept is opened by its name all the same, so
        // that the usual message says what went wrong.
        const QString path = keepInPage(name, bytes);
        chosen(path.isEmpty() ? name : path);
    });
}

void offerDownload(const QByteArray &bytes, const QString &name)
{
    QFileDialog::saveFileContent(bytes, name);
}

namespace {

bool pageCanCopyImages()
{
#ifdef Q_OS_WASM
    using emscripten::val;
    const val window = val::global("window");
    const val clipboard = val::global("navigator")["clipboard"];
    // The order matters: `clipboard` must be known to exist before its `write` is looked up.
    return window["isSecureContext"].as<bool>() && !clipboard.isUndefined() && !clipboard["write"].isUndefined()
           && !window["ClipboardItem"].isUndefined();
#else
    return true;
#endif
}

} // namespace

void copyImage(const QImage &image, Dialogs *dialogs, QWidget *parent)
{
    if (!pageCanCopyImages()) {
        dialogs->warning(parent, QStringLiteral("Ce navigateur ne laisse pas la page copier une image (il ne le "
                                                "permet qu'aux pages en https) : enregistrez plutôt l'image."));
        return;
    }
    QApplication::clipboard()->setImage(image);
}
