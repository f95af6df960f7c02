/*
 * Shows one population of a finished launch as a picture of parents and children, one generation
 * step at a time. setPopulation starts the computation, either directly or on a pool thread, and
 * computed receives the result on the interface thread, stores it in drawn_ and refreshes. The
 * other setters change what is shown of that result and end in refresh as well. Painting, the
 * spoken description, the image and the saved file get their data from input(), so they agree with
 * one another. Until a result is stored, input() is empty and the view shows a message instead.
 */
#include "individualswindow.h"

#include "browserpage.h"
#include "dialogs.h"
#include "filesaver.h"
#include "launchplan.h"
#include "picturerandom.h"

#include <QAccessibleWidget>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#if QT_CONFIG(thread)
#include <QThreadPool>
#endif
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <mutex>

namespace {

// The view is a chart to assistive technologies, like the graph.
QAccessibleInterface *individualsViewRole(const QString &className, QObject *object)
{
    // View has no Q_OBJECT, so Qt sees its class as plain QWidget; the object name is what tells
    // it from other widgets. Null for anything else lets Qt go on to its other accessibility
    // factories.
    if (className == QLatin1String("QWidget") && object->objectName() == QLatin1String("IndividusVue"))
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Chart);
    return nullptr;
}

#if QT_CONFIG(thread)
// Genes a genealogy may follow on the interface thread: about 25 ms of work.
constexpr int64_t kGenesOnInterfaceThread = 1'000'000;
// Genes of a generation whose expected lines the chain may follow there: a
// few milliseconds (157 ms at 1000 genes, the work growing as their square).
constexpr int kChainGenesOnInterfaceThread = 200;
#endif

// The generations the graph shows: parents up to the one before the last.
int shownGenerations(const LaunchHistory &launch)
{
    // With nbgen at 50 and at least 50 generations in the trajectories this gives 50: the slider
    // runs from 0 to 49 and the last step shown is 49 → 50. std::clamp needs generations() to be
    // at least 1.
    return std::clamp(launch.run.nbgen, 1, launch.trajectories.generations());
}

// A generation at the pace a class can follow.
constexpr int kPlayingInterval = 1500;

} // namespace

// The checks run from the most general to the most particular, and the first that fails gives the
// message. The null test has to come first, since the others read the launch.
QString individualsRefusal(const LaunchHistory *launch)
{
    if (!launch)
        return QStringLiteral("La vue des individus montre le dernier lancement : lancez d'abord la simulation.");
    switch (genealogyCheck(launchPlanOf(launch->run))) {
    case GenealogyCheck::Available:
        break;
    case GenealogyCheck::BinomialDraws:
        return QStringLiteral("Au-delà de 10 000 individus, Bralune tire le nombre de gènes de chaque allèle d'un "
                              "seul coup (loi binomiale) : il ne suit pas qui descend de qui. Lancez avec un "
                              "effectif de 10 000 au plus pour voir les individus.");
    case GenealogyCheck::MatingSystem:
        return QStringLiteral("Avec la consanguinité ou l'autofécondation, Bralune tire alors les génotypes d'un seul "
                              "coup : il ne suit pas qui descend de qui. Mettez consanguinité et autofécondation à 0 "
                              "pour voir les individus.");
    }
    // The genealogy is computed from these readings, so a launch without them is refused even when
    // its plan passes the check.
    if (launch->readings.empty())
        return QStringLiteral("Ce lancement ne garde pas ses tirages : relancez la simulation.");
    return {};
}

// The window's worker hands its genealogy back only while the window lives.
struct IndividualsWindow::Mailbox {
    // Held by the worker while it tests window and posts to it, and by the destructor while it
    // clears window, so the window cannot go away between the test and the post.
    std::mutex mutex;
    IndividualsWindow *window = nullptr;
};

