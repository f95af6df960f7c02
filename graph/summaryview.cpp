/*
 * Lays out and paints a summary of many simulated populations: their trajectories, a histogram at
 * one generation, shares over time, optional series and a table. The table is measured first,
 * because its height decides where the plots go, and one placement function serves painting,
 * layout queries and cache preparation. The trajectories are costly to draw, so their panel is a
 * self-contained function that a cache can run in the background and keep as an image. The cache
 * and its background drawing meet in a mailbox guarded by a mutex, and finished images come back
 * through an event loop.
 */
#include "summaryview.h"

#include "launchtheory.h"
#include "populationsummary.h"
#include "sizeschedule.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#if QT_CONFIG(thread)
#include <QThreadPool>
#else
#include <QCoreApplication>
#include <QTimer>
#endif

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

// Red for fixed, blue for lost and green for present hold in the histogram, the shares and their
// legends alike; red also draws the mean of the trajectories.
const QColor kFixed(200, 30, 30);
const QColor kLost(30, 80, 200);
const QColor kPresent(40, 140, 60);
const QColor kChain(0, 0, 0);
const QColor kHistory(90, 90, 90);

QString text(const std::string &utf8)
{
    return QString::fromStdString(utf8);
}

// Rounds to a whole percent, 0.256 giving 26, and joins the sign with a no-break space so that the
// two stay on one line.
QString percentLabel(double share)
{
    return QString::number(qRound(100 * share)) + QStringLiteral("\u00a0%");
}

// Precondition of the whole view: the launch's theory is set, since the tables, the chain, the
// series and the last generation shown are all read through it.
const LaunchTheory &theoryOf(const SummaryInput &in)
{
    return *in.launch.theory;
}

// An empty chain switches off the calculated marks of the histogram and the shares together with
// their legend entries; drawHistogram then finds the number of genes from the run instead.
bool hasChain(const SummaryInput &in)
{
    return !theoryOf(in).chain.empty();
}

// The chain's distribution at generation g; only where hasChain.
const std::vector<double> &chainAt(const SummaryInput &in, int g)
{
    return theoryOf(in).chain[size_t(g)];
}

// The last generation drawn: the drift window's nbgen, as far as the launch ran.
int lastShownOf(const SummaryInput &in)
{
    return theoryOf(in).summary.lastShown;
}

QString alleleOf(const SummaryInput &in)
{
    return text(quotedAllele(in.launch.run.nomall1));
}

// A plot area with axes: x from 0 to xMax, y from 0 to yMax.
struct Plot {
    QRectF area;
    double xMax, yMax;
    // Values grow upwards and device coordinates downwards, hence the subtraction from the bottom:
    // with yMax = 2, a value of 1 lands halfway up. Neither maximum may be 0; callers see to it
    // with at least one generation across and a floor on the height.
    QPointF at(double x, double y) const
    {
        return {area.left() + area.width() * x / xMax, area.bottom() - area.height() * y / yMax};
    }
};

// What a legend shows beside its text.
struct LegendItem {
    enum Mark { Line, Dashed, Block, Faint, Dotted } mark;
    QColor colour;
    QString text;
};

// One axis of a plot. framePlot reads percent and decimal for the y axis only, and ticks for the x
// axis only.
struct Axis {
    QString label;
    double max = 1;
    bool percent = false;  // a share 0..1 shown in percent
    bool ticks = true;     // false: the caller draws its own
    bool decimal = false;  // a value below max with French decimals, not whole
};

// Where a legend's items go: rows centred in band, each item (its mark and
// text) whole, a new row where the band's width ends.
struct LegendPlaces {
    std::vector<QRectF> items;
    int rows = 0;
};

// In the view's units: the width of a mark, the gap before its text, and the space between two
// items of a row.
constexpr double kLegendMark = 18, kLegendGap = 5, kLegendSpace = 14;
constexpr double kLegendRow = 1.3;  // a row's height, in lines of the font

// Works in two passes: the first breaks the items into rows by their measured widths, the second
// centres each row, which needs the row's total width. The places come out in the order of the
// items, so places.items[i] belongs to items[i], as drawLegend relies on.
LegendPlaces placeLegend(const QRectF &band, const std::vector<LegendItem> &items, const QFontMetricsF &fm)
{
    LegendPlaces places;
    const double rowHeight = kLegendRow * fm.height();
    std::vector<std::vector<double>> rows;  // the items' widths, row by row
    double used = 0;
    for (const LegendItem &item : items) {
        const double width = kLegendMark + kLegendGap + fm.horizontalAdvance(item.text) + 2;
        // An item wider than the band still gets a row of its own, because the row is opened and
        // then filled without a second test.
        if (rows.empty() || used + kLegendSpace + width > band.width()) {
            rows.emplace_back();
            // Starting one space below zero cancels the space added before a row's first item:
            // items of 80 and 60 bring used to 80, then to 80 + 14 + 60 = 154.
            used = -kLegendSpace;
        }
        rows.back().push_back(width);
        used += kLegendSpace + width;
    }
    for (size_t r = 0; r < rows.size(); ++r) {
        double total = -kLegendSpace;
        for (double width : rows[r])
            total += kLegendSpace + width;
        double x = band.center().x() - total / 2;
        for (double width : rows[r]) {
            places.items.emplace_back(x, band.top() + double(r) * rowHeight, width, rowHeight);
            x += width + kLegendSpace;
        }
    }
    places.rows = int(rows.size());
    return places;
}

// The band a plot's legend starts in, under its title.
QRectF legendBand(const QRectF &rect, double line)
{
    // framePlot and summaryViewLayout both take the band from here, so reported and drawn legends
    // agree. placeLegend uses only its top and its horizontal extent; further rows run on below
    // it.
    return QRectF(rect.left() + 2 * line, rect.top() + 1.4 * line, rect.width() - 2 * line, kLegendRow * line);
}

