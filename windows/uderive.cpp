#include "uderive.h"

#include "arrival.h"
#include "commands.h"
#include "dialogs.h"
#include "driftmoments.h"
#include "driftpopulations.h"
#include "fixationprobability.h"
#include "generationseries.h"
#include "genotypes.h"
#include "hardyweinbergtest.h"
#include "launchplan.h"
#include "numberformat.h"
#include "panel.h"
#include "runwarnings.h"
#include "launchprogress.h"
#include "launchtheory.h"
#include "noticebanner.h"
#include "sizeschedule.h"
#include "individualswindow.h"
#include "summarywindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QScopedValueRollback>

TFormDerive::TFormDerive(const WindowContext &context, RandomSource &random, QWidget *parent)
    : SimulationWindow(context,
                       {QStringLiteral("/anims/controles_derive.qml"), QStringLiteral("/anims/texte_derive.qml"),
                        QStringLiteral("/anims/result_derive.qml")},
                       parent),
      random_(random)
{
    setObjectName(QStringLiteral("FormDerive"));
    keepWindowTicks(Drivegntique1);
    connect(Slectionnaturelle1, &QAction::triggered, this, [this] { Slectionnaturelle1Click(); });
    // Beside "Courbe théorique", before the separated table of values.
    Bilandespopulations1 = addItemAfter(Affichage1, Courbethorique1, "Bilandespopulations1",
                                        QStringLiteral("Bilan des populations…"), QKeySequence(Qt::CTRL | Qt::Key_B));
    connect(Bilandespopulations1, &QAction::triggered, this, [this] { guarded([this] { Bilandespopulations1Click(); }); });
    // Beside the summary: the individuals of the last launch.
    Individus1 = addItemAfter(Affichage1, Bilandespopulations1, "Individus1", QStringLiteral("Individus…"),
                              QKeySequence(Qt::CTRL | Qt::Key_I));
    connect(Individus1, &QAction::triggered, this, [this] { guarded([this] { Individus1Click(); }); });
}

namespace {

// Shows a window of the launch over the drift window until it is closed. A
// browser page has no nested loops: there it opens and goes when closed.
void showOver(QDialog *window)
{
#ifdef Q_OS_WASM
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->open();
#else
    window->exec();
    delete window;
#endif
}

} // namespace

void TFormDerive::Bilandespopulations1Click()
{
    const std::shared_ptr<const LaunchHistory> &lastLaunch = this->lastLaunch();
    if (!lastLaunch || lastLaunch->trajectories.populations() < 2) {
        warn(QStringLiteral("Le bilan porte sur un lancement de plusieurs populations : "
                            "lancez d'abord au moins 2 populations."));
        return;
    }
    auto *summary = new SummaryWindow(lastLaunch, context().dialogs, this);
    summary->shareSaveFolder(context().lastSaveFolder);
    context().dialogs->windowOpening(*summary);
    showOver(summary);
}

void TFormDerive::Individus1Click()
{
    const std::shared_ptr<const LaunchHistory> &lastLaunch = this->lastLaunch();
    const QString refusal = individualsRefusal(lastLaunch.get());
    if (!refusal.isEmpty()) {
        warn(refusal);
        return;
    }
    auto *individuals = new IndividualsWindow(lastLaunch, context().dialogs, this);
    individuals->shareSaveFolder(context().lastSaveFolder);
    context().dialogs->windowOpening(*individuals);
    showOver(individuals);
}

QStringList TFormDerive::resultsEmptiedByReset() const
{
    return {QStringLiteral("ff11"), QStringLiteral("ff12"), QStringLiteral("ff22"), QStringLiteral("wf"),
            QStringLiteral("freq1"), QStringLiteral("freq2")};
}

