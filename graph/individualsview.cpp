/*
 * Paints how the genes of one generation pass to the next, or the lineages back to generation 0,
 * and words the same figures in French. drawIndividuals lays out the page from both ends, title
 * and legend at the top and figures at the bottom, and gives what remains to drawTwoRows or
 * drawLineages. Both place genes through GeneRow, which links a gene's number to its slot in the
 * sample and the slot to an x. Images and encoded files are painted by that same function, and the
 * encoded ones also carry the text description.
 */
#include "individualsview.h"

#include "decimaltext.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double kMargin = 14;

QString percent(double share)
{
    return QString::fromStdString(percentText(share));
}

QString decimal(double value)
{
    return QString::fromStdString(decimalText(value, 1));
}

QColor alleleColour(bool allele1, int alpha = 255)
{
    QColor colour = allele1 ? kAllele1Colour : kAllele2Colour;
    colour.setAlpha(alpha);
    return colour;
}

// Where row `t` of a picture draws its genes: those of the individuals the
// sample draws, spaced evenly across `width` from `left`, a slot each.
struct GeneRow {
    // Genes and slots both go in pairs: individual i owns genes 2i and 2i + 1, and the one at
    // place p of the sample owns slots 2p and 2p + 1. If row t draws individuals 3 and 7, slot 3
    // holds gene 2 * 7 + 1 = 15, and slot(15) leads back to 3.
    double left = 0, width = 0, y = 0;
    // Not owned: the sample must outlive the row.
    const IndividualSample *sample = nullptr;
    int t = 0;
    int shown = 0;  // slots: two per individual drawn
    // The middle of the slot: ten individuals across 400 make 20 slots of 20, the first centred at
    // left + 10 and the last at left + 390.
    double x(int slot) const { return left + (slot + 0.5) * width / shown; }
    double cell() const { return width / shown; }
    // The gene in a slot, and the slot of a gene (-1 when not drawn).
    int gene(int slot) const { return 2 * sample->drawn(t)[size_t(slot / 2)] + slot % 2; }
    int slot(int gene) const
    {
        // Needs a gene of 0 or more: -1 / 2 is 0 in C++, so a missing parent would be looked up as
        // individual 0.
        const int place = sample->place(t, gene / 2);
        return place < 0 ? -1 : 2 * place + gene % 2;
    }
};

GeneRow rowOf(const IndividualSample &sample, int t, double left, double width, double y)
{
    // The values follow the order of GeneRow's fields, so reordering those means changing this
    // line too.
    return {left, width, y, &sample, t, 2 * int(sample.drawn(t).size())};
}

// A gene as a disc of its allele; a mutated copy ringed in black, a
// migrant's ringed in dashes.
void drawGene(QPainter &p, QPointF centre, double radius, bool allele1, GeneOrigin origin, int alpha = 255)
{
    p.setBrush(alleleColour(allele1, alpha));
    // The ring fades with the disc and thickens with it: 3.5 wide at radius 14, never under 1. A
    // mutated copy keeps this solid pen, as neither branch below touches it.
    QPen ring(QColor(0, 0, 0, alpha), std::max(1.0, radius / 4));
    if (origin == GeneOrigin::Copy)
        ring = QPen(Qt::NoPen);
    else if (origin == GeneOrigin::Migrant)
        ring.setStyle(Qt::DotLine);
    p.setPen(ring);
    p.drawEllipse(centre, radius, radius);
}

// The line from a child's gene up to the parent gene it copies.
void drawCopyLine(QPainter &p, QPointF child, QPointF parent, bool allele1, bool mutated, double width, int alpha)
{
    // Callers pass the child's allele, so the line of a mutated copy has the colour after the
    // mutation, not the parent gene's.
    QPen pen(alleleColour(allele1, alpha), width);
    if (mutated)
        pen.setStyle(Qt::DashLine);
    p.setPen(pen);
    p.drawLine(child, parent);
}

