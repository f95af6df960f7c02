// The selection window's run, driven through in-memory panels.
#include "conversions.h"
#include "memorypanel.h"
#include "numberformat.h"
#include "panellaunch.h"
#include "recordingdialogs.h"
#include "runwarnings.h"
#include "drawingsurface.h"
#include "theoryplot.h"
#include "uprincipale.h"

#include <QAction>
#include <QtTest>

namespace {

struct Selection {
    RecordingDialogs dialogs;
    int tag = 1;
    MemoryPanel controls, results;
    TFormPrincipale window{WindowContext{&tag, nullptr, &dialogs}};

    Selection()
    {
        // The panels are attached before anything is read or written, since the tests see the
        // window's inputs and outputs through them.
        window.attachPanels(&controls, &results);
        window.setDefaults();
        window.store.emptyMemory();
        // With raz set a launch stops after the labels, as runWhileRazWritesOnlyLabels checks, so
        // it is cleared here for launches to publish results.
        window.store.raz = false;
        set("A", "a", "100", "0.5", "1", "1", "1");
    }
    // Changes the texts of the control panel and launches nothing; a test then calls
    // affichecourbeClick or sends "lancer". Values are texts so that malformed ones such as "0,3"
    // can be given. The fields mu12 and mu21 are not touched and stay absent unless a test inserts
    // them.
    void set(const char *n1, const char *n2, const char *nbgen, const char *f0, const char *w11,
             const char *w12, const char *w22)
    {
        const std::pair<const char *, const char *> values[] = {{"nomall1", n1}, {"nomall2", n2}, {"nbgen", nbgen},
                                                                {"f0", f0},      {"w11", w11},    {"w12", w12},
                                                                {"w22", w22}};
        for (const auto &[name, value] : values)
            controls.values[QLatin1String(name)] = QString::fromUtf8(value);
    }
    // A name that was never written reads as an empty string, just like one that was emptied; the
    // writes list tells the two apart.
    QString result(const char *name) const { return results.values.value(QLatin1String(name)); }
};

// The first five names are the labels, the same as kLabels. publishedValues drops them with
// mid(5), so the remaining twelve must stay in the order of its expected columns.
const QStringList kPublishedOrder = {"nom11", "nom12", "nom22", "noma1", "noma2", "fi1",  "fi2",  "fi11", "fi12",
                                     "fi22",  "wi",    "ff1",   "ff2",   "ff11",  "ff12", "ff22", "wf"};
// What a launch has already written when it is refused or fails on a number: the labels go out
// before the numeric checks.
const QStringList kLabels = {"nom11", "nom12", "nom22", "noma1", "noma2"};

} // namespace

// The tests build their windows afresh in each case, so no curve or panel text passes from one to
// the next. Most drive the window through Selection; the last two load real panel files instead.
class SelectionTest : public QObject {
    Q_OBJECT
private slots:
    void publishesInOrder();
    void publishedValues_data();
    void publishedValues();
    void refusals_data();
    void refusals();
    void runWhileRazWritesOnlyLabels();
    void conversionErrorLeavesWhatWasDone();
    void longRunPublishesAtNbgen();
    void resetEmptiesResultsInOrder();
    void commandsReachTheirHandlers();
    void displayOptionRunsAgain();
    void mutationRates_data();
    void mutationRates();
    void theoryShowsEquilibrium_data();
    void theoryShowsEquilibrium();
    void theoryTellsWhereTheCurveGoes_data();
    void theoryTellsWhereTheCurveGoes();
    void panelLaunchesWhatTheProgramReads_data();
    void panelLaunchesWhatTheProgramReads();
    void olderPanelKeepsTheProgramsMessage();
};

void SelectionTest::publishesInOrder()
{
    Selection s;
    s.window.affichecourbeClick();
    QCOMPARE(s.results.writes, kPublishedOrder);
    QCOMPARE(s.result("nom12"), QStringLiteral("A//a :"));
    QCOMPARE(s.result("noma2"), QStringLiteral("a :"));
    // numcourbe starts at 1 and a completed run adds one; the refusal tests rely on it staying at
    // 1.
    QCOMPARE(s.window.store.numcourbe, 2);
    QVERIFY(s.dialogs.warnings.isEmpty());
}

