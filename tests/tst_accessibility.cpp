// What a screen reader finds in the windows, read through Qt's accessibility
// interfaces as the AT-SPI bridge reads them; the keyboard-only lesson; the
// table of values.
#include "accessibletree.h"
#include "curvedescription.h"
#include "decimaltext.h"
#include "drawingsurface.h"
#include "fixationprobability.h"
#include "program.h"
#include "qmlpanelhost.h"
#include "recordingdialogs.h"
#include "stepscript.h"
#include "uauteur.h"
#include "uderive.h"
#include "ulanceur.h"
#include "uprincipale.h"
#include "valuestable.h"
#include "windowaccess.h"

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QMessageBox>
#include <QQuickItem>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QTableView>
#include <QTestAccessibility>
#include <QtTest>

#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <functional>

namespace {

const QString kPanels = QStringLiteral(BRALUNE_SOURCE_DIR);

struct Windows {
    RecordingDialogs dialogs;
    int tag = 1;
    RandomSource random{[] { return uint64_t(4242); }};
    WindowContext context{&tag, [](QWidget *) {}, &dialogs, std::make_shared<QString>()};
    TFormPrincipale principale{context};
    TFormDerive derive{context, random};

    Windows()
    {
        principale.repertoire = kPanels;
        derive.repertoire = kPanels;
    }
    SimulationWindow &window(bool drift) { return drift ? static_cast<SimulationWindow &>(derive) : principale; }
    // Shows and activates a window as the launcher would, and lets its reset pass.
    static void activate(SimulationWindow &window)
    {
        window.show();
        window.activateWindow();
        window.FormActivate();
        QTRY_VERIFY_WITH_TIMEOUT(!window.store.raz, 2000);
    }
};

// Every accessible object under iface, depth first, in the order a screen reader walks them.
void walk(QAccessibleInterface *iface, QList<QAccessibleInterface *> &found)
{
    if (!iface)
        return;
    found << iface;
    for (int i = 0; i < iface->childCount(); ++i)
        walk(iface->child(i), found);
}

QList<QAccessibleInterface *> tree(QObject *object)
{
    QList<QAccessibleInterface *> found;
    walk(QAccessible::queryAccessibleInterface(object), found);
    return found;
}

// The names of the objects of a role, in reading order.
QStringList namesOf(const QList<QAccessibleInterface *> &objects, QAccessible::Role role)
{
    QStringList names;
    for (QAccessibleInterface *iface : objects)
        if (iface->role() == role && !iface->state().invisible)
            names << iface->text(QAccessible::Name);
    return names;
}

// The QML item with the keyboard focus in the panel focused now, or null.
QQuickItem *focusedItem()
{
    auto *view = qobject_cast<QQuickWidget *>(QApplication::focusWidget());
    return view ? view->quickWindow()->activeFocusItem() : nullptr;
}

// The accessible object that has the keyboard focus: a QML item in a panel,
// whose focus events the bridge sends, or a widget.
QAccessibleInterface *focused()
{
    if (QQuickItem *item = focusedItem())
        return QAccessible::queryAccessibleInterface(item);
    return QAccessible::queryAccessibleInterface(QApplication::focusWidget());
}

QString accessibleName(QQuickItem *item)
{
    QAccessibleInterface *iface = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    return iface ? iface->text(QAccessible::Name) : QString();
}

// The line a results panel gives for a genotype, from the variables written.
// A result the program wrote with '.', as the panel shows it: with a comma.
QString shownNumber(QmlPanelHost &results, const char *name)
{
    return results.GetVariable(QLatin1String(name)).replace(QLatin1Char('.'), QLatin1Char(','));
}

// A value of ours the program writes in full, as the panel shows it: to the
// thousandth, rounded as the program's own sentences round.
QString thousandths(QmlPanelHost &results, const char *name)
{
    return QString::fromStdString(decimalText(results.GetVariable(QLatin1String(name)).toDouble(), 3));
}

QString resultLine(QmlPanelHost &results, const char *label, const char *initial, const char *final)
{
    return results.GetVariable(QLatin1String(label)) + QStringLiteral(" génération initiale ")
           + shownNumber(results, initial) + QStringLiteral(", génération finale ") + shownNumber(results, final);
}

void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *target = QApplication::focusWidget();
    QVERIFY2(target, "no widget has the keyboard focus");
    QTest::keyClick(target, Qt::Key(key), modifiers);
}

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void screenReaderReadsEachWindow_data();
    void screenReaderReadsEachWindow();
    void noInternalNameIsAnnounced();
    void keyboardOnlyLesson();
    void numberHintReadAndMendedByKeyboard();
    void escapeClosesBoxes();
    void tableHoldsTheStoredValues();
    void everyObjectKnowsItsParent_data();
    void everyObjectKnowsItsParent();
};