// Keeps no state of its own: each paint asks the owner for its current input, and each key goes
// through the owner's setters, which clamp the generation and keep the slider and buttons in step.
class IndividualsWindow::View : public QWidget {
public:
    explicit View(IndividualsWindow *owner) : QWidget(owner), owner_(owner)
    {
        // The static makes the installation happen once per process, however many windows are
        // opened. installFactory returns nothing, hence the comma expression that gives the
        // variable its value.
        static const bool installed = (QAccessible::installFactory(individualsViewRole), true);
        Q_UNUSED(installed);
        // Must stay the same as the name individualsViewRole compares with, or the view loses its
        // chart role.
        setObjectName(QStringLiteral("IndividusVue"));
        // Tall enough for the rows above the figures, a sample's sentences included.
        setMinimumSize(480, 460);
        // Reached with Tab, so that a screen reader reads its description;
        // the arrows then step through the generations.
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // Empty both while the computation runs and after it failed; failed_ then picks the
        // message.
        if (const std::optional<IndividualsInput> input = owner_->input()) {
            drawIndividuals(painter, size(), *input);
            return;
        }
        painter.fillRect(rect(), Qt::white);
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap,
                         owner_->failed_ ? QStringLiteral("Les individus de cette population n'ont pas pu être "
                                                          "retrouvés à partir de ses tirages.")
                                         : QStringLiteral("Calcul de la généalogie…"));
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        switch (event->key()) {
        case Qt::Key_Left: owner_->setGeneration(owner_->generation() - 1); break;
        case Qt::Key_Right: owner_->setGeneration(owner_->generation() + 1); break;
        case Qt::Key_Home: owner_->setGeneration(0); break;
        case Qt::Key_End: owner_->setGeneration(owner_->slider_->maximum()); break;
        case Qt::Key_Space: owner_->setPlaying(!owner_->playing()); break;
        // Returns before accept(), so that keys the view does not use can travel on to its
        // parents, as Escape must to close the dialog.
        default: QWidget::keyPressEvent(event); return;
        }
        event->accept();
    }

private:
    IndividualsWindow *owner_;
};

