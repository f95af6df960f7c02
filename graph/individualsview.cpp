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

// Where row `s` of a picture draws its genes: the first `shown` of them,
// spaced evenly across `width` from `left`.
struct GeneRow {
    double left = 0, width = 0, y = 0;
    int shown = 0;
    double x(int gene) const { return left + (gene + 0.5) * width / shown; }
    double cell() const { return width / shown; }
};

GeneRow rowOf(const Genealogy &genealogy, int t, double left, double width, double y)
{
    return {left, width, y, std::min(genealogy.genes(t), 2 * kIndividualsDrawn)};
}

// A gene as a disc of its allele; a mutated copy ringed in black, a
// migrant's ringed in dashes.
void drawGene(QPainter &p, QPointF centre, double radius, bool allele1, GeneOrigin origin, int alpha = 255)
{
    p.setBrush(alleleColour(allele1, alpha));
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
    QPen pen(alleleColour(allele1, alpha), width);
    if (mutated)
        pen.setStyle(Qt::DashLine);
    p.setPen(pen);
    p.drawLine(child, parent);
}

// The two rows: parents of generation t above, their children below.
void drawTwoRows(QPainter &p, const QRectF &area, const IndividualsInput &input)
{
    const Genealogy &g = input.genealogy;
    const int t = input.generation;
    const QFontMetricsF fm(p.font(), p.device());
    const double line = fm.height();
    const GeneRow parents = rowOf(g, t, area.left(), area.width(), area.top() + 1.6 * line + 18);
    const GeneRow children = rowOf(g, t + 1, area.left(), area.width(), area.bottom() - 1.4 * line - 18);
    const double radius = std::clamp(std::min(parents.cell(), children.cell()) / 3.2, 1.5, 14.0);
    const std::vector<int> copies = g.copies(t);

    p.setPen(Qt::black);
    p.drawText(QPointF(area.left(), area.top() + fm.ascent()),
               QStringLiteral("Parents : génération %1").arg(t));
    p.drawText(QPointF(area.left(), area.bottom() - fm.descent()),
               QStringLiteral("Enfants : génération %1").arg(t + 1));

    // The lines first, under the genes.
    const double lineWidth = radius >= 6 ? 2 : 1;
    for (int k = 0; k < children.shown; ++k) {
        const QPointF child(children.x(k), children.y - radius);
        const int parent = g.parent(t + 1, k);
        const GeneOrigin origin = g.origin(t + 1, k);
        if (origin == GeneOrigin::Migrant) {
            // Comes from outside: a short dotted line from nowhere above.
            QPen pen(Qt::black, 1, Qt::DotLine);
            p.setPen(pen);
            p.drawLine(child, child - QPointF(0, 3 * radius + 10));
            continue;
        }
        if (parent >= parents.shown)
            continue;
        drawCopyLine(p, child, QPointF(parents.x(parent), parents.y + radius), g.allele1(t + 1, k),
                     origin == GeneOrigin::MutatedCopy, lineWidth, 170);
    }

    // Individuals: a frame around their two genes.
    const auto drawIndividuals = [&](const GeneRow &row, int generation, bool asParents) {
        // Rows hold whole individuals: `shown` is even.
        for (int j = 0; 2 * j < row.shown; ++j) {
            const int first = 2 * j, second = 2 * j + 1;
            const int left = asParents ? copies[size_t(first)] + copies[size_t(second)] : 0;
            const bool childless = asParents && left == 0;
            const int alpha = childless ? 70 : 255;
            const double half = row.cell() * 0.5 + radius * 1.1;
            const double centre = (row.x(first) + row.x(second)) / 2;
            p.setPen(QPen(QColor(90, 90, 90, alpha), 1));
            p.setBrush(Qt::NoBrush);
            if (radius >= 4)
                p.drawRoundedRect(QRectF(centre - half, row.y - radius * 1.6, 2 * half, radius * 3.2), radius * 0.8,
                                  radius * 0.8);
            for (int k : {first, second})
                drawGene(p, QPointF(row.x(k), row.y), radius, g.allele1(generation, k),
                         generation > 0 ? g.origin(generation, k) : GeneOrigin::Copy, alpha);
            if (!asParents)
                continue;
            // Under each parent, the copies of its genes; "sans descendant" when none.
            const double below = row.y + radius * 1.6 + fm.ascent() + 2;
            p.setPen(childless ? QColor(110, 110, 110) : Qt::black);
            const double room = 2 * row.cell();
            if (childless && room >= fm.horizontalAdvance(QStringLiteral("descendant")) + 4) {
                p.drawText(QRectF(centre - room / 2, below - fm.ascent(), room, 2 * line),
                           Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("sans\ndescendant"));
            } else if (childless) {
                p.drawText(QRectF(centre - room / 2, below - fm.ascent(), room, line), Qt::AlignHCenter,
                           QStringLiteral("×"));
            } else if (room >= fm.horizontalAdvance(QStringLiteral("00"))) {
                p.drawText(QRectF(centre - room / 2, below - fm.ascent(), room, line), Qt::AlignHCenter,
                           QString::number(left));
            }
        }
    };
    drawIndividuals(parents, t, true);
    drawIndividuals(children, t + 1, false);
}

