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

#include <algorithm>

namespace {

const QString kCsvFilter = QStringLiteral("Fichier CSV pour tableur (*.csv)");
const QString kNoCurve = QStringLiteral("Il n'y a aucune courbe à exporter : lancez d'abord une simulation.");

// "selection" or "derive", as the start of a file name.
QString fileStem(RunModel model)
{
    return model == RunModel::Selection ? QStringLiteral("selection") : QStringLiteral("derive");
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

FileSaver SimulationWindow::saver() const
{
    return FileSaver(context_.dialogs, context_.lastSaveFolder);
}

void SimulationWindow::Enregistrerlegraphique1Click()
{
    const QString fileName = saver().choose(this, {QStringLiteral("Enregistrer le graphique"), figureFilters(),
                                                   QStandardPaths::PicturesLocation, fileStem(runModel())});
    // The name settled ends with one of the figure's extensions, which names its format.
    if (!fileName.isEmpty())
        saveFigureAs(fileName, figureFormatOfName(fileName).value_or(FigureFormat::Png));
}

bool SimulationWindow::saveFigureAs(const QString &fileName, FigureFormat format)
{
    const QString title = QStringLiteral("Bralune — ") + modelTitle(runModel());
    return saver().write(this, fileName, encodeFigure(figureInput(), format, title),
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
    const QString fileName = saver().choose(this, {QStringLiteral("Exporter les courbes"), {kCsvFilter},
                                                   QStandardPaths::DocumentsLocation,
                                                   QStringLiteral("courbes-") + fileStem(runModel())});
    if (!fileName.isEmpty())
        exportCurvesTo(fileName);
}

bool SimulationWindow::exportCurvesTo(const QString &fileName)
{
    if (!curvesToExport())
        return false;
    const std::string csv = curvesCsv(store, runs, lastLaunch.get());
    return saver().write(this, fileName, QByteArray(csv.data(), qsizetype(csv.size())),
                         QStringLiteral("Les courbes n'ont pas pu être exportées dans le fichier « %1 » : "));
}
