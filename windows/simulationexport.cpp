// Taking the graph and the numbers out of a simulation window: the figure
// saved to a file or copied, the remembered curves exported for a spreadsheet.
#include "simulationwindow.h"

#include "curvescsv.h"
#include "dialogs.h"
#include "figure.h"
#include "launchhistory.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <array>

namespace {

struct FigureFilter {
    FigureFormat format;
    QString filter;
};
const std::array<FigureFilter, 3> kFigureFilters{{
    {FigureFormat::Png, QStringLiteral("Image PNG (*.png)")},
    {FigureFormat::Svg, QStringLiteral("Image vectorielle SVG (*.svg)")},
    {FigureFormat::Pdf, QStringLiteral("Document PDF (*.pdf)")},
}};
const QString kCsvFilter = QStringLiteral("Fichier CSV pour tableur (*.csv)");
const QString kNoCurve = QStringLiteral("Il n'y a aucune courbe à exporter : lancez d'abord une simulation.");

// "selection" or "derive", as the start of a file name.
QString fileStem(RunModel model)
{
    return model == RunModel::Selection ? QStringLiteral("selection") : QStringLiteral("derive");
}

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

} // namespace

QString modelTitle(RunModel model)
{
    return model == RunModel::Selection ? QStringLiteral("Sélection naturelle") : QStringLiteral("Dérive génétique");
}

Scenario SimulationWindow::commonScenario() const
{
    Scenario scenario;
    scenario.model = runModel();
    scenario.nomall1 = nomall1.toStdString();
    scenario.nomall2 = nomall2.toStdString();
    scenario.nbgen = nbgen;
    scenario.f0 = f0;
    return scenario;
}

FigureInput SimulationWindow::figureInput() const
{
    // What the screen shows: no curve while a reset is pending or since the
    // memory was emptied; otherwise the newest run, drawn with its names and nbgen.
    const RunRecord *newest = store.raz ? nullptr : runs.newest();
    FigureInput input{store};
    input.options = screenOptions();
    input.nbgen = newest ? newest->nbgen : nbgen;
    input.nomall1 = newest ? QString::fromStdString(newest->nomall1) : nomall1;
    if (newest)
        input.caption = QString::fromStdString(runCaption(*newest));
    input.theory = theoryLayer();
    // The newest curve ends a launch of several populations: its memory rows
    // are the other populations of that launch.
    if (newest && lastLaunch && newest->populations > 1 && newest->launch == lastLaunch->run.launch) {
        const int k = newest->populations;
        input.newestLabel = QStringLiteral("population %1 sur %1").arg(k);
        input.earlierLabel = QStringLiteral("autres populations du même lancement");
        const int generation = std::min(newest->nbgen, lastLaunch->trajectories.generations());
        input.tally = QString::fromStdString(tallySentence(lastLaunch->trajectories.tallyAt(generation),
                                                           newest->nomall1, generation));
    }
    return input;
}

QString SimulationWindow::proposedPath(const QString &fallbackFolder, const QString &fileName) const
{
    const QString &last = *context_.lastSaveFolder;
    return QDir(last.isEmpty() ? fallbackFolder : last).filePath(fileName);
}

bool SimulationWindow::mayReplace(const QString &fileName)
{
    const QFileInfo target(fileName);
    return !target.exists() || target.isDir() || context_.dialogs->confirmReplace(this, target.absoluteFilePath());
}

bool SimulationWindow::writeWholeFile(const QString &fileName, const QByteArray &bytes, const QString &message)
{
    // Written to a temporary file first and renamed over the target once
    // complete; never written in place, so a failure leaves an existing file whole.
    QSaveFile file(fileName);
    file.setDirectWriteFallback(false);
    if (!bytes.isEmpty() && file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit()) {
        *context_.lastSaveFolder = QFileInfo(fileName).absolutePath();
        return true;
    }
    const QFileInfo target(fileName);
    const QString reason = bytes.isEmpty() ? QStringLiteral("le contenu n'a pas pu être produit.")
                           : !QFileInfo(target.absolutePath()).isDir() ? QStringLiteral("son dossier n'existe pas ou plus.")
                           : target.isDir() ? QStringLiteral("un dossier porte déjà ce nom.")
                                            : QStringLiteral("l'écriture a échoué (%1).").arg(file.errorString());
    context_.dialogs->error(this, message.arg(QDir::toNativeSeparators(fileName)) + reason);
    return false;
}

void SimulationWindow::Enregistrerlegraphique1Click()
{
    QStringList filters;
    for (const FigureFilter &f : kFigureFilters)
        filters << f.filter;
    QString filter = filters.constFirst();
    const QString proposed = proposedPath(folderOr(QStandardPaths::PicturesLocation),
                                          fileStem(runModel()) + timeStamp() + QStringLiteral(".png"));
    QString fileName = context_.dialogs->chooseSaveFile(this, QStringLiteral("Enregistrer le graphique"), proposed,
                                                        filters, filter);
    if (fileName.isEmpty())
        return;
    // The extension typed decides; without one of ours, the filter chosen does and gives its extension.
    std::optional<FigureFormat> format = figureFormatOfName(fileName);
    if (!format) {
        format = FigureFormat::Png;
        for (const FigureFilter &f : kFigureFilters)
            if (f.filter == filter)
                format = f.format;
        fileName += QLatin1Char('.') + figureExtension(*format);
    }
    if (mayReplace(fileName))
        saveFigureAs(fileName, *format);
}

bool SimulationWindow::saveFigureAs(const QString &fileName, FigureFormat format)
{
    const QString title = QStringLiteral("Bralune — ") + modelTitle(runModel());
    return writeWholeFile(fileName, encodeFigure(figureInput(), format, title),
                          QStringLiteral("Le graphique n'a pas pu être enregistré dans le fichier « %1 » : "));
}

void SimulationWindow::Copierlegraphique1Click()
{
    QApplication::clipboard()->setImage(figureImage(figureInput()));
    showNotice(QStringLiteral("Graphique copié : collez-le dans un document (Ctrl+V)."));
}

bool SimulationWindow::curvesToExport()
{
    if (!rowsInOrderMade(store).empty())
        return true;
    context_.dialogs->warning(this, kNoCurve);
    return false;
}

void SimulationWindow::Exporterlescourbes1Click()
{
    if (!curvesToExport())
        return;
    QString filter = kCsvFilter;
    const QString proposed = proposedPath(folderOr(QStandardPaths::DocumentsLocation),
                                          QStringLiteral("courbes-") + fileStem(runModel()) + timeStamp()
                                              + QStringLiteral(".csv"));
    QString fileName = context_.dialogs->chooseSaveFile(this, QStringLiteral("Exporter les courbes"), proposed,
                                                        {kCsvFilter}, filter);
    if (fileName.isEmpty())
        return;
    if (QFileInfo(fileName).suffix().isEmpty())
        fileName += QStringLiteral(".csv");
    if (mayReplace(fileName))
        exportCurvesTo(fileName);
}

bool SimulationWindow::exportCurvesTo(const QString &fileName)
{
    if (!curvesToExport())
        return false;
    const std::string csv = curvesCsv(store, runs, lastLaunch.get());
    return writeWholeFile(fileName, QByteArray(csv.data(), qsizetype(csv.size())),
                          QStringLiteral("Les courbes n'ont pas pu être exportées dans le fichier « %1 » : "));
}