void AccessibilityTest::initTestCase()
{
    useSoftwarePanelRenderer();
    // As when a screen reader listens: the objects send their events.
    QTestAccessibility::initialize();
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
}

// The recorded events point at objects the test has destroyed.
void AccessibilityTest::cleanup()
{
    QTestAccessibility::clearEvents();
}

void AccessibilityTest::screenReaderReadsEachWindow_data()
{
    QTest::addColumn<bool>("drift");
    QTest::addColumn<QString>("title");
    QTest::newRow("selection") << false << QStringLiteral("La sélection naturelle");
    QTest::newRow("drift") << true << QStringLiteral("La dérive génétique");
}

// The focus, the text in reading order, the results after a run and their
// announcement, the graph's name and description.
void AccessibilityTest::screenReaderReadsEachWindow()
{
    QFETCH(bool, drift);
    QFETCH(QString, title);
    Windows w;
    SimulationWindow &window = w.window(drift);
    Windows::activate(window);

    // Typing goes into the first field of the control panel, and a screen
    // reader is told so after the panel's view (an unnamed filler) took the focus.
    QTRY_VERIFY(window.FlashBut->quickWidget()->hasFocus());
    QAccessibleInterface *focus = focused();
    QVERIFY(focus);
    QCOMPARE(focus->role(), QAccessible::EditableText);
    QCOMPARE(focus->text(QAccessible::Name), QStringLiteral("Allèle 1"));
    const auto lastFocusEvent = [] {
        QString name;
        for (QAccessibleEvent *event : QTestAccessibility::events())
            if (event->type() == QAccessible::Focus && event->accessibleInterface())
                name = event->accessibleInterface()->text(QAccessible::Name);
        return name;
    };
    QTRY_COMPARE(lastFocusEvent(), QStringLiteral("Allèle 1"));

    // The text panel: its title, then its paragraphs, in order.
    const QList<QAccessibleInterface *> text = tree(window.PanelHG);
    QCOMPARE(text.first()->text(QAccessible::Name), QStringLiteral("Texte d'explication"));
    QCOMPARE(text.first()->role(), QAccessible::Grouping);
    QCOMPARE(namesOf(text, QAccessible::Heading), QStringList({title, QStringLiteral("Lire le graphique")}));
    const QStringList paragraphs = namesOf(text, QAccessible::Paragraph);
    const QStringList written = window.FlashHG->rootObject()->property("paragraphs").toStringList();
    QCOMPARE(paragraphs.mid(0, written.size()), written);
    QVERIFY(paragraphs.size() > written.size());  // then how to read the graph

    // A run: each genotype's line, the loss sentence and the tally.
    QmlPanelHost &controls = *window.FlashBut;
    QmlPanelHost &results = *window.FlashBG;
    controls.SetVariable(QStringLiteral("f0"), QStringLiteral("0.25"));
    if (drift) {
        controls.SetVariable(QStringLiteral("effectif"), QStringLiteral("5"));
        controls.SetVariable(QStringLiteral("nbpop"), QStringLiteral("3"));
    }
    QTestAccessibility::clearEvents();
    window.Construirelacourbe1Click();
    const QList<QAccessibleInterface *> shown = tree(window.PanelBD);
    QCOMPARE(shown.first()->text(QAccessible::Name), QStringLiteral("Résultats"));
    const QStringList lines = namesOf(shown, QAccessible::StaticText);
    const QString aa = resultLine(results, "nom11", "fi11", "ff11");
    QVERIFY2(aa.startsWith(QStringLiteral("A//A : génération initiale 0,062, génération finale ")), qPrintable(aa));
    for (const QString &line : {aa, resultLine(results, "nom12", "fi12", "ff12"), resultLine(results, "nom22", "fi22", "ff22")})
        QVERIFY2(lines.contains(line), qPrintable(line + QStringLiteral(" not in ") + lines.join(QLatin1Char('|'))));
    QStringList sentences;
    if (drift) {
        sentences = namesOf(shown, QAccessible::Paragraph);
        QVERIFY(!results.GetVariable(QStringLiteral("bilan")).isEmpty());
        // First the frequencies the graph ends on, with the loss, then the
        // forecast, exact here (2N = 10).
        QString ending = QStringLiteral("Fin de la dernière courbe (génération 100)\u00a0: "
                                        "allèle\u00a01 à %1, allèle\u00a02 à %2.")
                             .arg(thousandths(results, "freq1"), thousandths(results, "freq2"));
        if (!results.GetVariable(QStringLiteral("dispa")).isEmpty())
            ending += QLatin1Char(' ') + results.GetVariable(QStringLiteral("dispa"));
        const QString forecast = QStringLiteral("Probabilité de fixation de l'allèle\u00a01 (théorie exacte)\u00a0: ")
                                 + QString::fromStdString(percentDigits(results.GetVariable(QStringLiteral("pfixe")).toDouble()))
                                 + QStringLiteral("\u00a0%");
        QStringList expected{ending, forecast,
                             results.GetVariable(QStringLiteral("bilan"))};
        // Then F_ST among the three populations (none when all ended alike).
        if (!results.GetVariable(QStringLiteral("fst")).isEmpty())
            expected << QStringLiteral("F_ST entre les populations (génération 100)\u00a0: ")
                            + thousandths(results, "fst");
        // Last, the genotypes observed among the last population's individuals.
        expected << QStringLiteral("Génotypes observés (génération 100)\u00a0: D = %1, H = %2, R = %3")
                        .arg(thousandths(results, "d"), thousandths(results, "h"), thousandths(results, "r"));
        expected << results.GetVariable(QStringLiteral("hw"));
        expected.removeAll(QString());
        QCOMPARE(sentences, expected);
    } else {
        QVERIFY(lines.contains(resultLine(results, "noma1", "fi1", "ff1")));
        QVERIFY(lines.contains(QStringLiteral("Valeur sélective moyenne : génération initiale %1, génération finale %2")
                                   .arg(shownNumber(results, "wi"), shownNumber(results, "wf"))));
    }

    // The run is announced once, as a notification of every line.
    QStringList announced;
    for (QAccessibleEvent *event : QTestAccessibility::events()) {
        QAccessibleInterface *iface = event->accessibleInterface();
        if (event->type() == QAccessible::ObjectShow && iface && iface->role() == QAccessible::Notification)
            announced << iface->text(QAccessible::Name);
    }
    QCOMPARE(announced.size(), 1);
    QVERIFY2(announced[0].startsWith(QStringLiteral("Résultats : ")) && announced[0].contains(aa)
                 && (sentences.isEmpty() || announced[0].endsWith(sentences.last())),
             qPrintable(announced[0]));

    // The graph: named for its allele, described in words, the description
    // changed by the run.
    QAccessibleInterface *graph = QAccessible::queryAccessibleInterface(window.DXGraph);
    QCOMPARE(graph->role(), QAccessible::Chart);
    QCOMPARE(graph->text(QAccessible::Name), QStringLiteral("Graphique : fréquence de l'allèle A au fil des générations"));
    const QString described = graph->text(QAccessible::Description);
    QCOMPARE(described, QString::fromStdString(curveDescription(window.store.courbes[0], 100, "A", "a", drift ? 2 : 0)));
    QVERIFY(described.startsWith(QStringLiteral("Dernière courbe : la fréquence de l'allèle A part de 25\u00a0%")));
    bool descriptionChanged = false;
    for (QAccessibleEvent *event : QTestAccessibility::events())
        descriptionChanged |= event->type() == QAccessible::DescriptionChanged && event->object() == window.DXGraph;
    QVERIFY(descriptionChanged);

    // Emptied memory: said so.
    window.Effacerlescourbesmmorises1Click();
    QCOMPARE(graph->text(QAccessible::Description), QStringLiteral("Aucune courbe pour l'instant : lancez une simulation."));
}