void SelectionTest::publishedValues_data()
{
    QTest::addColumn<QStringList>("inputs");  // nbgen, f0, w11, w12, w22
    QTest::addColumn<QStringList>("expected"); // fi1 fi2 fi11 fi12 fi22 wi ff1 ff2 ff11 ff12 ff22 wf
    QTest::newRow("neutral")
        << QStringList{"37", "0.5", "1", "1", "1"}
        << QStringList{"0.5", "0.5", "0.25", "0.5", "0.25", "1", "0.5", "0.5", "0.25", "0.5", "0.25", "1"};
    // Worked by hand: wi = 0.25 + 0.5 + 0.25 x 0 = 0.75, then ff1 = (0.25 + 0.25) / 0.75 = 0.667
    // and ff11 = 0.667 squared = 0.444. wf is also 0.75: it is the mean fitness that led into the
    // last generation, not the 0.889 that the final frequencies would give.
    QTest::newRow("lethal homozygote, one generation")
        << QStringList{"1", "0.5", "1", "1", "0"}
        << QStringList{"0.5", "0.5", "0.25", "0.5", "0.25", "0.75", "0.667", "0.333", "0.444", "0.444", "0.111", "0.75"};
    // The fitnesses add up to 1, so the zero-sum refusal does not apply, yet the mean is 0.25 -
    // 0.5 + 0.25 = 0. The division by it must end in zeros on the panel, not in infinities or NaN.
    QTest::newRow("zero mean fitness")
        << QStringList{"1", "0.5", "1", "-1", "1"}
        << QStringList{"0.5", "0.5", "0.25", "0.5", "0.25", "0", "0", "0", "0", "0", "0", "0"};
}

void SelectionTest::publishedValues()
{
    QFETCH(QStringList, inputs);
    QFETCH(QStringList, expected);
    Selection s;
    s.set("A", "a", qPrintable(inputs[0]), qPrintable(inputs[1]), qPrintable(inputs[2]), qPrintable(inputs[3]),
          qPrintable(inputs[4]));
    s.window.affichecourbeClick();
    // Skips the five labels; publishesInOrder covers two of them.
    const QStringList names = kPublishedOrder.mid(5);
    QStringList got;
    for (const QString &name : names)
        got << s.results.values.value(name);
    QCOMPARE(got, expected);
}

void SelectionTest::refusals_data()
{
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QString>("warning");
    // The texts the pupil reads, written out here rather than taken from the
    // constants, so that a slip in a constant fails; lines break on a lone CR.
    const QString zeroFitness = QStringLiteral("Les 3 valeurs sélectives sont nulles !\r"
                                               "La simulation n'est pas possible ...");
    const QString singleAllele = QStringLiteral("Il n'y a qu'un seul allèle dans la population\r"
                                                "l'autre ayant une fréquence nulle).\r"
                                                "La simulation n'a pas d'intérêt ...");
    const QString generations = QStringLiteral("Le nombre de générations doit être compris entre 1 et 200.");
    // 1 - 1 + 0 = 0: the refusal looks at the sum, so fitnesses that are not all zero can trigger
    // it too.
    QTest::newRow("zero sum") << QStringList{"100", "0.5", "1", "-1", "0"} << zeroFitness;
    // Two refusals could apply here, and the fitness message must win over the one about a single
    // allele.
    QTest::newRow("all zero, f0 0") << QStringList{"100", "0", "0", "0", "0"} << zeroFitness;
    QTest::newRow("f0 1") << QStringList{"100", "1", "1", "1", "1"} << singleAllele;
    // 0 and 201 lie just outside the accepted range of 1 to 200, one on each side.
    QTest::newRow("nbgen 0") << QStringList{"0", "0.5", "1", "1", "1"} << generations;
    QTest::newRow("nbgen 201") << QStringList{"201", "0.5", "1", "1", "1"} << generations;
    // The huge number is in the f0 column: its square, 1e400, is beyond the largest double, about
    // 1.8e308.
    QTest::newRow("overflow") << QStringList{"100", "1e200", "1", "1", "1"}
                              << QStringLiteral("Avec ces valeurs sélectives, les calculs dépasseraient les limites "
                                                "des nombres de l'ordinateur.\rChoisissez des valeurs sélectives "
                                                "plus petites.");
}

