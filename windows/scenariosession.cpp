#include "scenariosession.h"

#include "browserpage.h"
#include "consigneview.h"
#include "conversions.h"
#include "datafolder.h"
#include "dialogs.h"
#include "filesaver.h"
#include "memorypanel.h"
#include "panel.h"
#include "panelscenario.h"
#include "simulationwindow.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QUrl>

namespace {

const QString kFilter = QStringLiteral("Scénario Bralune (*.bralune)");

// The .bralune file a drag carries, if it carries exactly one local file of that kind.
QString scenarioDragged(const QMimeData *data)
{
    if (!data || !data->hasUrls() || data->urls().size() != 1 || !data->urls().constFirst().isLocalFile())
        return QString();
    const QString path = data->urls().constFirst().toLocalFile();
    return path.endsWith(QLatin1String(".bralune"), Qt::CaseInsensitive) ? path : QString();
}

// The control panel a lesson gives its window: the file's texts, and the
// shipped panel's for those it leaves out. It notes the variable read last,
// which is the one a conversion refused.
class LessonPanel : public MemoryPanel {
public:
    LessonPanel(RunModel model, const ScenarioFile &file)
    {
        for (const QString &name : panelVariables(model) + panelAdditions(model))
            values.insert(name, file.value(name).value_or(lessonDefault(model, name)));
    }
    QString GetVariable(const QString &name) const override
    {
        lastRead_ = name;
        return MemoryPanel::GetVariable(name);
    }
    // The variable read last.
    QString lastRead() const { return lastRead_; }

private:
    mutable QString lastRead_;
};

// The variables a refusal is about.
QStringList variablesOf(ScenarioRefusal refusal)
{
    using R = ScenarioRefusal;
    switch (refusal) {
    case R::ZeroFitnessSum:
    case R::NegativeFitness:
    case R::AllFitnessesZero:
    case R::Overflow: return {"w11", "w12", "w22"};
    case R::SingleAllele: return {"f0", "d0", "h0", "r0"};
    case R::Generations: return {"nbgen"};
    case R::Effectif: return {"effectif"};
    case R::Frequency: return {"f0"};
    case R::Populations: return {"nbpop"};
    case R::MutationRate: return {"mu12", "mu21"};
    case R::Seed: return {"graine"};
    case R::Migration: return {"migration"};
    case R::SourceFrequency: return {"psource"};
    case R::BottleneckSize: return {"goulot"};
    case R::BottleneckStart: return {"debutgoulot"};
    case R::BottleneckLength: return {"dureegoulot"};
    case R::Founders: return {"fondateurs"};
    case R::Growth: return {"croissance"};
    case R::SizeSchedule: return {"effectifs"};
    case R::Inbreeding: return {"consang"};
    case R::Selfing: return {"autof"};
    case R::InbreedingAndSelfing: return {"consang", "autof"};
    case R::GenotypeFrequencies:
    case R::GenotypesIncomplete: return {"d0", "h0", "r0"};
    case R::None: break;
    }
    return {};
}

// Why the window would refuse the lesson's values, naming the variable and
// its text in the file; empty when it would run them.
QString valuesProblem(RunModel model, const ScenarioFile &file)
{
    const LessonPanel panel(model, file);
    try {
        const ScenarioRefusal refusal = validate(scenarioFromPanel(model, panel));
        if (refusal == ScenarioRefusal::None)
            return QString();
        QString message = QString::fromStdString(refusalMessage(refusal)).replace(QLatin1Char('\r'), QLatin1Char(' '));
        QStringList given;
        for (const QString &name : variablesOf(refusal))
            if (const std::optional<QString> text = file.value(name))
                given << QStringLiteral("« %1 » vaut « %2 »").arg(name, elidedForMessage(*text));
        if (!given.isEmpty())
            message += QStringLiteral(" Dans le scénario, %1.").arg(given.join(QStringLiteral(", ")));
        return message;
    } catch (const EConvertError &error) {
        const QString name = panel.lastRead();
        // The sizes' message names its field already.
        if (error.message().contains(QStringLiteral("« %1 »").arg(name)))
            return error.message();
        const QString example = lessonDefault(model, name);
        return QStringLiteral("« %1 » vaut « %2 » : ce n'est pas un nombre que le panneau accepte%3.")
            .arg(name, elidedForMessage(panel.MemoryPanel::GetVariable(name)),
                 example.isEmpty() ? QString() : QStringLiteral(" (un nombre comme « %1 »)").arg(example));
    }
}

// Why the control panel cannot take the lesson: a value it has no field for
// would be dropped, and the run would not be the lesson's. Empty when it can.
QString fieldsProblem(const Panel &panel, RunModel model, const ScenarioFile &file)
{
    QStringList lacking;
    for (const QString &name : panelVariables(model) + panelAdditions(model))
        if (!file.value(name).value_or(QString()).trimmed().isEmpty() && !panel.HasVariable(name))
            lacking << QStringLiteral("« %1 »").arg(name);
    if (lacking.isEmpty())
        return QString();
    return QStringLiteral("le panneau de réglages de cette fenêtre n'a pas de champ pour %1 (panneau plus ancien ou "
                          "modifié) ; la simulation ne serait pas celle du scénario.")
        .arg(lacking.join(QStringLiteral(", ")));
}

// The values the window needs that the file leaves out, and the defaults
// they take; empty when it gives them all.
QString defaultedNote(RunModel model, const ScenarioFile &file)
{
    const auto given = [&file](const char *name) {
        return !file.value(QLatin1String(name)).value_or(QString()).trimmed().isEmpty();
    };
    QStringList needed;
    if (model == RunModel::Drift)
        needed << QStringLiteral("effectif");
    // The genotypes of generation 0 stand for f0.
    if (model == RunModel::Drift || !(given("d0") && given("h0") && given("r0")))
        needed << QStringLiteral("f0");
    needed << QStringLiteral("nbgen");
    // Named by the control panel's labels, the value as a person writes it:
    // pupils never see the variables' names.
    const auto label = [](const QString &name) {
        return name == QLatin1String("effectif") ? QStringLiteral("Effectif de la population\u00a0N")
               : name == QLatin1String("f0")     ? QStringLiteral("Fréquence initiale de l'allèle\u00a01")
                                                 : QStringLiteral("Générations affichées");
    };
    QStringList taken;
    for (const QString &name : std::as_const(needed))
        if (!file.value(name))
            // No-break spaces inside the quotes and before the colon and semicolons, as French sets them.
            taken << QStringLiteral("«\u00a0%1\u00a0» %2").arg(label(name),
                                                 lessonDefault(model, name).replace(QLatin1Char('.'), QLatin1Char(',')));
    if (taken.isEmpty())
        return QString();
    return QStringLiteral("Valeurs que ce scénario ne donne pas, prises par défaut\u00a0: %1.")
        .arg(taken.join(QStringLiteral("\u00a0; ")));
}

} // namespace

