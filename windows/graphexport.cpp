#include "graphexport.h"

#include "browserpage.h"
#include "curvescsv.h"
#include "dialogs.h"
#include "figure.h"
#include "modeltitle.h"
#include "simulationwindow.h"

#include <QDir>
#include <QFile>

namespace {

const QString kCsvFilter = QStringLiteral("Fichier CSV pour tableur (*.csv)");
const QString kNoCurve = QStringLiteral("Il n'y a aucune courbe à exporter : lancez d'abord une simulation.");
const QString kPrintFailed = QStringLiteral("L'impression n'a pas pu commencer : aucune imprimante n'est "
                                            "disponible, ou le document n'a pas pu être créé.");

// "selection" or "derive", as the start of a file name.
QString fileStem(RunModel model)
{
    return model == RunModel::Selection ? QStringLiteral("selection") : QStringLiteral("derive");
}

} // namespace

GraphExport::GraphExport(QWidget *window, Dialogs *dialogs, std::shared_ptr<QString> lastSaveFolder, Source source)
    : window_(window), dialogs_(dialogs), lastSaveFolder_(std::move(lastSaveFolder)), source_(std::move(source))
{
}

FileSaver GraphExport::saver() const
{
    return FileSaver(dialogs_, lastSaveFolder_);
}

void GraphExport::saveFigure()
{
    const QString fileName = saver().choose(window_, {QStringLiteral("Enregistrer le graphique"), figureFilters(),
                                                      QStandardPaths::PicturesLocation, fileStem(source_.model())});
    // The name settled ends with one of the figure's extensions, which names its format.
    if (!fileName.isEmpty())
        saveFigureAs(fileName, figureFormatOfName(fileName).value_or(FigureFormat::Png));
}

bool GraphExport::saveFigureAs(const QString &fileName, FigureFormat format)
{
    const QString title = QStringLiteral("Bralune — ") + modelTitle(source_.model());
    return saver().write(window_, fileName, encodeFigure(source_.figure(), format, title),
                         QStringLiteral("Le graphique n'a pas pu être enregistré dans le fichier « %1 » : "));
}

void GraphExport::copyFigure()
{
    copyImage(figureImage(source_.figure()), dialogs_, window_);
}

bool GraphExport::curvesToExport()
{
    if (!rowsInOrderMade(source_.store).empty())
        return true;
    dialogs_->warning(window_, kNoCurve);
    return false;
}

void GraphExport::exportCurves()
{
    if (!curvesToExport())
        return;
    const QString fileName = saver().choose(window_, {QStringLiteral("Exporter les courbes"), {kCsvFilter},
                                                      QStandardPaths::DocumentsLocation,
                                                      QStringLiteral("courbes-") + fileStem(source_.model())});
    if (!fileName.isEmpty())
        exportCurvesTo(fileName);
}

bool GraphExport::exportCurvesTo(const QString &fileName)
{
    if (!curvesToExport())
        return false;
    const std::string csv = curvesCsv(source_.store, source_.runs, source_.lastLaunch.get(),
                                      source_.shownColumns ? source_.shownColumns() : std::vector<TableColumn>{});
    return saver().write(window_, fileName, QByteArray(csv.data(), qsizetype(csv.size())),
                         QStringLiteral("Les courbes n'ont pas pu être exportées dans le fichier « %1 » : "));
}

void GraphExport::print()
{
#ifdef Q_OS_WASM
    // A browser prints its own documents: the printed page comes as a PDF,
    // which the pupil opens and prints from the browser.
    const QString name = fileStem(source_.model()) + QStringLiteral("-impression.pdf");
    const QString path = QDir::temp().filePath(name);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    if (!printOn(printer))
        return;
    QFile page(path);
    const QByteArray bytes = page.open(QIODevice::ReadOnly) ? page.readAll() : QByteArray();
    page.remove();
    saver().write(window_, name, bytes, QStringLiteral("La page à imprimer n'a pas pu être créée (« %1 ») : "));
#else
    if (!dialogs_->choosePrinter(window_, printer_))
        return;
    printOn(printer_);
#endif
}

bool GraphExport::printOn(QPrinter &printer)
{
    // The names are read once the document has begun: a print that cannot start leaves them as they were.
    if (printGraph(printer, source_.printed(), source_.readAllele1))
        return true;
    dialogs_->error(window_, kPrintFailed);
    return false;
}
