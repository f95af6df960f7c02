#include "windowaccess.h"

#include "arrival.h"
#include "curvedescription.h"
#include "curvestore.h"
#include "dialogs.h"
#include "drawingsurface.h"
#include "qmlpanelhost.h"
#include "runrecord.h"
#include "valuestable.h"

#include <QAction>
#include <QApplication>

#include <array>

WindowAccess::WindowAccess(QWidget *window, const Quadrants &quadrants) : window_(window), quadrants_(quadrants)
{
    // F6 and Maj+F6 go from one quadrant to the next, as in many programs with panes.
    auto *next = new QAction(window);
    next->setShortcut(QKeySequence(Qt::Key_F6));
    QObject::connect(next, &QAction::triggered, window, [this] { focusNextQuadrant(true); });
    auto *previous = new QAction(window);
    previous->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F6));
    QObject::connect(previous, &QAction::triggered, window, [this] { focusNextQuadrant(false); });
    window->addActions({next, previous});
}

void WindowAccess::describeGraph(const CurveStore &store, const RunLog &runs, const QString &allele1,
                                 bool severalCurves)
{
    DrawingSurface *graph = quadrants_.graph;
    const RunRecord *newest = store.raz ? nullptr : runs.newest();
    const std::string shown = newest ? newest->nomall1 : allele1.toStdString();
    graph->setAccessibleName(QString::fromStdString(graphName(shown)));
    std::string description;
    if (!newest) {
        description = curveDescription(nullptr, -1, std::string(), std::string(), 0);
    } else {
        description = curveDescription(store.courbes[0], store.lastDrawnColumn(0, newest->nbgen), newest->nomall1,
                                       newest->nomall2, severalCurves ? store.earlierCurves() : 0,
                                       arrivalMeans(*newest));
    }
    graph->setAccessibleDescription(QString::fromStdString(description));
}

void WindowAccess::focusNextQuadrant(bool forward)
{
    const Quadrants &q = quadrants_;
    const std::array<QWidget *, 4> widgets{q.text->widget(), q.graph, q.controls->widget(), q.results->widget()};
    QWidget *focus = QApplication::focusWidget();
    int current = -1;
    for (int i = 0; i < int(widgets.size()); ++i) {
        if (focus && (widgets[i] == focus || widgets[i]->isAncestorOf(focus)))
            current = i;
    }
    const int count = int(widgets.size());
    const int next = current < 0 ? (forward ? 0 : count - 1) : (current + (forward ? 1 : count - 1)) % count;
    if (next == 1)
        q.graph->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    else
        (next == 0 ? q.text : next == 2 ? q.controls : q.results)->SetFocus();
}

void WindowAccess::showValuesTable(const CurveStore &store, const RunLog &runs, const QString &allele1,
                                   const std::vector<TableColumn> &extra)
{
    if (!valuesTable_) {
        valuesTable_ = new ValuesTableDialog(window_);
        fitOnScreen(*valuesTable_, window_);
    }
    const RunRecord *newest = runs.newest();
    valuesTable_->showCurves(store, runs, newest ? QString::fromStdString(newest->nomall1) : allele1, extra);
    valuesTable_->open();
}