// `launch` must not be null. plan_ is built from launch_, not from the parameter, which has been
// moved from by then; this relies on launch_ being declared before plan_ in the class.
IndividualsWindow::IndividualsWindow(std::shared_ptr<const LaunchHistory> launch, Dialogs *dialogs, QWidget *parent)
    : QDialog(parent), launch_(std::move(launch)), plan_(launchPlanOf(launch_->run)), dialogs_(dialogs),
      mailbox_(std::make_shared<Mailbox>())
{
    mailbox_->window = this;
    setWindowTitle(QStringLiteral("Individus"));
    setObjectName(QStringLiteral("Individus"));
    const int populations = launch_->trajectories.populations();
    const int generations = shownGenerations(*launch_);

    view_ = new View(this);
    populationBox_ = new QSpinBox(this);
    // The box counts from 1 and population_ from 0; the conversions are in its valueChanged
    // connection and in setPopulation.
    populationBox_->setRange(1, populations);
    populationBox_->setAccessibleName(QStringLiteral("Population montrée"));
    // A population is recomputed once its number is typed, not at each digit.
    populationBox_->setKeyboardTracking(false);
    auto *populationLabel = new QLabel(QStringLiteral("P&opulation :"), this);
    populationLabel->setBuddy(populationBox_);
    populationLabel->setVisible(populations > 1);
    populationBox_->setVisible(populations > 1);
    auto *ofPopulations = new QLabel(QStringLiteral("sur %1").arg(populations), this);
    ofPopulations->setVisible(populations > 1);

    slider_ = new QSlider(Qt::Horizontal, this);
    // Set before the first setGeneration, which clamps to this maximum.
    slider_->setRange(0, generations - 1);
    slider_->setPageStep(10);
    slider_->setAccessibleName(QStringLiteral("Génération des parents"));
    auto *sliderLabel = new QLabel(QStringLiteral("&Génération :"), this);
    sliderLabel->setBuddy(slider_);
    generationLabel_ = new QLabel(this);
    previous_ = new QPushButton(QStringLiteral("◀ &Précédente"), this);
    previous_->setAccessibleName(QStringLiteral("Génération précédente"));
    next_ = new QPushButton(QStringLiteral("&Suivante ▶"), this);
    next_->setAccessibleName(QStringLiteral("Génération suivante"));
    play_ = new QPushButton(QStringLiteral("&Lecture"), this);
    play_->setCheckable(true);
    play_->setAccessibleDescription(QStringLiteral("Montre les générations l'une après l'autre."));
    lineagesBox_ = new QCheckBox(QStringLiteral("&Remonter les lignées"), this);
    lineagesBox_->setAccessibleDescription(
        QStringLiteral("Suit chaque gène des enfants jusqu'à la génération 0."));
    auto *save = new QPushButton(QStringLiteral("&Enregistrer…"), this);
    save->setShortcut(QKeySequence::Save);
    auto *copy = new QPushButton(QStringLiteral("&Copier"), this);
    auto *close = new QPushButton(QStringLiteral("Fermer"), this);
    // Enter steps nothing by surprise: no button is the dialog's default.
    for (QPushButton *button : {previous_, next_, play_, save, copy, close})
        button->setAutoDefault(false);
    player_ = new QTimer(this);
    player_->setInterval(kPlayingInterval);

    connect(populationBox_, &QSpinBox::valueChanged, this, [this](int shown) { setPopulation(shown - 1); });
    connect(slider_, &QSlider::valueChanged, this, &IndividualsWindow::setGeneration);
    connect(previous_, &QPushButton::clicked, this, [this] { setGeneration(generation_ - 1); });
    connect(next_, &QPushButton::clicked, this, [this] { setGeneration(generation_ + 1); });
    connect(play_, &QPushButton::toggled, this, &IndividualsWindow::setPlaying);
    connect(player_, &QTimer::timeout, this, [this] {
        // The last generation stays on screen for a full interval before playing stops.
        if (generation_ >= slider_->maximum())
            setPlaying(false);
        else
            setGeneration(generation_ + 1);
    });
    connect(lineagesBox_, &QCheckBox::toggled, this, &IndividualsWindow::setLineages);
    connect(save, &QPushButton::clicked, this, &IndividualsWindow::save);
    connect(copy, &QPushButton::clicked, this, &IndividualsWindow::copy);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto *top = new QHBoxLayout;
    top->addWidget(populationLabel);
    top->addWidget(populationBox_);
    top->addWidget(ofPopulations);
    top->addStretch(1);
    auto *steps = new QHBoxLayout;
    steps->addWidget(sliderLabel);
    steps->addWidget(slider_, 1);
    steps->addWidget(generationLabel_);
    auto *stepButtons = new QHBoxLayout;
    stepButtons->addWidget(previous_);
    stepButtons->addWidget(next_);
    stepButtons->addWidget(play_);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(lineagesBox_);
    buttons->addStretch(1);
    buttons->addWidget(save);
    buttons->addWidget(copy);
    buttons->addWidget(close);
    // On a screen too small for it (1024 x 768 at a 200 % scale), the window
    // fits the screen: the step buttons go under the slider and the view,
    // kept at its smallest readable size, scrolls.
    auto *layout = new QVBoxLayout(this);
    if (populations > 1)
        layout->addLayout(top);
    layout->addWidget(scrollingView(view_, this), 1);
    layout->addLayout(steps);
    if (narrowScreen(*this, parent)) {
        stepButtons->addStretch(1);
        layout->addLayout(stepButtons);
    } else {
        steps->addLayout(stepButtons);
    }
    layout->addLayout(buttons);

    // The newest curve's population, at the start of its history.
    setPopulation(populations - 1);
    setGeneration(0);
    resize(1000, 700);
    fitOnScreen(*this, parent);
    // A screen reader starts on the figures; the arrows step at once.
    view_->setFocus();
}

IndividualsWindow::~IndividualsWindow()
{
    // A worker that took the lock first has already posted its call, and Qt drops calls still
    // queued for a destroyed object. One that takes it later finds null and discards its result.
    // The destructor does not wait for the computation itself.
    const std::lock_guard lock(mailbox_->mutex);
    mailbox_->window = nullptr;
}

