#pragma once

#include "curvestore.h"
#include "figure.h"
#include "launchhistory.h"
#include "modalshowing.h"
#include "runrecord.h"
#include "screengraph.h"

#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class CommandErrors;
class Dialogs;
class DrawingSurface;
class GraphExport;
class HardyWeinbergWindow;
class NoticeBanner;
class Panel;
class QAction;
class QFrame;
class QMenu;
class QTimer;
class QmlPanelHost;
class WindowAccess;

// What a simulation window needs from the rest of the program.
struct WindowContext {
    int *launcherTag = nullptr;       // the launcher's selector: 1, 2, or 0 to quit
    std::function<void(QWidget *over)> showAbout;  // the About window, modal over a window
    Dialogs *dialogs = nullptr;
    // The folder a figure or curves were last saved to in this session, shared
    // by both windows; null gives each window a memory of its own.
    std::shared_ptr<QString> lastSaveFolder;
    // Minimises the whole program, and brings all of it back as it was; null:
    // this window alone.
    std::function<void()> minimizeProgram, restoreProgram;
};

// Where a window's quadrants go on a client area of W x H pixels.
struct QuadrantLayout {
    QRect textPanel, graph, controlPanel, resultsPanel;
};
QuadrantLayout quadrantsFor(int clientWidth, int clientHeight);

// The frame both simulation windows share: four quadrants (text, graph,
// controls, results), the menu bar, the deferred reset and the graph
// repaint. A subclass adds its movie files, its run and its "Fenêtre" menu.
// The frame hands the rest to its pieces: exports and print (GraphExport),
// the screen reader and keyboard (WindowAccess), the errors of commands
// (CommandErrors) and the short notices over the graph (NoticeBanner).
class SimulationWindow : public QMainWindow {
    Q_OBJECT
public:
    // The three panel documents, relative to repertoire.
    struct MovieFiles {
        QString controls, text, results;
    };

    SimulationWindow(const WindowContext &context, const MovieFiles &movies, QWidget *parent = nullptr);
    ~SimulationWindow() override;

    // Shows the window over the whole screen, activates it and waits until it is closed.
    void ShowModal();
    // Ends the modal showing (the window is hidden, not destroyed).
    void Close();

    // Records the folder the panel documents are read from (see dataFolder()).
    void FormCreate();
    // Lays the window out over the screen, reloads its panels (freeing the
    // views of the previous showing), sets the defaults.
    void FormActivate();
    // Steps of the activation that depend on the client size alone.
    void layoutClientArea(int clientWidth, int clientHeight);
    void setDefaults();

    void Timer1Timer();
    void Construirelacourbe1Click() { affichecourbeClick(); }
    void Graphiquesurfondblanc1Click() { flipThenRun(Graphiquesurfondblanc1); }
    void raitpais1Click() { flipThenRun(raitpais1); }
    void Plusieurscourbes1Click() { flipThenRun(Plusieurscourbes1); }
    // "Courbe théorique": flips the tick and repaints; no new run, no memory row.
    void Courbethorique1Click();
    // What the theory layer shows now: empty while unticked or with no run to explain.
    TheoryLayer theoryLayer() const;
    // "Génotypes": flips the tick and repaints; no new run, no memory row.
    void Genotypes1Click();
    // What the genotype view shows now: the newest run's genotype frequencies
    // and Hardy–Weinberg's beside them; empty while unticked or with no run.
    GenotypeLayer genotypeLayer() const;
    // The genotype view as table columns for the values table and the CSV
    // (none while it shows nothing).
    std::vector<TableColumn> shownGenotypeColumns() const;
    // "Tester Hardy–Weinberg…": the small test window over this one.
    void TesterHardyWeinberg1Click();
    // Empties the memory rows and the results, then repaints the empty frame.
    void Effacerlescourbesmmorises1Click();
    // A lesson opens alone: the results panel starts afresh, the memory rows
    // and runs are emptied, and the empty frame is drawn for the control
    // panel's generations and allele names (the activation's reset, at once).
    void startAfresh();
    void Quitter1Click();
    void auteur1Click();
    // "Réduire" (Ctrl+M): the whole program goes to the task bar, so that the
    // teacher can show another program; it comes back exactly as it was.
    void Reduire1Click();
    // "Im&primer", "Enregistrer le graphique…", "Copier le graphique" and
    // "Exporter les courbes…": see GraphExport.
    void Imprimer1Click();
    void Enregistrerlegraphique1Click();
    void Copierlegraphique1Click();
    void Exporterlescourbes1Click();
    // "Tableau des valeurs": see WindowAccess::showValuesTable.
    void Tableaudesvaleurs1Click();

