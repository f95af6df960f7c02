/*
 * Builds the launcher, the windows and the scenario session, and wires them through one
 * WindowContext. The context carries a pointer to the launcher's Tag, the dialogs, a shared last
 * save folder and callbacks into this Program. The windows' boxes go through DialogsUntilQuit,
 * which asks the launcher at each request whether to open one, so a quit takes effect without the
 * windows being told.
 */
#include "program.h"

#include "scenariosession.h"
#include "uauteur.h"
#include "uderive.h"
#include "ulanceur.h"
#include "uprincipale.h"

namespace {

// The boxes the windows open, until the program is told to quit: after that a
// late command or timer tick opens nothing (a warning counts as seen, the
// printer and file dialogs as cancelled), so that nothing holds the program open.
class DialogsUntilQuit : public Dialogs {
public:
    // Keeps references only: the dialogs and the launcher must outlive this object.
    DialogsUntilQuit(Dialogs &dialogs, const TFormLanceur &launcher) : dialogs_(dialogs), launcher_(launcher) {}

    void warning(QWidget *parent, const QString &text) override
    {
        if (!launcher_.quitRequested())
            dialogs_.warning(parent, text);
    }
    void error(QWidget *parent, const QString &text) override
    {
        if (!launcher_.quitRequested())
            dialogs_.error(parent, text);
    }
    bool choosePrinter(QWidget *parent, QPrinter &printer) override
    {
        // After a quit request, && stops before the real dialog and printer is left untouched.
        return !launcher_.quitRequested() && dialogs_.choosePrinter(parent, printer);
    }
    QString chooseSaveFile(QWidget *parent, const QString &title, const QString &proposed, const QStringList &filters,
                           QString &filter) override
    {
        if (launcher_.quitRequested())
            return QString();
        return dialogs_.chooseSaveFile(parent, title, proposed, filters, filter);
    }
    bool confirmReplace(QWidget *parent, const QString &path) override
    {
        return !launcher_.quitRequested() && dialogs_.confirmReplace(parent, path);
    }
    QString chooseOpenFile(QWidget *parent, const QString &title, const QString &folder,
                           const QStringList &filters) override
    {
        if (launcher_.quitRequested())
            return QString();
        return dialogs_.chooseOpenFile(parent, title, folder, filters);
    }
    bool describeLesson(QWidget *parent, LessonDescription &lesson) override
    {
        return !launcher_.quitRequested() && dialogs_.describeLesson(parent, lesson);
    }
    // Passed on even after a quit request, unlike the calls above.
    void windowOpening(QDialog &window) override { dialogs_.windowOpening(window); }

private:
    Dialogs &dialogs_;
    const TFormLanceur &launcher_;
};

} // namespace

Program::Program(Dialogs &dialogs, RandomSource &random)
{
    // Comes first because the dialogs wrapper refers to it and the context points at its Tag.
    FormLanceur = std::make_unique<TFormLanceur>();
    windowDialogs = std::make_unique<DialogsUntilQuit>(dialogs, *FormLanceur);
    WindowContext context;
    context.launcherTag = &FormLanceur->Tag;
    context.dialogs = windowDialogs.get();
    context.lastSaveFolder = std::make_shared<QString>();
    // FormAuteur is still null at this point; the callback must not run before the constructor has
    // created it below.
    context.showAbout = [this](QWidget *over) {
        if (!FormLanceur->quitRequested())
            FormAuteur->ShowModal(over);
    };
    context.minimizeProgram = [this] { FormLanceur->minimizeProgram(); };
    context.restoreProgram = [this] { FormLanceur->restoreProgram(); };
    FormPrincipale = std::make_unique<TFormPrincipale>(context);
    FormDerive = std::make_unique<TFormDerive>(context, random);
    FormAuteur = std::make_unique<TFormAuteur>();
    // Both simulation windows must exist by now: the launcher creates their native windows and
    // ties them to its own.
    FormLanceur->setWindows(FormPrincipale.get(), FormDerive.get());
    scenarios = std::make_unique<ScenarioSession>(windowDialogs.get(), context.lastSaveFolder, &FormLanceur->Tag);
    scenarios->attach(*FormPrincipale, RunModel::Selection);
    scenarios->attach(*FormDerive, RunModel::Drift);
}

// Defined here, where the window types are complete, as unique_ptr needs to delete them. Members
// go in reverse order of declaration, so the launcher is destroyed last, after the wrapper that
// refers to it.
Program::~Program() = default;