ScenarioSession::ScenarioSession(Dialogs *dialogs, std::shared_ptr<QString> lastFolder, int *launcherTag)
    : dialogs_(dialogs), lastFolder_(std::move(lastFolder)), launcherTag_(launcherTag)
{
    if (!lastFolder_)
        lastFolder_ = std::make_shared<QString>();
}

ScenarioSession::~ScenarioSession() = default;

void ScenarioSession::attach(SimulationWindow &window, RunModel model)
{
    Attached attached{model};
    attached.consigne = new ConsigneView(window.PanelHG);

    // First in "Fichier", before the graph's items.
    QMenu *menu = window.Fichier1;
    QAction *first = menu->actions().value(0);
    auto *open = new QAction(QStringLiteral("Ouvrir un scénario…"), &window);
    open->setObjectName(QStringLiteral("Ouvrirunscenario1"));
    open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    connect(open, &QAction::triggered, this, [this, &window] { chooseAndOpen(window); });
    auto *save = new QAction(QStringLiteral("Enregistrer le scénario…"), &window);
    save->setObjectName(QStringLiteral("Enregistrerlescenario1"));
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    connect(save, &QAction::triggered, this, [this, &window] { chooseAndSave(window); });
    attached.examples = new QMenu(QStringLiteral("E&xemples"), &window);
    attached.examples->setObjectName(QStringLiteral("Exemples1"));
    connect(attached.examples, &QMenu::aboutToShow, this, [this, &window] { fillExamples(window); });
    menu->insertAction(first, open);
    menu->insertMenu(first, attached.examples);
    menu->insertAction(first, save);
    menu->insertSeparator(first);
    // Last in "Affichage": the consigne hidden with its button comes back.
    window.Affichage1->addSeparator();
    attached.showConsigne = window.Affichage1->addAction(QStringLiteral("Afficher la consigne"));
    attached.showConsigne->setObjectName(QStringLiteral("Afficherlaconsigne1"));
    attached.showConsigne->setEnabled(false);
    connect(attached.showConsigne, &QAction::triggered, this, [this, &window] { showLesson(window); });
    windows_.insert(&window, attached);
    // Filled now too, so that the items are there before the menu is first opened.
    fillExamples(window);

    window.setAcceptDrops(true);
    window.installEventFilter(this);
    connect(&window, &SimulationWindow::activated, this, [this, &window] { activated(window); });
}