    // The figure as the graph shows it now, captioned with the newest run.
    FigureInput figureInput() const;
    // The window's pieces.
    GraphExport &graphExport() const { return *export_; }
    WindowAccess &access() const { return *access_; }
    NoticeBanner &notices() const { return *notices_; }

    // The run of each row of the store, for captions and exported columns.
    const RunLog &runs() const { return runs_; }
    // The last launch of the drift window, every population of it; null
    // before one and once the memory is emptied.
    const std::shared_ptr<const LaunchHistory> &lastLaunch() const { return lastLaunch_; }

    // The run: reads the control panel, computes and records unless raz is set, repaints.
    virtual void affichecourbeClick() = 0;
    // The commands the panels send.
    virtual void FlashButFSCommand(const QString &command, const QString &args) = 0;
    // The empty graph frame.
    void effacerecranClick();

    // Replaces the panels the runs talk to (tests use in-memory panels).
    void attachPanels(Panel *controls, Panel *results);
    // The control panel the runs read; a scenario file fills it.
    Panel &controlPanel() const { return *controls_; }

    // True while a launch computes (a nested loop runs under it).
    virtual bool busy() const { return false; }
    // Stops the launch computing, if any: it then records nothing.
    virtual void stop() {}

signals:
    // Each activation has laid the window out and loaded its panels again.
    void activated();
    // The deferred reset of an activation has been done: a run records again.
    void resetDone();
    // A launch has stopped computing, recorded or cancelled.
    void launchEnded();
    // The window has closed: ShowModal has returned or, in a browser, where
    // it returns at once, the launcher may show the next window.
    void modalShowingEnded();

public:

    // Components and fields, under the names the rest of the program knows them by.
    QFrame *PanelHG = nullptr, *PanelBD = nullptr, *PanelBG = nullptr;
    QmlPanelHost *FlashHG = nullptr, *FlashBut = nullptr, *FlashBG = nullptr;
    DrawingSurface *DXGraph = nullptr;
    QTimer *Timer1 = nullptr;
    QMenu *Fichier1 = nullptr, *Affichage1 = nullptr, *Menucach1 = nullptr, *Fentre1 = nullptr, *Aide1 = nullptr;
    QAction *Imprimer1 = nullptr, *Quitter1 = nullptr, *Construirelacourbe1 = nullptr,
            *Graphiquesurfondblanc1 = nullptr, *raitpais1 = nullptr, *Plusieurscourbes1 = nullptr,
            *Effacerlescourbesmmorises1 = nullptr, *effacerecran = nullptr, *affichecourbe = nullptr,
            *Slectionnaturelle1 = nullptr, *Drivegntique1 = nullptr, *auteur1 = nullptr, *Credits1 = nullptr;
    QAction *Enregistrerlegraphique1 = nullptr, *Copierlegraphique1 = nullptr, *Exporterlescourbes1 = nullptr;
    QAction *Tableaudesvaleurs1 = nullptr;
    QAction *Courbethorique1 = nullptr;
    QAction *Genotypes1 = nullptr, *TesterHardyWeinberg1 = nullptr;
    QAction *Reduire1 = nullptr;

