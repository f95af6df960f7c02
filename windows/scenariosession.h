#pragma once

#include "dialogs.h"
#include "scenariofile.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

class ConsigneView;
class QAction;
class QMenu;
class SimulationWindow;

// Scenario files in both simulation windows: "Ouvrir un scénario…",
// "Enregistrer le scénario…", the "Exemples" menu, a file dropped on a
// window or named on the command line. Opening fills the control panel of
// the window the file names (switching to it first) with the file's values
// and the shipped defaults for those it leaves out, sets the display
// options, empties the graph and the results, shows the consigne and
// launches when the file asks; a file refused says why in one message and
// changes nothing. The lesson belongs to the session, not to the window: a
// switch away and back shows its consigne and values again, until another
// lesson replaces it.
class ScenarioSession : public QObject {
    Q_OBJECT
public:
    // dialogs and the session's last save folder as the windows have them;
    // launcherTag is the launcher's selector (a file names its window there).
    ScenarioSession(Dialogs *dialogs, std::shared_ptr<QString> lastFolder, int *launcherTag);
    ~ScenarioSession() override;

    // Adds the items to the window's "Fichier" menu and "Afficher la
    // consigne" to its "Affichage" menu, takes files dropped on it, and puts
    // a consigne over its text quadrant.
    void attach(SimulationWindow &window, RunModel model);

    // Opens the file from `window`: fills it, or the other window once shown.
    // False, with a message over `window`, when the file is refused.
    bool open(SimulationWindow &window, const QString &path);
    // Reads the file named on the command line before any window is shown:
    // the window it names is shown first and filled; a refusal is told
    // there once the first window appears.
    void openAtStart(const QString &path);
    // Opens a file dropped on a browser page, outside any window's own drop,
    // from the window shown, once the event loop runs again.
    void openInShownWindow(const QString &path);
    // Writes the window's panel values, display options and seed to path,
    // with the lesson's title, consigne and launch (the lesson in use by
    // default), which the window then keeps; asking before replacing is the
    // caller's. False, with a message, when it cannot.
    bool saveTo(SimulationWindow &window, const QString &path);
    bool saveTo(SimulationWindow &window, const QString &path, const LessonDescription &lesson);
    // The scenario the window shows now, as saving writes it.
    ScenarioFile current(SimulationWindow &window) const;

    // The folders the examples are read from: exemples/ beside the panels'
    // anims/, then the one installed with the program.
    QStringList exampleFolders(const SimulationWindow &window) const;
    // Each example by its title (its file name when it cannot be read), sorted by file name.
    QList<QPair<QString, QString>> examples(const SimulationWindow &window) const;

    // The consigne shown over the window's text quadrant.
    ConsigneView *consigneOf(const SimulationWindow &window) const;

private:
    struct Attached {
        RunModel model;
        ConsigneView *consigne = nullptr;
        QMenu *examples = nullptr;
        QAction *showConsigne = nullptr;  // "Afficher la consigne"
        QMetaObject::Connection pendingLaunch;  // a lesson's launch waiting for the window's reset
    };
    // The lesson in use, for one window; kept across switches.
    struct Lesson {
        RunModel model;
        LessonDescription description;  // kept for saving
        QString note;                   // the values it left out that the window needs
        ScenarioFile file;              // its values, given back to the panel when its window comes back
        QString path;
    };
    struct Pending {
        std::optional<ScenarioFile> file;
        QString path, problem;
    };

    void chooseAndOpen(SimulationWindow &window);
    void chooseAndSave(SimulationWindow &window);
    void fillExamples(SimulationWindow &window);
    void activated(SimulationWindow &window);
    // Checks that the window's panel has the file's fields, then fills it.
    bool apply(SimulationWindow &window, const ScenarioFile &file, const QString &path);
    // Gives the lesson's values back to its window's new panel, and its consigne.
    void restoreLesson(SimulationWindow &window);
    // Sets every variable of the window's panel the file's way; false, with a message, when the panel lacks a field.
    bool fillPanel(SimulationWindow &window, const ScenarioFile &file, const QString &path);
    // The lesson of the window, if the one in use is for it.
    const Lesson *lessonOf(const SimulationWindow &window) const;
    // Shows the window's lesson consigne again, and offers it in "Affichage" while there is one.
    void showLesson(SimulationWindow &window);
    // Hides the window's consigne and its menu item.
    void hideLesson(SimulationWindow &window);
    // Launches once the deferred reset of an activation has been done.
    void launchWhenReady(SimulationWindow &window);
    bool eventFilter(QObject *watched, QEvent *event) override;
    SimulationWindow *windowOf(RunModel model) const;

    Dialogs *dialogs_;
    std::shared_ptr<QString> lastFolder_;
    int *launcherTag_;
    QHash<const SimulationWindow *, Attached> windows_;
    std::optional<Lesson> lesson_;
    std::optional<Pending> pending_;
};
