#include "nativepluginguard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QRegularExpression>

namespace {

// Whether a qmldir file asks for a native library ("plugin" or "optional plugin").
bool namesPlugin(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;  // nothing the engine could load either
    static const QRegularExpression pluginLine(QStringLiteral("^\\s*(optional\\s+)?plugin\\s"));
    while (!file.atEnd())
        if (pluginLine.match(QString::fromUtf8(file.readLine())).hasMatch())
            return true;
    return false;
}

// Qt's own QML modules, symbolic links resolved.
const QString &qtQmlFolder()
{
    static const QString folder = QFileInfo(QLibraryInfo::path(QLibraryInfo::QmlImportsPath)).canonicalFilePath();
    return folder;
}

} // namespace

bool NativePluginGuard::allowed(const QUrl &url)
{
    if (url.scheme() == QLatin1String("qrc"))
        return true;  // built into a library that is already loaded
    if (!url.isLocalFile())
        return false;
    const QString path = QFileInfo(url.toLocalFile()).canonicalFilePath();
    if (path.isEmpty())
        return true;  // no such file: nothing to load
    if (!qtQmlFolder().isEmpty() && path.startsWith(qtQmlFolder() + QLatin1Char('/')))
        return true;
    return !namesPlugin(path);
}

QUrl NativePluginGuard::intercept(const QUrl &url, DataType type)
{
    if (type != QmldirFile || allowed(url))
        return url;
    refused_ << (url.isLocalFile() ? url.toLocalFile() : url.toString());
    // A qmldir that does not exist: the import fails like a missing module.
    return QUrl::fromLocalFile(QStringLiteral("/nonexistent/bralune-refuses-native-plugins/qmldir"));
}