// A legend above the plot, never over a curve or a bar: as many rows as
// its items need, in the view's font.
void drawLegend(QPainter &p, const LegendPlaces &places, const std::vector<LegendItem> &items)
{
    p.save();
    const QFontMetricsF fm(p.font(), p.device());
    p.setRenderHint(QPainter::Antialiasing);
    for (size_t i = 0; i < items.size(); ++i) {
        const LegendItem &item = items[i];
        const QRectF &place = places.items[i];
        const double x = place.left(), y = place.center().y();
        switch (item.mark) {
        case LegendItem::Block:
            // Inset by 4 on each side, which makes a 10 by 10 square within the 18 of the mark.
            p.fillRect(QRectF(x + 4, y - 5, kLegendMark - 8, 10), item.colour);
            break;
        case LegendItem::Dashed:
            p.setPen(QPen(item.colour, 1.5, Qt::DashLine));
            p.drawLine(QPointF(x, y), QPointF(x + kLegendMark, y));
            break;
        case LegendItem::Dotted:
            p.setPen(QPen(item.colour, 1.5, Qt::DotLine));
            p.drawLine(QPointF(x, y), QPointF(x + kLegendMark, y));
            break;
        case LegendItem::Faint:
            p.setPen(QPen(item.colour, 1));
            p.drawLine(QPointF(x, y), QPointF(x + kLegendMark, y));
            break;
        case LegendItem::Line:
            p.setPen(QPen(item.colour, 2.5));
            p.drawLine(QPointF(x, y), QPointF(x + kLegendMark, y));
            break;
        }
        p.setPen(Qt::black);
        const double left = x + kLegendMark + kLegendGap;
        p.drawText(QRectF(left, place.top(), place.right() - left, place.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   item.text);
    }
    p.restore();
}

// Frames a plot with its title, its legend above the area, axis labels and
// round ticks; returns its area.
Plot framePlot(QPainter &p, const QRectF &rect, const QString &title, const std::vector<LegendItem> &legend,
               const Axis &x, const Axis &y)
{
    // Metrics for the painting device, so that the sizes computed from them match the text as it
    // is drawn there.
    const QFontMetricsF fm(p.font(), p.device());
    const double line = fm.height();
    const LegendPlaces places = placeLegend(legendBand(rect, line), legend, fm);
    // Each legend row pushes the plot down: with a line of 20 and two rows, the area starts 30 + 2
    // × 26 = 82 below the panel's top.
    const double top = rect.top() + 1.5 * line + places.rows * kLegendRow * line;
    // The 4.5 lines on the left hold the y labels and the turned caption, the 2.8 below hold the x
    // labels and caption, and one line stays free on the right.
    Plot plot{QRectF(rect.left() + 4.5 * line, top, rect.width() - 5.5 * line, rect.bottom() - 2.8 * line - top),
              x.max, y.max};
    p.save();
    QFont bold = p.font();
    bold.setBold(true);
    p.setFont(bold);
    p.setPen(Qt::black);
    p.drawText(QRectF(rect.left(), rect.top(), rect.width(), line * 1.4), Qt::AlignHCenter | Qt::AlignVCenter, title);
    p.restore();
    drawLegend(p, places, legend);
    p.setPen(QPen(Qt::black, 1));
    p.drawRect(plot.area);
    // Every tick, and the labels that clear the one below them (a short plot shows fewer).
    double lastLabel = 1e9;
    // A percent axis takes its ticks on a scale of 0 to 1, which gives steps of 20 %, and scales
    // them by y.max to place them. A plain count axis asks for whole steps.
    for (double value : roundTicks(y.percent ? 1.0 : y.max, !y.percent && !y.decimal)) {
        const QPointF a = plot.at(0, y.percent ? value * y.max : value);
        p.drawLine(a, a - QPointF(4, 0));
        // Ticks come from the bottom up, so lastLabel is the height of the last label written; its
        // huge starting value lets the first one through.
        if (lastLabel - a.y() < line)
            continue;
        lastLabel = a.y();
        // Decimals keep three significant digits and take a comma, 0.125 being written 0,125.
        const QString label = y.percent  ? percentLabel(value)
                              : y.decimal ? QString::number(value, 'g', 3).replace(QLatin1Char('.'), QLatin1Char(','))
                                          : QString::number(qRound(value));
        p.drawText(QRectF(rect.left(), a.y() - line / 2.0, 4 * line - 6, line), Qt::AlignRight | Qt::AlignVCenter, label);
    }
    if (x.ticks)
        for (double value : roundTicks(x.max, true)) {
            const QPointF b = plot.at(value, 0);
            p.drawLine(b, b + QPointF(0, 4));
            p.drawText(QRectF(b.x() - 2 * line, b.y() + 4, 4 * line, line), Qt::AlignHCenter | Qt::AlignTop,
                       QString::number(qRound(value)));
        }
    p.drawText(QRectF(plot.area.left(), plot.area.bottom() + line + 6, plot.area.width(), line), Qt::AlignHCenter,
               x.label);
    p.save();
    p.translate(rect.left() + line * 0.2, plot.area.center().y());
    // After this turn the painter's x axis runs up the page, so a box as wide as the plot is high
    // centres the caption along the y axis.
    p.rotate(-90);
    p.drawText(QRectF(-plot.area.height() / 2, 0, plot.area.height(), line), Qt::AlignHCenter, y.label);
    p.restore();
    return plot;
}

std::vector<LegendItem> trajectoriesLegend()
{
    return {{LegendItem::Faint, kHistory, QStringLiteral("une population")},
            {LegendItem::Line, kFixed, QStringLiteral("moyenne")}};
}

std::vector<LegendItem> histogramLegend(const SummaryInput &in)
{
    // In the order of the bars, from left to right.
    std::vector<LegendItem> legend = {{LegendItem::Block, kLost, QStringLiteral("perdu")},
                                      {LegendItem::Block, kPresent, QStringLiteral("encore présent")},
                                      {LegendItem::Block, kFixed, QStringLiteral("fixé")}};
    if (hasChain(in))
        legend.push_back({LegendItem::Line, kChain, QStringLiteral("calculé (chaîne exacte)")});
    return legend;
}

std::vector<LegendItem> sharesLegend(const SummaryInput &in)
{
    std::vector<LegendItem> legend = {{LegendItem::Line, kFixed, QStringLiteral("fixé")},
                                      {LegendItem::Line, kLost, QStringLiteral("perdu")},
                                      {LegendItem::Line, kPresent, QStringLiteral("encore présent")}};
    if (hasChain(in))
        legend.push_back({LegendItem::Dashed, kChain, QStringLiteral("calculé")});
    return legend;
}

// The colour of the i-th quantity followed over the generations.
QColor seriesColour(size_t i)
{
    static const QColor palette[] = {QColor(150, 40, 160), QColor(200, 110, 0), QColor(0, 130, 140),
                                     QColor(120, 120, 0), QColor(30, 80, 200), QColor(200, 30, 30)};
    // The colours start again after the sixth quantity, the seventh sharing the first one's.
    return palette[i % std::size(palette)];
}

// Each quantity in its colour, "calculé" dashed when one has a calculated
// series, then the reference levels dotted.
std::vector<LegendItem> seriesLegend(const std::vector<SeriesGroup> &groups)
{
    std::vector<LegendItem> legend;
    bool calculated = false;
    for (size_t i = 0; i < groups.size(); ++i) {
        // The colour depends on the group's index alone, as in drawSeries, so an entry matches its
        // curve only while both walk the groups in the same order.
        legend.push_back({LegendItem::Line, seriesColour(i), text(groups[i].name)});
        calculated = calculated || !groups[i].calculated.empty();
    }
    if (calculated)
        legend.push_back({LegendItem::Dashed, kChain, QStringLiteral("calculé")});
    for (size_t i = 0; i < groups.size(); ++i)
        if (groups[i].level)
            legend.push_back({LegendItem::Dotted, seriesColour(i), text(groups[i].levelName)});
    return legend;
}

// The panel of the histories in rect, as drawn on device: everything but
// the line of the chosen generation, which alone moves. All it reads is
// copied or kept with the launch, so that a worker may draw it.
SummaryHistoriesCache::Panel historiesPanel(const SummaryInput &in, const QRectF &rect, const QPaintDevice *device)
{
    // A reference into the launch that the returned function captures, so the launch must outlive
    // that function. For a background drawing, the cache holds a shared pointer to it until the
    // image is handed over.
    const DriftTrajectories &t = in.launch.trajectories;
    const int last = lastShownOf(in);
    // Thin and translucent, so that a thousand show where they gather. On
    // screen and in images one device pixel wide (a cosmetic pen, whose
    // curves cost a fiftieth of a wider pen's at device pixel ratio 2) and as
    // dark as the wider one; one pixel of the view in a vector file.
    const int type = device->devType();
    const bool raster = type == QInternal::Widget || type == QInternal::Image || type == QInternal::Pixmap;
    const qreal ratio = raster ? device->devicePixelRatioF() : 1;
    // The more populations, the fainter each curve: 100 of them give 2000 / 100 = 20, held between
    // 12 and 160, then multiplied by the pixel ratio, so 40 at a ratio of 2. The inner max keeps a
    // launch without populations from dividing by zero.
    const int alpha = std::min(255, int(std::lround(ratio * std::clamp(2000 / std::max(1, t.populations()), 12, 160))));
    const QString title = QStringLiteral("Fréquence de %1 dans chaque population").arg(alleleOf(in));
    // Captures plain values and the trajectories, not the input itself, which may be gone when
    // this runs in the background. With curves false it draws the frame alone but returns the same
    // plot area, so the caller can place its generation line before the curves exist.
    return [&t, rect, last, raster, alpha, title](QPainter &on, bool curves) {
        const Plot plot = framePlot(on, rect, title, trajectoriesLegend(),
                                    {QStringLiteral("génération"), double(std::max(1, last))},
                                    {QStringLiteral("fréquence"), 1, true});
        if (!curves)
            return plot.area;
        on.save();
        on.setClipRect(plot.area);
        on.setRenderHint(QPainter::Antialiasing);
        QPen thin(QColor(kHistory.red(), kHistory.green(), kHistory.blue(), alpha), raster ? 0 : 1);
        thin.setCosmetic(raster);
        on.setPen(thin);
        for (int i = 0; i < t.populations(); ++i) {
            QPainterPath path(plot.at(0, t.at(i, 0)));
            for (int g = 1; g <= last; ++g)
                path.lineTo(plot.at(g, t.at(i, g)));
            on.drawPath(path);
        }
        QPainterPath mean;
        for (int g = 0; g <= last; ++g) {
            // Each population weighs the same, lost and fixed ones entering as 0 and 1:
            // frequencies of 0, 0.5 and 1 average 0.5.
            double sum = 0;
            for (int i = 0; i < t.populations(); ++i)
                sum += t.at(i, g);
            const QPointF point = plot.at(g, sum / t.populations());
            g == 0 ? mean.moveTo(point) : mean.lineTo(point);
        }
        on.setPen(QPen(kFixed, 2.5));
        on.drawPath(mean);
        on.restore();
        return plot.area;
    };
}

void drawTrajectories(QPainter &p, const QRectF &rect, const SummaryInput &in, SummaryHistoriesCache *cache)
{
    const int last = lastShownOf(in);
    const SummaryHistoriesCache::Panel histories = historiesPanel(in, rect, p.device());
    // The panel may be a kept image, a bare frame or a direct drawing, and returns its plot area
    // in all three cases. The axes are rebuilt from that area with the panel's own maxima, so that
    // the line drawn next falls on the right generation.
    const Plot plot{cache ? cache->draw(p, rect, in.launch, histories) : histories(p, true), double(std::max(1, last)), 1};
    // Where the histogram and the table are read.
    p.save();
    p.setClipRect(plot.area);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    p.drawLine(plot.at(in.generation, 0), plot.at(in.generation, 1));
    p.restore();
}

// The class of a frequency: 0 lost, 1..bins the frequencies between, bins + 1 fixed.
size_t histogramClass(double f, int bins)
{
    // Frequencies of exactly 0 and 1 have classes of their own and do not mix with their
    // neighbours. Between them the class is 1 + int(f × bins): with 20 bins, 0.25 gives class 6.
    // The min keeps a frequency just under 1 out of the fixed class should the product round up to
    // bins.
    return f <= 0 ? 0 : f >= 1 ? size_t(bins + 1) : size_t(1 + std::min(bins - 1, int(f * bins)));
}

void drawHistogram(QPainter &p, const QRectF &rect, const SummaryInput &in)
{
    const DriftTrajectories &t = in.launch.trajectories;
    // One class per count between 0 and 2N in a small population (k / 2N
    // falls in class k), twenty above; 2N of the generation shown, which a
    // size schedule changes.
    const RunRecord &run = in.launch.run;
    // The chain's distribution has one entry for each count from 0 to 2N, so 41 entries mean 40
    // genes. Without a chain, the size comes from the schedule, whose entry generation - 1 belongs
    // to this generation; generation 0 and runs without a schedule use the launch's own size.
    const int genes = hasChain(in) ? int(chainAt(in, in.generation).size()) - 1
                      : in.generation > 0 && hasSizeSchedule(run)
                          ? 2 * sizeSchedule(run, in.generation)[size_t(in.generation - 1)]
                          : 2 * run.effectif;
    // For 2N = 20 there are 19 bins, and 5 copies fall at 0.25 × 19 = 4.75, hence in class 5. The
    // last size treated this way is 2N = 40, with 39 bins; 2N = 42 already gets 20.
    const int bins = genes - 1 <= 40 ? genes - 1 : 20;
    // Two classes more than the bins: lost at index 0, fixed at the last.
    std::vector<int> counts(size_t(bins) + 2);
    for (int i = 0; i < t.populations(); ++i)
        ++counts[histogramClass(t.at(i, in.generation), bins)];
    std::vector<double> expected;
    if (hasChain(in)) {
        const std::vector<double> &d = chainAt(in, in.generation);
        expected.assign(counts.size(), 0);
        // Each count goes through the same class function as the measured frequencies, so that
        // bars and calculated levels compare class by class. Multiplying by the number of
        // populations turns a probability into an expected count: 0.1 over 200 populations gives
        // 20.
        for (int k = 0; k <= genes; ++k)
            expected[histogramClass(double(k) / genes, bins)] += d[size_t(k)] * t.populations();
    }
    // The scale must hold the bars and the calculated levels alike, and starting at 1 keeps the
    // axis from having no height.
    double tallest = 1;
    for (size_t b = 0; b < counts.size(); ++b)
        tallest = std::max({tallest, double(counts[b]), expected.empty() ? 0.0 : expected[b]});
    // The axis ends just above the tallest bar.
    const Plot plot = framePlot(p, rect, QStringLiteral("Répartition des populations à la génération %1").arg(in.generation),
                                histogramLegend(in), {QStringLiteral("fréquence de %1").arg(alleleOf(in)), 1, false, false},
                                {QStringLiteral("populations"), tallest * 1.06});
    // The lost and fixed classes get slots as wide as the others, so the axis is not linear from
    // end to end; this is why framePlot is told to leave out its x ticks.
    const double slot = plot.area.width() / double(bins + 2);
    for (size_t b = 0; b < counts.size(); ++b) {
        const QColor colour = b == 0 ? kLost : b == counts.size() - 1 ? kFixed : kPresent;
        const double h = plot.area.height() * counts[b] / plot.yMax;
        p.fillRect(QRectF(plot.area.left() + slot * b + 1, plot.area.bottom() - h, slot - 2, h), colour);
    }
    // Frequencies under their classes: 0 % and 100 % under the lost and
    // fixed bars, the others where their class starts.
    const QFontMetricsF fm(p.font(), p.device());
    const auto tick = [&](double x, double share) {
        p.drawLine(QPointF(x, plot.area.bottom()), QPointF(x, plot.area.bottom() + 4));
        p.drawText(QRectF(x - 2 * fm.height(), plot.area.bottom() + 4, 4 * fm.height(), fm.height()),
                   Qt::AlignHCenter | Qt::AlignTop, percentLabel(share));
    };
    p.setPen(Qt::black);
    tick(plot.area.left() + slot / 2, 0);
    // Steps over the lost slot, then runs along the inner bins: with 20 bins, 0.25 stands 1 + 5 =
    // 6 slots from the left, where class 6 begins.
    for (double share : {0.25, 0.5, 0.75})
        tick(plot.area.left() + slot * (1 + share * bins), share);
    tick(plot.area.right() - slot / 2, 1);
    if (!expected.empty()) {
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(kChain, 2));
        for (size_t b = 0; b < expected.size(); ++b) {
            const double y = plot.area.bottom() - plot.area.height() * expected[b] / plot.yMax;
            // A flat stroke across the class's own slot, inset by 2, since an expected count
            // belongs to a whole class and not to a point on the axis.
            p.drawLine(QPointF(plot.area.left() + slot * b + 2, y), QPointF(plot.area.left() + slot * (b + 1) - 2, y));
        }
        p.restore();
    }
}