// The two rows: parents of generation t above, their children below.
// Returns whether a parent without descendant is marked by a × only.
bool drawTwoRows(QPainter &p, const QRectF &area, const IndividualsInput &input)
{
    const Genealogy &g = input.genealogy;
    const int t = input.generation;
    const QFontMetricsF fm(p.font(), p.device());
    const double line = fm.height();
    // The distance from the edge leaves room for the row's title and for half a frame, at most 1.6
    // * 14 = 22.4 high.
    const GeneRow parents = rowOf(input.sample, t, area.left(), area.width(), area.top() + 1.6 * line + 18);
    const GeneRow children = rowOf(input.sample, t + 1, area.left(), area.width(), area.bottom() - 1.4 * line - 18);
    // One radius for both rows, set by the more crowded one: cells of 20 give 6.25, cells of 100
    // are held to 14 and cells of 4 raised to 1.5.
    const double radius = std::clamp(std::min(parents.cell(), children.cell()) / 3.2, 1.5, 14.0);
    // Indexed by gene number, not by slot, so it is read through row.gene().
    const std::vector<int> copies = g.copies(t);
    // Under the parents, their copies in words: the lines reach a parent's
    // gene straight up from below them, so that none crosses the words.
    const double wordsTop = parents.y + radius * 1.6 + 2;
    // Two text lines, the height of "sans" above "descendant".
    const double wordsBottom = wordsTop + 2 * line;

    p.setPen(Qt::black);
    p.drawText(QPointF(area.left(), area.top() + fm.ascent()),
               QStringLiteral("Parents : génération %1").arg(t));
    p.drawText(QPointF(area.left(), area.bottom() - fm.descent()),
               QStringLiteral("Enfants : génération %1").arg(t + 1));

    // The lines first, under the genes.
    const double lineWidth = radius >= 6 ? 2 : 1;
    for (int k = 0; k < children.shown; ++k) {
        const int gene = children.gene(k);
        const QPointF child(children.x(k), children.y - radius);
        const GeneOrigin origin = g.origin(t + 1, gene);
        // Handled before any parent is looked up, since slot() needs a real gene number.
        if (origin == GeneOrigin::Migrant) {
            // Comes from outside: a short dotted line from nowhere above.
            QPen pen(Qt::black, 1, Qt::DotLine);
            p.setPen(pen);
            p.drawLine(child, child - QPointF(0, 3 * radius + 10));
            continue;
        }
        const int parent = parents.slot(g.parent(t + 1, gene));
        // The parent exists but its individual is not in the sample, so there is no place for the
        // line to end.
        if (parent < 0)
            continue;
        const bool allele1 = g.allele1(t + 1, gene), mutated = origin == GeneOrigin::MutatedCopy;
        const QPointF under(parents.x(parent), wordsBottom);
        // Two segments meet under the parent's gene: a slanted one up to the foot of the words,
        // then a vertical one to the disc. The partial alpha lets crossing lines show through each
        // other.
        drawCopyLine(p, child, under, allele1, mutated, lineWidth, 170);
        drawCopyLine(p, under, QPointF(parents.x(parent), parents.y + radius), allele1, mutated, lineWidth, 170);
    }

    // Individuals: a frame around their two genes.
    bool crosses = false;
    const auto drawIndividuals = [&](const GeneRow &row, bool asParents) {
        // Rows hold whole individuals: `shown` is even.
        for (int first = 0; first < row.shown; first += 2) {
            const int second = first + 1;
            // `copies` belongs to generation t, so it must not be read with the children's gene
            // numbers. A parent whose genes were copied 2 times and once shows 3.
            const int left = asParents ? copies[size_t(row.gene(first))] + copies[size_t(row.gene(second))] : 0;
            const bool childless = asParents && left == 0;
            const int alpha = childless ? 70 : 255;
            // The two genes lie half a cell either side of the centre, and 1.1 radius more clears
            // their discs. With cells of 20 and a radius of 6.25 this is 16.875, so a frame of
            // 33.75 fits in the individual's 40.
            const double half = row.cell() * 0.5 + radius * 1.1;
            const double centre = (row.x(first) + row.x(second)) / 2;
            p.setPen(QPen(QColor(90, 90, 90, alpha), 1));
            p.setBrush(Qt::NoBrush);
            // With smaller genes the frames would only clutter the row.
            if (radius >= 4)
                p.drawRoundedRect(QRectF(centre - half, row.y - radius * 1.6, 2 * half, radius * 3.2), radius * 0.8,
                                  radius * 0.8);
            for (int k : {first, second}) {
                const int gene = row.gene(k);
                // Generation 0 has no parents to copy from, so its genes are drawn as plain copies
                // without asking for an origin.
                drawGene(p, QPointF(row.x(k), row.y), radius, g.allele1(row.t, gene),
                         row.t > 0 ? g.origin(row.t, gene) : GeneOrigin::Copy, alpha);
            }
            if (!asParents)
                continue;
            // Under each parent, the copies of its genes; "sans descendant" when none.
            p.setPen(childless ? QColor(110, 110, 110) : Qt::black);
            // The width of an individual's two slots, which decides the wording: "sans descendant"
            // if it fits, else a ×. A count is left out when two digits would not fit, but the ×
            // is drawn at any width.
            const double room = 2 * row.cell();
            if (childless && room >= fm.horizontalAdvance(QStringLiteral("descendant")) + 4) {
                p.drawText(QRectF(centre - room / 2, wordsTop, room, 2 * line), Qt::AlignHCenter | Qt::AlignTop,
                           QStringLiteral("sans\ndescendant"));
            } else if (childless) {
                p.drawText(QRectF(centre - room / 2, wordsTop, room, line), Qt::AlignHCenter, QStringLiteral("×"));
                // Reported back so that the legend explains the sign.
                crosses = true;
            } else if (room >= fm.horizontalAdvance(QStringLiteral("00"))) {
                p.drawText(QRectF(centre - room / 2, wordsTop, room, line), Qt::AlignHCenter, QString::number(left));
            }
        }
    };
    // Genes go over the lines already drawn, so the discs stay whole.
    drawIndividuals(parents, true);
    drawIndividuals(children, false);
    return crosses;
}

