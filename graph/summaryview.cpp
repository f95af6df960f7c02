#include "summaryview.h"

#include "populationsummary.h"
#include "wrightfisherchain.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

const QColor kFixed(200, 30, 30);
const QColor kLost(30, 80, 200);
const QColor kPresent(40, 140, 60);
const QColor kChain(0, 0, 0);

QString decimal(double value, int decimals)
{
    // French decimal comma, whatever the locale.
    return QString::number(value, 'f', decimals).replace(QLatin1Char('.'), QLatin1Char(','));
}

QString percent(int count, int total)
{
    return decimal(total > 0 ? 100.0 * count / total : 0, 1) + QStringLiteral(" %");
}

bool hasChain(const SummaryInput &in)
{
    return in.chain && !in.chain->empty();
}

// A plot area inside rect with axes: x from 0 to xMax, y from 0 to yMax.
struct Plot {
    QRectF area;
    double xMax, yMax;
    QPointF at(double x, double y) const
    {
        return {area.left() + area.width() * x / xMax, area.bottom() - area.height() * y / yMax};
    }
};

// Frames a plot with its title, axis labels and a few ticks; returns its area.
Plot framePlot(QPainter &p, const QRectF &rect, const QString &title, const QString &xLabel, double xMax,
               const QString &yLabel, double yMax, bool yPercent)
{
    const QFontMetrics fm(p.font());
    const int line = fm.height();
    Plot plot{QRectF(rect.left() + 4.5 * line, rect.top() + 1.6 * line, rect.width() - 5.5 * line,
                     rect.height() - 4.2 * line),
              xMax, yMax};
    p.setPen(Qt::black);
    QFont bold = p.font();
    bold.setBold(true);
    p.save();
    p.setFont(bold);
    p.drawText(QRectF(rect.left(), rect.top(), rect.width(), line * 1.4), Qt::AlignHCenter | Qt::AlignVCenter, title);
    p.restore();
    p.setPen(QPen(Qt::black, 1));
    p.drawRect(plot.area);
    for (int i = 0; i <= 4; ++i) {
        const double y = yMax * i / 4;
        const QPointF a = plot.at(0, y);
        p.drawLine(a, a - QPointF(4, 0));
        const QString text = yPercent ? QString::number(qRound(100 * y)) + QStringLiteral(" %") : decimal(y, yMax < 5 ? 2 : 0);
        p.drawText(QRectF(rect.left(), a.y() - line / 2.0, 4 * line - 6, line), Qt::AlignRight | Qt::AlignVCenter, text);
        const double x = xMax * i / 4;
        const QPointF b = plot.at(x, 0);
        p.drawLine(b, b + QPointF(0, 4));
        const QString xText = xMax <= 1 ? decimal(x, 2) : QString::number(qRound(x));
        p.drawText(QRectF(b.x() - 2 * line, b.y() + 4, 4 * line, line), Qt::AlignHCenter | Qt::AlignTop, xText);
    }
    p.drawText(QRectF(plot.area.left(), plot.area.bottom() + line + 4, plot.area.width(), line), Qt::AlignHCenter, xLabel);
    p.save();
    p.translate(rect.left() + line * 0.2, plot.area.center().y());
    p.rotate(-90);
    p.drawText(QRectF(-plot.area.height() / 2, 0, plot.area.height(), line), Qt::AlignHCenter, yLabel);
    p.restore();
    return plot;
}