void drawShares(QPainter &p, const QRectF &rect, const SummaryInput &in)
{
    const DriftTrajectories &t = in.launch.trajectories;
    const int last = lastShownOf(in);
    const Plot plot = framePlot(p, rect, QStringLiteral("Part des populations au fil des générations"), sharesLegend(in),
                                {QStringLiteral("génération"), double(std::max(1, last))},
                                {QStringLiteral("part"), 1, true});
    p.save();
    // Widened by 2 so that a curve running along 0 or 1 keeps its full thickness on the frame.
    p.setClipRect(plot.area.adjusted(-2, -2, 2, 2));
    p.setRenderHint(QPainter::Antialiasing);
    const struct {
        QColor colour;
        int which;  // 0 lost, 1 fixed, 2 present
    } series[] = {{kLost, 0}, {kFixed, 1}, {kPresent, 2}};
    for (const auto &s : series) {
        QPainterPath measured, chain;
        for (int g = 0; g <= last; ++g) {
            const DriftTally tally = t.tallyAt(g);
            const int n = s.which == 0 ? tally.lost : s.which == 1 ? tally.fixed : tally.bothPresent;
            const QPointF point = plot.at(g, double(n) / tally.populations);
            g == 0 ? measured.moveTo(point) : measured.lineTo(point);
            if (hasChain(in)) {
                const std::vector<double> &d = chainAt(in, g);
                // The first entry is the probability of no copy left, the last that of nothing but
                // copies, and the rest means both alleles are present: 0.3 and 0.1 leave 0.6.
                const double share = s.which == 0 ? d.front() : s.which == 1 ? d.back() : 1 - d.front() - d.back();
                const QPointF c = plot.at(g, share);
                g == 0 ? chain.moveTo(c) : chain.lineTo(c);
            }
        }
        p.setPen(QPen(s.colour, 2));
        p.drawPath(measured);
        if (hasChain(in)) {
            // Darker than the measured curve, so that the dashes still show where the two
            // coincide.
            p.setPen(QPen(s.colour.darker(160), 1.5, Qt::DashLine));
            p.drawPath(chain);
        }
    }
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    p.drawLine(plot.at(in.generation, 0), plot.at(in.generation, 1));
    p.restore();
}