void SelectionTest::refusals()
{
    QFETCH(QStringList, inputs);
    QFETCH(QString, warning);
    Selection s;
    // A marker in row 0, which holds the latest curve. If a refused launch computed into the store
    // before checking, generation 5 would be overwritten.
    s.window.store.courbes[0][5] = 0.123;
    s.set("A", "a", qPrintable(inputs[0]), qPrintable(inputs[1]), qPrintable(inputs[2]), qPrintable(inputs[3]),
          qPrintable(inputs[4]));
    s.window.affichecourbeClick();
    QCOMPARE(s.dialogs.warnings, QStringList{warning});
    QCOMPARE(s.results.writes, kLabels);
    QCOMPARE(s.window.store.numcourbe, 1);
    QCOMPARE(s.window.store.courbes[0][5], 0.123);
    QVERIFY(!s.window.store.holdsCurve(1));
    QCOMPARE(s.window.nbgen, inputs[0].toInt());  // the fields keep what was read

    // After a run, every result stays as that run wrote it.
    Selection ran;
    ran.window.affichecourbeClick();
    // A copy, so the second launch cannot alter it through the panel's own table.
    const QHash<QString, QString> before = ran.results.values;
    // The allele names stay the same on purpose: the labels are rewritten even by a refused
    // launch, and other names would make the comparison below fail.
    ran.set("A", "a", qPrintable(inputs[0]), qPrintable(inputs[1]), qPrintable(inputs[2]), qPrintable(inputs[3]),
            qPrintable(inputs[4]));
    ran.window.affichecourbeClick();
    QCOMPARE(ran.results.values, before);
}

void SelectionTest::runWhileRazWritesOnlyLabels()
{
    Selection s;
    // These inputs are refused with a warning when raz is clear, as in the row "all zero, f0 0".
    // No warning here shows that raz is looked at before the checks.
    s.set("A", "a", "100", "0", "0", "0", "0");
    s.window.store.raz = true;
    s.window.affichecourbeClick();
    QVERIFY(s.dialogs.warnings.isEmpty());
    QCOMPARE(s.results.writes, kLabels);
    QCOMPARE(s.window.store.numcourbe, 1);
    // The fitnesses are still read into the window's fields, although nothing is computed from
    // them.
    QCOMPARE(s.window.w22, 0.0);
}

void SelectionTest::conversionErrorLeavesWhatWasDone()
{
    Selection s;
    // The decimal comma makes f0 unreadable, while the names and nbgen before it are fine. The
    // checks below show how far the launch got: labels written, nbgen read, no curve counted.
    s.set("B", "b", "50", "0,3", "1", "1", "1");
    try {
        // Called directly, the handler lets the exception out to its caller; the panel command
        // further down turns it into an error dialog.
        s.window.affichecourbeClick();
        QFAIL("no error");
    } catch (const EConvertError &e) {
        QCOMPARE(e.message(), QStringLiteral("'0,3' is not a valid floating point value"));
    }
    QCOMPARE(s.results.writes, kLabels);
    QCOMPARE(s.window.nbgen, 50);
    QCOMPARE(s.window.nomall1, QStringLiteral("B"));
    QCOMPARE(s.window.store.numcourbe, 1);

    // From a panel command the error is shown and the window goes on.
    s.controls.send(QStringLiteral("lancer"));
    QCOMPARE(s.dialogs.errors, QStringList{QStringLiteral("'0,3' is not a valid floating point value")});
}

void SelectionTest::longRunPublishesAtNbgen()
{
    Selection s;
    s.set("A", "a", "150", "0.1", "1", "1", "0.9");
    s.window.affichecourbeClick();
    // Row 0 is the latest curve, indexed by generation, so the published final frequency must be
    // its entry 150.
    QCOMPARE(s.result("ff1"), PanelNumber(s.window.store.courbes[0][150]));
    // Row 1 is the stored copy of this first run. A is favoured, so its frequency must still be
    // rising after generation 100; a copy cut short there would fail.
    QVERIFY(s.window.store.courbes[1][150] > s.window.store.courbes[1][100]);
}