void TFormDerive::FlashButFSCommand(const QString &command, const QString &)
{
    DispatchCommand(command, {
                                 {"lancer", [this] { Construirelacourbe1Click(); }},
                                 {"bascule", [this] { Slectionnaturelle1Click(); }},
                                 {"auteur", [this] { auteur1Click(); }},
                                 {"theorie", [this] { Courbethorique1Click(); }},
                                 {"bilan", [this] { Bilandespopulations1Click(); }},
                                 {"genotypes", [this] { Genotypes1Click(); }},
                             });
}

std::vector<Genotypes> TFormDerive::genotypeHistory(const RunRecord &newest) const
{
    // The newest run is a population of the last launch, whose individuals
    // were counted; an earlier launch's is no longer kept.
    const std::shared_ptr<const LaunchHistory> &launch = lastLaunch();
    if (!launch || launch->run.launch != newest.launch || !launch->trajectories.hasGenotypes())
        return {};
    const DriftTrajectories &t = launch->trajectories;
    std::vector<Genotypes> history;
    for (int g = 0; g <= t.generations(); ++g)
        history.push_back(t.genotypeFrequencies(newest.population - 1, g));
    return history;
}

TheoryLayer TFormDerive::theoryOf(const RunRecord &run) const
{
    // Computed with the launch the run belongs to: the newest run is always
    // a population of the last launch.
    const std::shared_ptr<const LaunchHistory> &launch = lastLaunch();
    if (!launch || launch->run.launch != run.launch || !launch->theory)
        return {};
    const DriftTheoryCurve &computed = launch->theory->curve;
    TheoryLayer theory;
    theory.curve = computed.curve;
    theory.spread = computed.spread;
    theory.level = computed.level;
    theory.levelLabel = QString::fromStdString(computed.levelLabel);
    theory.note = QString::fromStdString(computed.note);
    return theory;
}

namespace {

// Hardy-Weinberg proportions p², 2pq, q² of a frequency p, published in order.
void publishGenotypes(Panel &results, double p, const char *n11, const char *n12, const char *n22)
{
    const Genotypes genotypes = genotypesOf(p);
    results.SetVariable(QLatin1String(n11), PanelNumber(genotypes.f11));
    results.SetVariable(QLatin1String(n12), PanelNumber(genotypes.f12));
    results.SetVariable(QLatin1String(n22), PanelNumber(genotypes.f22));
}

// Written for a launch of several populations (the seed: for a launch with
// one), emptied (when shown) otherwise.
// Likewise F_ST (several populations), N_e (a size schedule) and arrivee (an
// allele absent at the start that came).
const char *const kTallyResults[] = {"bilan", "nbfixe", "nbperdu", "nbpresent", "graine", "fst", "ne", "arrivee"};
// Written when the panel has the mating system's fields, emptied (when shown)
// otherwise: the genotype frequencies of the last population at the last
// generation shown.
const char *const kGenotypeResults[] = {"d", "h", "r", "hw"};

// Whether the panel has a non-blank text for `name`.
bool filledIn(const Panel &controls, const char *name)
{
    return !controls.GetVariable(QLatin1String(name)).trimmed().isEmpty();
}

} // namespace

void TFormDerive::keepScenario(const Scenario &read)
{
    nbgen = read.nbgen;
    effectif = read.effectif;
    f0 = read.f0;
    nbpop = read.populations;
    forces = read.forces;
    graine = read.seed;
    additions = read;
}

Scenario TFormDerive::scenario() const
{
    Scenario read = commonScenario(additions);
    read.forces = forces;
    read.effectif = effectif;
    read.populations = nbpop;
    read.seed = graine;
    return read;
}