ConsigneView *ScenarioSession::consigneOf(const SimulationWindow &window) const
{
    const auto found = windows_.constFind(&window);
    return found == windows_.constEnd() ? nullptr : found->consigne;
}

SimulationWindow *ScenarioSession::windowOf(RunModel model) const
{
    for (auto it = windows_.constBegin(); it != windows_.constEnd(); ++it)
        if (it->model == model)
            return const_cast<SimulationWindow *>(it.key());
    return nullptr;
}

QStringList ScenarioSession::exampleFolders(const SimulationWindow &window) const
{
    QStringList folders{window.repertoire + QStringLiteral("/exemples")};
    const QString installed = installedDataFolder(QCoreApplication::applicationDirPath()) + QStringLiteral("/exemples");
    if (QFileInfo(installed).canonicalFilePath() != QFileInfo(folders.constFirst()).canonicalFilePath())
        folders << installed;
    return folders;
}

QList<QPair<QString, QString>> ScenarioSession::examples(const SimulationWindow &window) const
{
    // The first folder that holds examples: a teacher's copy replaces the installed ones.
    for (const QString &folder : exampleFolders(window)) {
        const QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("*.bralune")}, QDir::Files, QDir::Name);
        if (files.isEmpty())
            continue;
        QList<QPair<QString, QString>> found;
        for (const QFileInfo &file : files) {
            const ScenarioFileRead read = readScenarioFile(file.filePath());
            const QString title = read.file && !read.file->titre.isEmpty() ? read.file->titre : file.completeBaseName();
            found.append({title, file.filePath()});
        }
        return found;
    }
    return {};
}

void ScenarioSession::fillExamples(SimulationWindow &window)
{
    QMenu *menu = windows_[&window].examples;
    menu->clear();
    const QList<QPair<QString, QString>> found = examples(window);
    for (const auto &[title, path] : found) {
        // A title is shown as written: an '&' is no access key.
        QAction *item = menu->addAction(QString(title).replace(QLatin1Char('&'), QLatin1String("&&")));
        connect(item, &QAction::triggered, this, [this, &window, path = path] { open(window, path); });
    }
    if (found.isEmpty())
        menu->addAction(QStringLiteral("(aucun exemple trouvé)"))->setEnabled(false);
}

