#pragma once

#include "figurefile.h"
#include "fixationprobability.h"
#include "launchhistory.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <optional>
#include <vector>

class QPainter;

// What the "Bilan des populations" view shows of a launch.
struct SummaryInput {
    const LaunchHistory &launch;
    int generation = 0;   // the generation of the histogram (0..the launch's last)
    int lastShown = 100;  // the last generation drawn and tallied (nbgen)
    std::optional<FixationOutlook> fixation;  // the probability of eventual fixation, when it has one
    // The exact chain, when 2N <= 1000: for each generation 0..last, the
    // distribution of counts 0..2N; null or empty otherwise.
    const std::vector<std::vector<double>> *chain = nullptr;
};

// The chain's distributions for generations 0..generations, or nothing when
// the population is too large for it.
std::vector<std::vector<double>> chainDistributions(const LaunchHistory &launch, int generations);

// Draws the view on a painter whose device is size logical pixels: every
// history with their mean, the histogram at the chosen generation beside the
// chain, the shares fixed, lost and polymorphic over the generations with the
// chain's curves, and the table of numbers beside the theory.
void drawPopulationSummary(QPainter &painter, QSize size, const SummaryInput &input);

// The size the view is laid out at when saved or copied, in logical pixels.
inline constexpr QSize kSummarySize(1000, 700);

// The view as an image (2x device pixels), or as a whole PNG, SVG or PDF file
// (empty when it could not be made).
QImage summaryImage(const SummaryInput &input);
QByteArray encodeSummary(const SummaryInput &input, FigureFormat format, const QString &title);
