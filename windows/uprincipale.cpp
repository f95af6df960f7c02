/*
 * Computes an allele's frequency under selection and mutation and publishes the results beside its
 * curve. A launch goes through affichecourbeClick: the panel is read into fields, scenario()
 * gathers them into one value, and that value is validated, computed, recorded in the shared curve
 * store and published. theoryOf and genotypeHistory work from a recorded run instead of the
 * fields, so a later panel reading does not change what they describe.
 */
#include "uprincipale.h"

#include "commands.h"
#include "decimaltext.h"
#include "numberformat.h"
#include "panel.h"
#include "runwarnings.h"
#include "selectionrun.h"

#include <QAction>

TFormPrincipale::TFormPrincipale(const WindowContext &context, QWidget *parent)
    : SimulationWindow(context,
                       {QStringLiteral("/anims/controles.qml"), QStringLiteral("/anims/texte.qml"),
                        QStringLiteral("/anims/result.qml")},
                       parent)
{
    setObjectName(QStringLiteral("FormPrincipale"));
    keepWindowTicks(Slectionnaturelle1);
    connect(Drivegntique1, &QAction::triggered, this, [this] { Drivegntique1Click(); });
}

QStringList TFormPrincipale::resultsEmptiedByReset() const
{
    // The same twelve names that affichecourbeClick publishes: a result added there must be added
    // here too, or a reset leaves its old value on the panel. The noma1 and noma2 labels stay out,
    // being rewritten at each call.
    return {QStringLiteral("fi11"), QStringLiteral("fi12"), QStringLiteral("fi22"), QStringLiteral("ff11"),
            QStringLiteral("ff12"), QStringLiteral("ff22"), QStringLiteral("fi1"),  QStringLiteral("fi2"),
            QStringLiteral("ff1"),  QStringLiteral("ff2"),  QStringLiteral("wi"),   QStringLiteral("wf")};
}

void TFormPrincipale::FlashButFSCommand(const QString &command, const QString &)
{
    DispatchCommand(command, {
                                 {"lancer", [this] { Construirelacourbe1Click(); }},
                                 {"coche100", nullptr},  // accepted, nothing to do
                                 {"coche0", nullptr},
                                 {"bascule", [this] { Drivegntique1Click(); }},
                                 {"auteur", [this] { auteur1Click(); }},
                                 {"theorie", [this] { Courbethorique1Click(); }},
                                 {"genotypes", [this] { Genotypes1Click(); }},
                             });
}

TheoryLayer TFormPrincipale::theoryOf(const RunRecord &run) const
{
    TheoryLayer theory;
    const Forces &forces = run.forces;
    theory.level = equilibriumFrequency(forces, run.f0);
    if (theory.level)
        theory.levelLabel = QStringLiteral("équilibre : ") + QString::fromStdString(shortDecimalText(*theory.level, 3));
    const std::vector<double> unstable = unstableEquilibria(forces);
    if (!unstable.empty()) {
        // The layer holds a single unstable level, so only the first one found is shown.
        theory.unstableLevel = unstable.front();
        theory.unstableLabel =
            QStringLiteral("équilibre instable : ") + QString::fromStdString(shortDecimalText(unstable.front(), 3));
    }
    // No level to show: say where the curve goes, lest a missing line read as
    // a missing answer.
    const double move = afterForces(forces, run.f0) - run.f0;
    // The sign of one generation's change names the allele. If f0 is 0.2 and the forces take it to
    // 0.14, move is negative and the note names allele 2. A start that does not move gets no note,
    // since neither allele is on its way to fixation.
    if (!theory.level && move != 0) {
        const std::string &fixed = move > 0 ? run.nomall1 : run.nomall2;
        theory.note = (unstable.empty() ? QStringLiteral("pas d'équilibre intermédiaire : ")
                                        : QStringLiteral("pas d'équilibre stable intermédiaire : "))
                      + QString::fromStdString(fixed) + QStringLiteral(" se fixe");
    }
    return theory;
}

Scenario TFormPrincipale::scenario() const
{
    Scenario read = commonScenario();
    // Filled by position: fitnesses first, then the two mutation rates, matching what keepScenario
    // unpacks.
    read.forces = {w11, w12, w22, mutation_.mu12, mutation_.mu21};
    read.genotypes0 = genotypes0_;
    read.genotypes0Incomplete = genotypes0Incomplete_;
    return read;
}

void TFormPrincipale::keepScenario(const Scenario &read)
{
    // Mirrors scenario(): a value copied in only one of the two would be computed from an outdated
    // field.
    nbgen = read.nbgen;
    f0 = read.f0;
    w11 = read.forces.w11;
    w12 = read.forces.w12;
    w22 = read.forces.w22;
    mutation_.mu12 = read.forces.mu12;
    mutation_.mu21 = read.forces.mu21;
    genotypes0_ = read.genotypes0;
    genotypes0Incomplete_ = read.genotypes0Incomplete;
}

std::vector<Genotypes> TFormPrincipale::genotypeHistory(const RunRecord &newest) const
{
    // The generation is capped at the store's last column, so the history never reads past the end
    // of the row.
    return selectionGenotypeHistory(newest, store.courbes[0], std::min(store.lastGeneration[0], CurveStore::kLastColumn));
}

void TFormPrincipale::affichecourbeClick()
{
    readNamesAndWriteLabels();
    results().SetVariable(QStringLiteral("noma1"), nomall1 + QStringLiteral(" :"));
    results().SetVariable(QStringLiteral("noma2"), nomall2 + QStringLiteral(" :"));

    readPanelIntoFields();

    // With raz set nothing is computed or recorded; only the repaint below runs.
    if (!store.raz) {
        const Scenario read = scenario();
        if (refuse(validate(read)))
            return;
        SelectionOutcome outcome;
        // Overflow shows up only while computing, after validation has passed. Returning here,
        // before recordSelection, leaves the store and the published values as they were.
        if (computeSelection(read, outcome) == SelectionRefusal::Overflow) {
            refuse(ScenarioRefusal::Overflow);
            return;
        }

        // Read before recordSelection, which is handed the store, so that the run's record goes to
        // the row its curve was given.
        const int row = store.numcourbe;
        recordSelection(read, outcome, store);
        recordRun(row, RunRecord(read));
        wmoy = outcome.wmoy;
        const std::pair<const char *, double> published[] = {
            {"fi1", outcome.fi1}, {"fi2", outcome.fi2}, {"fi11", outcome.fi11}, {"fi12", outcome.fi12},
            {"fi22", outcome.fi22}, {"wi", outcome.wi}, {"ff1", outcome.ff1}, {"ff2", outcome.ff2},
            {"ff11", outcome.ff11}, {"ff12", outcome.ff12}, {"ff22", outcome.ff22}, {"wf", outcome.wf},
        };
        for (const auto &[name, value] : published)
            results().SetVariable(QLatin1String(name), PanelNumber(value));
    }
    repaintGraph();
}