// Any number of quantities over the generations on one axis: each measured
// in its colour, its calculated series dashed, its reference level dotted.
void drawSeries(QPainter &p, const QRectF &rect, const SummaryInput &in, const std::vector<SeriesGroup> &groups)
{
    const int last = lastShownOf(in);
    // The axis has to hold measured values, calculated values and reference levels; a NaN marks a
    // missing value and is passed over.
    double top = 0;
    for (const SeriesGroup &group : groups) {
        for (const std::vector<double> *values : {&group.measured, &group.calculated})
            for (double v : *values)
                if (!std::isnan(v))
                    top = std::max(top, v);
        if (group.level)
            top = std::max(top, *group.level);
    }
    // Leaves a tenth of room above the largest value, within 0.05 and 1: a top of 0.4 gives 0.44,
    // one of 0.95 gives 1, and a top of 0 still gives an axis of 0.05.
    Axis y{QStringLiteral("valeur"), std::clamp(1.1 * top, 0.05, 1.0)};
    y.decimal = true;
    const Plot plot = framePlot(p, rect, QStringLiteral("Au fil des générations"), seriesLegend(groups),
                                {QStringLiteral("génération"), double(std::max(1, last))}, y);
    p.save();
    p.setClipRect(plot.area.adjusted(-2, -2, 2, 2));
    p.setRenderHint(QPainter::Antialiasing);
    // A path through the values, broken where one is missing.
    const auto path = [&](const std::vector<double> &values) {
        QPainterPath line;
        bool drawing = false;
        // A series may be shorter than the generations shown, or empty when nothing was
        // calculated; its path then stops early or holds nothing.
        for (int g = 0; g <= last && size_t(g) < values.size(); ++g) {
            const double v = values[size_t(g)];
            if (std::isnan(v)) {
                drawing = false;
                continue;
            }
            const QPointF point = plot.at(g, v);
            // The first value after a gap moves the pen without drawing, so that no line bridges
            // the missing generations.
            drawing ? line.lineTo(point) : line.moveTo(point);
            drawing = true;
        }
        return line;
    };
    for (size_t i = 0; i < groups.size(); ++i) {
        const SeriesGroup &group = groups[i];
        const QColor colour = seriesColour(i);
        p.setPen(QPen(colour, 2));
        p.drawPath(path(group.measured));
        p.setPen(QPen(colour.darker(160), 1.5, Qt::DashLine));
        p.drawPath(path(group.calculated));
        if (group.level) {
            p.setPen(QPen(colour, 1.5, Qt::DotLine));
            p.drawLine(plot.at(0, *group.level), plot.at(plot.xMax, *group.level));
        }
    }
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    // Drawn up to yMax, since this axis does not always end at 1 as that of the shares does.
    p.drawLine(plot.at(in.generation, 0), plot.at(in.generation, plot.yMax));
    p.restore();
}

