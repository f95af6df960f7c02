#pragma once

#include "chaindistributions.h"
#include "figurefile.h"
#include "fixationprobability.h"
#include "generationseries.h"
#include "launchhistory.h"
#include "summarytable.h"

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>

#include <optional>
#include <vector>

class QPaintDevice;
class QPainter;

// What the "Bilan des populations" view shows of a launch.
struct SummaryInput {
    const LaunchHistory &launch;
    int generation = 0;   // the chosen generation: the histogram's and the table's (0..the launch's last)
    int lastShown = 100;  // the last generation drawn (nbgen)
    std::optional<FixationOutlook> fixation;  // the probability of eventual fixation, when it has one
    // The exact chain from chainDistributions; null or empty when the
    // population is too large for it.
    const ChainDistributions *chain = nullptr;
    bool details = false;  // the table's expert lines and their explanations shown
};

// The table the view shows for that input, from models/.
SummaryTable summaryTableOf(const SummaryInput &input);
// The series the view follows over the generations, from models/: none for
// populations of a constant size without migration.
std::vector<SeriesGroup> summarySeriesOf(const SummaryInput &input);
// What a screen reader says of the view: the table, then the series at the
// chosen generation when there are any.
std::string summaryViewDescription(const SummaryInput &input);

// Draws the view on a painter whose device is size logical pixels: every
// history with their mean, the histogram at the chosen generation beside the
// chain, the shares fixed, lost and still present over the generations with
// the chain's curves, the series over the generations when there are any,
// and the table of measures beside the theory.
void drawPopulationSummary(QPainter &painter, QSize size, const SummaryInput &input);

// Where each text of the table goes, in the font it fits in, laid out from
// the top left (0, 0) of the table's area.
struct SummaryTableLayout {
    enum class Style { Title, Heading, Cell, Sentence };
    struct Text {
        QRectF rect;
        QString text;
        int flags = 0;  // alignment and wrapping, as QPainter::drawText takes them
        Style style = Style::Cell;
    };
    std::vector<Text> texts;
    std::vector<double> rules;  // heights of the lines under the rows
    QFont font;                 // cells; the title and headings are its bold, sentences its smaller italic
    double height = 0;          // of everything laid out
    QFont fontOf(Style style) const;
};
// The smallest text the view draws, in pixels: the table's cells and the
// legends, and the table's explanations.
inline constexpr int kSummaryTextPixels = 11;
inline constexpr int kSummarySentencePixels = 10;

// Lays the table out `width` wide in `font`, shrinking the font (down to
// kSummaryTextPixels) until it fits `maxHeight`; texts wrap, never cut.
// Metrics are those of `device`.
SummaryTableLayout layoutSummaryTable(const SummaryTable &table, bool details, double width, double maxHeight,
                                      const QFont &font, QPaintDevice *device);

// Where the view puts its parts at a size: each plot's rectangle with its
// legend's items (a mark and its text each), and the table's area and layout.
struct SummaryViewLayout {
    struct Plot {
        QRectF rect;
        std::vector<QRectF> legend;
    };
    std::vector<Plot> plots;  // histories, histogram, shares, then the series when there are any
    QFont font;               // of the plots' texts and legends
    QRectF tableArea;
    SummaryTableLayout table;
};
SummaryViewLayout summaryViewLayout(QSize size, const SummaryInput &input, QPaintDevice *device);

// The least height the view needs, `width` wide, for its table to fit whole
// at the smallest text, alone in the right half.
double summaryMinimumHeight(int width, const SummaryInput &input, QPaintDevice *device);

// The size the view is laid out at when saved or copied, in logical pixels.
inline constexpr QSize kSummarySize(1000, 700);

// The view as an image (2x device pixels), or as a whole PNG, SVG or PDF file
// (empty when it could not be made).
QImage summaryImage(const SummaryInput &input);
QByteArray encodeSummary(const SummaryInput &input, FigureFormat format, const QString &title);

// Round tick values from 0 up to at most `top`, about five of them, in steps
// of 1, 2, 2.5 or 5 times a power of ten; whole steps (1 at least) when `whole`.
std::vector<double> roundTicks(double top, bool whole);
