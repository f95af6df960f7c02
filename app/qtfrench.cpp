#include "qtfrench.h"

#include <QCoreApplication>
#include <QTranslator>

namespace {

// The texts of Qt's file dialog that its French catalogue lacks (Qt 6 moved
// them to a context the catalogue does not know yet): the type column said
// "Folder" for a folder.
class FileTypesFrench : public QTranslator {
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0)
            return QString();
        static const QHash<QByteArray, QString> french{
            {"Folder", QStringLiteral("Dossier")},  {"File Folder", QStringLiteral("Dossier")},
            {"Finder Folder", QStringLiteral("Dossier")}, {"Drive", QStringLiteral("Lecteur")},
            {"File", QStringLiteral("Fichier")},    {"Alias", QStringLiteral("Alias")},
            {"Shortcut", QStringLiteral("Raccourci")}, {"Unknown", QStringLiteral("Inconnu")}};
        return french.value(QByteArray(sourceText));
    }
};

} // namespace

bool installQtFrench(QCoreApplication &application, const QString &folder)
{
    auto *translator = new QTranslator(&application);
    if (!translator->load(QStringLiteral("qtbase_fr"), folder)) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator)
           && QCoreApplication::installTranslator(new FileTypesFrench(&application));
}