// Nothing in either window, nor the launcher, is announced by an internal name.
void AccessibilityTest::noInternalNameIsAnnounced()
{
    QDir::setCurrent(kPanels);
    RecordingDialogs dialogs;
    RandomSource random{[] { return uint64_t(1); }};
    Program program(dialogs, random);
    QCOMPARE(QAccessible::queryAccessibleInterface(program.FormLanceur.get())->text(QAccessible::Name),
             QStringLiteral("Bralune"));
    const QRegularExpression internal(QStringLiteral("Panel(HG|BD|BG)|Flash|FormLanceur|FormPrincipale|FormDerive|DXGraph|"
                                                     "QQuick|QWidget"));
    for (SimulationWindow *window : {static_cast<SimulationWindow *>(program.FormPrincipale.get()),
                                     static_cast<SimulationWindow *>(program.FormDerive.get())}) {
        Windows::activate(*window);
        window->Construirelacourbe1Click();
        QStringList quadrants;
        for (QAccessibleInterface *iface : tree(window)) {
            const QString name = iface->text(QAccessible::Name);
            QVERIFY2(!internal.match(name).hasMatch(), qPrintable(name));
            if (iface->role() == QAccessible::Grouping && iface->object() && iface->object()->inherits("QuadrantFrame"))
                quadrants << name;
        }
        QCOMPARE(quadrants, QStringList({"Texte d'explication", "Résultats", "Paramètres"}));
        window->hide();
    }
}