void SelectionTest::resetEmptiesResultsInOrder()
{
    Selection s;
    s.window.affichecourbeClick();
    // Forgets the names written by the run, so that the list then holds just what the reset
    // writes.
    s.results.writes.clear();
    s.window.Effacerlescourbesmmorises1Click();
    const QStringList emptied = {"fi11", "fi12", "fi22", "ff11", "ff12", "ff22", "fi1", "fi2", "ff1", "ff2", "wi", "wf"};
    // The results are emptied first, then the labels are written again, in this order.
    QCOMPARE(s.results.writes, emptied + kLabels);
    for (const QString &name : emptied)
        QVERIFY(s.results.values.value(name).isEmpty());
    QVERIFY(s.window.store.raz);
    QCOMPARE(s.window.store.numcourbe, 1);
    QCOMPARE(s.window.store.courbes[0][0], 0.5);  // the latest curve stays in row 0
}

void SelectionTest::commandsReachTheirHandlers()
{
    Selection s;
    s.results.send(QStringLiteral("lancer"));
    QCOMPARE(s.window.store.numcourbe, 2);
    // Command names are case-sensitive, and unknown ones or these numbers after "coche" are passed
    // over without a run.
    for (const char *ignored : {"Lancer", "coche100", "coche0", "inconnu"})
        s.controls.send(QLatin1String(ignored));
    QCOMPARE(s.window.store.numcourbe, 2);
    s.results.send(QStringLiteral("bascule"));  // from the results panel too
    // The window changes the caller's tag through the pointer in its WindowContext.
    QCOMPARE(s.tag, 2);
}

void SelectionTest::displayOptionRunsAgain()
{
    Selection s;
    s.window.affichecourbeClick();
    s.window.raitpais1Click();
    s.window.raitpais1Click();
    // One launch and two clicks make three runs: 1 becomes 2, 3, then 4.
    QCOMPARE(s.window.store.numcourbe, 4);
    QVERIFY(s.window.raitpais1->isChecked());
    // Each run has its own row from 1 up. With equal fitnesses and f0 at 0.5 all three are flat.
    for (int r = 1; r <= 3; ++r)
        QCOMPARE(s.window.store.courbes[r][100], 0.5);
}

void SelectionTest::mutationRates_data()
{
    QTest::addColumn<QStringList>("rates");  // mu12, mu21 ("<none>": no such field)
    QTest::addColumn<QString>("warning");
    QTest::addColumn<QString>("error");
    QTest::newRow("missing") << QStringList{"<none>", "<none>"} << "" << "";
    // Blank texts count as a rate of zero, not as a conversion error.
    QTest::newRow("empty") << QStringList{"", " "} << "" << "";
    QTest::newRow("zeros") << QStringList{"0", "0"} << "" << "";
    QTest::newRow("both ways") << QStringList{"0.01", "0.002"} << "" << "";
    // The upper bound itself is accepted: with mu12 at 1 and mu21 at 0, p falls to 0 after one
    // generation and stays there.
    QTest::newRow("all at once") << QStringList{"1", "0"} << "" << "";
    QTest::newRow("above 1") << QStringList{"1.5", ""} << RunWarnings::kMutationRate << "";
    QTest::newRow("negative") << QStringList{"", "-1e-3"} << RunWarnings::kMutationRate << "";
    QTest::newRow("not a number") << QStringList{"", "abc"} << "" << "'abc' is not a valid floating point value";
}