void TFormDerive::affichecourbeClick()
{
    // A request that comes while a launch computes is dropped, not queued.
    if (control_)
        return;
    readNamesAndWriteLabels();
    const QString loss = results().GetVariable(QStringLiteral("dispa"));
    results().SetVariable(QStringLiteral("dispa"), QString());
    // A value that does not convert ends the run here, the results below untouched.
    readPanelIntoFields();
    if (!store.raz && refuse(validate(scenario()))) {
        // A refused launch leaves the results as they were, its loss sentence too.
        if (!loss.isEmpty())
            results().SetVariable(QStringLiteral("dispa"), loss);
        return;
    }
    genotypesPublished = filledIn(controls(), "consang") || filledIn(controls(), "autof");

    // What a cancelled launch puts back.
    QList<std::pair<QString, QString>> shown;
    shown.append({QStringLiteral("dispa"), loss});
    // Emptied only when shown, so that single launches write what they always did.
    const auto emptyShown = [&](const auto &names) {
        for (const char *name : names) {
            const QString value = results().GetVariable(QLatin1String(name));
            if (!value.isEmpty()) {
                shown.append({QLatin1String(name), value});
                results().SetVariable(QLatin1String(name), QString());
            }
        }
    };
    emptyShown(kTallyResults);
    emptyShown(kGenotypeResults);

    if (!store.raz && !launch()) {
        // Cancelled: nothing recorded, the results shown again, nothing repainted.
        for (const auto &[name, value] : std::as_const(shown))
            results().SetVariable(name, value);
        return;
    }
    repaintGraph();
}

void TFormDerive::stop()
{
    if (control_)
        control_->cancel = true;
}

void TFormDerive::closeEvent(QCloseEvent *event)
{
    // Quitting or switching ends a launch at once and records nothing of it.
    stop();
    SimulationWindow::closeEvent(event);
}

namespace {

// The items of a menu disabled for as long as it lives (their shortcuts too),
// then enabled again.
class DisabledItems {
public:
    explicit DisabledItems(QMenu *menu)
    {
        for (QAction *item : menu->actions())
            if (item->isEnabled()) {
                item->setEnabled(false);
                items_ << item;
            }
    }
    ~DisabledItems()
    {
        for (QAction *item : std::as_const(items_))
            item->setEnabled(true);
    }
    DisabledItems(const DisabledItems &) = delete;
    DisabledItems &operator=(const DisabledItems &) = delete;

private:
    QList<QAction *> items_;
};

} // namespace

bool TFormDerive::launch()
{
    const Scenario launched = scenario();
    const DriftPlan plan = launchPlanOf(launched);
    if (plan.migration > 0 && nbpop == 1 && !plan.psource)
        notices().show(QStringLiteral("Avec une seule population et sans population source, la migration n'a "
                                      "aucun effet : lancez plusieurs populations ou donnez la fréquence de la "
                                      "population source."));
    // The launch's record, numbered once it is recorded.
    RunRecord record(launched);
    record.launch = launches_ + 1;
    std::optional<LaunchHistory> histories;
    std::vector<uint32_t> readings;
    {
        LaunchControl control;
        const QScopedValueRollback<LaunchControl *> computing(control_, &control);
        // No run, option or reset can start behind the launch.
        const DisabledItems busy(Affichage1);
        // Every clock reading of the launch, here, in launch order; with a
        // seed, the readings it stands for, and the clock is not read.
        readings = launchReadings(plan, random_, graine);
        if (!control.cancel)
            histories = computeWhilePainting(this, plan, readings, record, control);
    }
    emit launchEnded();
    if (!histories)
        return false;

    ++launches_;
    const std::shared_ptr<const LaunchTheory> theory = std::move(histories->theory);
    const auto notePopulation = [this, record](int row, const DriftResult &population, int index) {
        RunRecord run = record;
        run.lossGeneration = population.lossGeneration;
        run.allele1Lost = population.allele1Lost;
        run.lossUndone = population.lossUndone;
        run.arrivalGeneration = population.arrivalGeneration;
        run.population = index + 1;
        this->recordRun(row, run);
    };
    DriftLaunch done = recordLaunch(std::move(histories->trajectories), store, notePopulation);
    publishLaunch(launched, plan, done, *theory);
    setLastLaunch(std::make_shared<const LaunchHistory>(LaunchHistory{record, std::move(done.trajectories), theory, std::move(readings)}));
    return true;
}