// The whole lesson with the keyboard alone: enter values, launch, read the
// results, the graph and the table, save, export, print, switch, quit.
void AccessibilityTest::keyboardOnlyLesson()
{
    QDir::setCurrent(kPanels);
    RecordingDialogs dialogs;
    RandomSource random{[] { return uint64_t(99); }};
    Program program(dialogs, random);
    TFormPrincipale &selection = *program.FormPrincipale;
    TFormDerive &drift = *program.FormDerive;
    QTemporaryDir folder;
    QString clipboard;
    StepScript script{{
        [&] {
            // The fourth field, f0: Tab selects its value, typing replaces it, Entrée launches.
            QCOMPARE(accessibleName(focusedItem()), QStringLiteral("Allèle 1"));
            for (int i = 0; i < 3; ++i)
                press(Qt::Key_Tab);
            QTest::keyClicks(QApplication::focusWidget(), "0.3");
            press(Qt::Key_Tab);
            QTest::keyClicks(QApplication::focusWidget(), "0.9");
            press(Qt::Key_Return);
            QCOMPARE(selection.store.numcourbe, 2);
            QCOMPARE(selection.store.courbes[0][0], 0.3);
            QCOMPARE(selection.w11, 0.9);
            // Maj+Tab goes back the same way.
            press(Qt::Key_Backtab);
            QCOMPARE(accessibleName(focusedItem()), QStringLiteral("Fréquence initiale de l'allèle\u00a01 (0\u00a0à\u00a01)"));
        },
        [&] {
            // F6: the results, read line after line.
            press(Qt::Key_F6);
            QCOMPARE(QApplication::focusWidget(), selection.FlashBG->quickWidget());
            QCOMPARE(accessibleName(focusedItem()), QStringLiteral("Résultats"));
            press(Qt::Key_Tab);
            QCOMPARE(accessibleName(focusedItem()), resultLine(*selection.FlashBG, "noma1", "fi1", "ff1"));
            press(Qt::Key_Down);
            QCOMPARE(accessibleName(focusedItem()), resultLine(*selection.FlashBG, "noma2", "fi2", "ff2"));
            // Then the text, then the graph with its description.
            press(Qt::Key_F6);
            QCOMPARE(accessibleName(focusedItem()), QStringLiteral("La sélection naturelle"));
            press(Qt::Key_F6);
            QCOMPARE(QApplication::focusWidget(), selection.DXGraph);
            QVERIFY(selection.DXGraph->accessibleDescription().startsWith(QStringLiteral("Dernière courbe")));
            press(Qt::Key_F6, Qt::ShiftModifier);
            QCOMPARE(QApplication::focusWidget(), selection.FlashHG->quickWidget());
        },
        [&] {
            // The table: all of it copied, then closed with Échap.
            press(Qt::Key_T, Qt::ControlModifier);
            QVERIFY(selection.access().valuesTable() && selection.access().valuesTable()->isVisible());
            QTRY_COMPARE(QApplication::focusWidget(), selection.access().valuesTable()->table());
            press(Qt::Key_A, Qt::ControlModifier);
            press(Qt::Key_C, Qt::ControlModifier);
            clipboard = QGuiApplication::clipboard()->text();
            press(Qt::Key_Escape);
            QVERIFY(!selection.access().valuesTable()->isVisible());
        },
        [&] {
            QVERIFY(clipboard.startsWith(QStringLiteral("génération\tSélection naturelle — allèles A et a, f0 = 0,3")));
            QVERIFY(clipboard.contains(QStringLiteral("\n0\t0,3\n")));
            // Save, export, print.
            dialogs.saveAnswer = folder.filePath(QStringLiteral("graphique.png"));
            press(Qt::Key_S, Qt::ControlModifier);
            dialogs.saveAnswer = folder.filePath(QStringLiteral("courbes.csv"));
            press(Qt::Key_E, Qt::ControlModifier);
            press(Qt::Key_P, Qt::ControlModifier);
            QVERIFY(QFileInfo::exists(folder.filePath(QStringLiteral("graphique.png"))));
            QVERIFY(QFileInfo::exists(folder.filePath(QStringLiteral("courbes.csv"))));
            QCOMPARE(dialogs.printerDialogs, 1);
            // Back to the controls, in the field left; Maj+Tab from the first
            // field goes round to the buttons and reaches the switch button.
            press(Qt::Key_F6);
            press(Qt::Key_F6);
            QCOMPARE(accessibleName(focusedItem()), QStringLiteral("Fréquence initiale de l'allèle\u00a01 (0\u00a0à\u00a01)"));
            for (int i = 0; i < 3; ++i)
                press(Qt::Key_Backtab);
            QCOMPARE(accessibleName(focusedItem()), QStringLiteral("Allèle 1"));
            press(Qt::Key_Backtab);
            press(Qt::Key_Backtab);
            QCOMPARE(accessibleName(focusedItem()), QStringLiteral("Dérive génétique"));
            press(Qt::Key_Return);
        },
        [&] {
            QVERIFY(drift.isVisible());
            QTRY_COMPARE(QApplication::focusWidget(), drift.FlashBut->quickWidget());
            QCOMPARE(accessibleName(focusedItem()), QStringLiteral("Allèle 1"));
            press(Qt::Key_Enter, Qt::KeypadModifier);
            QCOMPARE(drift.store.numcourbe, 2);
            press(Qt::Key_F4, Qt::AltModifier);
        },
    }, [&] { program.FormLanceur->quitProgram(); }};
    script.start();
    program.FormLanceur->FormActivate();
    QVERIFY(script.finished());
    QCOMPARE(program.FormLanceur->Tag, 0);
    QVERIFY(!selection.isVisible() && !drift.isVisible());
    QVERIFY(dialogs.errors.isEmpty());
    QVERIFY(dialogs.warnings.isEmpty());
}