    QString repertoire;
    CurveStore store;
    QString nomall1, nomall2;
    int nbgen = 0;
    double f0 = 0;
    int margex = 0, margey = 0, largeur = 0, hauteur = 0, echelley = 0;

protected:
    // The panels the runs read and write.
    Panel &controls() const { return *controls_; }
    Panel &results() const { return *results_; }
    const WindowContext &context() const { return context_; }

    // Reads the allele names from the control panel into nomall1 and nomall2.
    void readAlleleNames();
    // Reads the allele names and writes the genotype labels (both windows).
    void readNamesAndWriteLabels();
    // Notes the run just recorded into row 0 and memory row memoryRow.
    void recordRun(int memoryRow, const RunRecord &run) { runs_.record(memoryRow, run); }
    void setLastLaunch(std::shared_ptr<const LaunchHistory> launch) { lastLaunch_ = std::move(launch); }
    // Shows the warning of a refused scenario; false when it is accepted.
    bool refuse(ScenarioRefusal refusal);
    // Frame, curves, then the surface presented; after a recorded run, the
    // results are announced to assistive technologies.
    void repaintGraph();
    // Shows a refusal of the run's parameters and waits for it to be closed.
    void warn(const QString &text);
    // Runs a command from the event loop; a conversion error ends it with its message.
    void guarded(const std::function<void()> &command);
    // Sets the launcher's selector and closes this window.
    void switchTo(int tag);
    // The "Fenêtre" item naming this window stays ticked, the other stays unticked,
    // whichever of them is chosen.
    void keepWindowTicks(QAction *own);

    // Result variables "Effacer toutes les courbes" empties, in order.
    virtual QStringList resultsEmptiedByReset() const = 0;
    // Whether the generation numbers stand right of their ticks (drift window).
    virtual bool tickNumbersRightOfTicks() const = 0;
    // The model this window runs.
    virtual RunModel runModel() const = 0;
    // The scenario the window read last from its panel.
    virtual Scenario scenario() const = 0;
    // Its part common to both windows (model, allele names, nbgen, f0) over
    // `base`, which holds the rest.
    Scenario commonScenario(Scenario base = {}) const;
    // Stores a scenario read from the panel into the window's fields.
    virtual void keepScenario(const Scenario &read) = 0;
    // Reads the control panel into the window's fields, in the panel's order:
    // a text that is not a number ends it with EConvertError, the fields read
    // before it stored.
    void readPanelIntoFields();
    // The theory of a recorded run of this window.
    virtual TheoryLayer theoryOf(const RunRecord &run) const = 0;
    // The genotype frequencies of the newest run, generation 0 on, whose
    // allele frequencies are row 0 of the store; empty when not known.
    virtual std::vector<Genotypes> genotypeHistory(const RunRecord &newest) const = 0;

    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    // A new item of `menu` right after `previous` (or last), with its shortcut.
    QAction *addItemAfter(QMenu *menu, QAction *previous, const char *name, const QString &caption,
                          const QKeySequence &shortcut);

private:
    void buildMenus();
    QAction *addItem(QMenu *menu, const char *name, const QString &caption, void (SimulationWindow::*handler)());
    void flipThenRun(QAction *option);
    // Draws the graph again from the store, as the last run left it.
    void repaintOnly();
    ScreenGeometry screenGeometry() const;
    ScreenOptions screenOptions() const;

    WindowContext context_;
    MovieFiles movies_;
    Panel *controls_ = nullptr;
    Panel *results_ = nullptr;
    ModalShowing modal_;
    bool closingByProgram_ = false;
    RunLog runs_;
    std::shared_ptr<const LaunchHistory> lastLaunch_;
    std::unique_ptr<CommandErrors> errors_;
    std::unique_ptr<NoticeBanner> notices_;
    std::unique_ptr<WindowAccess> access_;
    std::unique_ptr<GraphExport> export_;
    std::unique_ptr<HardyWeinbergWindow> hardyWeinberg_;
};