void IndividualsWindow::setPopulation(int population)
{
    // With 3 populations, a request for 5 shows index 2. Asking for the population already shown
    // returns below without recomputing; the initial -1 makes sure the constructor's first request
    // goes through.
    population = std::clamp(population, 0, launch_->trajectories.populations() - 1);
    if (population == population_)
        return;
    // Assigned before the box is touched, because setValue calls back into setPopulation. Opening
    // on 3 populations, population_ becomes 2 and the box goes from 1 to 3; the nested call asks
    // for 2 again and returns at once.
    population_ = population;
    if (populationBox_->value() != population + 1)
        populationBox_->setValue(population + 1);
    // Dropped right away, so that the previous population is never drawn under the new number
    // while the new one is computed.
    drawn_.reset();
    failed_ = false;
#if QT_CONFIG(thread)
    // Two genes per individual, summed over generation 0 and the generations after it, in 64 bits
    // because long runs add up. A constant 1000 individuals over 100 generations gives 2 × 1000 ×
    // 101 = 202,000 genes, under the first limit, and a widest generation of 2000, over the
    // chain's limit.
    int64_t genes = 2 * int64_t(plan_.effectif);
    int widest = 2 * plan_.effectif;
    for (int t = 1; t <= plan_.generations; ++t) {
        genes += 2 * int64_t(plan_.sizeAt(t));
        widest = std::max(widest, 2 * plan_.sizeAt(t));
    }
    // The expected values are the same for the whole launch, so they are asked for only until a
    // result has brought them.
    const bool chain = !ancestralExpected_;
    if (genes > kGenesOnInterfaceThread || (chain && widest > kChainGenesOnInterfaceThread)) {
        // The job captures copies and shared pointers, never `this`, so it can outlive the window.
        // The launch stays alive as long as the job needs it.
        QThreadPool::globalInstance()->start([plan = plan_, population, launch = launch_, mailbox = mailbox_, chain] {
            std::optional<Drawn> drawn = drawnPopulation(plan, *launch, population, chain);
            // Taken only after the long computation, so that closing the window never has to wait
            // for it.
            const std::lock_guard lock(mailbox->mutex);
            if (mailbox->window)
                QMetaObject::invokeMethod(
                    mailbox->window,
                    [window = mailbox->window, population, computed = std::move(drawn)]() mutable {
                        // Runs in the window's own thread, because the call is queued on it;
                        // drawn_ and the widgets are therefore touched by that thread alone.
                        window->computed(population, std::move(computed));
                    },
                    Qt::QueuedConnection);
        });
        // Shows the waiting message and empties the spoken description until computed is called.
        refresh();
        return;
    }
#endif
    // Here genealogyReady is emitted before setPopulation returns, during construction too; a
    // caller should look at genealogy() before waiting for the signal.
    computed(population, drawnPopulation(plan_, *launch_, population, !ancestralExpected_));
}

// Static and working only on its arguments, so it can run on either thread. An empty result means
// the genealogy could not be rebuilt, which computed turns into failed_.
std::optional<IndividualsWindow::Drawn> IndividualsWindow::drawnPopulation(const DriftPlan &plan,
                                                                           const LaunchHistory &launch,
                                                                           int population, bool withAncestralExpected)
{
    std::optional<Genealogy> genealogy = computeGenealogy(plan, launch.readings, launch.trajectories, population);
    if (!genealogy)
        return std::nullopt;
    // The seed's inputs are all fixed for a given launch and population. The sample is built
    // before the genealogy is moved into the result below.
    IndividualSample sample(*genealogy, kIndividualsDrawn,
                            pictureSeed(launch.readings, plan.generations, population, PictureChoice::Sample));
    // With the genealogy, so that showing the lines never waits on the chain.
    std::optional<std::vector<double>> ancestralExpected;
    if (withAncestralExpected)
        ancestralExpected = expectedAncestralGenes(plan, shownGenerations(launch));
    return Drawn{std::move(*genealogy), std::move(sample), std::move(ancestralExpected)};
}

// Results can arrive after the user has moved on: if population 0 is asked for and then 2, the
// result for 0 is dropped whole when it comes in.
void IndividualsWindow::computed(int population, std::optional<Drawn> drawn)
{
    // A population asked for since then wins.
    if (population != population_)
        return;
    failed_ = !drawn;
    // Taken out before `drawn` is moved into drawn_. A result that came without the values leaves
    // those already kept untouched.
    if (drawn && drawn->ancestralExpected)
        ancestralExpected_ = std::move(drawn->ancestralExpected);
    drawn_ = std::move(drawn);
    refresh();
    // Emitted on failure too, once drawn_, failed_ and the widgets are up to date.
    emit genealogyReady();
}

void IndividualsWindow::setGeneration(int generation)
{
    // Callers may pass -1 or one past the end: the clamp makes stepping at either end harmless.
    // The value is stored before the slider moves, because setValue calls setGeneration again;
    // that nested call finds both equal and goes no further.
    generation_ = std::clamp(generation, 0, slider_->maximum());
    if (slider_->value() != generation_)
        slider_->setValue(generation_);
    refresh();
}