void drawTrajectories(QPainter &p, const QRectF &rect, const SummaryInput &in)
{
    const DriftTrajectories &t = in.launch.trajectories;
    const int last = std::min(in.lastShown, t.generations());
    const Plot plot = framePlot(p, rect, QStringLiteral("Fréquence de l'allèle 1 dans chaque population"),
                                QStringLiteral("génération"), last, QStringLiteral("fréquence"), 1, true);
    p.save();
    p.setClipRect(plot.area);
    p.setRenderHint(QPainter::Antialiasing);
    // Thin and translucent, so that a thousand show where they gather.
    const int alpha = std::clamp(2000 / std::max(1, t.populations()), 12, 160);
    p.setPen(QPen(QColor(90, 90, 90, alpha), 1));
    for (int i = 0; i < t.populations(); ++i) {
        QPainterPath path(plot.at(0, t.at(i, 0)));
        for (int g = 1; g <= last; ++g)
            path.lineTo(plot.at(g, t.at(i, g)));
        p.drawPath(path);
    }
    QPainterPath mean;
    for (int g = 0; g <= last; ++g) {
        double sum = 0;
        for (int i = 0; i < t.populations(); ++i)
            sum += t.at(i, g);
        const QPointF point = plot.at(g, sum / t.populations());
        if (g == 0)
            mean.moveTo(point);
        else
            mean.lineTo(point);
    }
    p.setPen(QPen(kFixed, 2.5));
    p.drawPath(mean);
    p.restore();
    p.setPen(kFixed);
    p.drawText(plot.area.adjusted(6, 4, -6, -4), Qt::AlignTop | Qt::AlignRight, QStringLiteral("moyenne"));
}

// The class of a frequency: 0 lost, 1..bins the frequencies between, bins + 1 fixed.
size_t histogramClass(double f, int bins)
{
    return f <= 0 ? 0 : f >= 1 ? size_t(bins + 1) : size_t(1 + std::min(bins - 1, int(f * bins)));
}

// A round top for an axis holding values up to `value`, in four steps.
double roundTop(double value)
{
    const double step = std::pow(10.0, std::floor(std::log10(std::max(1.0, value / 4))));
    for (double factor : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (4 * factor * step >= value)
            return 4 * factor * step;
    return 40 * step;
}

void drawHistogram(QPainter &p, const QRectF &rect, const SummaryInput &in)
{
    const DriftTrajectories &t = in.launch.trajectories;
    // One class per count between 0 and 2N in a small population (k / 2N
    // falls in class k), twenty above.
    const int genes = 2 * in.launch.run.effectif;
    const int bins = genes - 1 <= 40 ? genes - 1 : 20;
    std::vector<int> counts(size_t(bins) + 2);
    for (int i = 0; i < t.populations(); ++i)
        ++counts[histogramClass(t.at(i, in.generation), bins)];
    std::vector<double> expected;
    if (hasChain(in)) {
        const std::vector<double> &d = (*in.chain)[size_t(in.generation)];
        expected.assign(counts.size(), 0);
        for (int k = 0; k <= genes; ++k)
            expected[histogramClass(double(k) / genes, bins)] += d[size_t(k)] * t.populations();
    }
    double top = 1;
    for (size_t b = 0; b < counts.size(); ++b)
        top = std::max({top, double(counts[b]), expected.empty() ? 0.0 : expected[b]});
    top = roundTop(top * 1.05);
    const Plot plot = framePlot(p, rect,
                                QStringLiteral("Répartition des populations à la génération %1").arg(in.generation),
                                QStringLiteral("fréquence de l'allèle 1 (0 : perdu, 1 : fixé)"), 1,
                                QStringLiteral("populations"), top, false);
    const double slot = plot.area.width() / double(bins + 2);
    for (size_t b = 0; b < counts.size(); ++b) {
        const QColor colour = b == 0 ? kLost : b == counts.size() - 1 ? kFixed : kPresent;
        const double h = plot.area.height() * counts[b] / top;
        p.fillRect(QRectF(plot.area.left() + slot * b + 1, plot.area.bottom() - h, slot - 2, h), colour);
    }
    if (!expected.empty()) {
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(kChain, 2));
        for (size_t b = 0; b < expected.size(); ++b) {
            const double y = plot.area.bottom() - plot.area.height() * expected[b] / top;
            p.drawLine(QPointF(plot.area.left() + slot * b + 2, y), QPointF(plot.area.left() + slot * (b + 1) - 2, y));
        }
        p.restore();
        p.drawText(plot.area.adjusted(6, 4, -6, -4), Qt::AlignTop | Qt::AlignHCenter,
                   QStringLiteral("barres : mesure ; traits noirs : chaîne de Markov exacte"));
    }
}