// A text that is not a number, caught before the launch: the screen reader is
// told of the hint as it shows, and again with the field, which takes the
// focus; the pupil retypes it, a comma as a point, and launches.
void AccessibilityTest::numberHintReadAndMendedByKeyboard()
{
    Windows w;
    TFormPrincipale &window = w.principale;
    Windows::activate(window);
    QTRY_VERIFY(window.FlashBut->quickWidget()->hasFocus());
    QCOMPARE(accessibleName(focusedItem()), QStringLiteral("Allèle 1"));
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), "cent");
    press(Qt::Key_Tab);
    QTestAccessibility::clearEvents();
    press(Qt::Key_Return);
    QCOMPARE(window.store.numcourbe, 1);
    QVERIFY(w.dialogs.errors.isEmpty());

    const QString hint = QStringLiteral("Générations affichées\u00a0: écrivez un nombre entier, par exemple 100");
    QAccessibleInterface *field = focused();
    QCOMPARE(field->text(QAccessible::Name), QStringLiteral("Générations affichées (1\u00a0à\u00a0200)"));
    QCOMPARE(field->text(QAccessible::Description), hint);
    QStringList alerts, focusedNames;
    for (QAccessibleEvent *event : QTestAccessibility::events()) {
        QAccessibleInterface *iface = event->accessibleInterface();
        if (!iface)
            continue;
        if (event->type() == QAccessible::ObjectShow && iface->role() == QAccessible::AlertMessage)
            alerts << iface->text(QAccessible::Name);
        if (event->type() == QAccessible::Focus)
            focusedNames << iface->text(QAccessible::Name);
    }
    QCOMPARE(alerts, QStringList{hint});
    QCOMPARE(focusedNames.value(focusedNames.size() - 1), field->text(QAccessible::Name));
    QVERIFY(namesOf(tree(window.PanelBG), QAccessible::AlertMessage).contains(hint));

    // Its text is selected: typing replaces it, and the hint goes.
    QTest::keyClicks(QApplication::focusWidget(), "50");
    QCOMPARE(field->text(QAccessible::Description), QString());
    QVERIFY(!namesOf(tree(window.PanelBG), QAccessible::AlertMessage).contains(hint));
    press(Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), "0,3");
    QCOMPARE(window.FlashBut->GetVariable(QStringLiteral("f0")), QStringLiteral("0.3"));
    press(Qt::Key_Return);
    QCOMPARE(window.store.numcourbe, 2);
    QCOMPARE(window.nbgen, 50);
    QCOMPARE(window.store.courbes[0][0], 0.3);
    QVERIFY(w.dialogs.errors.isEmpty());
}