// Every generation from 0 to t + 1, one row of genes each, with the lines
// of generation t + 1's genes; genes outside them faint.
void drawLineages(QPainter &p, const QRectF &area, const IndividualsInput &input)
{
    const Genealogy &g = input.genealogy;
    const int last = input.generation + 1;
    // lines[s][gene] is indexed by generation, then by gene number, and tells whether the gene
    // belongs to the lines of the last generation.
    const std::vector<std::vector<bool>> lines = g.lines(last);
    const QFontMetricsF fm(p.font(), p.device());
    const double labels = fm.horizontalAdvance(QStringLiteral("000")) + 8;
    // The 6 left free above and below is the largest radius, so that the first and last rows stay
    // inside the area. The max keeps the division from meeting a zero.
    const double top = area.top() + 6, step = (area.height() - 12) / std::max(1, last);
    std::vector<GeneRow> rows;
    double radius = 6;
    for (int s = 0; s <= last; ++s) {
        rows.push_back(rowOf(input.sample, s, area.left() + labels, area.width() - labels, top + s * step));
        // One radius for the whole picture: the generation with the most genes drawn sets it.
        radius = std::min(radius, rows.back().cell() / 2.6);
    }
    // A third of the distance between rows at most, which leaves room for the lines: rows 15 apart
    // allow 5.
    radius = std::clamp(std::min(radius, step / 3), 1.0, 6.0);
    // Row labels, a dozen at most.
    p.setPen(Qt::black);
    // Rounds last / 12 up: with last 30 it is 3, giving 0, 3, 6 up to 30. The last generation is
    // labelled even when it is not a multiple.
    const int every = std::max(1, (last + 11) / 12);
    for (int s = 0; s <= last; ++s)
        if (s % every == 0 || s == last)
            p.drawText(QRectF(area.left(), rows[size_t(s)].y - fm.height() / 2, labels - 6, fm.height()),
                       Qt::AlignRight | Qt::AlignVCenter, QString::number(s));
    // Starts at 1, as generation 0 has no row above. All lines come before any gene, so that they
    // end under the discs.
    for (int s = 1; s <= last; ++s) {
        const GeneRow &row = rows[size_t(s)], &above = rows[size_t(s - 1)];
        for (int k = 0; k < row.shown; ++k) {
            const int gene = row.gene(k);
            const int parent = g.parent(s, gene);
            // The parent is tested first because slot() would take -1 for a gene of individual 0.
            const int parentSlot = parent >= 0 ? above.slot(parent) : -1;
            // Skips genes outside the lines and those whose parent is missing or not drawn; the
            // genes themselves still appear below.
            if (!lines[size_t(s)][size_t(gene)] || parentSlot < 0)
                continue;
            drawCopyLine(p, QPointF(row.x(k), row.y), QPointF(above.x(parentSlot), above.y), g.allele1(s, gene),
                         g.origin(s, gene) == GeneOrigin::MutatedCopy, radius >= 3 ? 1.5 : 1, 200);
        }
    }
    // Small genes as squares: forty thousand discs take a pupil's tenth of a second.
    const bool squares = radius < 3;
    for (int s = 0; s <= last; ++s) {
        const GeneRow &row = rows[size_t(s)];
        for (int k = 0; k < row.shown; ++k) {
            const int gene = row.gene(k);
            const bool inLines = lines[size_t(s)][size_t(gene)];
            const GeneOrigin origin = s > 0 ? g.origin(s, gene) : GeneOrigin::Copy;
            // Mutated copies and migrants keep their discs even when small, because the ring is
            // what tells them apart.
            if (squares && origin == GeneOrigin::Copy)
                p.fillRect(QRectF(row.x(k) - radius, row.y - radius, 2 * radius, 2 * radius),
                           alleleColour(g.allele1(s, gene), inLines ? 255 : 45));
            else
                drawGene(p, QPointF(row.x(k), row.y), radius, g.allele1(s, gene), origin, inLines ? 255 : 45);
        }
    }
}

