#include "uderive.h"

#include "commands.h"
#include "conversions.h"
#include "driftpopulations.h"
#include "genotypes.h"
#include "numberformat.h"
#include "panel.h"
#include "runwarnings.h"
#include "waitcursor.h"

#include <QAction>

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
}

QStringList TFormDerive::resultsEmptiedByReset() const
{
    return {QStringLiteral("ff11"), QStringLiteral("ff12"), QStringLiteral("ff22"), QStringLiteral("wf")};
}

void TFormDerive::FlashButFSCommand(const QString &command, const QString &)
{
    DispatchCommand(command, {
                                 {"lancer", [this] { Construirelacourbe1Click(); }},
                                 {"bascule", [this] { Slectionnaturelle1Click(); }},
                                 {"auteur", [this] { auteur1Click(); }},
                             });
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

// Launches of more draws than this show the wait cursor: about 0.2 s with the
// portable count, 20 ms with the AVX-512 one.
constexpr double kWaitCursorDraws = 5e8;

} // namespace

int TFormDerive::readPopulations() const
{
    // An older panel has no such field, and a pupil may leave it empty: one population.
    const QString text = controls().GetVariable(QStringLiteral("nbpop"));
    return text.trimmed().isEmpty() ? 1 : StrToInt(text);
}

void TFormDerive::affichecourbeClick()
{
    readNamesAndWriteLabels();
    results().SetVariable(QStringLiteral("dispa"), QString());
    // Emptied only when shown, so that single launches write what they always did.
    if (!results().GetVariable(QStringLiteral("bilan")).isEmpty())
        results().SetVariable(QStringLiteral("bilan"), QString());

    nbgen = StrToInt(controls().GetVariable(QStringLiteral("nbgen")));
    effectif = StrToInt(controls().GetVariable(QStringLiteral("effectif")));
    f0 = StrToFloat(controls().GetVariable(QStringLiteral("f0")));
    nbpop = readPopulations();
    forces.w11 = readOptionalFloat(QStringLiteral("w11"), 1);
    forces.w12 = readOptionalFloat(QStringLiteral("w12"), 1);
    forces.w22 = readOptionalFloat(QStringLiteral("w22"), 1);
    readMutationRates(forces);

    if (!store.raz) {
        switch (validateDrift(nbgen, effectif, f0)) {
        case DriftCheck::Accepted: break;
        case DriftCheck::NbgenOutOfRange: warn(RunWarnings::kGenerations); return;
        case DriftCheck::EffectifOutOfRange: warn(RunWarnings::kPopulation); return;
        case DriftCheck::F0OutOfRange: warn(RunWarnings::kFrequency); return;
        }
        if (!populationsAccepted(nbpop)) {
            warn(RunWarnings::kPopulations);
            return;
        }
        if (refuseForces(checkForces(forces)))
            return;

        publishGenotypes(results(), f0, "fi11", "fi12", "fi22");
        const int generations = generationsFor(nbgen);
        const auto recordRun = [this](int row, const DriftResult &population, int) {
            RunRecord record = runRecord();
            record.effectif = effectif;
            record.setForces(forces);
            record.lossGeneration = population.lossGeneration;
            record.allele1Lost = population.allele1Lost;
            runs.record(row, record);
        };
        DriftLaunch launch;
        {
            const double draws = 2.0 * effectif * generations * nbpop;
            const WaitCursor busy(draws >= kWaitCursorDraws);
            launch = runPopulations(nbpop, generations, effectif, f0, random_, store, recordRun, forces);
        }
        const DriftResult &run = launch.last;
        if (run.lossGeneration > 0) {
            const QString lost = run.allele1Lost ? nomall1 : nomall2;
            results().SetVariable(QStringLiteral("dispa"),
                                  QString::fromStdString(lossSentence(lost.toStdString(), run.lossGeneration)));
        }
        publishGenotypes(results(), run.finalP, "ff11", "ff12", "ff22");
        if (nbpop > 1)
            results().SetVariable(QStringLiteral("bilan"),
                                  QString::fromStdString(tallySentence(launch.tally, nomall1.toStdString())));
    }
    repaintGraph();
}