// Échap closes the real boxes and the About window.
void AccessibilityTest::escapeClosesBoxes()
{
    int closed = 0;
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] {
        QWidget *box = QApplication::activeModalWidget();
        if (!box || !box->isVisible())
            return;
        QTest::keyClick(box, Qt::Key_Escape);
        if (!box->isVisible())
            ++closed;
    });
    watch.start(50);
    BoxDialogs dialogs;
    dialogs.warning(nullptr, QStringLiteral("Attention"));
    dialogs.error(nullptr, QStringLiteral("Erreur"));
    QDir::setCurrent(kPanels);
    TFormAuteur about;
    about.ShowModal();
    QCOMPARE(closed, 3);
}

// Each cell of the table is the stored value; the copy gives it in full with a decimal comma.
void AccessibilityTest::tableHoldsTheStoredValues()
{
    Windows w;
    SimulationWindow &window = w.derive;
    Windows::activate(window);
    window.FlashBut->SetVariable(QStringLiteral("effectif"), QStringLiteral("7"));
    window.FlashBut->SetVariable(QStringLiteral("nbpop"), QStringLiteral("3"));
    window.Construirelacourbe1Click();
    window.FlashBut->SetVariable(QStringLiteral("nbpop"), QStringLiteral("1"));
    window.FlashBut->SetVariable(QStringLiteral("nbgen"), QStringLiteral("150"));
    window.Construirelacourbe1Click();
    window.Tableaudesvaleurs1->trigger();
    ValuesTableDialog *dialog = window.access().valuesTable();
    QVERIFY(dialog && dialog->isVisible());
    const CurveTableModel &model = *dialog->model();
    const std::vector<int> rows = rowsInOrderMade(window.store);
    QCOMPARE(rows, (std::vector<int>{1, 2, 3, 4}));
    QCOMPARE(model.columnCount(), 5);
    QCOMPARE(model.rowCount(), 151);
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("génération"));
    QCOMPARE(model.headerData(4, Qt::Horizontal, Qt::AccessibleTextRole).toString(),
             QStringLiteral("Dérive génétique — N = 7, f0 = 0,5, 150 générations"));

    const QString all = model.tabSeparated([&] {
        QModelIndexList cells;
        for (int row = 0; row < model.rowCount(); ++row)
            for (int column = 0; column < model.columnCount(); ++column)
                cells << model.index(row, column);
        return cells;
    }());
    QStringList lines = all.split(QLatin1Char('\n'));
    QCOMPARE(lines.takeLast(), QString());
    QCOMPARE(lines.takeFirst().split(QLatin1Char('\t')).size(), 5);
    QCOMPARE(lines.size(), 151);
    for (int g = 0; g <= 150; ++g) {
        const QStringList cells = lines[g].split(QLatin1Char('\t'));
        QCOMPARE(cells[0], QString::number(g));
        for (int c = 1; c < 5; ++c) {
            const int r = rows[size_t(c - 1)];
            if (g > window.store.lastGeneration[r]) {
                QVERIFY(cells[c].isEmpty() && model.index(g, c).data().toString().isEmpty());
                continue;
            }
            const double stored = window.store.courbes[r][g];
            QCOMPARE(QString(cells[c]).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(), stored);
            const double shown = model.index(g, c).data().toString().replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
            QVERIFY(std::abs(shown - stored) <= 0.00005);
        }
    }
    // A part of one column: its cells alone, no heading.
    QCOMPARE(model.tabSeparated({model.index(1, 4), model.index(2, 4)}),
             QString::fromStdString(shortestDecimal(window.store.courbes[4][1], ',') + "\n"
                                    + shortestDecimal(window.store.courbes[4][2], ',') + "\n"));
    dialog->reject();
}