// Paints a finished layout without measuring anything. The layout's rectangles count from the
// table's own corner, hence the translation, and its fonts come from fontOf, as they did when the
// texts were measured.
void drawTable(QPainter &p, const QRectF &rect, const SummaryTableLayout &layout)
{
    p.save();
    p.translate(rect.topLeft());
    for (double y : layout.rules) {
        p.setPen(QColor(180, 180, 180));
        p.drawLine(QPointF(0, y), QPointF(rect.width(), y));
    }
    for (const SummaryTableLayout::Text &t : layout.texts) {
        p.setFont(layout.fontOf(t.style));
        p.setPen(t.style == SummaryTableLayout::Style::Sentence ? QColor(70, 70, 70) : QColor(Qt::black));
        p.drawText(t.rect, t.flags, t.text);
    }
    p.restore();
}

// "Kimura–Ohta" never broken at its dash.
QString keepNamesWhole(QString label)
{
    // A word joiner on each side of the dash has no width but forbids a line break there.
    return label.replace(QStringLiteral("–"), QStringLiteral("\u2060–\u2060"));
}

// Lays the table out at one font size; false when the labels' column would
// be too narrow.
bool layoutAt(const SummaryTable &table, bool details, double width, SummaryTableLayout &layout, QPaintDevice *device)
{
    using Style = SummaryTableLayout::Style;
    // Emptied first, because layoutSummaryTable passes the same layout again for each smaller
    // font.
    layout.texts.clear();
    layout.rules.clear();
    const QFontMetricsF fm(layout.font, device), bold(layout.fontOf(Style::Heading), device),
        small(layout.fontOf(Style::Sentence), device);
    const double line = fm.height(), pad = 0.3 * line;
    const auto wrappedHeight = [](const QFontMetricsF &m, double w, int flags, const QString &s) {
        // The box is 1e6 high, in effect without limit, so that the width alone wraps the text.
        return m.boundingRect(QRectF(0, 0, w, 1e6), flags, s).height();
    };
    double y = 0;
    const int titleFlags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;
    const QString title = text(table.title);
    const double titleHeight = wrappedHeight(bold, width, titleFlags, title);
    layout.texts.push_back({QRectF(0, y, width, titleHeight), title, titleFlags, Style::Title});
    y += titleHeight + 0.4 * line;

    const QString measuredHeading = QString::fromUtf8(kMeasuredHeading), calculatedHeading = QString::fromUtf8(kCalculatedHeading);
    double measuredWidth = bold.horizontalAdvance(measuredHeading), calculatedWidth = bold.horizontalAdvance(calculatedHeading);
    // Expert rows widen the value columns only when they are shown; otherwise hidden text would
    // narrow the labels.
    for (const SummaryRow &row : table.rows)
        if (!row.expert || details) {
            measuredWidth = std::max(measuredWidth, fm.horizontalAdvance(text(row.measured)));
            calculatedWidth = std::max(calculatedWidth, fm.horizontalAdvance(text(row.calculated)));
        }
    // Each value column takes its widest text, rounded up, plus 4 pads. The cells spend 2 of them
    // as margins and the other 2 remain as slack, so a value, which does not wrap, still fits.
    const double col1 = std::ceil(measuredWidth) + 4 * pad, col2 = std::ceil(calculatedWidth) + 4 * pad;
    const double col0 = width - col1 - col2;
    // The labels need 35 % of the width: out of 500, two value columns of 170 leave 160, under the
    // 175 required, and the caller tries a smaller font.
    if (col0 < 0.35 * width)
        return false;
    const int labelFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;
    const int valueFlags = Qt::AlignRight | Qt::AlignVCenter;
    const int sentenceFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    const auto addRow = [&](const QString &label, const QString &measured, const QString &calculated, Style style,
                            const QFontMetricsF &m) {
        // Only the label wraps, so it alone sets the row's height, one line being the least; the
        // values are centred beside it.
        const double labelHeight = wrappedHeight(m, col0 - 2 * pad, labelFlags, label);
        const double h = std::max(line, labelHeight) + 2 * pad;
        layout.texts.push_back({QRectF(pad, y, col0 - 2 * pad, h), label, labelFlags, style});
        layout.texts.push_back({QRectF(col0 + pad, y, col1 - 2 * pad, h), measured, valueFlags, style});
        layout.texts.push_back({QRectF(col0 + col1 + pad, y, col2 - 2 * pad, h), calculated, valueFlags, style});
        y += h;
    };
    addRow(text(table.heading), measuredHeading, calculatedHeading, Style::Heading, bold);
    layout.rules.push_back(y);
    for (const SummaryRow &row : table.rows) {
        if (row.expert && !details)
            continue;
        addRow(keepNamesWhole(text(row.label)), text(row.measured), text(row.calculated), Style::Cell, fm);
        const QString sentence = text(row.sentence);
        const double indent = 2 * pad;
        const double h = wrappedHeight(small, width - indent - pad, sentenceFlags, sentence);
        // Moved up by one pad, into the space left under the row's label, so that the sentence
        // sits close to its row. As y then advances by the sentence's full height, that pad
        // reappears between the sentence and the rule.
        layout.texts.push_back({QRectF(indent, y - pad, width - indent - pad, h), sentence, sentenceFlags, Style::Sentence});
        y += h;
        layout.rules.push_back(y);
    }
    y += pad;
    const QString note = text(table.note);
    const double noteHeight = wrappedHeight(small, width, sentenceFlags, note);
    layout.texts.push_back({QRectF(0, y, width, noteHeight), note, sentenceFlags, Style::Sentence});
    y += noteHeight;
    layout.height = y;
    return true;
}

} // namespace

