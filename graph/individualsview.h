#pragma once

#include "figurefile.h"
#include "genealogy.h"
#include "individualsample.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QSize>
#include <QString>

#include <optional>

// The "Individus" view: the parents of generation t and their children, each
// child's gene joined to the parent's gene it copies, or, with the lines,
// every gene of generation t + 1 followed back to generation 0; the counts of
// copies beside what the draw's chances give. One renderer for the screen,
// the saved file and the copy.

// Individuals drawn whole in a row, a sample above (IndividualSample); the
// figures count them all.
constexpr int kIndividualsDrawn = 100;
// The logical size of a saved or copied picture.
constexpr QSize kIndividualsSize{1000, 660};

// The colours of the two alleles' genes: allele 1 as the graph's newest
// curve on white, allele 2 a blue told apart from it by every eye.
inline const QColor kAllele1Colour{220, 0, 0};
inline const QColor kAllele2Colour{0, 90, 200};

struct IndividualsInput {
    const Genealogy &genealogy;
    const IndividualSample &sample;  // the individuals drawn, kIndividualsDrawn per row at most
    int generation = 0;     // the parents' generation t, 0..generations() - 1
    bool lineages = false;  // the lines of generation t + 1 back to generation 0
    QString allele1, allele2;  // the pupil's names
    QString caption;           // names the population, N and the seed
    // The genes of generation 0 expected to have descendants at t + 1, when
    // known (expectedAncestralGenes).
    std::optional<double> ancestralExpected;
    // Whether the legend explains mutated copies, and migrants' genes.
    bool mutation = false, migration = false;
};

// Draws the view on a painter whose device is `size` logical pixels.
void drawIndividuals(QPainter &painter, QSize size, const IndividualsInput &input);
// What a screen reader hears of the shown generation: how many parents left
// 0, 1, 2, 3 or more copies, and the shares measured beside the calculated.
QString individualsDescription(const IndividualsInput &input);
// The view at kIndividualsSize (2x), for copying and tests.
QImage individualsImage(const IndividualsInput &input);
// The view as the whole content of a file of that format (see encodeDrawing).
QByteArray encodeIndividuals(const IndividualsInput &input, FigureFormat format, const QString &title);