void SelectionTest::mutationRates()
{
    // Each generation the selection run's update, then (1 - mu12) p + mu21 (1 - p),
    // against a plain loop of both; no rate at all gives the run without
    // mutation bit for bit.
    QFETCH(QStringList, rates);
    QFETCH(QString, warning);
    QFETCH(QString, error);
    Selection plain, s;
    for (Selection *t : {&plain, &s})
        t->set("A", "a", "100", "0.2", "1", "0.9", "0.7");
    for (int i = 0; i < 2; ++i)
        if (rates[i] != "<none>")
            s.controls.values.insert(i == 0 ? "mu12" : "mu21", rates[i]);
    plain.window.affichecourbeClick();
    // Sent as a command, unlike the plain run, so that an unreadable rate ends up in
    // dialogs.errors instead of leaving the test as an exception.
    s.controls.send(QStringLiteral("lancer"));
    QCOMPARE(s.dialogs.warnings, warning.isEmpty() ? QStringList() : QStringList{warning});
    QCOMPARE(s.dialogs.errors, error.isEmpty() ? QStringList() : QStringList{error});
    if (!warning.isEmpty() || !error.isEmpty()) {
        QCOMPARE(s.window.store.numcourbe, 1);
        QCOMPARE(s.results.writes, kLabels);
        return;
    }
    const double mu12 = rates[0].trimmed().isEmpty() || rates[0] == "<none>" ? 0 : rates[0].toDouble();
    const double mu21 = rates[1].trimmed().isEmpty() || rates[1] == "<none>" ? 0 : rates[1].toDouble();
    if (mu12 == 0 && mu21 == 0) {
        // Compared with == because QCOMPARE on doubles allows a small relative difference, which
        // would hide a change in the last bits.
        for (int g = 0; g <= 100; ++g)
            QVERIFY(s.window.store.courbes[0][g] == plain.window.store.courbes[0][g]);
        QCOMPARE(s.results.values, plain.results.values);
        return;
    }
    double p = 0.2;
    for (int g = 1; g <= 100; ++g) {
        const double q = 1 - p;
        // First generation with p = 0.2: 0.184 / 0.776 = 0.2371. With rates 0.01 and 0.002 the
        // next line gives 0.99 x 0.2371 + 0.002 x 0.7629 = 0.2363.
        const double selected = p * (p * 1 + q * 0.9) / (p * p * 1 + 2 * p * q * 0.9 + q * q * 0.7);
        p = (1 - mu12) * selected + mu21 * (1 - selected);
        // A tolerance, since the window may order its operations differently and round otherwise.
        QVERIFY2(std::abs(s.window.store.courbes[0][g] - p) < 1e-12, qPrintable(QString::number(g)));
    }
    QCOMPARE(s.result("ff1"), PanelNumber(p));
}

void SelectionTest::theoryShowsEquilibrium_data()
{
    QTest::addColumn<QStringList>("fitnesses");
    QTest::addColumn<QString>("label");  // empty: no equilibrium, nothing drawn
    // Rows grow downwards, so the level is subtracted from the bottom, 30 + 294: 294 x 2/3 = 196,
    // and 294 x 0.0625 = 18.375 is drawn at 18.
    QTest::addColumn<int>("row");        // y of the level
    // p̂ = (w12 - w22) / (2 w12 - w11 - w22) = 0.4 / 0.6; at 1024 x 748 hauteur is 294.
    QTest::newRow("heterozygote advantage") << QStringList{"0.8", "1", "0.6"} << "équilibre : 0,667" << 30 + 294 - 196;
    // 1/16: a tie, rounded away from zero as at school.
    QTest::newRow("tie") << QStringList{"0.0625", "1", "0.9375"} << "équilibre : 0,063" << 30 + 294 - 18;
    // The denominator 2 x 0.9 - 1 - 0.8 is zero, so there is no level; row 0 is then checked for
    // the absence of a line.
    QTest::newRow("directional") << QStringList{"1", "0.9", "0.8"} << "" << 0;
}

void SelectionTest::theoryShowsEquilibrium()
{
    QFETCH(QStringList, fitnesses);
    QFETCH(QString, label);
    QFETCH(int, row);
    Selection s;
    // The expected rows hold for this size alone, so it is set before the run and the drawing.
    s.window.layoutClientArea(1024, 748);
    s.window.setDefaults();
    s.window.store.raz = false;
    // One generation shown: the curve, which nears p̂, does not cover its line.
    s.set("A", "a", "1", "0.1", qPrintable(fitnesses[0]), qPrintable(fitnesses[1]), qPrintable(fitnesses[2]));
    s.window.affichecourbeClick();
    s.controls.send(QStringLiteral("theorie"));
    // Showing the theory redraws but does not launch another run.
    QCOMPARE(s.window.store.numcourbe, 2);
    const TheoryLayer theory = s.window.theoryLayer();
    QCOMPARE(theory.levelLabel, label);
    const QImage &image = s.window.DXGraph->presentedImage();
    int blue = 0;
    for (int x = 50; x <= 462; ++x)
        blue += image.pixelColor(x, row) == kTheoryColor;
    // Works both ways: of the 413 pixels scanned, more than 200 must have the theory colour when
    // there is a label, and no more than 200 when there is none.
    QCOMPARE(blue > 200, !label.isEmpty());
}