// The legend: the two alleles by the pupil's names, and the marks.
void drawLegend(QPainter &p, const QRectF &band, const IndividualsInput &input, bool crosses)
{
    const QFontMetricsF fm(p.font(), p.device());
    // Discs two thirds of a text line high, whatever radius the picture uses.
    const double r = fm.height() / 3;
    double x = band.left();
    const double y = band.top() + fm.height() / 2;
    // Each entry moves x on for the next one, so the order of the calls is the order on the line.
    // With r 5 and a text 60 wide, the step is 10 + 5 + 60 + 18 = 93.
    const auto entry = [&](bool allele1, GeneOrigin origin, const QString &text) {
        drawGene(p, QPointF(x + r, y), r, allele1, origin);
        p.setPen(Qt::black);
        p.drawText(QPointF(x + 2 * r + 5, band.top() + fm.ascent()), text);
        x += 2 * r + 5 + fm.horizontalAdvance(text) + 18;
    };
    entry(true, GeneOrigin::Copy, QStringLiteral("gène %1").arg(input.allele1));
    entry(false, GeneOrigin::Copy, QStringLiteral("gène %1").arg(input.allele2));
    // The marks for mutation and migration appear when the input has these switched on, whether or
    // not such a gene is in the picture.
    if (input.mutation)
        entry(true, GeneOrigin::MutatedCopy, QStringLiteral("copie mutée (trait en tirets)"));
    if (input.migration)
        entry(false, GeneOrigin::Migrant, QStringLiteral("venu d'une autre population"));
    if (crosses) {
        // Where a row is too narrow to say it in words.
        p.setPen(Qt::black);
        p.drawText(QPointF(x, band.top() + fm.ascent()), QStringLiteral("× : sans descendant"));
    }
}

// The allele-1 genes of the parents and of the children: the curve's step.
QString stepSentence(const IndividualsInput &input)
{
    const Genealogy &g = input.genealogy;
    const int t = input.generation;
    // %2 stands twice in the sentence and one arg fills both, so five values are enough.
    return QStringLiteral("Parents : %1 gènes %2 sur %3 ; enfants : %4 gènes %2 sur %5")
        .arg(g.count1(t)).arg(input.allele1).arg(g.genes(t)).arg(g.count1(t + 1)).arg(g.genes(t + 1));
}

// The individuals drawn of generation t, named by `noun`: "100 parents sur
// 1000", or all of them, "les 10 parents".
QString drawnOf(const IndividualsInput &input, int t, const QString &noun)
{
    const int all = input.genealogy.individuals(t);
    // The sample's own test chooses the wording, so "sur" appears only when someone is left out.
    if (input.sample.whole(t))
        return QStringLiteral("les %1 %2").arg(all).arg(noun);
    return QStringLiteral("%1 %2 sur %3").arg(input.sample.drawn(t).size()).arg(noun).arg(all);
}

