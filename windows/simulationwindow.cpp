#include "simulationwindow.h"

#include "panelscenario.h"

#include "commanderrors.h"
#include "conversions.h"
#include "datafolder.h"
#include "dialogs.h"
#include "drawingsurface.h"
#include "graphexport.h"
#include "hardyweinbergwindow.h"
#include "modeltitle.h"
#include "noticebanner.h"
#include "panelreading.h"
#include "qmlpanelhost.h"
#include "quadrantframe.h"
#include "runwarnings.h"
#include "windowaccess.h"

#include <QCloseEvent>
#include <QDir>
#include <QFrame>
#include <QLayout>
#include <QScreen>
#include <QTimer>

QuadrantLayout quadrantsFor(int W, int H)
{
    QuadrantLayout q;
    q.resultsPanel = QRect(W / 2, H / 2, W / 2, H / 2 + 2);
    q.controlPanel = QRect(0, H / 2, W / 2, H / 2 + 2);
    q.textPanel = QRect(0, 0, W / 2, H / 2);
    q.graph = QRect(W / 2, 0, W / 2, H / 2);
    return q;
}

SimulationWindow::SimulationWindow(const WindowContext &context, const MovieFiles &movies, QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), context_(context), movies_(movies)
{
    // Kept on top like the launcher: X11 ignores a plain window's transient
    // parent, and at some scale factors (150 %) the window manager left the
    // launcher over it, a blank screen. Boxes and the About window are
    // dialogs of this window, so they still come above it.
    setWindowTitle(QStringLiteral("Bralune"));
    setWindowModality(Qt::ApplicationModal);
    // Black behind the quadrants; the menu bar keeps the desktop's colours.
    auto *client = new QWidget(this);
    QPalette black = client->palette();
    black.setColor(QPalette::Window, Qt::black);
    client->setPalette(black);
    client->setAutoFillBackground(true);
    setCentralWidget(client);

    installAccessibleRoles();
    PanelHG = new QuadrantFrame(client, QStringLiteral("PanelHG"), Qt::black, QStringLiteral("Texte d'explication"));
    FlashHG = new QmlPanelHost(PanelHG);
    DXGraph = new DrawingSurface(client);
    DXGraph->setObjectName(QStringLiteral("DXGraph"));
    // Reached with F6 like the panels, so that a screen reader reads its description.
    DXGraph->setFocusPolicy(Qt::StrongFocus);
    PanelBD = new QuadrantFrame(client, QStringLiteral("PanelBD"), QColor(128, 128, 0), QStringLiteral("Résultats"));
    FlashBG = new QmlPanelHost(PanelBD);
    PanelBG = new QuadrantFrame(client, QStringLiteral("PanelBG"), QColor(0, 128, 128), QStringLiteral("Paramètres"));
    FlashBut = new QmlPanelHost(PanelBG);

    if (!context_.lastSaveFolder)
        context_.lastSaveFolder = std::make_shared<QString>();
    errors_ = std::make_unique<CommandErrors>(this, context_.dialogs, [this] { return store.raz; }, [this] {
        // The panel's own French message, its file cut in the middle for the box.
        if (controls_ != FlashBut || FlashBut->errorText().isEmpty())
            return QString();
        const QString file = FlashBut->moviePath();
        return FlashBut->errorText().replace(QDir::toNativeSeparators(file), elidedPath(file));
    });
    notices_ = std::make_unique<NoticeBanner>(DXGraph);
    access_ = std::make_unique<WindowAccess>(this, WindowAccess::Quadrants{FlashHG, DXGraph, FlashBut, FlashBG});
    export_ = std::make_unique<GraphExport>(
        this, context_.dialogs, context_.lastSaveFolder,
        GraphExport::Source{store, runs_, lastLaunch_, [this] { return runModel(); }, [this] { return figureInput(); },
                            [this] {
                                return PrintedGraphInput{store,    nbgen,   Plusieurscourbes1->isChecked(),
                                                         raitpais1->isChecked(), QString(), echelley, theoryLayer(),
                                                         genotypeLayer()};
                            },
                            [this] {
                                readAlleleNames();
                                return nomall1;
                            },
                            [this] { return shownGenotypeColumns(); }});
    attachPanels(FlashBut, FlashBG);

    buildMenus();

    Timer1 = new QTimer(this);
    Timer1->setInterval(200);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Timer1->start();

    FormCreate();
}

SimulationWindow::~SimulationWindow() = default;

void SimulationWindow::attachPanels(Panel *controls, Panel *results)
{
    for (Panel *old : {controls_, results_}) {
        if (old)
            disconnect(old, &Panel::fsCommand, this, nullptr);
    }
    controls_ = controls;
    results_ = results;
    for (Panel *panel : {controls_, results_}) {
        connect(panel, &Panel::fsCommand, this, [this](const QString &command, const QString &args) {
            guarded([&] { FlashButFSCommand(command, args); });
        });
    }
}

void SimulationWindow::FormCreate()
{
    repertoire = dataFolder();
}

void SimulationWindow::ShowModal()
{
    closingByProgram_ = false;
    show();
    // The keyboard goes to the window shown, whatever the window manager does.
    activateWindow();
    FormActivate();
    modal_.run();
}

void SimulationWindow::Close()
{
    closingByProgram_ = true;
    close();
    closingByProgram_ = false;
}

void SimulationWindow::closeEvent(QCloseEvent *event)
{
    // A close that does not come from the program (the window manager, the
    // session ending) quits, so that nobody is trapped in a window that reappears.
    if (!closingByProgram_ && context_.launcherTag)
        *context_.launcherTag = 0;
    event->accept();
    modal_.end();
    emit modalShowingEnded();
}