void ScenarioSession::chooseAndOpen(SimulationWindow &window)
{
#ifdef Q_OS_WASM
    // The browser's own picker, which answers later, once chosen.
    pickFileInPage(kFilter, [this, target = QPointer<SimulationWindow>(&window)](const QString &path) {
        if (target)
            open(*target, path);
    });
    return;
#endif
    const QString folder = lastFolder_->isEmpty() ? QDir::homePath() : *lastFolder_;
    const QString path = dialogs_->chooseOpenFile(&window, QStringLiteral("Ouvrir un scénario"), folder,
                                                  {kFilter, QStringLiteral("Tous les fichiers (*)")});
    if (!path.isEmpty())
        open(window, path);
}

void ScenarioSession::chooseAndSave(SimulationWindow &window)
{
    const Lesson *inUse = lessonOf(window);
    LessonDescription lesson = inUse ? inUse->description : LessonDescription{};
    if (!dialogs_->describeLesson(&window, lesson))
        return;
    const QString path = FileSaver(dialogs_, lastFolder_)
                             .choose(&window, {QStringLiteral("Enregistrer le scénario"), {kFilter},
                                               QStandardPaths::DocumentsLocation, QStringLiteral("scenario")});
    if (!path.isEmpty())
        saveTo(window, path, lesson);
}

ScenarioFile ScenarioSession::current(SimulationWindow &window) const
{
    const Attached &attached = windows_[&window];
    const Lesson *inUse = lessonOf(window);
    const LessonDescription lesson = inUse ? inUse->description : LessonDescription{};
    ScenarioFile file;
    file.titre = lesson.titre;
    file.consigne = lesson.consigne;
    file.lancer = lesson.lancer;
    file.fenetre = attached.model;
    for (const QString &name : panelVariables(attached.model))
        file.valeurs.append({name, window.controlPanel().GetVariable(name)});
    // A lesson without them saves what it always did.
    for (const QString &name : panelAdditions(attached.model)) {
        const QString text = window.controlPanel().GetVariable(name);
        if (!text.trimmed().isEmpty())
            file.valeurs.append({name, text});
    }
    file.fondBlanc = window.Graphiquesurfondblanc1->isChecked();
    file.traitEpais = window.raitpais1->isChecked();
    file.plusieursCourbes = window.Plusieurscourbes1->isChecked();
    file.courbeTheorique = window.Courbethorique1->isChecked();
    // Written only when ticked, so that files saved without the view stay as they were.
    if (window.Genotypes1->isChecked())
        file.genotypes = true;
    return file;
}

bool ScenarioSession::saveTo(SimulationWindow &window, const QString &path)
{
    const Lesson *inUse = lessonOf(window);
    return saveTo(window, path, inUse ? inUse->description : LessonDescription{});
}

bool ScenarioSession::saveTo(SimulationWindow &window, const QString &path, const LessonDescription &lesson)
{
    ScenarioFile file = current(window);
    file.titre = lesson.titre.isEmpty() ? QFileInfo(path).completeBaseName() : lesson.titre;
    file.consigne = lesson.consigne;
    file.lancer = lesson.lancer;
    if (!FileSaver(dialogs_, lastFolder_)
             .write(&window, path, scenarioFileText(file),
                    QStringLiteral("Le scénario n'a pas pu être enregistré dans le fichier « %1 » : ")))
        return false;
    // The lesson in use is now the one saved, every value written in it.
    const Lesson *before = lessonOf(window);
    const bool changed = !before || file.titre != before->description.titre || file.consigne != before->description.consigne;
    const bool shown = !windows_[&window].consigne->isHidden();
    lesson_ = Lesson{file.fenetre, {file.titre, file.consigne, file.lancer}, QString(), file, path};
    if (changed || shown)
        showLesson(window);
    return true;
}

