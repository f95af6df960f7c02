#include "summarywindow.h"

#include "browserpage.h"
#include "dialogs.h"
#include "filesaver.h"
#include "focusring.h"
#include "launchtheory.h"
#include "summaryview.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The view is a chart to assistive technologies, like the graph.
QAccessibleInterface *summaryViewRole(const QString &className, QObject *object)
{
    if (className == QLatin1String("QWidget") && object->objectName() == QLatin1String("BilanVue"))
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Chart);
    return nullptr;
}

} // namespace

class SummaryWindow::View : public QWidget {
public:
    explicit View(SummaryWindow *owner) : QWidget(owner), owner_(owner)
    {
        static const bool installed = (QAccessible::installFactory(summaryViewRole), true);
        Q_UNUSED(installed);
        setObjectName(QStringLiteral("BilanVue"));
        setMinimumSize(kSmallest);
        // Reached with Tab, so that a screen reader reads its description.
        setFocusPolicy(Qt::StrongFocus);
        // The histories' panel drawn on a worker: opening the window or
        // showing the details never waits for a thousand curves.
        histories_.drawInBackground(owner->launch_, this, [this] {
            update();
            prepareDetails();
        });
    }

    // Tall enough for the table to fit whole at its smallest text; the
    // window scrolls the view when it is taller than the window.
    void refit()
    {
        setMinimumHeight(minimumHeightFor(owner_->input()));
    }

    // Once a panel of the histories is drawn, the one the other state of the
    // details shows, at the height the view will then have.
    void prepareDetails()
    {
        SummaryInput other = owner_->input();
        other.details = !other.details;
        const int height = std::max(parentWidget()->height(), minimumHeightFor(other));
        prepareSummaryHistories(histories_, QSize(width(), height), other, this);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        drawPopulationSummary(painter, size(), owner_->input(), &histories_);
        // Around the part in view, which the window may scroll.
        paintFocusRing(painter, *this, visibleRegion().boundingRect());
    }
    void focusInEvent(QFocusEvent *event) override
    {
        QWidget::focusInEvent(event);
        update();
    }
    void focusOutEvent(QFocusEvent *event) override
    {
        QWidget::focusOutEvent(event);
        update();
    }
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        refit();
    }

private:
    int minimumHeightFor(const SummaryInput &input)
    {
        return std::max(kSmallest.height(), int(std::ceil(summaryMinimumHeight(width(), input, this))));
    }

    static constexpr QSize kSmallest{600, 420};
    SummaryWindow *owner_;
    SummaryHistoriesCache histories_;
};

SummaryWindow::SummaryWindow(std::shared_ptr<const LaunchHistory> launch, Dialogs *dialogs, QWidget *parent)
    : QDialog(parent), launch_(std::move(launch)), lastShown_(launch_->theory->summary.lastShown), dialogs_(dialogs)
{
    setWindowTitle(QStringLiteral("Bilan des populations"));
    setObjectName(QStringLiteral("Bilandespopulations"));

    view_ = new View(this);
    slider_ = new QSlider(Qt::Horizontal, this);
    slider_->setRange(0, lastShown_);
    slider_->setAccessibleName(QStringLiteral("Génération de la répartition"));
    label_ = new QLabel(this);
    // The plain lines first; the expert ones when asked for.
    detailsButton_ = new QPushButton(QStringLiteral("Détails"), this);
    detailsButton_->setCheckable(true);
    detailsButton_->setAccessibleDescription(
        QStringLiteral("Montre dans le tableau la chaîne de Markov, Kimura, Kimura–Ohta et l'hétérozygotie, "
                       "chacune avec une phrase d'explication."));
    auto *save = new QPushButton(QStringLiteral("Enregistrer…"), this);
    // As the graph's "Enregistrer le graphique…".
    save->setShortcut(QKeySequence::Save);
    auto *copy = new QPushButton(QStringLiteral("Copier"), this);
    auto *close = new QPushButton(QStringLiteral("Fermer"), this);
    connect(slider_, &QSlider::valueChanged, this, &SummaryWindow::setGeneration);
    connect(detailsButton_, &QPushButton::toggled, this, &SummaryWindow::setDetails);
    connect(save, &QPushButton::clicked, this, &SummaryWindow::save);
    connect(copy, &QPushButton::clicked, this, &SummaryWindow::copy);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto *controls = new QHBoxLayout;
    controls->addWidget(new QLabel(QStringLiteral("Répartition à la génération :"), this));
    controls->addWidget(slider_, 1);
    controls->addWidget(label_);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(detailsButton_);
    buttons->addWidget(save);
    buttons->addWidget(copy);
    buttons->addWidget(close);
    // On a screen too small for it (1024 x 768 at a 200 % scale), the window
    // fits the screen: the buttons go under the slider, and the view, kept at
    // its smallest readable size, scrolls.
    auto *layout = new QVBoxLayout(this);
    QScrollArea *scroll = scrollingView(view_, this);
    // A scroll moves the focus ring with the rest: draw it anew where it belongs.
    for (QScrollBar *bar : {scroll->verticalScrollBar(), scroll->horizontalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, view_, qOverload<>(&QWidget::update));
    layout->addWidget(scroll, 1);
    // The view draws its own ring; the slider's and the buttons' made plain.
    new FocusOutline(this, view_);
    layout->addLayout(controls);
    if (narrowScreen(*this, parent)) {
        layout->addLayout(buttons);
    } else {
        controls->addSpacing(12);
        controls->addLayout(buttons);
    }
    slider_->setValue(lastShown_);
    setGeneration(lastShown_);
    resize(980, 680);
    fitOnScreen(*this, parent);
}

SummaryInput SummaryWindow::input() const
{
    return SummaryInput{*launch_, generation_, details_};
}

void SummaryWindow::setGeneration(int generation)
{
    generation_ = std::clamp(generation, 0, lastShown_);
    if (slider_->value() != generation_)
        slider_->setValue(generation_);
    label_->setText(QString::number(generation_));
    describe();
    view_->refit();
    view_->update();
}

void SummaryWindow::setDetails(bool shown)
{
    details_ = shown;
    if (detailsButton_->isChecked() != shown)
        detailsButton_->setChecked(shown);
    describe();
    view_->refit();
    view_->update();
}

void SummaryWindow::describe()
{
    view_->setAccessibleName(QStringLiteral("Bilan des populations à la génération %1").arg(generation_));
    view_->setAccessibleDescription(QString::fromStdString(summaryViewDescription(input())));
}

QImage SummaryWindow::image() const
{
    return summaryImage(input());
}

bool SummaryWindow::saveAs(const QString &fileName)
{
    const FigureFormat format = figureFormatOfName(fileName).value_or(FigureFormat::Png);
    const QByteArray bytes = encodeSummary(input(), format, QStringLiteral("Bralune — Bilan des populations"));
    return FileSaver(dialogs_, saveFolder_)
        .write(this, fileName, bytes, QStringLiteral("Le bilan n'a pas pu être enregistré dans le fichier « %1 » : "));
}

void SummaryWindow::save()
{
    const QString fileName = FileSaver(dialogs_, saveFolder_)
                                 .choose(this, {QStringLiteral("Enregistrer le bilan"), figureFilters(),
                                                QStandardPaths::PicturesLocation, QStringLiteral("bilan-populations")});
    if (!fileName.isEmpty())
        saveAs(fileName);
}

void SummaryWindow::copy()
{
    copyImage(image(), dialogs_, this);
}
