#pragma once

#include "figurefile.h"
#include "generationseries.h"
#include "launchhistory.h"
#include "summarytable.h"

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QObject;
class QPaintDevice;

// What the "Bilan des populations" view shows of a launch: its histories
// beside its theory (launch.theory, computed with the launch), which the view
// draws without computing anything of it.
struct SummaryInput {
    const LaunchHistory &launch;  // of several populations, its theory attached
    int generation = 0;   // the chosen generation: the histogram's and the table's (0..the summary's lastShown)
    bool details = false;  // the table's expert lines and their explanations shown
};

// The table the view shows for that input, as the launch's theory keeps it.
const SummaryTable &summaryTableOf(const SummaryInput &input);
// The series the view follows over the generations, as kept likewise: none
// for populations of a constant size without migration.
const std::vector<SeriesGroup> &summarySeriesOf(const SummaryInput &input);
// What a screen reader says of the view: the table, then the series at the
// chosen generation when there are any.
std::string summaryViewDescription(const SummaryInput &input);

// The panel of the histories as a screen view last drew it, so that its next
// paint, after the generation or the details changed, only copies it: a
// thousand translucent curves cost more to draw than all the rest. Drawn in
// the background, a new panel keeps the interface thread free meanwhile.
class SummaryHistoriesCache {
public:
    // What the panel draws in a rect: its frame (title, legend, axes) and,
    // when `curves`, the histories in it; returns its plot area. It must
    // draw the same on any thread.
    using Panel = std::function<QRectF(QPainter &, bool curves)>;

    SummaryHistoriesCache();
    ~SummaryHistoriesCache();
    SummaryHistoriesCache(const SummaryHistoriesCache &) = delete;
    SummaryHistoriesCache &operator=(const SummaryHistoriesCache &) = delete;

    // From now on a panel of `launch` not kept is drawn on a worker thread,
    // `launch` kept alive meanwhile; until it arrives, paints show its frame alone.
    // `ready` then runs on `context`'s thread (a paint would show it).
    void drawInBackground(std::shared_ptr<const LaunchHistory> launch, QObject *context, std::function<void()> ready);

    // Draws on `painter` what `panel` draws in `rect` on the view's white,
    // from the image kept when it was drawn for the same launch, rect, font
    // and device pixel ratio, otherwise into the image first (or, in the
    // background, its frame alone); returns the plot area.
    QRectF draw(QPainter &painter, const QRectF &rect, const LaunchHistory &launch, const Panel &panel);
    // Starts drawing in the background what a later paint will ask for in
    // `rect` at `ratio`, in the font it last drew with at `pixelSize`;
    // nothing when the panel is kept or another is being drawn.
    void prepare(const QRectF &rect, int pixelSize, qreal ratio, const LaunchHistory &launch, const Panel &panel);

private:
    struct Kept;
    struct Mailbox;
    const Kept *find(const QRectF &rect, const QFont &font, qreal ratio, const LaunchHistory &launch) const;
    const Kept &keep(Kept kept);
    void start(const QRectF &rect, const QFont &font, qreal ratio, QPainter::RenderHints hints,
               const LaunchHistory &launch, const Panel &panel);

    std::vector<Kept> kept_;  // the latest last, two at most: the details shown and hidden
    std::shared_ptr<const LaunchHistory> launch_;  // kept alive for the background
    std::shared_ptr<Mailbox> mailbox_;
    bool running_ = false;
    QFont lastFont_;  // the last painter's, as its device resolves the view's font
    QPainter::RenderHints lastHints_;
    bool painted_ = false;
};

// Draws the view on a painter whose device is size logical pixels: every
// history with their mean, the histogram at the chosen generation beside the
// chain, the shares fixed, lost and still present over the generations with
// the chain's curves, the series over the generations when there are any,
// and the table of measures beside the theory. A screen view passes the
// cache it keeps between its paints.
void drawPopulationSummary(QPainter &painter, QSize size, const SummaryInput &input,
                           SummaryHistoriesCache *histories = nullptr);

// Starts drawing in `cache`'s background the panel of the histories a view
// of `size` on `device` will show for `input`: another state of the details
// is then shown at once.
void prepareSummaryHistories(SummaryHistoriesCache &cache, QSize size, const SummaryInput &input, QPaintDevice *device);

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