void SimulationWindow::FormActivate()
{
    // The whole of the screen the window is on, whatever its origin (a
    // second screen left of the first starts at a negative x).
    const QRect screenRect = screen() ? screen()->geometry() : QRect(0, 0, 1024, 768);
    setGeometry(screenRect);
    if (layout())
        layout()->activate();
    // Said by screen readers when the window appears, so a switch is heard.
    setAccessibleName(QStringLiteral("Bralune — ") + modelTitle(runModel()));
    const QSize client = centralWidget()->size();
    layoutClientArea(client.width(), client.height());

    const struct {
        QmlPanelHost *host;
        const QString &file;
    } panels[] = {{FlashBut, movies_.controls}, {FlashHG, movies_.text}, {FlashBG, movies_.results}};
    for (const auto &panel : panels) {
        panel.host->Movie(repertoire + panel.file);
        panel.host->Play();
        panel.host->SetFocus();
    }
    // Freed now, or once the panel command that led here has returned.
    for (const auto &panel : panels)
        panel.host->releaseRetiredViews();
    // Typing goes into the first field of the control panel, not the results.
    FlashBut->SetFocus();
    setDefaults();
    emit activated();
}

void SimulationWindow::layoutClientArea(int W, int H)
{
    const QuadrantLayout q = quadrantsFor(W, H);
    PanelBD->setGeometry(q.resultsPanel);
    FlashBut->widget()->setGeometry(0, 0, PanelBD->width(), PanelBD->height());
    PanelBG->setGeometry(q.controlPanel);
    FlashBG->widget()->setGeometry(0, 0, PanelBD->width(), PanelBD->height());
    PanelHG->setGeometry(q.textPanel);
    FlashHG->widget()->setGeometry(0, 0, PanelHG->width(), PanelHG->height());
    DXGraph->setGeometry(q.graph);
}

void SimulationWindow::setDefaults()
{
    store.raz = true;
    nbgen = 100;
    store.numcourbe = 1;
    const ScreenGeometry geometry = ScreenGeometry::forSurface(DXGraph->width(), DXGraph->height());
    margex = geometry.margex;
    margey = geometry.margey;
    hauteur = geometry.hauteur;
    largeur = geometry.largeur;
    echelley = geometry.echelley;
}

void SimulationWindow::Timer1Timer()
{
    // Tried again at every tick until it succeeds; see CommandErrors::tryReset.
    if (store.raz && errors_->tryReset([this] { Effacerlescourbesmmorises1Click(); })) {
        store.raz = false;
        emit resetDone();
    }
}

void SimulationWindow::Effacerlescourbesmmorises1Click()
{
    store.emptyMemory();
    runs_.clear();
    lastLaunch_.reset();
    for (const QString &name : resultsEmptiedByReset())
        results().SetVariable(name, QString());
    affichecourbeClick();
}

void SimulationWindow::startAfresh()
{
    // Results a reset leaves (the seed, the tally…) go with the panel's
    // reload; with a reset pending, nothing ran since the activation loaded it.
    if (!store.raz && results_ == FlashBG && !FlashBG->moviePath().isEmpty()) {
        FlashBG->Movie(repertoire + movies_.results);
        FlashBG->Play();
        FlashBG->releaseRetiredViews();
    }
    setDefaults();
    Timer1Timer();
}

void SimulationWindow::flipThenRun(QAction *option)
{
    option->setChecked(!option->isChecked());
    affichecourbeClick();
}

void SimulationWindow::Quitter1Click()
{
    switchTo(0);
}

void SimulationWindow::switchTo(int tag)
{
    if (context_.launcherTag)
        *context_.launcherTag = tag;
    Close();
}

void SimulationWindow::Reduire1Click()
{
    if (context_.minimizeProgram)
        context_.minimizeProgram();
    else
        showMinimized();
}

void SimulationWindow::changeEvent(QEvent *event)
{
    // Brought back from the task bar: the launcher comes back too, under this window.
    if (event->type() == QEvent::WindowStateChange && context_.restoreProgram
        && (static_cast<QWindowStateChangeEvent *>(event)->oldState() & Qt::WindowMinimized)
        && !(windowState() & Qt::WindowMinimized))
        context_.restoreProgram();
    QMainWindow::changeEvent(event);
}

void SimulationWindow::auteur1Click()
{
    if (context_.showAbout)
        context_.showAbout(this);
}

void SimulationWindow::readNamesAndWriteLabels()
{
    readAlleleNames();
    writeGenotypeLabels(results(), nomall1, nomall2);
}

Scenario SimulationWindow::commonScenario(Scenario base) const
{
    Scenario scenario = std::move(base);
    scenario.model = runModel();
    scenario.nomall1 = nomall1.toStdString();
    scenario.nomall2 = nomall2.toStdString();
    scenario.nbgen = nbgen;
    scenario.f0 = f0;
    return scenario;
}

void SimulationWindow::readPanelIntoFields()
{
    Scenario read = scenario();
    try {
        readScenario(controls(), read);
    } catch (...) {
        keepScenario(read);
        throw;
    }
    keepScenario(read);
}

bool SimulationWindow::refuse(ScenarioRefusal refusal)
{
    if (refusal == ScenarioRefusal::None)
        return false;
    warn(RunWarnings::of(refusal));
    return true;
}

void SimulationWindow::warn(const QString &text)
{
    context_.dialogs->warning(this, text);
}

void SimulationWindow::guarded(const std::function<void()> &command)
{
    errors_->guarded(command);
}
