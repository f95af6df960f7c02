#include "panelscenario.h"

#include "conversions.h"
#include "panel.h"
#include "panelreading.h"
#include "seedclock.h"

#include <QRegularExpression>

QStringList panelVariables(RunModel model)
{
    if (model == RunModel::Selection)
        return {QStringLiteral("nomall1"), QStringLiteral("nomall2"), QStringLiteral("nbgen"), QStringLiteral("f0"),
                QStringLiteral("w11"),     QStringLiteral("w12"),     QStringLiteral("w22"),   QStringLiteral("mu12"),
                QStringLiteral("mu21")};
    return {QStringLiteral("nomall1"), QStringLiteral("nomall2"), QStringLiteral("nbgen"), QStringLiteral("effectif"),
            QStringLiteral("f0"),      QStringLiteral("nbpop"),   QStringLiteral("w11"),   QStringLiteral("w12"),
            QStringLiteral("w22"),     QStringLiteral("mu12"),    QStringLiteral("mu21"),  QStringLiteral("graine")};
}

QStringList panelAdditions(RunModel model)
{
    if (model == RunModel::Selection)
        return {QStringLiteral("d0"), QStringLiteral("h0"), QStringLiteral("r0")};
    return {QStringLiteral("migration"),   QStringLiteral("psource"),    QStringLiteral("goulot"),
            QStringLiteral("debutgoulot"), QStringLiteral("dureegoulot"), QStringLiteral("fondateurs"),
            QStringLiteral("croissance"),  QStringLiteral("effectifs"),   QStringLiteral("consang"),
            QStringLiteral("autof")};
}

QString additionDefault(const QString &name)
{
    // The mating system shows its random union; the others are blank.
    return name == QLatin1String("consang") || name == QLatin1String("autof") ? QStringLiteral("0") : QString();
}

std::vector<int> sizesFromText(const QString &text)
{
    std::vector<int> sizes;
    static const QRegularExpression separators(QStringLiteral("[\\s;]+"));
    for (const QString &word : text.split(separators, Qt::SkipEmptyParts)) {
        bool whole = false;
        const int size = word.toInt(&whole);
        if (!whole)
            throw EConvertError(QStringLiteral("La liste des effectifs (« effectifs ») doit être une suite de nombres "
                                               "entiers séparés par des espaces ou des points-virgules, par exemple "
                                               "« 1000 11 11 500 » ; « %1 » n'en est pas un.")
                                    .arg(word.left(20)));
        sizes.push_back(size);
    }
    return sizes;
}

namespace {

// f0, or in its place the genotypes of generation 0 when d0, h0 and r0 are
// all given (p0 = d0 + h0/2). One or two of them given is kept as
// incomplete, for validate() to refuse; f0 is then read only when typed.
void readInitialGenotypes(const Panel &controls, Scenario &s)
{
    const QString names[] = {QStringLiteral("d0"), QStringLiteral("h0"), QStringLiteral("r0")};
    int given = 0;
    for (const QString &name : names)
        given += controls.GetVariable(name).trimmed().isEmpty() ? 0 : 1;
    s.genotypes0.reset();
    s.genotypes0Incomplete = given > 0 && given < 3;
    if (given == 3) {
        std::array<double, 3> g{};
        for (size_t i = 0; i < 3; ++i)
            g[i] = StrToFloat(controls.GetVariable(names[i]));
        s.genotypes0 = g;
        s.f0 = static_cast<double>(static_cast<long double>(g[0]) + static_cast<long double>(g[1]) / 2);
        return;
    }
    const QString f0 = controls.GetVariable(QStringLiteral("f0"));
    if (given == 0 || !f0.trimmed().isEmpty())
        s.f0 = StrToFloat(f0);
}

// Migration and the sizes, after everything older panels had; blank or
// missing fields keep the scenario's defaults.
void readMigrationAndSizes(const Panel &controls, Scenario &s)
{
    s.migration = readOptionalFloat(controls, QStringLiteral("migration"), 0);
    s.psource = readFloatIfGiven(controls, QStringLiteral("psource"));
    s.goulot = readIntIfGiven(controls, QStringLiteral("goulot"));
    s.debutgoulot = readOptionalInt(controls, QStringLiteral("debutgoulot"), 1);
    s.dureegoulot = readOptionalInt(controls, QStringLiteral("dureegoulot"), 1);
    s.fondateurs = readIntIfGiven(controls, QStringLiteral("fondateurs"));
    s.croissance = readOptionalFloat(controls, QStringLiteral("croissance"), 0);
    s.effectifs = sizesFromText(controls.GetVariable(QStringLiteral("effectifs")));
}

} // namespace

void readScenario(const Panel &controls, Scenario &s)
{
    const auto text = [&controls](const char *name) { return controls.GetVariable(QLatin1String(name)); };
    const RunModel model = s.model;
    s.nomall1 = text("nomall1").toStdString();
    s.nomall2 = text("nomall2").toStdString();
    s.nbgen = StrToInt(text("nbgen"));
    if (model == RunModel::Selection) {
        readInitialGenotypes(controls, s);
        s.forces.w11 = StrToFloat(text("w11"));
        s.forces.w12 = StrToFloat(text("w12"));
        s.forces.w22 = StrToFloat(text("w22"));
        // The selection window forgets the rates of its last run before reading.
        s.forces.mu12 = s.forces.mu21 = 0;
    } else {
        s.effectif = StrToInt(text("effectif"));
        s.f0 = StrToFloat(text("f0"));
        // An older panel has no such field, and a pupil may leave it empty: one population.
        s.populations = readOptionalInt(controls, QStringLiteral("nbpop"), 1);
        s.forces.w11 = readOptionalFloat(controls, QStringLiteral("w11"), 1);
        s.forces.w12 = readOptionalFloat(controls, QStringLiteral("w12"), 1);
        s.forces.w22 = readOptionalFloat(controls, QStringLiteral("w22"), 1);
    }
    readMutationRates(controls, s.forces);
    if (model == RunModel::Drift) {
        s.seed = seedFromText(text("graine").toStdString());
        readMigrationAndSizes(controls, s);
        // The mating system: random union when missing or blank.
        s.consang = readOptionalFloat(controls, QStringLiteral("consang"), 0);
        s.autof = readOptionalFloat(controls, QStringLiteral("autof"), 0);
    }
}

Scenario scenarioFromPanel(RunModel model, const Panel &controls)
{
    Scenario s;
    s.model = model;
    readScenario(controls, s);
    return s;
}
