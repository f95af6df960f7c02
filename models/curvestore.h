#pragma once

// The curves a simulation window remembers: row 0 holds the latest recorded
// run, rows 1..10 are memory rows filled in turn. Column 0 is the initial
// frequency of allele 1, column g the frequency after generation g.
struct CurveStore {
    static constexpr int kRows = 11;
    static constexpr int kColumns = 201;
    static constexpr int kMemoryRows = 10;
    static constexpr int kLastColumn = kColumns - 1;
    // Every run computes at least these generations.
    static constexpr int kStandardGenerations = 100;
    // Column 0 of a memory row holding no curve.
    static constexpr double kEmptyMark = -1.0;

    double courbes[kRows][kColumns] = {};
    // The last generation each row holds: 100, or more for a longer run, so
    // that a graph of more generations never draws a row past its own data.
    int lastGeneration[kRows] = {100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100};
    int numcourbe = 0;  // memory row the next recorded run writes
    bool raz = false;   // reset pending: runs record nothing meanwhile

    // Writes the initial frequency into row 0, then into row numcourbe.
    void startCurve(double f0);
    // Writes the frequency after generation g into row 0, then row numcourbe.
    void recordGeneration(int g, double value);
    // Moves to the next memory row, back to 1 after 10.
    void advance();
    // Marks every memory row empty and restarts at row 1 (sets raz too).
    void emptyMemory();
    // The last column of row r that a graph of nbgen generations draws.
    int lastDrawnColumn(int r, int nbgen) const { return nbgen < lastGeneration[r] ? nbgen : lastGeneration[r]; }
    // True when memory row r (1..10) holds a curve.
    bool holdsCurve(int r) const { return courbes[r][0] != kEmptyMark; }
    // The gray curves drawn behind the newest one: the memory rows holding a
    // curve, less the newest run's own row; none while a reset is pending.
    int earlierCurves() const;
};