// Every generation from 0 to t + 1, one row of genes each, with the lines
// of generation t + 1's genes; genes outside them faint.
void drawLineages(QPainter &p, const QRectF &area, const IndividualsInput &input)
{
    const Genealogy &g = input.genealogy;
    const int last = input.generation + 1;
    const std::vector<std::vector<bool>> lines = g.lines(last);
    const QFontMetricsF fm(p.font(), p.device());
    const double labels = fm.horizontalAdvance(QStringLiteral("000")) + 8;
    const double top = area.top() + 6, step = (area.height() - 12) / std::max(1, last);
    std::vector<GeneRow> rows;
    double radius = 6;
    for (int s = 0; s <= last; ++s) {
        rows.push_back(rowOf(g, s, area.left() + labels, area.width() - labels, top + s * step));
        radius = std::min(radius, rows.back().cell() / 2.6);
    }
    radius = std::clamp(std::min(radius, step / 3), 1.0, 6.0);
    // Row labels, a dozen at most.
    p.setPen(Qt::black);
    const int every = std::max(1, (last + 11) / 12);
    for (int s = 0; s <= last; ++s)
        if (s % every == 0 || s == last)
            p.drawText(QRectF(area.left(), rows[size_t(s)].y - fm.height() / 2, labels - 6, fm.height()),
                       Qt::AlignRight | Qt::AlignVCenter, QString::number(s));
    for (int s = 1; s <= last; ++s) {
        const GeneRow &row = rows[size_t(s)], &above = rows[size_t(s - 1)];
        for (int k = 0; k < row.shown; ++k) {
            const int parent = g.parent(s, k);
            if (!lines[size_t(s)][size_t(k)] || parent < 0 || parent >= above.shown)
                continue;
            drawCopyLine(p, QPointF(row.x(k), row.y), QPointF(above.x(parent), above.y), g.allele1(s, k),
                         g.origin(s, k) == GeneOrigin::MutatedCopy, radius >= 3 ? 1.5 : 1, 200);
        }
    }
    // Small genes as squares: forty thousand discs take a pupil's tenth of a second.
    const bool squares = radius < 3;
    for (int s = 0; s <= last; ++s) {
        const GeneRow &row = rows[size_t(s)];
        for (int k = 0; k < row.shown; ++k) {
            const bool inLines = lines[size_t(s)][size_t(k)];
            const GeneOrigin origin = s > 0 ? g.origin(s, k) : GeneOrigin::Copy;
            if (squares && origin == GeneOrigin::Copy)
                p.fillRect(QRectF(row.x(k) - radius, row.y - radius, 2 * radius, 2 * radius),
                           alleleColour(g.allele1(s, k), inLines ? 255 : 45));
            else
                drawGene(p, QPointF(row.x(k), row.y), radius, g.allele1(s, k), origin, inLines ? 255 : 45);
        }
    }
}

// The legend: the two alleles by the pupil's names, and the marks.
double drawLegend(QPainter &p, const QRectF &band, const IndividualsInput &input)
{
    const QFontMetricsF fm(p.font(), p.device());
    const double r = fm.height() / 3;
    double x = band.left();
    const double y = band.top() + fm.height() / 2;
    const auto entry = [&](bool allele1, GeneOrigin origin, const QString &text) {
        drawGene(p, QPointF(x + r, y), r, allele1, origin);
        p.setPen(Qt::black);
        p.drawText(QPointF(x + 2 * r + 5, band.top() + fm.ascent()), text);
        x += 2 * r + 5 + fm.horizontalAdvance(text) + 18;
    };
    entry(true, GeneOrigin::Copy, QStringLiteral("gène %1").arg(input.allele1));
    entry(false, GeneOrigin::Copy, QStringLiteral("gène %1").arg(input.allele2));
    if (input.mutation)
        entry(true, GeneOrigin::MutatedCopy, QStringLiteral("copie mutée (trait en tirets)"));
    if (input.migration)
        entry(false, GeneOrigin::Migrant, QStringLiteral("venu d'une autre population"));
    if (!input.lineages) {
        // Where a row is too narrow to say it in words.
        p.setPen(Qt::black);
        p.drawText(QPointF(x, band.top() + fm.ascent()), QStringLiteral("× : sans descendant"));
    }
    return fm.height();
}