QFont SummaryTableLayout::fontOf(Style style) const
{
    // Measuring and painting both get their fonts here; a style changed in one place only would
    // make texts overflow the boxes computed for them.
    QFont f = font;
    if (style == Style::Title || style == Style::Heading)
        f.setBold(true);
    if (style == Style::Sentence) {
        f.setItalic(true);
        // 0.86 of the text size, 14 giving 12, before the floor of kSummarySentencePixels is
        // applied.
        f.setPixelSize(std::max(kSummarySentencePixels, int(std::lround(font.pixelSize() * 0.86))));
    }
    return f;
}

SummaryTableLayout layoutSummaryTable(const SummaryTable &table, bool details, double width, double maxHeight,
                                      const QFont &font, QPaintDevice *device)
{
    SummaryTableLayout layout;
    layout.font = font;
    // A font set in points reports a pixel size of -1, while the search below counts down in
    // pixels and needs a real one to start from.
    if (layout.font.pixelSize() <= 0)
        layout.font.setPixelSize(12);
    // Takes one pixel off the text until the table fits or the smallest text is reached. At that
    // floor the layout is returned even when it is taller than maxHeight, so the caller must look
    // at its height. A maxHeight of 0 therefore asks for the layout at the smallest text.
    for (;;) {
        const bool fits = layoutAt(table, details, width, layout, device) && layout.height <= maxHeight;
        if (fits || layout.font.pixelSize() <= kSummaryTextPixels)
            return layout;
        layout.font.setPixelSize(layout.font.pixelSize() - 1);
    }
}

std::vector<double> roundTicks(double top, bool whole)
{
    std::vector<double> ticks{0};
    // Written as a negation so that a NaN is caught along with zero and negative tops; the
    // logarithm below needs a positive number.
    if (!(top > 0))
        return ticks;
    // Aims at about five steps, then rounds the step up to 1, 2, 2.5, 5 or 10 times a power of
    // ten. A whole axis up to 37 gives raw = 7.4 and magnitude 1; 1, 2 and 5 fall short, so the
    // step stays at its starting value of 10 and the ticks are 0, 10, 20, 30.
    const double raw = top / 5;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    double step = std::max(whole ? 1.0 : 0.0, 10 * magnitude);
    for (double factor : {1.0, 2.0, 2.5, 5.0}) {
        const double candidate = factor * magnitude;
        // Whole axes refuse a step of 2.5 but accept 25. For a top of 3 the magnitude is 0.1, each
        // candidate has a fraction, and the starting step of 1 stands.
        if (whole && candidate != std::floor(candidate))
            continue;
        if (candidate >= raw) {
            step = candidate;
            break;
        }
    }
    // The small tolerance keeps the last tick when rounding puts it just above top: for 0.3 the
    // step is 0.1, and 3 × 0.1 comes out slightly over 0.3 in floating point.
    for (int i = 1; i * step <= top * (1 + 1e-9); ++i)
        ticks.push_back(i * step);
    return ticks;
}

const SummaryTable &summaryTableOf(const SummaryInput &input)
{
    const std::vector<SummaryTable> &tables = theoryOf(input).summary.tables;
    // Tables are indexed by generation, and one beyond the last reads the last: with 101 tables,
    // generation 150 gives table 100. The list must hold at least one.
    return tables[size_t(std::clamp(input.generation, 0, int(tables.size()) - 1))];
}

const std::vector<SeriesGroup> &summarySeriesOf(const SummaryInput &input)
{
    return theoryOf(input).summary.series;
}

std::string summaryViewDescription(const SummaryInput &input)
{
    std::string description = summaryDescription(summaryTableOf(input), input.details);
    const std::string series = seriesDescription(summarySeriesOf(input), input.generation);
    return series.empty() ? description : description + " " + series;
}

namespace {

// Where the view puts its parts at a size.
struct ViewPlaces {
    QFont font;
    QRectF trajectories, histogram, shares, series;  // series: empty without any
    QRectF tableArea;
    SummaryTableLayout table;
};

ViewPlaces placeView(QSize size, const SummaryTable &table, bool details, bool withSeries, QPaintDevice *device)
{
    ViewPlaces places;
    // Following the view's size, but never wider than its width allows (a tall view that scrolls).
    places.font.setPixelSize(std::max(kSummaryTextPixels, std::min(size.height() / 50, size.width() / 70)));
    const double w = size.width() / 2.0, h = size.height();
    const double tableWidth = w - 20, margin = 8;
    // The table takes the height it needs, from half the view up to 60 %,
    // the histogram above it. When it needs more at the smallest text (the
    // details, mostly), it takes the whole right half and the histogram
    // joins the plots down the left.
    const double smallest = layoutSummaryTable(table, details, tableWidth, 0, places.font, device).height;
    // The layout at the smallest text tells whether the table can fit in 60 % of the view at all:
    // in a view 700 high, it may take 420, its two margins included.
    const bool tableAlone = smallest + 2 * margin > h * 0.6;
    const double natural = layoutSummaryTable(table, details, tableWidth, 1e9, places.font, device).height;
    // In a view 700 high, a table of 380 takes 396 with its margins, between the bounds of 350 and
    // 420; a shorter one still gets the lower half.
    const double bottom = tableAlone ? h : std::clamp(natural + 2 * margin, h / 2, h * 0.6);
    const double top = h - bottom;
    places.tableArea = QRectF(w + 10, top + margin, tableWidth, bottom - 2 * margin);
    // The layout that will be painted: its text shrinks when the height granted above is less than
    // the natural one.
    places.table = layoutSummaryTable(table, details, tableWidth, bottom - 2 * margin, places.font, device);
    if (!tableAlone && !withSeries) {
        places.trajectories = QRectF(0, 0, w, top);
        places.histogram = QRectF(w, 0, w, top);
        places.shares = QRectF(0, top, w, bottom);
        return places;
    }
    // Down the left: histories, (histogram,) shares, (series).
    std::vector<QRectF *> left = {&places.trajectories};
    if (tableAlone)
        left.push_back(&places.histogram);
    else
        places.histogram = QRectF(w, 0, w, top);
    left.push_back(&places.shares);
    if (withSeries)
        left.push_back(&places.series);
    // The parts collected share the height equally, from top to bottom: in a view 900 high, three
    // get 300 each and four get 225. Without series, their rectangle is not collected and stays
    // empty.
    const double band = h / double(left.size());
    for (size_t i = 0; i < left.size(); ++i)
        *left[i] = QRectF(0, band * double(i), w, band);
    return places;
}

} // namespace

