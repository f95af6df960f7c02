// What the simulation window frame offers a pupil who uses a screen reader or
// only the keyboard: the graph told in words, the move from one quadrant to
// the next, and the values as a table.
#include "simulationwindow.h"

#include "curvedescription.h"
#include "dialogs.h"
#include "drawingsurface.h"
#include "qmlpanelhost.h"
#include "valuestable.h"

#include <QAction>
#include <QApplication>

#include <array>

void SimulationWindow::describeGraph()
{
    // The curve the graph shows: none while a reset is pending or since the memory was emptied.
    const RunRecord *newest = store.raz ? nullptr : runs.newest();
    const QString allele1 = newest ? QString::fromStdString(newest->nomall1) : nomall1;
    DXGraph->setAccessibleName(QString::fromStdString(graphName(allele1.toStdString())));
    std::string description;
    if (!newest) {
        description = curveDescription(nullptr, -1, std::string(), std::string(), 0);
    } else {
        int earlier = 0;
        if (Plusieurscourbes1->isChecked()) {
            for (int r = 1; r <= CurveStore::kMemoryRows; ++r)
                earlier += store.holdsCurve(r);
            earlier = std::max(0, earlier - 1);  // the newest curve has its own memory row
        }
        description = curveDescription(store.courbes[0], store.lastDrawnColumn(0, newest->nbgen), newest->nomall1,
                                       newest->nomall2, earlier);
    }
    DXGraph->setAccessibleDescription(QString::fromStdString(description));
}

void SimulationWindow::focusNextQuadrant(bool forward)
{
    const std::array<QWidget *, 4> quadrants{FlashHG->widget(), DXGraph, FlashBut->widget(), FlashBG->widget()};
    QWidget *focus = QApplication::focusWidget();
    int current = -1;
    for (int i = 0; i < int(quadrants.size()); ++i) {
        if (focus && (quadrants[i] == focus || quadrants[i]->isAncestorOf(focus)))
            current = i;
    }
    const int count = int(quadrants.size());
    const int next = current < 0 ? (forward ? 0 : count - 1) : (current + (forward ? 1 : count - 1)) % count;
    if (quadrants[next] == DXGraph)
        DXGraph->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    else
        (next == 0 ? FlashHG : next == 2 ? FlashBut : FlashBG)->SetFocus();
}

void SimulationWindow::Tableaudesvaleurs1Click()
{
    if (!valuesTable_) {
        valuesTable_ = new ValuesTableDialog(this);
        fitOnScreen(*valuesTable_, this);
    }
    const RunRecord *newest = runs.newest();
    valuesTable_->showCurves(store, runs, newest ? QString::fromStdString(newest->nomall1) : nomall1);
    valuesTable_->open();
}