bool ScenarioSession::open(SimulationWindow &window, const QString &path)
{
    const ScenarioFileRead read = readScenarioFile(path);
    // Values checked before anything changes, the other window not shown yet;
    // its panel's fields too, when it has been shown before (the same
    // document is loaded again when it is shown).
    QString problem = read.file ? valuesProblem(read.file->fenetre, *read.file) : read.problem;
    SimulationWindow *target = read.file ? windowOf(read.file->fenetre) : nullptr;
    if (problem.isEmpty() && target && target->controlPanel().HasVariable(QStringLiteral("nbgen")))
        problem = fieldsProblem(target->controlPanel(), read.file->fenetre, *read.file);
    if (!problem.isEmpty()) {
        dialogs_->warning(&window, scenarioRefusedMessage(path, problem));
        return false;
    }
    // A launch computing would record the run of before into the emptied
    // window: it is cancelled, and the file opened once it has stopped.
    if (window.busy()) {
        window.stop();
        connect(
            &window, &SimulationWindow::launchEnded, this, [this, &window, path] { open(window, path); },
            Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
        return true;
    }
    if (!target || target == &window)
        return apply(window, *read.file, path);
    // The other window reloads its panels when shown: it is filled then.
    pending_ = Pending{read.file, path, {}};
    QAction *other = read.file->fenetre == RunModel::Drift ? window.Drivegntique1 : window.Slectionnaturelle1;
    other->trigger();
    return true;
}

void ScenarioSession::openAtStart(const QString &path)
{
    ScenarioFileRead read = readScenarioFile(path);
    if (read.file)
        read.problem = valuesProblem(read.file->fenetre, *read.file);
    if (!read.problem.isEmpty())
        read.file.reset();
    pending_ = Pending{read.file, path, read.problem};
    if (read.file && launcherTag_)
        *launcherTag_ = read.file->fenetre == RunModel::Drift ? 2 : 1;
}

void ScenarioSession::activated(SimulationWindow &window)
{
    const Attached &attached = windows_[&window];
    // A launch a lesson asked for before the window closed is not made now.
    disconnect(attached.pendingLaunch);
    // The panels start afresh; the lesson, the session's, comes back to its own window.
    hideLesson(window);
    // Drops land on the panels' views, which each activation makes anew.
    for (QWidget *child : window.findChildren<QWidget *>())
        if (child->acceptDrops())
            child->installEventFilter(this);
    if (!pending_ || (pending_->file && pending_->file->fenetre != attached.model)) {
        if (lessonOf(window))
            restoreLesson(window);
        return;
    }
    const Pending pending = *std::exchange(pending_, std::nullopt);
    // After the showing has begun, so that a message box has a window under it.
    QTimer::singleShot(0, &window, [this, &window, pending] {
        if (pending.file)
            apply(window, *pending.file, pending.path);
        else
            dialogs_->warning(&window, scenarioRefusedMessage(pending.path, pending.problem));
    });
}

bool ScenarioSession::fillPanel(SimulationWindow &window, const ScenarioFile &file, const QString &path)
{
    const RunModel model = windows_[&window].model;
    Panel &panel = window.controlPanel();
    if (const QString problem = fieldsProblem(panel, model, file); !problem.isEmpty()) {
        dialogs_->warning(&window, scenarioRefusedMessage(path, problem));
        return false;
    }
    // Every variable set, those the file leaves out to the shipped panel's
    // default, exactly as open() checked them. An older panel's missing
    // fields stay missing.
    const LessonPanel lesson(model, file);
    for (const QString &name : panelVariables(model) + panelAdditions(model))
        if (panel.HasVariable(name))
            panel.SetVariable(name, lesson.values.value(name));
    return true;
}

bool ScenarioSession::apply(SimulationWindow &window, const ScenarioFile &file, const QString &path)
{
    const RunModel model = windows_[&window].model;
    if (!fillPanel(window, file, path))
        return false;
    const std::pair<QAction *, std::optional<bool>> options[] = {
        {window.Graphiquesurfondblanc1, file.fondBlanc},
        {window.raitpais1, file.traitEpais},
        {window.Plusieurscourbes1, file.plusieursCourbes},
    };
    // Set without a run: the next run (the file's own, or the pupil's) draws with them.
    for (const auto &[option, wanted] : options)
        if (wanted)
            option->setChecked(*wanted);
    if (file.courbeTheorique && *file.courbeTheorique != window.Courbethorique1->isChecked())
        window.Courbethorique1Click();
    if (file.genotypes && *file.genotypes != window.Genotypes1->isChecked())
        window.Genotypes1Click();
    // The lesson alone on screen: no curve, result or name of before.
    window.startAfresh();
    // One lesson at a time: the other window's, if any, is replaced.
    for (auto it = windows_.constBegin(); it != windows_.constEnd(); ++it)
        if (it.key() != &window)
            hideLesson(*const_cast<SimulationWindow *>(it.key()));
    lesson_ = Lesson{model,
                     {file.titre.isEmpty() ? QFileInfo(path).completeBaseName() : file.titre, file.consigne, file.lancer},
                     defaultedNote(model, file),
                     file,
                     path};
    showLesson(window);
    if (file.lancer)
        launchWhenReady(window);
    return true;
}

void ScenarioSession::restoreLesson(SimulationWindow &window)
{
    // Not launched again: a switch leaves the graph and the results empty.
    if (!fillPanel(window, lesson_->file, lesson_->path)) {
        lesson_.reset();
        return;
    }
    showLesson(window);
}

const ScenarioSession::Lesson *ScenarioSession::lessonOf(const SimulationWindow &window) const
{
    const auto found = windows_.constFind(&window);
    return found != windows_.constEnd() && lesson_ && lesson_->model == found->model ? &*lesson_ : nullptr;
}

void ScenarioSession::showLesson(SimulationWindow &window)
{
    const Lesson *lesson = lessonOf(window);
    const Attached &attached = windows_[&window];
    if (!lesson) {
        hideLesson(window);
        return;
    }
    attached.consigne->showConsigne(lesson->description.titre, lesson->description.consigne, lesson->note);
    attached.showConsigne->setEnabled(!lesson->description.consigne.trimmed().isEmpty() || !lesson->note.isEmpty());
}

void ScenarioSession::hideLesson(SimulationWindow &window)
{
    const Attached &attached = windows_[&window];
    attached.consigne->hide();
    attached.showConsigne->setEnabled(false);
}

void ScenarioSession::launchWhenReady(SimulationWindow &window)
{
    if (!window.isVisible() && window.testAttribute(Qt::WA_WState_ExplicitShowHide))
        return;
    if (!window.store.raz) {
        window.Construirelacourbe1->trigger();
        return;
    }
    // Just activated: a run would record nothing until the reset's tick.
    windows_[&window].pendingLaunch = connect(
        &window, &SimulationWindow::resetDone, this, [this, &window] { launchWhenReady(window); },
        Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
}

void ScenarioSession::openInShownWindow(const QString &path)
{
    for (RunModel model : {RunModel::Selection, RunModel::Drift}) {
        SimulationWindow *window = windowOf(model);
        if (window && window->isVisible()) {
            QTimer::singleShot(0, window, [this, window, path] { open(*window, path); });
            return;
        }
    }
}

bool ScenarioSession::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        if (!scenarioDragged(drag->mimeData()).isEmpty()) {
            drag->acceptProposedAction();
            return true;
        }
    } else if (event->type() == QEvent::Drop) {
        auto *drop = static_cast<QDropEvent *>(event);
        const QString path = scenarioDragged(drop->mimeData());
        QWidget *widget = qobject_cast<QWidget *>(watched);
        auto *window = widget ? qobject_cast<SimulationWindow *>(widget->window()) : nullptr;
        if (!path.isEmpty() && window && windows_.contains(window)) {
            drop->acceptProposedAction();
            // Not inside the drop: the desktop waits for it to return.
            QTimer::singleShot(0, window, [this, window, path] { open(*window, path); });
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
