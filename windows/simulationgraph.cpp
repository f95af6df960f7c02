// The graph side of the simulation window frame: the frame, the curves, and
// the figure that exports take of them.
#include "simulationwindow.h"

#include "drawingsurface.h"
#include "genotypeseries.h"
#include "panel.h"
#include "qmlpanelhost.h"
#include "screengraph.h"
#include "sizeschedule.h"
#include "windowaccess.h"

#include <QAction>

#include <algorithm>

// Draws the graph quadrant and gathers the same content for an exported figure. The geometry, the
// options and the theory and genotype layers are rebuilt from the window's current state at each
// call, so the screen and the figure follow the same menu checks and the same newest run. A
// repaint goes frame first, then curves, then the spoken description. While store.raz is set, the
// layers come back empty and the figure falls back on the window's own names and nbgen.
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
    // When the surface cannot draw, the allele names are not read again either: nomall1 and
    // nomall2 keep their last values.
    if (!DXGraph->CanDraw())
        return;
    readAlleleNames();
    drawScreenFrame(*DXGraph, screenGeometry(), nbgen, screenOptions(), nomall1, drawsGenotypes(genotypeLayer(), nbgen));
}

// Repaints and then has FlashBG announce, unless a reset is pending. The menu toggles below call
// repaintOnly() instead, so changing a display option announces nothing.
void SimulationWindow::repaintGraph()
{
    effacerecranClick();
    repaintOnly();
    if (!store.raz)
        FlashBG->Announce();
}

void SimulationWindow::repaintOnly()
{
    effacerecranClick();
    const GenotypeLayer genotypes = genotypeLayer();
    drawScreenCurves(*DXGraph, screenGeometry(), store, nbgen, screenOptions(), theoryLayer(), genotypes);
    access_->describeGraph(store, runs_, nomall1, Plusieurscourbes1->isChecked());
    // A layer that is not empty implies a newest run, because genotypeLayer() returns a default
    // layer without one; the dereference below relies on that.
    if (!genotypes.empty()) {
        const RunRecord &newest = *runs_.newest();
        const std::string said = genotypeSentence(genotypes.series, genotypeNames(newest.nomall1, newest.nomall2),
                                                  store.lastDrawnColumn(0, newest.nbgen));
        // Appends to the description already on the widget, so describeGraph() has to run earlier
        // in the same repaint.
        DXGraph->setAccessibleDescription(DXGraph->accessibleDescription() + QLatin1Char(' ')
                                          + QString::fromStdString(said));
    }
}

void SimulationWindow::Courbethorique1Click()
{
    // The handler flips the check itself, before repainting, because theoryLayer() reads it during
    // the repaint.
    Courbethorique1->setChecked(!Courbethorique1->isChecked());
    repaintOnly();
}

TheoryLayer SimulationWindow::theoryLayer() const
{
    const RunRecord *newest = runs_.newest();
    if (store.raz || !newest)
        return {};
    // Unchecked, the layer starts empty but still receives its band below, so returning early here
    // would lose the bottleneck mark.
    TheoryLayer layer = Courbethorique1->isChecked() ? theoryOf(*newest) : TheoryLayer{};
    // A bottleneck is marked whether or not the theory is shown.
    layer.band = bottleneckGenerations(*newest, generationsFor(newest->nbgen));
    return layer;
}

void SimulationWindow::Genotypes1Click()
{
    Genotypes1->setChecked(!Genotypes1->isChecked());
    repaintOnly();
}

GenotypeLayer SimulationWindow::genotypeLayer() const
{
    const RunRecord *newest = runs_.newest();
    if (!Genotypes1->isChecked() || store.raz || !newest)
        return {};
    GenotypeLayer layer;
    layer.series.observed = genotypeHistory(*newest);
    // The series is computed from row 0, the newest curve, and its last generation is capped at
    // kLastColumn to stay within the row's columns.
    layer.series.hardyWeinberg = hardyWeinbergSeries(store.courbes[0], std::min(store.lastGeneration[0], CurveStore::kLastColumn));
    const std::array<std::string, 3> names = genotypeNames(newest->nomall1, newest->nomall2);
    for (size_t i = 0; i < 3; ++i)
        layer.names[i] = QString::fromStdString(names[i]);
    layer.allele = QString::fromStdString(newest->nomall1);
    return layer;
}

std::vector<TableColumn> SimulationWindow::shownGenotypeColumns() const
{
    const GenotypeLayer layer = genotypeLayer();
    if (layer.empty())
        return {};
    const RunRecord &newest = *runs_.newest();
    return genotypeColumns(layer.series, newest.nomall1, newest.nomall2);
}

FigureInput SimulationWindow::figureInput() const
{
    // What the screen shows: no curve while a reset is pending or since the
    // memory was emptied; otherwise the newest run, drawn with its names and nbgen.
    const RunRecord *newest = store.raz ? nullptr : runs_.newest();
    FigureInput input{store};
    input.options = screenOptions();
    // A run keeps the nbgen it was made with, which can differ from the window's present value.
    input.nbgen = newest ? newest->nbgen : nbgen;
    input.nomall1 = newest ? QString::fromStdString(newest->nomall1) : nomall1;
    if (newest)
        input.caption = QString::fromStdString(runCaption(*newest));
    input.theory = theoryLayer();
    input.genotypes = genotypeLayer();
    // The newest curve ends a launch of several populations: its memory rows
    // are the other populations of that launch.
    if (newest && lastLaunch_ && newest->populations > 1 && newest->launch == lastLaunch_->run.launch) {
        const int k = newest->populations;
        // Both %1 markers take the same value: with k = 5 the label reads "population 5 sur 5".
        input.newestLabel = QStringLiteral("population %1 sur %1").arg(k);
        input.earlierLabel = QStringLiteral("autres populations du même lancement");
        // The tally cannot go past the recorded trajectories: with nbgen 100 and 60 generations
        // recorded, it is both taken and worded at generation 60.
        const int generation = std::min(newest->nbgen, lastLaunch_->trajectories.generations());
        input.tally = QString::fromStdString(tallySentence(lastLaunch_->trajectories.tallyAt(generation),
                                                           newest->nomall1, generation));
    }
    return input;
}
