#include "simulationwindow.h"

#include "conversions.h"
#include "datafolder.h"
#include "dialogs.h"
#include "drawingsurface.h"
#include "qmlpanelhost.h"
#include "runwarnings.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QScopedValueRollback>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

QuadrantLayout quadrantsFor(int W, int H)
{
    QuadrantLayout q;
    q.resultsPanel = QRect(W / 2, H / 2, W / 2, H / 2 + 2);
    q.controlPanel = QRect(0, H / 2, W / 2, H / 2 + 2);
    q.textPanel = QRect(0, 0, W / 2, H / 2);
    q.graph = QRect(W / 2, 0, W / 2, H / 2);
    return q;
}

namespace {

// A coloured quadrant holding one panel, with its name as caption behind it.
QFrame *makePanelFrame(QWidget *parent, const char *name, const QColor &colour)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setAutoFillBackground(true);
    QPalette palette = frame->palette();
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::WindowText, Qt::white);
    frame->setPalette(palette);
    auto *caption = new QLabel(QLatin1String(name), frame);
    caption->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(caption);
    return frame;
}

} // namespace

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

    PanelHG = makePanelFrame(client, "PanelHG", Qt::black);
    FlashHG = new QmlPanelHost(PanelHG);
    DXGraph = new DrawingSurface(client);
    DXGraph->setObjectName(QStringLiteral("DXGraph"));
    PanelBD = makePanelFrame(client, "PanelBD", QColor(128, 128, 0));
    FlashBG = new QmlPanelHost(PanelBD);
    PanelBG = makePanelFrame(client, "PanelBG", QColor(0, 128, 128));
    FlashBut = new QmlPanelHost(PanelBG);
    attachPanels(FlashBut, FlashBG);

    buildMenus();

    Timer1 = new QTimer(this);
    Timer1->setInterval(200);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Timer1->start();

    if (!context_.lastSaveFolder)
        context_.lastSaveFolder = std::make_shared<QString>();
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
}

void SimulationWindow::FormActivate()
{
    const QRect screenRect = screen() ? screen()->geometry() : QRect(0, 0, 1024, 768);
    setGeometry(0, 0, screenRect.width(), screenRect.height());
    if (layout())
        layout()->activate();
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
    // The launcher activates a window from its own loop, once the previous
    // showing has returned: no panel code is on the stack here.
    for (const auto &panel : panels)
        panel.host->releaseRetiredViews();
    setDefaults();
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
    // While an error box is open the reset waits: ticks go on inside the box's loop.
    if (!store.raz || errorBoxOpen_)
        return;
    try {
        Effacerlescourbesmmorises1Click();
        store.raz = false;
        lastResetError_.clear();
    } catch (const EConvertError &e) {
        // The reset is tried again at every tick; its error is reported once,
        // not stacked tick after tick, until it changes or a reset succeeds.
        if (e.message() != lastResetError_)
            reportError(e.message());
    }
}

void SimulationWindow::Effacerlescourbesmmorises1Click()
{
    store.emptyMemory();
    runs.clear();
    lastLaunch.reset();
    for (const QString &name : resultsEmptiedByReset())
        results().SetVariable(name, QString());
    affichecourbeClick();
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

void SimulationWindow::auteur1Click()
{
    if (context_.showAbout)
        context_.showAbout(this);
}

void SimulationWindow::readNamesAndWriteLabels()
{
    readAlleleNames();
    results().SetVariable(QStringLiteral("nom11"), nomall1 + QStringLiteral("//") + nomall1 + QStringLiteral(" :"));
    results().SetVariable(QStringLiteral("nom12"), nomall1 + QStringLiteral("//") + nomall2 + QStringLiteral(" :"));
    results().SetVariable(QStringLiteral("nom22"), nomall2 + QStringLiteral("//") + nomall2 + QStringLiteral(" :"));
}

double SimulationWindow::readOptionalFloat(const QString &name, double fallback) const
{
    const QString text = controls().GetVariable(name);
    return text.trimmed().isEmpty() ? fallback : StrToFloat(text);
}

void SimulationWindow::readMutationRates(Forces &forces) const
{
    forces.mu12 = readOptionalFloat(QStringLiteral("mu12"), 0);
    forces.mu21 = readOptionalFloat(QStringLiteral("mu21"), 0);
}

bool SimulationWindow::refuseForces(ForcesCheck check)
{
    switch (check) {
    case ForcesCheck::Accepted: return false;
    case ForcesCheck::NegativeFitness: warn(RunWarnings::kNegativeFitness); break;
    case ForcesCheck::AllFitnessesZero: warn(RunWarnings::kZeroFitness); break;
    case ForcesCheck::MutationOutOfRange: warn(RunWarnings::kMutationRate); break;
    }
    return true;
}

void SimulationWindow::warn(const QString &text)
{
    context_.dialogs->warning(this, text);
}

void SimulationWindow::guarded(const std::function<void()> &command)
{
    try {
        command();
    } catch (const EConvertError &e) {
        reportError(e.message());
    }
}

void SimulationWindow::reportError(const QString &message)
{
    // With a reset pending, the timer retries it and would meet the same
    // failure: whichever path meets it first reports it, once.
    if (store.raz)
        lastResetError_ = message;
    const QScopedValueRollback<bool> open(errorBoxOpen_, true);
    context_.dialogs->error(this, message);
}
