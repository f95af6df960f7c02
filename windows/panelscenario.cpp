#include "panelscenario.h"

#include "conversions.h"
#include "seedclock.h"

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

Scenario scenarioFromTexts(RunModel model, const std::function<QString(const QString &)> &text)
{
    const auto optionalFloat = [&](const char *name, double fallback) {
        const QString value = text(QLatin1String(name));
        return value.trimmed().isEmpty() ? fallback : StrToFloat(value);
    };
    Scenario s;
    s.model = model;
    s.nomall1 = text(QStringLiteral("nomall1")).toStdString();
    s.nomall2 = text(QStringLiteral("nomall2")).toStdString();
    s.nbgen = StrToInt(text(QStringLiteral("nbgen")));
    if (model == RunModel::Selection) {
        s.f0 = StrToFloat(text(QStringLiteral("f0")));
        s.forces.w11 = StrToFloat(text(QStringLiteral("w11")));
        s.forces.w12 = StrToFloat(text(QStringLiteral("w12")));
        s.forces.w22 = StrToFloat(text(QStringLiteral("w22")));
    } else {
        s.effectif = StrToInt(text(QStringLiteral("effectif")));
        s.f0 = StrToFloat(text(QStringLiteral("f0")));
        const QString populations = text(QStringLiteral("nbpop"));
        s.populations = populations.trimmed().isEmpty() ? 1 : StrToInt(populations);
        s.forces.w11 = optionalFloat("w11", 1);
        s.forces.w12 = optionalFloat("w12", 1);
        s.forces.w22 = optionalFloat("w22", 1);
    }
    s.forces.mu12 = optionalFloat("mu12", 0);
    s.forces.mu21 = optionalFloat("mu21", 0);
    if (model == RunModel::Drift)
        s.seed = seedFromText(text(QStringLiteral("graine")).toStdString());
    return s;
}
