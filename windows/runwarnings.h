#pragma once

#include <QString>

// The warnings that refuse a run's parameters; lines are separated by a single CR.
namespace RunWarnings {

inline const QString kZeroFitness = QStringLiteral("Les 3 valeurs sélectives sont nulles !\r"
                                                   "La simulation n'est pas possible ...");
inline const QString kSingleAllele = QStringLiteral("Il n'y a qu'un seul allèle dans la population\r"
                                                    "l'autre ayant une fréquence nulle).\r"
                                                    "La simulation n'a pas d'intérêt ...");
inline const QString kGenerations = QStringLiteral("Le nombre de générations doit être compris entre 1 et 200.");
inline const QString kOverflow = QStringLiteral("Avec ces valeurs sélectives, les calculs dépasseraient les limites "
                                                "des nombres de l'ordinateur.\r"
                                                "Choisissez des valeurs sélectives plus petites.");
inline const QString kPopulation = QStringLiteral("L'effectif de la population doit être compris entre 1 et 10 000 000.");
inline const QString kPopulations = QStringLiteral("Le nombre de populations doit être compris entre 1 et 1000.");
inline const QString kNegativeFitness = QStringLiteral("Une valeur sélective ne peut pas être négative.");
inline const QString kMutationRate = QStringLiteral("Un taux de mutation doit être compris entre 0 et 1.");
inline const QString kFrequency = QStringLiteral("La fréquence initiale de l'allèle doit être comprise entre 0 et 1.");

} // namespace RunWarnings
