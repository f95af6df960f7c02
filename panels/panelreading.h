#pragma once

#include "forces.h"

#include <QString>

#include <optional>

class Panel;

// Reading a run's parameters from a control panel, and writing back the
// labels the names make. Numbers are converted as every panel number is: a
// text that is not one raises EConvertError with its French message.

// A number from an optional field: fallback when the panel has no such field
// or leaves it blank.
double readOptionalFloat(const Panel &controls, const QString &name, double fallback);
int readOptionalInt(const Panel &controls, const QString &name, int fallback);
// A number from an optional field with no default: none when the panel has
// no such field or leaves it blank.
std::optional<double> readFloatIfGiven(const Panel &controls, const QString &name);
std::optional<int> readIntIfGiven(const Panel &controls, const QString &name);
// The optional mutation rates mu12 and mu21 into forces (0 when missing).
void readMutationRates(const Panel &controls, Forces &forces);
// The genotype labels "A//A :", "A//a :" and "a//a :" into nom11, nom12 and nom22.
void writeGenotypeLabels(Panel &results, const QString &nomall1, const QString &nomall2);
