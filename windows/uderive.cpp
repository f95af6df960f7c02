#include "uderive.h"

#include "commands.h"
#include "conversions.h"
#include "driftrun.h"
#include "genotypes.h"
#include "numberformat.h"
#include "panel.h"
#include "runwarnings.h"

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

} // namespace

void TFormDerive::affichecourbeClick()
{
    readNamesAndWriteLabels();
    results().SetVariable(QStringLiteral("dispa"), QString());

    nbgen = StrToInt(controls().GetVariable(QStringLiteral("nbgen")));
    effectif = StrToInt(controls().GetVariable(QStringLiteral("effectif")));
    f0 = StrToFloat(controls().GetVariable(QStringLiteral("f0")));

    if (!store.raz) {
        switch (validateDrift(nbgen, effectif, f0)) {
        case DriftCheck::Accepted: break;
        case DriftCheck::NbgenOutOfRange: warn(RunWarnings::kGenerations); return;
        case DriftCheck::EffectifOutOfRange: warn(RunWarnings::kPopulation); return;
        case DriftCheck::F0OutOfRange: warn(RunWarnings::kFrequency); return;
        }

        publishGenotypes(results(), f0, "fi11", "fi12", "fi22");
        const DriftResult run = runDrift(generationsFor(nbgen), effectif, f0, random_, store);
        if (run.lossGeneration > 0) {
            const QString lost = run.allele1Lost ? nomall1 : nomall2;
            results().SetVariable(QStringLiteral("dispa"), QStringLiteral("L'allèle '%1' a disparu à la %2ème génération.")
                                                               .arg(lost, QString::number(run.lossGeneration)));
        }
        publishGenotypes(results(), run.finalP, "ff11", "ff12", "ff22");
    }
    repaintGraph();
}