// What the picture draws when it does not draw everyone; empty when it does.
QStringList sampleSentences(const IndividualsInput &input)
{
    const int t = input.generation;
    // The generations the picture shows: all from 0 for lineages, otherwise just the parents and
    // children.
    const int first = input.lineages ? 0 : t;
    bool whole = true;
    for (int s = first; s <= t + 1; ++s)
        whole = whole && input.sample.whole(s);
    // An empty list adds nothing to the figures or to the description.
    if (whole)
        return {};
    QString drawn = QStringLiteral("%1 et %2").arg(drawnOf(input, t, QStringLiteral("parents")),
                                                   drawnOf(input, t + 1, QStringLiteral("enfants")));
    if (input.lineages) {
        // One size sampled in every row, or several.
        const int size = input.genealogy.individuals(first);
        bool oneSize = true;
        // A single row drawn whole, or of another size, is enough for the "au plus" wording. If
        // generations 0 to t + 1 all have 1000 individuals and are sampled, the text says "sur
        // 1000 à chaque génération".
        for (int s = first; s <= t + 1; ++s)
            oneSize = oneSize && !input.sample.whole(s) && input.genealogy.individuals(s) == size;
        drawn = oneSize ? QStringLiteral("%1 individus sur %2 à chaque génération").arg(kIndividualsDrawn).arg(size)
                        : QStringLiteral("au plus %1 individus par génération").arg(kIndividualsDrawn);
    }
    return {QStringLiteral("Dessinés : %1, tirés au hasard ; d'une génération à l'autre, on garde de préférence "
                           "les descendants des individus dessinés.")
                .arg(drawn),
            QStringLiteral("Seuls les traits entre individus dessinés sont tracés ; les nombres portent sur toute la "
                           "population.")};
}

// The figures the view shows under the picture, a paragraph each.
QStringList individualsFigures(const IndividualsInput &input)
{
    const Genealogy &g = input.genealogy;
    const int t = input.generation;
    const DescentFigures d = g.descent(t);
    QStringList lines{stepSentence(input)};
    // The total is 2 * d.parents because each parent has two genes.
    lines << QStringLiteral("Gènes de la génération %1 copiés par aucun enfant : %2 sur %3 (%4) ; calculé : %5")
                 .arg(t).arg(d.uncopiedGenes).arg(2 * d.parents).arg(percent(d.uncopiedShare()))
                 .arg(percent(d.uncopiedExpected));
    lines << QStringLiteral("Individus sans descendant : %1 sur %2 (%3) ; calculé : %4")
                 .arg(d.childless).arg(d.parents).arg(percent(d.childlessShare())).arg(percent(d.childlessExpected));
    // The four groups are 0, 1, 2 and 3 or more copies, counted over both genes of a parent.
    lines << QStringLiteral("Parents selon les copies de leurs gènes : %1 avec 0, %2 avec 1, %3 avec 2, %4 avec 3 ou plus")
                 .arg(d.parentsByCopies[0]).arg(d.parentsByCopies[1]).arg(d.parentsByCopies[2])
                 .arg(d.parentsByCopies[3]);
    if (input.lineages) {
        QString ancestral = QStringLiteral("Gènes de la génération 0 dont descend la génération %1 : %2 sur %3")
                                .arg(t + 1).arg(g.ancestralGenesLeft(t + 1)).arg(g.genes(0));
        // The expected value is optional; without it the sentence ends after the observed count.
        if (input.ancestralExpected)
            ancestral += QStringLiteral(" ; calculé : %1 en moyenne").arg(decimal(*input.ancestralExpected));
        lines << ancestral;
    }
    // The notes on sampling come last, after the figures they qualify.
    return lines + sampleSentences(input);
}

} // namespace

QString individualsDescription(const IndividualsInput &input)
{
    const Genealogy &g = input.genealogy;
    const int t = input.generation;
    // Taken from the same descent figures as the paragraphs under the picture, so text and image
    // agree. A change to one wording should be carried to the other.
    const DescentFigures d = g.descent(t);
    QString said = QStringLiteral("Génération %1 vers %2. Parents selon les copies de leurs gènes chez les "
                                  "enfants, sur %3 : %4 avec 0 (sans descendant), %5 avec 1, %6 avec 2, %7 avec 3 "
                                  "ou plus. ")
                       .arg(t).arg(t + 1).arg(d.parents).arg(d.parentsByCopies[0]).arg(d.parentsByCopies[1])
                       .arg(d.parentsByCopies[2]).arg(d.parentsByCopies[3]);
    said += QStringLiteral("Gènes non copiés : %1, calculé %2. Individus sans descendant : %3, calculé %4. ")
                .arg(percent(d.uncopiedShare()), percent(d.uncopiedExpected), percent(d.childlessShare()),
                     percent(d.childlessExpected));
    said += stepSentence(input) + QStringLiteral(".");
    // The sentences arrive with their full stops, so a space is enough to join them.
    for (const QString &sentence : sampleSentences(input))
        said += QStringLiteral(" ") + sentence;
    if (input.lineages) {
        said += QStringLiteral(" Lignées : la génération %1 descend de %2 des %3 gènes de la génération 0")
                    .arg(t + 1).arg(g.ancestralGenesLeft(t + 1)).arg(g.genes(0));
        // Both branches end the sentence, which the text above leaves open.
        said += input.ancestralExpected
                    ? QStringLiteral(", calculé %1 en moyenne.").arg(decimal(*input.ancestralExpected))
                                        : QStringLiteral(".");
    }
    return said;
}

