// The graph side of the simulation window frame: the frame, the curves and the print.
#include "simulationwindow.h"

#include "dialogs.h"
#include "drawingsurface.h"
#include "panel.h"
#include "printedgraph.h"
#include "screengraph.h"

#include <QAction>

namespace {

const QString kPrintFailed = QStringLiteral("L'impression n'a pas pu commencer : aucune imprimante n'est "
                                            "disponible, ou le document n'a pas pu être créé.");

} // namespace

ScreenGeometry SimulationWindow::screenGeometry() const
{
    ScreenGeometry geometry;
    geometry.margex = margex;
    geometry.margey = margey;
    geometry.largeur = largeur;
    geometry.hauteur = hauteur;
    geometry.echelley = echelley;
    return geometry;
}

ScreenOptions SimulationWindow::screenOptions() const
{
    ScreenOptions options;
    options.whiteBackground = Graphiquesurfondblanc1->isChecked();
    options.severalCurves = Plusieurscourbes1->isChecked();
    options.thickLine = raitpais1->isChecked();
    options.tickNumbers = tickNumbersRightOfTicks() ? TickNumbers::RightOfTick : TickNumbers::LeftOfTick;
    return options;
}

void SimulationWindow::readAlleleNames()
{
    nomall1 = controls().GetVariable(QStringLiteral("nomall1"));
    nomall2 = controls().GetVariable(QStringLiteral("nomall2"));
}

void SimulationWindow::effacerecranClick()
{
    if (!DXGraph->CanDraw())
        return;
    readAlleleNames();
    drawScreenFrame(*DXGraph, screenGeometry(), nbgen, screenOptions(), nomall1);
}

void SimulationWindow::repaintGraph()
{
    effacerecranClick();
    drawScreenCurves(*DXGraph, screenGeometry(), store, nbgen, screenOptions(), theoryLayer());
}

void SimulationWindow::repaintOnly()
{
    repaintGraph();
}

void SimulationWindow::Courbethorique1Click()
{
    Courbethorique1->setChecked(!Courbethorique1->isChecked());
    repaintOnly();
}

TheoryLayer SimulationWindow::theoryLayer() const
{
    const RunRecord *newest = runs.newest();
    if (!Courbethorique1->isChecked() || store.raz || !newest)
        return {};
    return theoryOf(*newest);
}

void SimulationWindow::Imprimer1Click()
{
    if (!context_.dialogs->choosePrinter(this, printer_))
        return;
    printOn(printer_);
}

bool SimulationWindow::printOn(QPrinter &printer)
{
    const PrintedGraphInput input{store, nbgen, Plusieurscourbes1->isChecked(), raitpais1->isChecked(), QString(),
                                  echelley, theoryLayer()};
    // The names are read once the document has begun: a print that cannot start leaves them as they were.
    const auto readNames = [this] {
        readAlleleNames();
        return nomall1;
    };
    if (printGraph(printer, input, readNames))
        return true;
    context_.dialogs->error(this, kPrintFailed);
    return false;
}