void drawShares(QPainter &p, const QRectF &rect, const SummaryInput &in)
{
    const DriftTrajectories &t = in.launch.trajectories;
    const int last = std::min(in.lastShown, t.generations());
    const Plot plot = framePlot(p, rect, QStringLiteral("Part des populations au fil des générations"),
                                QStringLiteral("génération"), last, QStringLiteral("part"), 1, true);
    p.save();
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
                const std::vector<double> &d = (*in.chain)[size_t(g)];
                const double share = s.which == 0 ? d.front() : s.which == 1 ? d.back() : 1 - d.front() - d.back();
                const QPointF c = plot.at(g, share);
                g == 0 ? chain.moveTo(c) : chain.lineTo(c);
            }
        }
        p.setPen(QPen(s.colour, 2));
        p.drawPath(measured);
        if (hasChain(in)) {
            p.setPen(QPen(s.colour.darker(160), 1.5, Qt::DashLine));
            p.drawPath(chain);
        }
    }
    p.restore();
    const QFontMetrics fm(p.font());
    int x = int(plot.area.left()) + 6;
    const int y = int(plot.area.top()) + 4;
    for (const auto &[colour, label] : {std::pair{kFixed, QStringLiteral("fixé")}, std::pair{kLost, QStringLiteral("perdu")},
                                        std::pair{kPresent, QStringLiteral("présent")}}) {
        p.setPen(colour);
        p.drawText(QPoint(x, y + fm.ascent()), label);
        x += fm.horizontalAdvance(label) + 12;
    }
    if (hasChain(in)) {
        p.setPen(Qt::black);
        p.drawText(QPoint(x, y + fm.ascent()), QStringLiteral("(tirets : chaîne exacte)"));
    }
}

void drawTable(QPainter &p, const QRectF &rect, const SummaryInput &in)
{
    const DriftTrajectories &t = in.launch.trajectories;
    const int g = std::min(in.lastShown, t.generations());
    const PopulationSummary s = summarizePopulations(t, g);
    const RunRecord &run = in.launch.run;
    const int n = t.populations();
    const bool neutral = run.forces.none();
    const QString none = QStringLiteral("—");
    const QString gens = QStringLiteral(" gén.");
    const QString allele = QString::fromStdString(run.nomall1);
    // The exact chain's shares at generation g, where it was computed.
    const std::vector<double> *expected = hasChain(in) && size_t(g) < in.chain->size() ? &(*in.chain)[size_t(g)] : nullptr;
    const auto expectedShare = [&](double share) {
        return expected ? decimal(100 * share, 1) + QStringLiteral(" %") : none;
    };
    const double expectedFixed = expected ? expected->back() : 0, expectedLost = expected ? expected->front() : 0;
    const std::vector<std::array<QString, 3>> rows = {
        {QStringLiteral("À la génération %1").arg(g), QStringLiteral("Mesure"), QStringLiteral("Théorie")},
        {QStringLiteral("'%1' fixé").arg(allele), QStringLiteral("%1 (%2)").arg(s.tally.fixed).arg(percent(s.tally.fixed, n)),
         expectedShare(expectedFixed)},
        {QStringLiteral("'%1' perdu").arg(allele), QStringLiteral("%1 (%2)").arg(s.tally.lost).arg(percent(s.tally.lost, n)),
         expectedShare(expectedLost)},
        {QStringLiteral("Les deux présents"),
         QStringLiteral("%1 (%2)").arg(s.tally.bothPresent).arg(percent(s.tally.bothPresent, n)),
         expectedShare(1 - expectedFixed - expectedLost)},
        {QStringLiteral("'%1' fixé à terme").arg(allele), none,
         in.fixation ? decimal(100 * in.fixation->probability, 1) + QStringLiteral(" %") : none},
        {QStringLiteral("Génération moyenne de fixation"),
         s.fixations > 0 ? decimal(s.meanFixationGeneration, 1) : none,
         neutral ? decimal(kimuraOhtaFixationTime(run.effectif, run.f0), 1) + gens : none},
        {QStringLiteral("Génération moyenne de perte"), s.losses > 0 ? decimal(s.meanLossGeneration, 1) : none,
         neutral ? decimal(kimuraOhtaLossTime(run.effectif, run.f0), 1) + gens : none},
        {QStringLiteral("Hétérozygotie moyenne 2pq"), decimal(s.meanHeterozygosity, 3),
         neutral ? decimal(expectedHeterozygosity(2 * run.f0 * (1 - run.f0), run.effectif, g), 3) : none},
    };
    const QFontMetrics fm(p.font());
    const double line = fm.height() * 1.5;
    const double col0 = rect.width() * 0.46, col1 = rect.width() * 0.27;
    QFont bold = p.font();
    bold.setBold(true);
    double y = rect.top() + fm.height() * 0.5;
    p.save();
    p.setFont(bold);
    p.drawText(QRectF(rect.left(), y, rect.width(), line), Qt::AlignHCenter | Qt::AlignVCenter,
               QStringLiteral("Bilan de %1 populations (N = %2, f0 = %3)").arg(n).arg(run.effectif).arg(decimal(run.f0, 3)));
    p.restore();
    y += line * 1.2;
    for (size_t r = 0; r < rows.size(); ++r) {
        if (r == 0) {
            p.save();
            p.setFont(bold);
        }
        const double xs[3] = {rect.left(), rect.left() + col0, rect.left() + col0 + col1};
        const double ws[3] = {col0, col1, rect.width() - col0 - col1};
        for (int c = 0; c < 3; ++c)
            p.drawText(QRectF(xs[c] + 4, y, ws[c] - 8, line), (c == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter,
                       rows[r][size_t(c)]);
        if (r == 0)
            p.restore();
        p.setPen(QColor(180, 180, 180));
        p.drawLine(QPointF(rect.left(), y + line), QPointF(rect.right(), y + line));
        p.setPen(Qt::black);
        y += line;
    }
    QFont small = p.font();
    small.setItalic(true);
    p.setFont(small);
    const QString shares = expected ? QStringLiteral("Parts : chaîne de Markov exacte du modèle ; à terme : "
                                                     "probabilité de fixation de Kimura. ")
                                    : QStringLiteral("À terme : probabilité de fixation de Kimura. ");
    p.drawText(QRectF(rect.left() + 4, y + 6, rect.width() - 8, rect.bottom() - y - 6), Qt::TextWordWrap,
               shares + (neutral ? QStringLiteral("Moyennes de fixation et de perte parmi les populations où elles ont eu lieu ; "
                                        "théorie de Kimura et Ohta (1969) pour une dérive neutre, qui compte jusqu'à "
                                        "la fixation ou la perte, même au-delà des générations montrées.")
                       : QStringLiteral("Sélection ou mutation : les moyennes de Kimura et Ohta et la décroissance "
                                        "de l'hétérozygotie ne valent que pour une dérive neutre.")));
}

} // namespace