void TFormDerive::publishLaunch(const Scenario &launched, const DriftPlan &plan, const DriftLaunch &done,
                                const LaunchTheory &theory)
{
    publishGenotypes(results(), f0, "fi11", "fi12", "fi22");
    const DriftResult &run = done.last;
    if (run.lossGeneration > 0) {
        const QString lost = run.allele1Lost ? nomall1 : nomall2;
        results().SetVariable(QStringLiteral("dispa"),
                              QString::fromStdString(lossSentence(lost.toStdString(), run.lossGeneration, run.lossUndone)));
    }
    if (run.arrivalGeneration > 0 && results().HasVariable(QStringLiteral("arrivee"))) {
        // Beside the loss sentence, which counts an allele absent at the start
        // as lost at generation 1; an older panel without it is left as it was.
        std::string arrival = arrivalSentence(launched, run.arrivalGeneration);
        if (run.arrivalGeneration > nbgen)
            arrival.insert(arrival.size() - 1, " (hors graphique)");
        results().SetVariable(QStringLiteral("arrivee"), QString::fromStdString(arrival));
    }
    publishGenotypes(results(), run.finalP, "ff11", "ff12", "ff22");
    const std::optional<FixationOutlook> &fixation = theory.fixation;
    // The values below are ours, beyond the shared ones: written in full, the
    // panel rounds them as the program's own sentences do.
    results().SetVariable(QStringLiteral("pfixe"), fixation ? ShortestPanelNumber(fixation->probability) : QString());
    results().SetVariable(QStringLiteral("genff"), QString::number(plan.generations));
    if (graine)
        results().SetVariable(QStringLiteral("graine"), QString::number(*graine));
    if (nbpop > 1) {
        // What the graph ends on: the last displayed generation.
        const DriftTally tally = done.trajectories.tallyAt(nbgen);
        std::string bilan = tallySentence(tally, nomall1.toStdString(), nbgen);
        if (fixation)
            bilan += " " + forecastSentence(*theory.forecast, nomall1.toStdString());
        results().SetVariable(QStringLiteral("bilan"), QString::fromStdString(bilan));
        results().SetVariable(QStringLiteral("nbfixe"), QString::number(tally.fixed));
        results().SetVariable(QStringLiteral("nbperdu"), QString::number(tally.lost));
        results().SetVariable(QStringLiteral("nbpresent"), QString::number(tally.bothPresent));
    }
    // The allele frequencies the graph ends on (the last displayed
    // generation), beside ff…, which describe generation 100.
    const double shown = done.trajectories.at(nbpop - 1, nbgen);
    results().SetVariable(QStringLiteral("genfreq"), QString::number(nbgen));
    results().SetVariable(QStringLiteral("freq1"), ShortestPanelNumber(shown));
    results().SetVariable(QStringLiteral("freq2"), ShortestPanelNumber(1 - shown));
    results().SetVariable(QStringLiteral("pfixeexact"),
                          fixation ? QString::number(int(fixation->exact)) : QString());
    if (const std::optional<double> fst = measuredFst(done.trajectories, nbgen))
        results().SetVariable(QStringLiteral("fst"), ShortestPanelNumber(*fst));
    if (!plan.sizes.empty())
        results().SetVariable(QStringLiteral("ne"), ShortestPanelNumber(harmonicMeanSize(plan.sizes, 1, nbgen)));
    if (genotypesPublished) {
        // Observed, as the individuals were drawn: D, H and R.
        const Genotypes observed = done.trajectories.genotypeFrequencies(nbpop - 1, nbgen);
        results().SetVariable(QStringLiteral("d"), ShortestPanelNumber(observed.f11));
        results().SetVariable(QStringLiteral("h"), ShortestPanelNumber(observed.f12));
        results().SetVariable(QStringLiteral("r"), ShortestPanelNumber(observed.f22));
        // Whether those individuals stand where Hardy-Weinberg expects them.
        const GenotypeCounts counts = done.trajectories.record(nbpop - 1, nbgen).genotypes;
        results().SetVariable(QStringLiteral("hw"), QString::fromStdString(hardyWeinbergSentence(counts)));
    }
}
