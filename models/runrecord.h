#pragma once

#include "curvestore.h"
#include "forces.h"
#include "scenario.h"

#include <array>
#include <optional>
#include <string>

// What one recorded run was: the scenario it was run with, and for drift the
// generation at which an allele disappeared and its place in its launch.
struct RunRecord : Scenario {
    int lossGeneration = 0;             // drift only: 0 when no allele disappeared
    bool allele1Lost = false;           // drift only: which allele disappeared
    bool lossUndone = false;            // drift only: it came back by the last generation
    int arrivalGeneration = 0;          // drift only: an allele absent at generation 0 first present; 0 if none
    int population = 1;                 // drift only: its place in its launch (1..populations)
    int launch = 0;                     // drift only: which launch of the window made it

    RunRecord() = default;
    explicit RunRecord(const Scenario &scenario) : Scenario(scenario) {}
};

// The runs beside the rows of a curve store: rows[0] the newest run, rows[r]
// the run memory row r holds.
struct RunLog {
    std::array<std::optional<RunRecord>, CurveStore::kRows> rows;

    // Notes the run just recorded into row 0 and into memory row memoryRow.
    void record(int memoryRow, const RunRecord &run);
    // Forgets every run, the newest included: the graph shows none after the
    // memory is emptied.
    void clear() { rows.fill(std::nullopt); }
    // The newest run, or null when none has been recorded since the last clear.
    const RunRecord *newest() const { return rows[0] ? &*rows[0] : nullptr; }
};

// The model and parameters of a run in French, e.g. "Dérive génétique — N = 50,
// f0 = 0,5, 100 générations"; numbers as typed, with a decimal comma for a
// person to read, or with the separator given. The drift names fitnesses other than 1, 1, 1, and
// both windows name mutation rates other than 0 and 0 (", mutation A→a
// 0,001, a→A 0"), then migration, a size schedule and a mating system
// (", migration 0,01 (source 0,5)", ", goulot 11 aux générations 5 à 6",
// ", effectifs 20 10 40", ", consanguinité 0,25"). A drift run with a seed
// ends with ", graine 4821". A selection run from given genotypes names them
// after f0 (", génotypes initiaux A//A 0,5, A//a 0,2, a//a 0,3").
std::string runHeading(const RunRecord &run, char separator = ',');

// The heading followed, for a drift run that lost an allele, by
// " ; l'allèle 'A' a disparu à la 69ème génération." (", puis est revenu."
// when it came back), then, for an allele absent at the start that came,
// " Absent au départ, l'allèle 'A' est arrivé par migration à la 2e génération.".
std::string runCaption(const RunRecord &run);

// The shortest decimal text that reads back as exactly value, with the given
// decimal separator; independent of any locale ("0.1", "0.6666666666666666", "1e-07").
std::string shortestDecimal(double value, char separator);
