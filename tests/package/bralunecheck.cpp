// A Qt generic plugin that the package test loads into the installed program
// (QT_QPA_GENERIC_PLUGINS=bralunecheck), so the program itself carries no test
// code. Once the windows are up it checks that the six panels and the About
// page loaded, launches a run in each window, lists the shared objects the
// process loaded (for the dependency check), prints "bralunecheck: OK" and
// quits through the menu. Any failure prints the reason and ends the process
// with status 3.
//
// Loaded as "-plugin bralunecheck:save" (the Windows test under Wine), it also
// saves the figure and exports the curves through the desktop's own dialogs,
// which the test script fills in, and then leaves the end to a close request
// from outside.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QQuickWidget>
#include <QRegularExpression>
#include <QSet>
#include <QTextBrowser>
#include <QTimer>
#include <QGenericPlugin>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <functional>

#ifdef Q_OS_WIN
#include <windows.h>
#include <psapi.h>
#endif

namespace {

void say(const QString &line)
{
    std::fprintf(stdout, "bralunecheck: %s\n", qPrintable(line));
    std::fflush(stdout);
}

[[noreturn]] void fail(const QString &reason)
{
    say(QStringLiteral("FAILED: ") + reason);
    std::_Exit(3);
}

QWidget *visibleTopLevel(const QString &name)
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == name && widget->isVisible())
            return widget;
    }
    return nullptr;
}

QQuickWidget *panelView(QWidget *window, const QString &file)
{
    for (QQuickWidget *view : window->findChildren<QQuickWidget *>()) {
        if (view->source().fileName() == file && view->rootObject())
            return view;
    }
    return nullptr;
}

// Steps run one after the other; each waits until its condition holds.
class Driver : public QObject {
public:
    explicit Driver(bool saveThroughDialogs) : save_(saveThroughDialogs)
    {
        deadline_.setSingleShot(true);
        connect(&deadline_, &QTimer::timeout, this, [] { fail(QStringLiteral("timed out")); });
        deadline_.start(save_ ? 180000 : 60000);  // under Wine, with dialogs filled in from outside
        connect(&tick_, &QTimer::timeout, this, [this] { step(); });
        tick_.start(100);
        steps_ = script();
    }

private:
    struct Step {
        std::function<bool()> ready;
        std::function<void()> act;
    };

    void step()
    {
        refuseMessageBoxes();
        if (next_ >= steps_.size())
            return;
        const Step &current = steps_[next_];
        if (!current.ready())
            return;
        ++next_;
        current.act();
    }

    // A warning or an error box means a run or a panel went wrong.
    static void refuseMessageBoxes()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible())
                fail(QStringLiteral("message box: ") + box->text());
        }
    }

    // The window's three panels are running documents; a panel showing a
    // message instead fails at once.
    static bool panelsUp(const QString &window, const QStringList &files)
    {
        QWidget *shown = visibleTopLevel(window);
        if (!shown)
            return false;
        static const QRegularExpression message(QStringLiteral("introuvable|contient une erreur"));
        for (QLabel *label : shown->findChildren<QLabel *>()) {
            if (label->isVisible() && label->text().contains(message))
                fail(QStringLiteral("panel message: ") + label->text().remove(QChar(0x200B)));
        }
        for (const QString &file : files) {
            if (!panelView(shown, file))
                return false;
        }
        return true;
    }

    static void reportPanels(const QString &window, const QStringList &files)
    {
        QWidget *shown = visibleTopLevel(window);
        for (const QString &file : files) {
            QQuickWidget *view = panelView(shown, file);
            if (view->status() != QQuickWidget::Ready)
                fail(QStringLiteral("panel not ready: ") + file);
            // Any graphics driver would do on Linux, none may be trusted on a school's Windows PC.
            if (view->quickWindow()->rendererInterface()->graphicsApi() != QSGRendererInterface::Software)
                fail(QStringLiteral("panel not drawn by the software renderer: ") + file);
            say(QStringLiteral("panel %1").arg(view->source().toLocalFile()));
        }
    }

    // The control panel's "lancer" command, then a result the run writes.
    static void run(const QString &window, const QString &controls, const QString &results)
    {
        QWidget *shown = visibleTopLevel(window);
        QObject *root = panelView(shown, controls)->rootObject();
        if (!QMetaObject::invokeMethod(root, "fsCommand", Q_ARG(QString, QStringLiteral("lancer")),
                                       Q_ARG(QString, QString())))
            fail(QStringLiteral("no fsCommand in ") + controls);
        const QString ff11 = panelView(shown, results)->rootObject()->property("ff11").toString();
        if (ff11.isEmpty())
            fail(QStringLiteral("the run left ff11 empty in ") + results);
        say(QStringLiteral("run in %1: ff11 = %2").arg(window, ff11));
    }

    static QAction *menuItem(const QString &window, const char *action)
    {
        QAction *item = visibleTopLevel(window)->findChild<QAction *>(QLatin1String(action));
        if (!item)
            fail(QStringLiteral("no menu item ") + QLatin1String(action));
        return item;
    }

    static void trigger(const QString &window, const char *action)
    {
        QAction *item = menuItem(window, action);
        // Queued: the item may open a modal showing, whose loop must not run inside this step.
        QTimer::singleShot(0, item, &QAction::trigger);
    }

    // Triggers the item and notes when it has returned, modal showing included.
    void triggerAndWait(const QString &window, const char *action)
    {
        QAction *item = menuItem(window, action);
        returned_ = false;
        QTimer::singleShot(0, item, [this, item] {
            item->trigger();
            returned_ = true;
        });
    }