void drawIndividuals(QPainter &painter, QSize size, const IndividualsInput &input)
{
    // Paired with the restore at the end, so that the caller's font, pen and hints survive.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRectF(QPointF(0, 0), size), Qt::white);
    QFont font = painter.font();
    // The text follows the picture's height within limits: 600 high gives 13 pixels, 880 would
    // give 20 and is held to 16.
    font.setPixelSize(std::clamp(size.height() / 44, 11, 16));
    painter.setFont(font);
    // Measured for the painter's own device, so that the wrapping computed here is the wrapping
    // drawn.
    const QFontMetricsF fm(font, painter.device());
    QRectF area(kMargin, kMargin, size.width() - 2 * kMargin, size.height() - 2 * kMargin);

    QFont bold = font;
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(Qt::black);
    const QString heading = input.caption.isEmpty() ? QString() : input.caption + QStringLiteral(" — ");
    const QString title = heading
                          + (input.lineages ? QStringLiteral("lignées de la génération %1").arg(input.generation + 1)
                                            : QStringLiteral("génération %1 → %2")
                                                  .arg(input.generation).arg(input.generation + 1));
    painter.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, title);
    // The title can wrap, so its height is measured with the bold font and the flag it was drawn
    // with; the legend and picture move down by as much.
    const double titleHeight =
        QFontMetricsF(bold, painter.device()).boundingRect(area, Qt::TextWordWrap, title).height();
    painter.setFont(font);
    area.setTop(area.top() + titleHeight + 6);
    // The legend's band, drawn once the rows say whether a × is there.
    const QRectF legend = area;
    // Done after the legend took its copy of the area, which therefore keeps the higher top.
    area.setTop(area.top() + fm.height() + 10);

    // The figures under the picture, each a paragraph wrapped to the width.
    const QStringList figures = individualsFigures(input);
    const auto height = [&](const QString &text) {
        // The rectangle is far taller than the page, so that only the width shapes the paragraph.
        return fm.boundingRect(QRectF(0, 0, area.width(), 10 * size.height()), Qt::TextWordWrap, text).height();
    };
    double y = area.bottom();
    // Adds up the heights from the bottom to find where the first paragraph starts. From a bottom
    // of 586, heights of 15, 15 and 30 give 526; the picture then ends at 518 and the loop below
    // comes back down to 586.
    for (const QString &text : figures)
        y -= height(text);
    area.setBottom(y - 8);
    painter.setPen(Qt::black);
    for (const QString &text : figures) {
        // Must be the same measure as in the sum above, or the paragraphs would miss the bottom
        // margin.
        const double h = height(text);
        painter.drawText(QRectF(area.left(), y, area.width(), h), Qt::AlignLeft | Qt::TextWordWrap, text);
        y += h;
    }
    // Stays false for lineages, which write no words or × under the genes.
    bool crosses = false;
    if (input.lineages)
        drawLineages(painter, area, input);
    else
        crosses = drawTwoRows(painter, area, input);
    drawLegend(painter, legend, input, crosses);
    painter.restore();
}

namespace {

Drawing individualsDrawing(const IndividualsInput &input, const QString &description = QString())
{
    // The lambda holds `input` by reference, so the Drawing must be used while `input` lives; both
    // callers below finish with it in one expression.
    return paintedDrawing(kIndividualsSize, description,
                          [&input](QPainter &painter, QSize size) { drawIndividuals(painter, size, input); });
}

} // namespace

QImage individualsImage(const IndividualsInput &input)
{
    // No description here: a plain image is asked for without one.
    return individualsDrawing(input).image();
}

QByteArray encodeIndividuals(const IndividualsInput &input, FigureFormat format, const QString &title)
{
    // The description goes along with the drawing, so the encoder gets the figures as text besides
    // the picture.
    return encodeDrawing(individualsDrawing(input, individualsDescription(input)), format, title);
}