std::vector<std::vector<double>> chainDistributions(const LaunchHistory &launch, int generations)
{
    std::vector<std::vector<double>> distributions;
    const RunRecord &run = launch.run;
    if (2 * run.effectif > WrightFisherChain::kMaxGenes)
        return distributions;
    WrightFisherChain chain(run.effectif, run.f0, run.forces);
    distributions.push_back(chain.distribution());
    for (int g = 1; g <= generations; ++g) {
        chain.step();
        distributions.push_back(chain.distribution());
    }
    return distributions;
}

void drawPopulationSummary(QPainter &painter, QSize size, const SummaryInput &input)
{
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    QFont font = painter.font();
    font.setPixelSize(std::max(11, size.height() / 50));
    painter.setFont(font);
    painter.setPen(Qt::black);
    const double w = size.width() / 2.0, h = size.height() / 2.0;
    drawTrajectories(painter, QRectF(0, 0, w, h), input);
    drawHistogram(painter, QRectF(w, 0, w, h), input);
    drawShares(painter, QRectF(0, h, w, h), input);
    drawTable(painter, QRectF(w + 10, h, w - 20, h), input);
}

QImage summaryImage(const SummaryInput &input)
{
    constexpr int scale = 2;
    QImage image(kSummarySize * scale, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);
    QPainter painter(&image);
    drawPopulationSummary(painter, kSummarySize, input);
    return image;
}

QByteArray encodeSummary(const SummaryInput &input, FigureFormat format, const QString &title)
{
    const auto drawVector = [&](QPaintDevice &device, QSize size) {
        QPainter painter;
        if (!painter.begin(&device))
            return false;
        drawPopulationSummary(painter, size, input);
        return painter.end();
    };
    return encodeDrawing({kSummarySize, QString(), [&] { return summaryImage(input); }, drawVector}, format, title);
}
