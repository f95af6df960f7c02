#pragma once

#include "curvestore.h"
#include "forces.h"
#include "generations.h"
#include "scenario.h"

// A selection run reads nbgen, f0 and the forces of its scenario: the
// fitnesses, and mutation after selection each generation (none at 0 and 0).

// Why a selection run is refused, in the order the checks are made.
enum class SelectionRefusal {
    None,
    ZeroFitnessSum,        // w11 + w12 + w22 is exactly 0
    SingleAllele,          // f0 is exactly 0 or 1
    GenerationsOutOfRange, // nbgen outside 1..200
    MutationOutOfRange,    // a mutation rate outside 0..1
    Overflow,              // a frequency or mean fitness would not be a finite double
};

// Everything a run publishes, and its curve before it is recorded.
struct SelectionOutcome {
    double fi1 = 0, fi2 = 0, fi11 = 0, fi12 = 0, fi22 = 0, wi = 0;
    double ff1 = 0, ff2 = 0, ff11 = 0, ff12 = 0, ff22 = 0, wf = 0;
    double wmoy = 0;      // the mean fitness computed last
    int generations = 0;  // columns 1..generations of curve are filled
    double curve[CurveStore::kColumns] = {};
};

// The checks that need no computation: zero fitness sum, then a single allele,
// then nbgen outside 1..200, then the mutation rates.
SelectionRefusal checkSelection(const Scenario &in);

// Iterates the selection recurrence with extended intermediates, each
// generation followed by mutation when a rate is not 0; returns
// Overflow (outcome unusable) when any stored or published value would not
// be finite, None otherwise. Assumes checkSelection passed.
SelectionRefusal computeSelection(const Scenario &in, SelectionOutcome &out);

// Records a computed run: column 0, each generation, then the next memory row.
void recordSelection(const Scenario &in, const SelectionOutcome &out, CurveStore &store);