void SelectionTest::theoryTellsWhereTheCurveGoes_data()
{
    QTest::addColumn<QStringList>("fitnesses");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("unstable");
    // The fitnesses fall from w11 to w22, so A wins from any starting frequency strictly between 0
    // and 1.
    QTest::newRow("directional") << QStringList{"1", "0.9", "0.8"}
                                 << "pas d'équilibre intermédiaire : A se fixe" << "";
    QTest::newRow("harmful") << QStringList{"0.8", "0.9", "1"} << "pas d'équilibre intermédiaire : a se fixe" << "";
    // p* = 1/3 and f0 = 0.1 below it: a is fixed.
    QTest::newRow("underdominance") << QStringList{"1", "0.9", "0.95"}
                                    << "pas d'équilibre stable intermédiaire : a se fixe"
                                    << "équilibre instable : 0,333";
    // A stable equilibrium has its own line and label, so neither text is wanted.
    QTest::newRow("heterozygote advantage") << QStringList{"0.8", "1", "0.6"} << "" << "";
    // Equal fitnesses leave the frequency where it is: no allele is fixed, and there is nothing to
    // announce.
    QTest::newRow("neutral") << QStringList{"1", "1", "1"} << "" << "";
}

void SelectionTest::theoryTellsWhereTheCurveGoes()
{
    // Without an equilibrium line the graph says where the curve goes; an
    // unstable equilibrium is labelled as one.
    QFETCH(QStringList, fitnesses);
    QFETCH(QString, note);
    QFETCH(QString, unstable);
    Selection s;
    s.window.layoutClientArea(1024, 748);
    s.window.setDefaults();
    s.window.store.raz = false;
    // The start at 0.1 decides the underdominance row: from above 1/3, A would be fixed instead of
    // a.
    s.set("A", "a", "1", "0.1", qPrintable(fitnesses[0]), qPrintable(fitnesses[1]), qPrintable(fitnesses[2]));
    s.window.affichecourbeClick();
    s.controls.send(QStringLiteral("theorie"));
    const TheoryLayer theory = s.window.theoryLayer();
    QCOMPARE(theory.note, note);
    QCOMPARE(theory.unstableLabel, unstable);
    // The level and its label must come together, or a line would lack its text or a text its
    // line.
    QCOMPARE(theory.unstableLevel.has_value(), !unstable.isEmpty());
}

void SelectionTest::panelLaunchesWhatTheProgramReads_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("nbgen, integer") << "nbgen";
    QTest::newRow("f0, decimal") << "f0";
    QTest::newRow("mu12, optional") << "mu12";
}

// The shipped control panel holds back a launch exactly when the run would
// refuse one of its numbers.
void SelectionTest::panelLaunchesWhatTheProgramReads()
{
    QFETCH(QString, name);
    RecordingDialogs dialogs;
    int tag = 1;
    TFormPrincipale window{WindowContext{&tag, nullptr, &dialogs}};
    // Loads the panels from the source tree, so the test follows the QML as it stands there.
    panellaunch::activate(window, QStringLiteral(BRALUNE_SOURCE_DIR));
    panellaunch::panelLaunchesWhatTheProgramReads(window, dialogs, name);
}

void SelectionTest::olderPanelKeepsTheProgramsMessage()
{
    // Declared before the window so that it is destroyed after it: the directory is deleted with
    // this object, and the panel is loaded from it.
    QTemporaryDir folder;
    RecordingDialogs dialogs;
    int tag = 1;
    TFormPrincipale window{WindowContext{&tag, nullptr, &dialogs}};
    panellaunch::activate(window, panellaunch::folderWithOlderPanel(folder, QStringLiteral("controles.qml")));
    panellaunch::olderPanelKeepsTheProgramsMessage(window, dialogs);
}

// Creates the Qt application object before the tests run; windows cannot be built without one.
QTEST_MAIN(SelectionTest)
#include "tst_selection.moc"