#ifdef Q_OS_WIN
    static void reportLoadedObjects()
    {
        HMODULE modules[1024];
        DWORD bytes = 0;
        if (!EnumProcessModules(GetCurrentProcess(), modules, sizeof modules, &bytes))
            fail(QStringLiteral("cannot list the loaded modules"));
        for (DWORD i = 0; i < bytes / sizeof(HMODULE); ++i) {
            wchar_t path[MAX_PATH];
            if (GetModuleFileNameW(modules[i], path, MAX_PATH))
                say(QStringLiteral("loaded %1").arg(QString::fromWCharArray(path)));
        }
    }
#else
    static void reportLoadedObjects()
    {
        QFile maps(QStringLiteral("/proc/self/maps"));
        if (!maps.open(QIODevice::ReadOnly))
            fail(QStringLiteral("cannot read /proc/self/maps"));
        QSet<QString> seen;
        const QList<QByteArray> lines = maps.readAll().split('\n');
        for (const QByteArray &line : lines) {
            const int slash = line.indexOf('/');
            if (slash < 0)
                continue;
            const QString path = QString::fromLocal8Bit(line.mid(slash));
            if (path.contains(QStringLiteral(".so")) && !seen.contains(path)) {
                seen.insert(path);
                say(QStringLiteral("loaded %1").arg(path));
            }
        }
    }
#endif

    std::vector<Step> script()
    {
        static const QStringList selection{QStringLiteral("controles.qml"), QStringLiteral("texte.qml"),
                                           QStringLiteral("result.qml")};
        static const QStringList drift{QStringLiteral("controles_derive.qml"), QStringLiteral("texte_derive.qml"),
                                       QStringLiteral("result_derive.qml")};
        const auto always = [] { return true; };
        std::vector<Step> steps{
            {[] { return panelsUp(QStringLiteral("FormPrincipale"), selection); },
             [this] { reportPanels(QStringLiteral("FormPrincipale"), selection); wait(); }},
            {[this] { return waited(); },
             [this] { run(QStringLiteral("FormPrincipale"), selection[0], selection[2]); wait(); }},
        };
        saveThroughDialog(steps, QStringLiteral("FormPrincipale"), "Enregistrerlegraphique1",
                          QStringLiteral("saving the figure"));
        steps.push_back({always, [] { trigger(QStringLiteral("FormPrincipale"), "Drivegntique1"); }});
        steps.push_back({[] { return panelsUp(QStringLiteral("FormDerive"), drift); },
                         [this] { reportPanels(QStringLiteral("FormDerive"), drift); wait(); }});
        steps.push_back({[this] { return waited(); },
                         [this] { run(QStringLiteral("FormDerive"), drift[0], drift[2]); wait(); }});
        saveThroughDialog(steps, QStringLiteral("FormDerive"), "Exporterlescourbes1",
                          QStringLiteral("exporting the curves"));
        steps.push_back({always, [] { trigger(QStringLiteral("FormDerive"), "auteur1"); }});
        steps.push_back({[] { return visibleTopLevel(QStringLiteral("FormAuteur")) != nullptr; },
                         [] {
                             auto *about = qobject_cast<QDialog *>(visibleTopLevel(QStringLiteral("FormAuteur")));
                             auto *browser = about->findChild<QTextBrowser *>(QStringLiteral("WebBrowser1"));
                             const QString text = browser->toPlainText();
                             if (text.isEmpty() || text.contains(QStringLiteral("introuvable")))
                                 fail(QStringLiteral("About page: ") + text.left(200));
                             say(QStringLiteral("about %1").arg(browser->document()->baseUrl().toLocalFile()));
                             about->reject();
                         }});
        steps.push_back({[] { return visibleTopLevel(QStringLiteral("FormAuteur")) == nullptr; },
                         [this] {
                             reportLoadedObjects();
                             say(QStringLiteral("OK"));
                             if (!save_)
                                 trigger(QStringLiteral("FormDerive"), "Quitter1");
                         }});
        return steps;
    }

    // In save mode, the window saves through the desktop's dialog, which the
    // test script fills in; the next step waits until the item has returned.
    void saveThroughDialog(std::vector<Step> &steps, const QString &window, const char *action, const QString &what)
    {
        if (!save_)
            return;
        steps.push_back({[this] { return waited(); },
                         [this, window, action, what] {
                             say(what);
                             triggerAndWait(window, action);
                         }});
        steps.push_back({[this] { return returned_; }, [] {}});
    }

    // The window's deferred reset runs at its first timer tick (200 ms);
    // a run before it records nothing, so the next step waits past it.
    void wait() { waitedSince_.start(); }
    // In save mode a little longer, for the test script's screenshot.
    bool waited() const { return waitedSince_.isValid() && waitedSince_.elapsed() > (save_ ? 2000 : 600); }

    bool save_ = false;
    bool returned_ = false;
    QTimer tick_, deadline_;
    std::vector<Step> steps_;
    size_t next_ = 0;
    QElapsedTimer waitedSince_;
};

} // namespace

class BraluneCheckPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "bralunecheck.json")
public:
    // "bralunecheck" alone, or "bralunecheck:save" for the save mode.
    QObject *create(const QString &key, const QString &mode) override
    {
        if (key.compare(QLatin1String("bralunecheck"), Qt::CaseInsensitive) != 0)
            return nullptr;
        say(QStringLiteral("loaded into %1").arg(QCoreApplication::applicationFilePath()));
        return new Driver(mode == QLatin1String("save"));
    }
};

#include "bralunecheck.moc"