// Runs the same placement and the same legend builders as the drawing, without painting, so the
// positions reported are those drawn for an equal size, input and device.
SummaryViewLayout summaryViewLayout(QSize size, const SummaryInput &input, QPaintDevice *device)
{
    const std::vector<SeriesGroup> &series = summarySeriesOf(input);
    const ViewPlaces places = placeView(size, summaryTableOf(input), input.details, !series.empty(), device);
    SummaryViewLayout layout{{}, places.font, places.tableArea, places.table};
    const QFontMetricsF fm(places.font, device);
    const auto plot = [&](const QRectF &rect, const std::vector<LegendItem> &legend) {
        layout.plots.push_back({rect, placeLegend(legendBand(rect, fm.height()), legend, fm).items});
    };
    plot(places.trajectories, trajectoriesLegend());
    plot(places.histogram, histogramLegend(input));
    plot(places.shares, sharesLegend(input));
    if (!series.empty())
        plot(places.series, seriesLegend(series));
    return layout;
}

double summaryMinimumHeight(int width, const SummaryInput &input, QPaintDevice *device)
{
    QFont font;
    font.setPixelSize(kSummaryTextPixels);
    // The width is the table's width in placeView, and 16 stands for its two margins of 8; these
    // numbers have to change together with those there.
    return layoutSummaryTable(summaryTableOf(input), input.details, width / 2.0 - 20, 0, font, device).height + 16;
}

// A finished panel image with the key it was drawn under: launch, rectangle, font and pixel ratio.
// The launch is only compared by address here, and is not kept alive by this pointer.
struct SummaryHistoriesCache::Kept {
    QImage image;
    QRectF area;  // the panel's plot area
    const LaunchHistory *launch = nullptr;
    QRectF rect;
    QFont font;
    qreal ratio = 0;
};

// Where a background drawing is handed over: to the cache while it lives,
// through its context's event loop.
struct SummaryHistoriesCache::Mailbox {
    std::mutex mutex;
    QObject *context = nullptr;  // guarded by mutex: null once the cache is gone
    SummaryHistoriesCache *cache = nullptr;  // read on the context's thread only
    // Called on the context's thread once a background image has been kept; may be empty.
    std::function<void()> ready;
};

