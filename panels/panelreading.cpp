#include "panelreading.h"

#include "conversions.h"
#include "panel.h"

std::optional<double> readFloatIfGiven(const Panel &controls, const QString &name)
{
    const QString text = controls.GetVariable(name);
    return text.trimmed().isEmpty() ? std::nullopt : std::optional<double>(StrToFloat(text));
}

std::optional<int> readIntIfGiven(const Panel &controls, const QString &name)
{
    const QString text = controls.GetVariable(name);
    return text.trimmed().isEmpty() ? std::nullopt : std::optional<int>(StrToInt(text));
}

double readOptionalFloat(const Panel &controls, const QString &name, double fallback)
{
    return readFloatIfGiven(controls, name).value_or(fallback);
}

int readOptionalInt(const Panel &controls, const QString &name, int fallback)
{
    return readIntIfGiven(controls, name).value_or(fallback);
}

void readMutationRates(const Panel &controls, Forces &forces)
{
    forces.mu12 = readOptionalFloat(controls, QStringLiteral("mu12"), 0);
    forces.mu21 = readOptionalFloat(controls, QStringLiteral("mu21"), 0);
}

void writeGenotypeLabels(Panel &results, const QString &nomall1, const QString &nomall2)
{
    results.SetVariable(QStringLiteral("nom11"), nomall1 + QStringLiteral("//") + nomall1 + QStringLiteral(" :"));
    results.SetVariable(QStringLiteral("nom12"), nomall1 + QStringLiteral("//") + nomall2 + QStringLiteral(" :"));
    results.SetVariable(QStringLiteral("nom22"), nomall2 + QStringLiteral("//") + nomall2 + QStringLiteral(" :"));
}