// The figures the view shows beside the picture, one line each.
QStringList individualsFigures(const IndividualsInput &input)
{
    const Genealogy &g = input.genealogy;
    const int t = input.generation;
    const DescentFigures d = g.descent(t);
    QStringList lines;
    lines << QStringLiteral("Gènes de la génération %1 copiés par aucun enfant : %2 sur %3 (%4) ; calculé : %5")
                 .arg(t).arg(d.uncopiedGenes).arg(2 * d.parents).arg(percent(d.uncopiedShare()))
                 .arg(percent(d.uncopiedExpected));
    lines << QStringLiteral("Individus sans descendant : %1 sur %2 (%3) ; calculé : %4")
                 .arg(d.childless).arg(d.parents).arg(percent(d.childlessShare())).arg(percent(d.childlessExpected));
    lines << QStringLiteral("Parents selon les copies de leurs gènes : %1 avec 0, %2 avec 1, %3 avec 2, %4 avec 3 ou plus")
                 .arg(d.parentsByCopies[0]).arg(d.parentsByCopies[1]).arg(d.parentsByCopies[2])
                 .arg(d.parentsByCopies[3]);
    if (input.lineages) {
        QString ancestral = QStringLiteral("Gènes de la génération 0 dont descend la génération %1 : %2 sur %3")
                                .arg(t + 1).arg(g.ancestralGenesLeft(t + 1)).arg(g.genes(0));
        if (input.ancestralExpected)
            ancestral += QStringLiteral(" ; calculé : %1").arg(decimal(*input.ancestralExpected));
        lines << ancestral;
    }
    if (g.individuals(t) > kIndividualsDrawn || g.individuals(t + 1) > kIndividualsDrawn)
        lines << QStringLiteral("Seuls les %1 premiers individus sont dessinés, avec les traits qui les relient ; les "
                                    "nombres portent sur tous.")
                     .arg(kIndividualsDrawn);
    return lines;
}

} // namespace

QString individualsDescription(const IndividualsInput &input)
{
    const Genealogy &g = input.genealogy;
    const int t = input.generation;
    const DescentFigures d = g.descent(t);
    QString said = QStringLiteral("Génération %1 vers %2. Parents selon les copies de leurs gènes chez les "
                                  "enfants, sur %3 : %4 avec 0 (sans descendant), %5 avec 1, %6 avec 2, %7 avec 3 "
                                  "ou plus. ")
                       .arg(t).arg(t + 1).arg(d.parents).arg(d.parentsByCopies[0]).arg(d.parentsByCopies[1])
                       .arg(d.parentsByCopies[2]).arg(d.parentsByCopies[3]);
    said += QStringLiteral("Gènes non copiés : %1, calculé %2. Individus sans descendant : %3, calculé %4. ")
                .arg(percent(d.uncopiedShare()), percent(d.uncopiedExpected), percent(d.childlessShare()),
                     percent(d.childlessExpected));
    const int ones = g.count1(t + 1);
    said += QStringLiteral("Les enfants portent %1 gènes %2 et %3 gènes %4.")
                .arg(ones).arg(input.allele1).arg(g.genes(t + 1) - ones).arg(input.allele2);
    if (input.lineages) {
        said += QStringLiteral(" Lignées : la génération %1 descend de %2 des %3 gènes de la génération 0")
                    .arg(t + 1).arg(g.ancestralGenesLeft(t + 1)).arg(g.genes(0));
        said += input.ancestralExpected ? QStringLiteral(", calculé %1.").arg(decimal(*input.ancestralExpected))
                                        : QStringLiteral(".");
    }
    return said;
}

void drawIndividuals(QPainter &painter, QSize size, const IndividualsInput &input)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRectF(QPointF(0, 0), size), Qt::white);
    QFont font = painter.font();
    font.setPixelSize(std::clamp(size.height() / 44, 11, 16));
    painter.setFont(font);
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
    const double titleHeight =
        QFontMetricsF(bold, painter.device()).boundingRect(area, Qt::TextWordWrap, title).height();
    painter.setFont(font);
    area.setTop(area.top() + titleHeight + 6);
    area.setTop(area.top() + drawLegend(painter, area, input) + 10);

    const QStringList figures = individualsFigures(input);
    const double figuresHeight = figures.size() * fm.height() + 8;
    painter.setPen(Qt::black);
    double y = area.bottom() - figures.size() * fm.height();
    for (const QString &line : figures) {
        painter.drawText(QRectF(area.left(), y, area.width(), fm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         fm.elidedText(line, Qt::ElideRight, area.width()));
        y += fm.height();
    }
    area.setBottom(area.bottom() - figuresHeight);
    if (input.lineages)
        drawLineages(painter, area, input);
    else
        drawTwoRows(painter, area, input);
    painter.restore();
}

namespace {

Drawing individualsDrawing(const IndividualsInput &input, const QString &description = QString())
{
    return paintedDrawing(kIndividualsSize, description,
                          [&input](QPainter &painter, QSize size) { drawIndividuals(painter, size, input); });
}

} // namespace

QImage individualsImage(const IndividualsInput &input)
{
    return individualsDrawing(input).image();
}

QByteArray encodeIndividuals(const IndividualsInput &input, FigureFormat format, const QString &title)
{
    return encodeDrawing(individualsDrawing(input, individualsDescription(input)), format, title);
}