namespace {

// On whole device pixels, so that the copy lands where the drawing would.
QPointF pixelOrigin(const QRectF &rect, qreal ratio)
{
    // Rounds down to a device pixel: at a ratio of 2, a left edge of 10.3 becomes 20.6, then 20,
    // then 10.
    return {std::floor(rect.left() * ratio) / ratio, std::floor(rect.top() * ratio) / ratio};
}

// The panel drawn whole on the view's white, opaque, as it is drawn in place.
std::pair<QImage, QRectF> drawPanelImage(const QRectF &rect, const QFont &font, qreal ratio, QPainter::RenderHints hints,
                                         const SummaryHistoriesCache::Panel &panel)
{
    const QPointF origin = pixelOrigin(rect, ratio);
    // Measured from the rounded origin to the far edges and rounded up, so that no partly covered
    // pixel is cut off on the right or below.
    QImage image(int(std::ceil((rect.right() - origin.x()) * ratio)), int(std::ceil((rect.bottom() - origin.y()) * ratio)),
                 QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QPainter on(&image);
    // A new painter starts with settings of its own; those of the view are set again so that the
    // image looks like a direct drawing.
    on.setRenderHints(hints);
    on.setFont(font);
    on.setPen(Qt::black);
    // The panel draws in the view's coordinates, and this shift brings its corner onto the image.
    // The area it returns stays in the view's coordinates, as the caller needs it.
    on.translate(-origin);
    const QRectF area = panel(on, true);
    return {image, area};
}

} // namespace

SummaryHistoriesCache::SummaryHistoriesCache() : mailbox_(std::make_shared<Mailbox>())
{
    mailbox_->cache = this;
}

SummaryHistoriesCache::~SummaryHistoriesCache()
{
    // A background drawing shares ownership of the mailbox, which can thus outlive the cache. With
    // the context null a finished image is dropped, and a hand-over already queued finds no cache.
    // The queued call reads the cache pointer without the lock, so the cache must be destroyed on
    // the context's thread.
    const std::lock_guard lock(mailbox_->mutex);
    mailbox_->context = nullptr;
    mailbox_->cache = nullptr;
}

void SummaryHistoriesCache::drawInBackground(std::shared_ptr<const LaunchHistory> launch, QObject *context,
                                             std::function<void()> ready)
{
    // Names the one launch that may be drawn in the background: draw and prepare recognise it by
    // its address, and draw handles another launch at once. Sharing its ownership keeps the
    // trajectories alive for the drawings to come.
    launch_ = std::move(launch);
    const std::lock_guard lock(mailbox_->mutex);
    mailbox_->context = context;
    mailbox_->ready = std::move(ready);
}

const SummaryHistoriesCache::Kept *SummaryHistoriesCache::find(const QRectF &rect, const QFont &font, qreal ratio,
                                                               const LaunchHistory &launch) const
{
    // The whole key must match exactly, so a new size, font or pixel ratio finds nothing rather
    // than an image to be scaled. The pointer returned leads into kept_ and holds only until the
    // next call of keep.
    for (const Kept &k : kept_)
        if (k.launch == &launch && k.rect == rect && k.ratio == ratio && k.font == font)
            return &k;
    return nullptr;
}

void SummaryHistoriesCache::start(const QRectF &rect, const QFont &font, qreal ratio, QPainter::RenderHints hints,
                                  const LaunchHistory &launch, const Panel &panel)
{
    // Allows one background drawing at a time: draw and prepare test the flag before calling here,
    // and the hand-over clears it.
    running_ = true;
    // The worker holds the launch the panel reads, and hands its image over
    // only while the cache and its context live.
    auto draw = [rect, font, ratio, hints, panel, keep = launch_, mailbox = mailbox_, of = &launch] {
        // The long part runs before the lock is taken, so that the destructor and drawInBackground
        // do not wait for a drawing to end.
        auto [image, area] = drawPanelImage(rect, font, ratio, hints, panel);
        const std::lock_guard lock(mailbox->mutex);
        if (!mailbox->context)
            return;
        // Posted to the context's thread, where kept_ and running_ can be changed without a lock
        // of their own. Holding the lock until the call is queued keeps the context from being
        // cleared between the test above and this use of it.
        QMetaObject::invokeMethod(
            mailbox->context,
            [mailbox, kept = Kept{std::move(image), area, of, rect, font, ratio}, keep]() mutable {
                SummaryHistoriesCache *cache = mailbox->cache;
                if (!cache)
                    return;
                // Cleared before ready is called, so that a repaint it sets off can start the next
                // drawing.
                cache->running_ = false;
                cache->keep(std::move(kept));
                if (mailbox->ready)
                    mailbox->ready();
            },
            Qt::QueuedConnection);
    };
#if QT_CONFIG(thread)
    QThreadPool::globalInstance()->start(std::move(draw));
#else
    // A browser page has one thread: drawn once the view has been painted.
    QTimer::singleShot(0, QCoreApplication::instance(), std::move(draw));
#endif
}

void SummaryHistoriesCache::prepare(const QRectF &rect, int pixelSize, qreal ratio, const LaunchHistory &launch,
                                    const Panel &panel)
{
    // The image must be filed under the key draw will look up, so the font is the last one painted
    // with, at the coming pixel size. Before a first paint there is no such font, and nothing
    // starts.
    QFont font = lastFont_;
    font.setPixelSize(pixelSize);
    if (painted_ && !running_ && launch_.get() == &launch && !find(rect, font, ratio, launch))
        start(rect, font, ratio, lastHints_, launch, panel);
}

const SummaryHistoriesCache::Kept &SummaryHistoriesCache::keep(Kept kept)
{
    // Two images are held at most, and the one kept longest makes way for a third. Erasing and
    // appending move the entries, so pointers obtained from find do not survive this call.
    if (kept_.size() >= 2)
        kept_.erase(kept_.begin());
    kept_.push_back(std::move(kept));
    return kept_.back();
}

// Copies a kept image when one matches. Otherwise the launch named in drawInBackground gets its
// frame now and its curves later, while another launch is drawn and kept within this call. The
// plot area is returned in each case, so the caller can draw over it.
QRectF SummaryHistoriesCache::draw(QPainter &painter, const QRectF &rect, const LaunchHistory &launch, const Panel &panel)
{
    const qreal ratio = painter.device()->devicePixelRatioF();
    lastFont_ = painter.font();
    lastHints_ = painter.renderHints();
    painted_ = true;
    const Kept *kept = find(rect, painter.font(), ratio, launch);
    // While another drawing runs, nothing is started for this size; a later paint, once that one
    // is handed over, finds no image and starts it then.
    if (!kept && launch_.get() == &launch) {
        // Its frame now, its curves once drawn.
        if (!running_)
            start(rect, painter.font(), ratio, painter.renderHints(), launch, panel);
        return panel(painter, false);
    }
    if (!kept) {
        auto [image, area] = drawPanelImage(rect, painter.font(), ratio, painter.renderHints(), panel);
        // Points into kept_, which holds because nothing else is kept before the image is painted
        // below.
        kept = &keep({std::move(image), area, &launch, rect, painter.font(), ratio});
    }
    painter.drawImage(pixelOrigin(rect, ratio), kept->image);
    return kept->area;
}

void prepareSummaryHistories(SummaryHistoriesCache &cache, QSize size, const SummaryInput &input, QPaintDevice *device)
{
    // Placed as drawPopulationSummary will place it, since the rectangle and the text size are
    // part of the key. The device must have the pixel ratio of the one painted on later, or the
    // image will not be found.
    const ViewPlaces places =
        placeView(size, summaryTableOf(input), input.details, !summarySeriesOf(input).empty(), device);
    cache.prepare(places.trajectories, places.font.pixelSize(), device->devicePixelRatioF(), input.launch,
                  historiesPanel(input, places.trajectories, device));
}

void drawPopulationSummary(QPainter &painter, QSize size, const SummaryInput &input, SummaryHistoriesCache *histories)
{
    // White under everything, as in the cached panel, whose opaque copy would otherwise show its
    // edges.
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    const std::vector<SeriesGroup> &series = summarySeriesOf(input);
    const ViewPlaces places = placeView(size, summaryTableOf(input), input.details, !series.empty(), painter.device());
    // Set before the plots are drawn, because they take their line heights from the painter's font
    // and the cache uses it in its key.
    painter.setFont(places.font);
    painter.setPen(Qt::black);
    drawTrajectories(painter, places.trajectories, input, histories);
    drawHistogram(painter, places.histogram, input);
    drawShares(painter, places.shares, input);
    if (!series.empty())
        drawSeries(painter, places.series, input, series);
    drawTable(painter, places.tableArea, places.table);
}

namespace {

Drawing summaryDrawing(const SummaryInput &input, const QString &description = QString())
{
    // The function holds a reference to the input, so the drawing must be used while the input
    // lives; both callers below use it up in one expression. No cache is passed, so the curves are
    // drawn in full and not left for later.
    return paintedDrawing(kSummarySize, description,
                          [&input](QPainter &painter, QSize size) { drawPopulationSummary(painter, size, input); });
}

} // namespace

QImage summaryImage(const SummaryInput &input)
{
    return summaryDrawing(input).image();
}

QByteArray encodeSummary(const SummaryInput &input, FigureFormat format, const QString &title)
{
    return encodeDrawing(summaryDrawing(input, text(summaryViewDescription(input))), format, title);
}