void AccessibilityTest::everyObjectKnowsItsParent_data()
{
    QTest::addColumn<bool>("drift");
    QTest::newRow("selection") << false;
    QTest::newRow("drift") << true;
}

// From the application down, each object names as its parent the one that
// lists it, the panels' items too; from the focused field up, the way leads
// through the window to the application.
void AccessibilityTest::everyObjectKnowsItsParent()
{
    QFETCH(bool, drift);
    Windows w;
    SimulationWindow &window = w.window(drift);
    Windows::activate(window);
    window.Construirelacourbe1Click();  // the results panel filled

    QAccessibleInterface *application = QAccessible::queryAccessibleInterface(qApp);
    const QStringList strays = accessibletree::strayObjects(application);
    QVERIFY2(strays.isEmpty(), qPrintable(strays.join(QLatin1Char('\n'))));

    QTRY_VERIFY(window.FlashBut->quickWidget()->hasFocus());
    QAccessibleInterface *field = focused();
    QCOMPARE(field->text(QAccessible::Name), QStringLiteral("Allèle 1"));
    QVERIFY(tree(qApp).contains(field));  // the panels' items were in the walk
    QList<QAccessibleInterface *> ancestors;
    for (QAccessibleInterface *up = field->parent(); up && ancestors.size() < 100; up = up->parent())
        ancestors << up;
    QVERIFY(ancestors.contains(QAccessible::queryAccessibleInterface(window.FlashBut->quickWidget())));
    QVERIFY(ancestors.contains(QAccessible::queryAccessibleInterface(&window)));
    QCOMPARE(ancestors.last(), application);
}

QTEST_MAIN(AccessibilityTest)
#include "tst_accessibility.moc"