void IndividualsWindow::setLineages(bool shown)
{
    // Same order as in setGeneration: the field first, then the check box, whose signal calls back
    // with a value that already matches.
    lineages_ = shown;
    if (lineagesBox_->isChecked() != shown)
        lineagesBox_->setChecked(shown);
    refresh();
}

void IndividualsWindow::setPlaying(bool playing)
{
    // From the start again when the last generation is shown.
    if (playing && generation_ >= slider_->maximum())
        setGeneration(0);
    if (playing)
        player_->start();
    else
        player_->stop();
    // When playing was started with the space bar or stopped by the timer, the button still has to
    // follow. Its toggled signal calls setPlaying again, which finds the button already right.
    if (play_->isChecked() != playing)
        play_->setChecked(playing);
    play_->setText(playing ? QStringLiteral("Pa&use") : QStringLiteral("&Lecture"));
}

bool IndividualsWindow::playing() const
{
    // The timer is the only record of whether the generations are playing; the button just mirrors
    // it.
    return player_->isActive();
}

std::optional<IndividualsInput> IndividualsWindow::input() const
{
    if (!drawn_)
        return std::nullopt;
    const RunRecord &run = launch_->run;
    IndividualsInput input{drawn_->genealogy, drawn_->sample, generation_, lineages_, QString::fromStdString(run.nomall1),
                           QString::fromStdString(run.nomall2),
                           QString::fromStdString(populationHeading(run, population_ + 1,
                                                                    launch_->trajectories.populations(), ','))};
    // The step shown leads to generation_ + 1, so that is the index read: with 4 → 5 on screen,
    // element 5. The value is left unset when the lines are hidden, the values have not arrived or
    // the index lies past their end.
    if (lineages_ && ancestralExpected_ && size_t(generation_ + 1) < ancestralExpected_->size())
        input.ancestralExpected = (*ancestralExpected_)[size_t(generation_ + 1)];
    input.mutation = !plan_.forces.withoutMutation();
    input.migration = plan_.migrationActs();
    return input;
}

QString IndividualsWindow::description() const
{
    const std::optional<IndividualsInput> shown = input();
    return shown ? individualsDescription(*shown) : QString();
}

// Brings everything that depends on the population, generation or lines up to date, so each change
// of these must end here.
void IndividualsWindow::refresh()
{
    generationLabel_->setText(QStringLiteral("%1 → %2").arg(generation_).arg(generation_ + 1));
    previous_->setEnabled(generation_ > 0);
    next_->setEnabled(generation_ < slider_->maximum());
    view_->setAccessibleName(QStringLiteral("Individus, génération %1 vers %2").arg(generation_).arg(generation_ + 1));
    view_->setAccessibleDescription(description());
    // Only schedules a repaint, so the double refresh of a setter called back by its widget still
    // paints once.
    view_->update();
}

QImage IndividualsWindow::image() const
{
    const std::optional<IndividualsInput> shown = input();
    return shown ? individualsImage(*shown) : QImage();
}

bool IndividualsWindow::saveAs(const QString &fileName)
{
    const std::optional<IndividualsInput> shown = input();
    if (!shown)
        return false;
    // A name whose extension is not recognised is written as PNG, under the name as given.
    const FigureFormat format = figureFormatOfName(fileName).value_or(FigureFormat::Png);
    const QByteArray bytes = encodeIndividuals(*shown, format, QStringLiteral("Bralune — Individus"));
    return FileSaver(dialogs_, saveFolder_)
        .write(this, fileName, bytes, QStringLiteral("La vue des individus n'a pas pu être enregistrée dans le fichier « %1 » : "));
}

void IndividualsWindow::save()
{
    if (!drawn_)
        return;
    // The population counts from 1 as in the box, the generation from 0 as on the slider:
    // population_ 2 and generation_ 4 give "individus-population-3-generation-4".
    const QString stem = QStringLiteral("individus-population-%1-generation-%2").arg(population_ + 1).arg(generation_);
    const QString fileName = FileSaver(dialogs_, saveFolder_)
                                 .choose(this, {QStringLiteral("Enregistrer la vue des individus"), figureFilters(),
                                                QStandardPaths::PicturesLocation, stem});
    // An empty name means that no file was chosen, so nothing is written.
    if (!fileName.isEmpty())
        saveAs(fileName);
}

void IndividualsWindow::copy()
{
    // Without a genealogy image() is null, so the clipboard is left as it was.
    if (drawn_)
        copyImage(image(), dialogs_, this);
}
