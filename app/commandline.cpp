/*
 * Turns the argument list into a CommandLine and words the French answers printed for it.
 * parseCommandLine works on the text alone and opens no file; the panel checks look at the folders
 * afterwards. Of these, panelsProblem passes a folder given by option to panelFolderProblem and
 * otherwise tests the default places itself. holdsPanels decides whether a folder will do, and the
 * rest of each check only picks the message, an empty string meaning that there is no problem.
 */
#include "commandline.h"

#include "conversions.h"
#include "datafolder.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Qt's options that QApplication reads itself, with and without a value.
const QStringList kQtOptionsWithValue{QStringLiteral("-platform"), QStringLiteral("-platformpluginpath"),
                                      QStringLiteral("-platformtheme"), QStringLiteral("-display"),
                                      QStringLiteral("-style"), QStringLiteral("-stylesheet"),
                                      QStringLiteral("-qwindowgeometry"), QStringLiteral("-geometry"),
                                      QStringLiteral("-qwindowtitle"), QStringLiteral("-qwindowicon"),
                                      QStringLiteral("-session"), QStringLiteral("-name"),
                                      QStringLiteral("-plugin")};
const QStringList kQtFlags{QStringLiteral("-reverse"), QStringLiteral("-nograb"), QStringLiteral("-dograb"),
                           QStringLiteral("-sync")};

} // namespace

CommandLine parseCommandLine(const QStringList &arguments)
{
    CommandLine line;
    // Stops at the first error, so the message names the earliest argument that was not
    // understood. An option that takes a value advances i itself, which keeps the value from being
    // read as an argument of its own.
    for (qsizetype i = 0; i < arguments.size() && line.error.isEmpty(); ++i) {
        const QString &argument = arguments[i];
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            line.help = true;
        } else if (argument == QLatin1String("--version")) {
            line.version = true;
        } else if (argument == QLatin1String("--panels")) {
            // Any non-empty next argument is the folder, even one that starts with a dash:
            // "--panels --version" looks for a folder named --version and does not set the version
            // flag.
            if (i + 1 < arguments.size() && !arguments[i + 1].isEmpty())
                line.panels = arguments[++i];
            else
                line.error = QStringLiteral("l'option --panels attend un dossier");
        } else if (argument.startsWith(QLatin1String("--panels="))) {
            // The prefix "--panels=" is 9 characters long, so "--panels=/cours" gives "/cours".
            line.panels = argument.mid(9);
            if (line.panels.isEmpty())
                line.error = QStringLiteral("l'option --panels attend un dossier");
        } else if (kQtOptionsWithValue.contains(argument)) {
            // Skips the value, so that "-platform offscreen" does not report "offscreen" as
            // unexpected. When the option comes last, i passes the end and the loop stops.
            ++i;
        } else if (kQtFlags.contains(argument)) {
        } else if (argument.startsWith(QLatin1Char('-'))) {
            line.error = QStringLiteral("option inconnue : %1").arg(argument);
        } else if (line.scenario.isEmpty() && argument.endsWith(QLatin1String(".bralune"), Qt::CaseInsensitive)) {
            // Kept as typed, without checking that the file exists. A second .bralune name finds
            // scenario filled and falls to the branch below as unexpected.
            line.scenario = argument;
        } else {
            line.error = QStringLiteral("argument inattendu : %1").arg(argument);
        }
    }
    return line;
}

QString panelFolderProblem(const QString &folder, const QString &currentDir)
{
    const QString chosen = dataFolderFor(folder, currentDir, QString());
    if (holdsPanels(chosen))
        return QString();
    // An absolute folder comes back unchanged; with /home/a as current directory, "cours" becomes
    // /home/a/cours. The test for existence needs this full path, and the message shows its elided
    // form.
    const QString absolute = QDir(currentDir).absoluteFilePath(folder);
    const QString shown = elidedPath(absolute);
    if (!QFileInfo(absolute).isDir())
        return QStringLiteral("le dossier « %1 » donné à --panels n'existe pas").arg(shown);
    return QStringLiteral("le dossier « %1 » donné à --panels ne contient pas les panneaux de Bralune "
                          "(anims/controles.qml, anims/controles_derive.qml…)")
        .arg(shown);
}

QString panelsProblem(const QString &option, const QString &currentDir, const QString &programDir)
{
    // A folder given by option is judged alone: when it fails, the default places are not tried.
    if (!option.isEmpty())
        return panelFolderProblem(option, currentDir);
    if (holdsPanels(dataFolderFor(QString(), currentDir, programDir)))
        return QString();
    const auto anims = [](const QString &folder) { return elidedPath(QDir(folder).filePath(QStringLiteral("anims"))); };
    const QString installed = installedDataFolder(programDir);
    // Started from its installed folder, the program has one place to name instead of two.
    // cleanPath drops a trailing slash or a "/./" that would make equal folders compare as
    // different.
    const QString where = QDir::cleanPath(currentDir) == installed
        ? QStringLiteral("pas dans « %1 »").arg(anims(installed))
        : QStringLiteral("ni dans « %1 », sous le dossier courant, ni dans « %2 », installé avec le programme")
              .arg(anims(currentDir), anims(installed));
    return QStringLiteral("les panneaux de Bralune (controles.qml, controles_derive.qml…) ne sont %1 ; "
                          "lancez Bralune depuis le dossier qui contient anims/, donnez ce dossier à --panels "
                          "ou réinstallez Bralune")
        .arg(where);
}

QString versionText()
{
    // The compiler joins the two literals, so BRALUNE_VERSION must be defined as a quoted string.
    return QStringLiteral("Bralune " BRALUNE_VERSION);
}

QString helpText(const QString &installedFolder)
{
    // The %1 near the end is the only place marker; a percent sign followed by a digit elsewhere
    // in this text would be replaced too.
    return QStringLiteral(
               "Utilisation : bralune [--panels DOSSIER] [FICHIER.bralune]\n"
               "Bralune montre comment la fréquence d'un allèle évolue au fil des générations :\n"
               "sélection naturelle et dérive génétique.\n"
               "\n"
               "FICHIER.bralune, un scénario préparé par l'enseignant, s'ouvre au démarrage\n"
               "dans sa fenêtre, avec ses valeurs et sa consigne.\n"
               "\n"
               "Options :\n"
               "  --panels DOSSIER  lit les panneaux et la page « À propos » dans DOSSIER/anims/\n"
               "                    (DOSSIER peut aussi être ce dossier anims lui-même)\n"
               "  --version         affiche la version et s'arrête\n"
               "  -h, --help        affiche cette aide et s'arrête\n"
               "\n"
               "Sans --panels, les panneaux sont cherchés dans le dossier anims/ du dossier\n"
               "courant s'il contient des panneaux de Bralune, sinon dans le dossier installé\n"
               "avec le programme :\n"
               "  %1/anims/\n")
        .arg(installedFolder);
}
