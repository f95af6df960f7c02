// The drift window's run, driven through in-memory panels and a replayable clock.
#include "hardyweinbergtest.h"
#include "memorypanel.h"
#include "numberformat.h"
#include "panellaunch.h"
#include "driftrun.h"
#include "figure.h"
#include "generations.h"
#include "graphexport.h"
#include "launchtheory.h"
#include "printedgraph.h"
#include "canvas.h"
#include "drawingsurface.h"
#include "randomsource.h"
#include "recordingdialogs.h"
#include "savingover.h"
#include "runwarnings.h"
#include "summarywindow.h"
#include "uderive.h"
#include "noticebanner.h"
#include "wrightfisherchain.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <array>
#include <cmath>
#include <cerrno>
#include <csignal>
#include <sys/resource.h>

namespace {

// Holds everything one launch needs, in an order that matters: members are built top to bottom, so
// dialogs, tag, tick, clock and random exist before window takes their addresses or references,
// and they are destroyed after it. The two lambdas capture this, so a Drift must stay where it was
// built; a copy's clock would still advance the first object's tick.
struct Drift {
    RecordingDialogs dialogs;
    int tag = 2;
    uint64_t tick = 0;
    // Each reading adds 7919 to tick and returns the new value, so the first reading is 7919 and
    // the second 15838. Nothing comes from real time, so the same sequence of launches sees the
    // same readings each time the test runs, and two fresh Drift objects see identical ones. Tests
    // compare tick before and after a step to learn whether the clock was read.
    std::function<uint64_t()> clock = [this] { return tick += 7919; };
    // The lambda looks clock up at the moment of reading. A test can therefore assign d.clock
    // after the window is built and the next launch draws from the new function.
    RandomSource random{[this] { return clock(); }};
    MemoryPanel controls, results;
    // The window gets the address of tag, so tests can read what it leaves there: 1 after the
    // "bascule" command, 0 after quitting, and still 2 after a launch that is merely cancelled.
    TFormDerive window{WindowContext{&tag, nullptr, &dialogs}, random};

    // Leaves a window ready to launch: panels attached, defaults applied, curve memory emptied
    // with the next row at 1, and no reset pending. Clearing raz matters, since with raz set
    // affichecourbeClick reads the fields but computes and records nothing. The last step fills
    // the panel with 100 generations, 50 individuals and a starting frequency of 0.5.
    Drift()
    {
        window.attachPanels(&controls, &results);
        window.setDefaults();
        window.store.emptyMemory();
        window.store.raz = false;
        set("100", "50", "0.5");
    }
    // Replaces the whole map, not just the three named fields, so anything inserted earlier, such
    // as nbpop or migration, is gone afterwards. Call it first and insert the further fields after
    // it. Values are text, exactly as a user would type them, which lets tests pass numbers that
    // are out of range.
    void set(const char *nbgen, const char *effectif, const char *f0)
    {
        controls.values = {{"nomall1", "A"}, {"nomall2", "a"}, {"nbgen", nbgen}, {"effectif", effectif}, {"f0", f0}};
    }
    // Gives a null string both for a result that was not written and, as far as a comparison can
    // tell, for one written empty. Tests that care about the difference look at results.writes
    // instead.
    QString result(const char *name) const { return results.values.value(QLatin1String(name)); }
    // The loss sentence the newest curve calls for, read from the curve alone
    // (empty when neither allele disappears by generation 100).
    QString lossFromCurve() const
    {
        // Starts at generation 1, so a population already fixed at its start is reported as lost
        // at generation 1, as the run words it. Row 0 is the newest curve and holds the frequency
        // of the first allele: 0 means 'A' is gone, 1 means 'a' is gone. The search stops at the
        // first such generation, so the sentence suits runs where a lost allele cannot come back.
        for (int g = 1; g <= 100; ++g) {
            const double p = window.store.courbes[0][g];
            if (p == 0.0 || p == 1.0)
                return QStringLiteral("L'allèle '%1' a disparu à la %2ème génération.").arg(p == 0.0 ? "A" : "a").arg(g);
        }
        return {};
    }
};

// A launch of five populations, ready for the figure, the curves and the summary.
void launchSeveral(Drift &d)
{
    // Five populations of 16 over 20 generations. The population count is inserted after set,
    // which would otherwise discard it.
    d.set("20", "16", "0.5");
    d.controls.values.insert("nbpop", "5");
    d.window.affichecourbeClick();
}

// Saves through the menu item of writer ("figure", "curves") or the summary's
// "Enregistrer…" button, answering the dialogs as d.dialogs says.
void saveThrough(Drift &d, const QString &writer)
{
    // The save dialog's answer must be put in d.dialogs before this is called, because the trigger
    // goes through the whole save. Any writer other than "figure" and "curves" is taken as the
    // summary, which needs a launch of several populations behind it to open.
    if (writer == QLatin1String("figure")) {
        d.window.Enregistrerlegraphique1->trigger();
    } else if (writer == QLatin1String("curves")) {
        d.window.Exporterlescourbes1->trigger();
    } else {
        // The summary is a dialog, so its button can be reached just while it is open. The hook
        // receives the dialog, finds the button by its label and clicks it. It stays installed in
        // d.dialogs after this call and is replaced the next time a summary is saved.
        d.dialogs.opening = [](QDialog &summary) {
            for (QPushButton *button : summary.findChildren<QPushButton *>())
                if (button->text() == QStringLiteral("Enregistrer…"))
                    button->click();
            // The closing is queued instead of called, so it happens when the event loop next
            // turns, after the hook has returned. Passing the dialog as context drops the timer if
            // the dialog is destroyed first.
            QTimer::singleShot(0, &summary, &QDialog::reject);
        };
        d.window.Bilandespopulations1->trigger();
    }
}

// What the error of each writer begins with, before the file's name.
QString failureOf(const QString &writer, const QString &fileName)
{
    // Returns just the opening of the message, up to the colon and space. The caller appends the
    // reason, which depends on how the save failed. The path is given native separators because
    // the messages show it that way.
    const QString message = writer == QLatin1String("figure")
                                ? QStringLiteral("Le graphique n'a pas pu être enregistré dans le fichier « %1 » : ")
                            : writer == QLatin1String("curves")
                                ? QStringLiteral("Les courbes n'ont pas pu être exportées dans le fichier « %1 » : ")
                                : QStringLiteral("Le bilan n'a pas pu être enregistré dans le fichier « %1 » : ");
    return message.arg(QDir::toNativeSeparators(fileName));
}

} // namespace

// Slots run in the order declared here, and a slot ending in _data fills the table that its
// namesake fetches row by row. Nearly all of them build their own Drift, so curves, panels and
// clock start afresh for every row; the two tests of real panel files build a bare window instead.
// A new slot has to be listed under private slots, or Qt Test will not run it.
class DriftWindowTest : public QObject {
    Q_OBJECT
private slots:
    void publishesInOrder();
    void fixedFromTheStart_data();
    void fixedFromTheStart();
    void shortGraphStillReportsGeneration100();
    void lossAtGeneration100();
    void refusals_data();
    void refusals();
    void refusedLaunchKeepsTheResults_data();
    void refusedLaunchKeepsTheResults();
    void absentAlleleArrives_data();
    void absentAlleleArrives();
    void razPathWritesNoNumbers();
    void resetKeepsInitialValues();
    void commands();
    void populationsAreSingleRunsRepeated();
    void populationsField_data();
    void populationsField();
    void tallyOfFixedStarts_data();
    void tallyOfFixedStarts();
    void tallyEmptiedBySingleLaunchAndReset();
    void everyLaunchPathRunsThePopulations();
    void populationsFixAlleleAtItsFrequency();
    void forcesField_data();
    void forcesField();
    void defaultForcesReproduceTheRunDrawForDraw();
    void onlyGenotypeOfFitnessZeroKeepsItsFrequency();
    void cancelRecordsNothing_data();
    void cancelRecordsNothing();
    void requestsDuringALaunchAreDropped();
    void theoryKeptWithTheLaunch_data();
    void theoryKeptWithTheLaunch();
    void tallyDescribesTheDisplayedGeneration();
    void tallyForecastAtTheDisplayedGeneration();
    void exportAndFigureOfALaunch();
    void summaryWindow();
    void savingOverAnExistingFile_data();
    void savingOverAnExistingFile();
    void failedSaveKeepsTheOldFile_data();
    void failedSaveKeepsTheOldFile();
    void summaryProposedInTheSessionFolder();
    void fixationProbabilityPublished_data();
    void fixationProbabilityPublished();
    void theoryOnlyRepaints();
    void theoryOnEveryOutput();
    void panelLaunchesWhatTheProgramReads_data();
    void panelLaunchesWhatTheProgramReads();
    void olderPanelKeepsTheProgramsMessage();
    void seedRefused_data();
    void seedRefused();
    void seedReplaysTheLaunch();
    void migrationAndSizesFields_data();
    void migrationAndSizesFields();
    void fstAndNeOfASmallLaunch();
    void migrationWithoutPartnersIsNoticed();
    void observedGenotypesPublished_data();
    void observedGenotypesPublished();
    void noHardyWeinbergTestOfOneAllele();
    void lossUndoneByMigrationIsSaidSo();
};

void DriftWindowTest::publishesInOrder()
{
    Drift d;
    d.window.affichecourbeClick();
    const QString loss = d.lossFromCurve();
    // dispa is written once, empty, before the run, to clear the sentence of an earlier launch. It
    // is written again after the starting genotypes if this run lost an allele. Whether that
    // happens depends on the draws, so the expected list is built from the curve and not fixed in
    // advance.
    QStringList expected = {"nom11", "nom12", "nom22", "dispa", "fi11", "fi12", "fi22"};
    if (!loss.isEmpty())
        expected << "dispa";
    expected << QStringList{"ff11", "ff12", "ff22", "pfixe", "genff", "genfreq", "freq1", "freq2", "pfixeexact"};
    // writes keeps repeated names and their order, so this catches a result published twice or too
    // early as well as a missing one.
    QCOMPARE(d.results.writes, expected);
    QCOMPARE(d.result("dispa"), loss);
    // Heterozygotes at the start are 2 x 0.5 x 0.5 = 0.5.
    QCOMPARE(d.result("fi12"), QStringLiteral("0.5"));
    // pfixe is published with all its digits, so it is brought to the panel's rounding before it
    // is compared.
    QCOMPARE(PanelNumber(d.result("pfixe").toDouble()), QStringLiteral("0.5"));
    // The curve went to row 1 and the next one will go to row 2. Column 0 of that row is the
    // starting frequency, before any generation is drawn.
    QCOMPARE(d.window.store.numcourbe, 2);
    QCOMPARE(d.window.store.courbes[1][0], 0.5);
}

void DriftWindowTest::fixedFromTheStart_data()
{
    QTest::addColumn<QString>("f0");
    QTest::addColumn<QString>("dispa");
    QTest::addColumn<QStringList>("genotypes");  // fi11 fi12 fi22 ff11 ff12 ff22
    QTest::newRow("f0 0") << "0" << "L'allèle 'A' a disparu à la 1ème génération."
                          << QStringList{"0", "0", "1", "0", "0", "1"};
    QTest::newRow("f0 1") << "1" << "L'allèle 'a' a disparu à la 1ème génération."
                          << QStringList{"1", "0", "0", "1", "0", "0"};
}

void DriftWindowTest::fixedFromTheStart()
{
    QFETCH(QString, f0);
    QFETCH(QString, dispa);
    QFETCH(QStringList, genotypes);
    Drift d;
    // qPrintable's buffer lives until the end of this statement, which is long enough because set
    // turns it into a QString in the map before returning.
    d.set("100", "50", qPrintable(f0));
    d.window.affichecourbeClick();
    QCOMPARE(d.result("dispa"), dispa);
    QStringList got;
    for (const char *name : {"fi11", "fi12", "fi22", "ff11", "ff12", "ff22"})
        got << d.result(name);
    QCOMPARE(got, genotypes);
    // With one allele absent and no mutation or migration, every draw gives the same allele back,
    // so all 101 stored values equal the start exactly.
    for (int g = 0; g <= 100; ++g)
        QCOMPARE(d.window.store.courbes[0][g], f0.toDouble());
}

void DriftWindowTest::shortGraphStillReportsGeneration100()
{
    // A population of 1 fixes within a few generations; the graph shows 20,
    // while the final values describe generation 100.
    Drift d;
    d.set("20", "1", "0.5");
    d.window.affichecourbeClick();
    // Column 100 is read although the graph shows 20 generations: the run is computed to
    // generation 100 whatever shorter length is asked. With two genes at frequency 0.5, the chance
    // of keeping both alleles through a generation is one half, so being still undecided after 100
    // has a chance of 0.5 to the power 100.
    const double last = d.window.store.courbes[0][100];
    QVERIFY(last == 0.0 || last == 1.0);
    QCOMPARE(d.result("ff11"), last == 1.0 ? QStringLiteral("1") : QStringLiteral("0"));
    QCOMPARE(d.result("dispa"), d.lossFromCurve());
    // A single individual carries two genes, so 0, one half and 1 are the possible frequencies.
    // Any other value would mean the draw used the wrong number of genes.
    for (int g = 0; g <= 100; ++g) {
        const double p = d.window.store.courbes[0][g];
        QVERIFY(p == 0.0 || p == 0.5 || p == 1.0);
    }
}

namespace {

// A seed whose two draws below 10000 give `count` genes of allele 1 at p = 0.5.
uint32_t seedDrawing(int count)
{
    // Tries seeds from 0 upward and returns the first that fits. The loop has no other end, so
    // count must be 0, 1 or 2. At one half those come up with chances 1/4, 1/2 and 1/4, so a few
    // seeds are enough.
    for (uint32_t seed = 0;; ++seed) {
        RandomSource source([] { return uint64_t(0); }, seed);
        // Each draw below 5000 out of 10000 counts as one gene of allele 1. The language does not
        // say which of the two calls runs first, but the sum is the same either way.
        const int drawn = (source.drawBelow(10000) < 5000) + (source.drawBelow(10000) < 5000);
        if (drawn == count)
            return seed;
    }
}

} // namespace

void DriftWindowTest::lossAtGeneration100()
{
    // N = 1: both alleles stay for 99 generations, allele 1 is lost at the 100th.
    Drift d;
    // keep gives one gene of each allele, so the frequency stays at 0.5 and the next generation
    // starts from the same point; lose gives none of allele 1, so the frequency drops to 0.
    const uint32_t keep = seedDrawing(1), lose = seedDrawing(0);
    int generation = 0;
    // The generation counter is raised before the comparison, so readings 1 to 99 return keep and
    // the 100th returns lose. This relies on the run reading its clock once per generation and
    // drawing that generation's genes from the reading.
    d.clock = [&] { return uint64_t(++generation < 100 ? keep : lose); };
    d.set("20", "1", "0.5");
    d.window.affichecourbeClick();
    // Confirms the one reading per generation that the scripted clock depends on. If the run read
    // more or less often, the losing seed would fall on another generation and the checks below
    // would describe a different history.
    QCOMPARE(generation, 100);
    QCOMPARE(d.window.store.courbes[0][99], 0.5);
    QCOMPARE(d.window.store.courbes[0][100], 0.0);
    // The graph is asked for 20 generations, yet the sentence names the 100th: the search for a
    // loss covers the full computed history.
    QCOMPARE(d.result("dispa"), QStringLiteral("L'allèle 'A' a disparu à la 100ème génération."));
    QCOMPARE(d.result("ff22"), QStringLiteral("1"));
}

void DriftWindowTest::refusals_data()
{
    QTest::addColumn<QStringList>("inputs");  // nbgen, effectif, f0
    QTest::addColumn<QString>("warning");
    // Each row spoils one field and leaves the other two valid, so the warning can have one cause.
    // The values sit just outside the limits where a limit is being tested: 0 and 201 generations,
    // 0 and 10000001 individuals.
    QTest::newRow("nbgen 0") << QStringList{"0", "50", "0.5"} << RunWarnings::kGenerations;
    QTest::newRow("nbgen 201") << QStringList{"201", "50", "0.5"} << RunWarnings::kGenerations;
    QTest::newRow("effectif 0") << QStringList{"100", "0", "0.5"} << RunWarnings::kPopulation;
    QTest::newRow("effectif negative") << QStringList{"100", "-3", "0.5"} << RunWarnings::kPopulation;
    QTest::newRow("effectif too large") << QStringList{"100", "10000001", "0.5"} << RunWarnings::kPopulation;
    QTest::newRow("f0 negative") << QStringList{"100", "50", "-0.1"} << RunWarnings::kFrequency;
    QTest::newRow("f0 above 1") << QStringList{"100", "50", "1.5"} << RunWarnings::kFrequency;
}

void DriftWindowTest::refusals()
{
    QFETCH(QStringList, inputs);
    QFETCH(QString, warning);
    Drift d;
    d.set(qPrintable(inputs[0]), qPrintable(inputs[1]), qPrintable(inputs[2]));
    d.window.affichecourbeClick();
    QCOMPARE(d.dialogs.warnings, QStringList{warning});
    // The labels and the emptied loss sentence are written before the numbers are checked; nothing
    // after them may be. The memory must not move either: the next row is still 1 and row 1 holds
    // no curve.
    QCOMPARE(d.results.writes, QStringList({"nom11", "nom12", "nom22", "dispa"}));
    QCOMPARE(d.window.store.numcourbe, 1);
    QVERIFY(!d.window.store.holdsCurve(1));
}

void DriftWindowTest::refusedLaunchKeepsTheResults_data()
{
    QTest::addColumn<QStringList>("fields");  // "name=text" as typed
    // The second column separates text that is no number at all from a number outside its limits.
    // The two are refused at different moments, which shows in what happens to the loss sentence.
    QTest::addColumn<bool>("converts");       // false: a value that is no number
    QTest::newRow("f0 above 1") << QStringList{"f0=1.5"} << true;
    QTest::newRow("f0 with a comma") << QStringList{"f0=1,5"} << false;
    QTest::newRow("nbgen 0") << QStringList{"nbgen=0"} << true;
    QTest::newRow("effectif 0") << QStringList{"effectif=0"} << true;
    QTest::newRow("1001 populations") << QStringList{"nbpop=1001"} << true;
    QTest::newRow("migration above 1") << QStringList{"migration=1.5"} << true;
    QTest::newRow("consanguinity in words") << QStringList{"consang=un quart"} << false;
    // A comma does not separate sizes, so "100," is read as one item and fails to convert.
    QTest::newRow("a word in the size list") << QStringList{"effectifs=100, 20"} << false;
    // Two fields change here: the new name is valid and reaches the labels, while the frequency of
    // 2 stops the launch.
    QTest::newRow("new names, f0 above 1") << QStringList{"nomall1=B", "f0=2"} << true;
}

void DriftWindowTest::refusedLaunchKeepsTheResults()
{
    QFETCH(QStringList, fields);
    QFETCH(bool, converts);
    // Five inbred populations of 4 from a seed: every result is written,
    // the tally, F_ST, the observed genotypes and a loss among them.
    Drift d;
    d.set("20", "4", "0.5");
    d.controls.values.insert("nbpop", "5");
    d.controls.values.insert("consang", "0.25");
    // The seed makes this first launch the same on every run of the test. The check just below
    // needs a loss, a test of the genotypes and a fixation index to exist, so another seed, size
    // or consanguinity may give a history without a loss and fail before the refusal is even
    // tried.
    d.controls.values.insert("graine", "7");
    d.controls.send(QStringLiteral("lancer"));
    for (const char *name : {"dispa", "bilan", "fst", "graine", "d", "h", "r", "hw", "ff11", "freq1"})
        QVERIFY2(!d.result(name).isEmpty(), name);
    // A snapshot of every published text, taken before the second launch can touch the panel.
    const QHash<QString, QString> before = d.results.values;
    const int curves = d.window.store.numcourbe;

    // Splits "name=text" at the first equals sign: "f0=1.5" puts "1.5" in f0. The other fields
    // keep the valid values of the first launch, so the refusal comes from the ones listed.
    for (const QString &field : fields)
        d.controls.values.insert(field.section('=', 0, 0), field.section('=', 1));
    d.controls.send(QStringLiteral("lancer"));
    // Exactly one message in total, whether it arrives as a warning for a limit or as an error for
    // text that does not convert.
    QCOMPARE(d.dialogs.warnings.size() + d.dialogs.errors.size(), qsizetype(1));
    QCOMPARE(d.window.store.numcourbe, curves);
    // A value that does not convert leaves the loss sentence emptied, as
    // the run's first step does; the genotype labels are rewritten as typed.
    QHash<QString, QString> expected = before;
    if (!converts)
        expected.insert(QStringLiteral("dispa"), QString());
    // Both labels that contain the first allele change with its name. The third label holds the
    // second allele twice, so it is expected as it was.
    if (fields.contains(QStringLiteral("nomall1=B"))) {
        expected.insert(QStringLiteral("nom11"), QStringLiteral("B//B :"));
        expected.insert(QStringLiteral("nom12"), QStringLiteral("B//a :"));
    }
    // Compares name by name so that a failure says which result changed. The size check after the
    // loop then catches a result that was added.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QVERIFY2(d.results.values.value(it.key()) == it.value(), qPrintable(it.key()));
    QCOMPARE(d.results.values.size(), expected.size());
}

void DriftWindowTest::absentAlleleArrives_data()
{
    QTest::addColumn<QStringList>("fields");  // "name=text" as typed
    QTest::addColumn<bool>("allele1");        // the allele absent at the start
    QTest::addColumn<QString>("means");
    QTest::newRow("mainland brings A") << QStringList{"f0=0", "migration=0.01", "psource=0.5"} << true
                                       << "par migration";
    QTest::newRow("mutation brings A") << QStringList{"f0=0", "mu21=0.001"} << true << "par mutation";
    QTest::newRow("both bring A") << QStringList{"f0=0", "migration=0.01", "psource=0.5", "mu21=0.001"} << true
                                  << "par migration ou par mutation";
    QTest::newRow("mainland brings a") << QStringList{"f0=1", "migration=0.01", "psource=0.5"} << false
                                       << "par migration";
    QTest::newRow("nothing brings A") << QStringList{"f0=0"} << true << "";
    // Migration alone is not enough: a source at frequency 0 sends copies of 'a' alone, so 'A'
    // stays absent and no sentence is due.
    QTest::newRow("a mainland without A") << QStringList{"f0=0", "migration=0.1", "psource=0"} << true << "";
}

void DriftWindowTest::absentAlleleArrives()
{
    QFETCH(QStringList, fields);
    QFETCH(bool, allele1);
    QFETCH(QString, means);
    // The launch is made twice from the same seed, with and without a place for the arrival
    // sentence. The second pass shows that a panel lacking it gets no write there, while the loss
    // sentence and the caption still come out in full.
    for (const bool olderPanel : {false, true}) {
        Drift d;
        d.set("50", "50", "0");
        if (olderPanel)
            d.results.missing << QStringLiteral("arrivee");
        for (const QString &field : fields)
            d.controls.values.insert(field.section('=', 0, 0), field.section('=', 1));
        // A fixed seed keeps the generation of arrival the same in both passes. It also has to let
        // the allele arrive within 100 generations for the rows that expect it.
        d.controls.values.insert("graine", "12");
        d.controls.send(QStringLiteral("lancer"));
        QVERIFY(d.dialogs.warnings.isEmpty() && d.dialogs.errors.isEmpty());
        // The first generation the absent allele shows, read from the curve.
        const double absent = allele1 ? 0.0 : 1.0;
        int arrival = 0;
        // arrival stays 0 when the allele never shows. Otherwise the loop ends at the first
        // generation whose frequency leaves the absent value, so an allele that comes, goes and
        // comes again is dated from its first appearance.
        for (int g = 1; g <= 100 && !arrival; ++g)
            if (d.window.store.courbes[0][g] != absent)
                arrival = g;
        // Ties the table to the curve: an arrival must be seen exactly in the rows that name a
        // means of arrival.
        QCOMPARE(arrival > 0, !means.isEmpty());
        const QString name = allele1 ? QStringLiteral("A") : QStringLiteral("a");
        // An allele that shows at generation 1 was present at the first generation examined, so
        // the run counts no loss there. From generation 2 on, generation 1 still lacked it, and
        // the run speaks of a loss that was undone.
        if (arrival > 1) {
            // The run's own sentence counts the start as a loss at generation 1, undone.
            QCOMPARE(d.result("dispa"), QStringLiteral("L'allèle '%1' a disparu à la 1ème génération, puis est revenu.").arg(name));
        }
        // Builds the sentence from the curve's own date. Generation 1 takes "re" and the others
        // "e", and a date past the 50 generations shown adds that it is off the graph: an arrival
        // at 3 ends in "à la 3e génération.", one at 60 in "à la 60e génération (hors graphique)."
        const QString arrived = arrival == 0 ? QString()
            : QStringLiteral("Absent au départ, l'allèle '%1' est arrivé %2 à la %3%4 génération%5.")
                  .arg(name, means).arg(arrival).arg(arrival == 1 ? "re" : "e")
                  .arg(arrival > 50 ? " (hors graphique)" : "");
        QCOMPARE(d.result("arrivee"), olderPanel ? QString() : arrived);
        // Where no allele arrived, the field is not even written, so the writes of an ordinary
        // launch keep their usual list.
        QCOMPARE(d.results.writes.contains(QStringLiteral("arrivee")), !olderPanel && arrival > 0);
        // The figure's caption says it too.
        const std::string caption = runCaption(*d.window.runs().newest());
        QCOMPARE(caption.find(arrived.toStdString()) != std::string::npos, true);
    }
}

void DriftWindowTest::razPathWritesNoNumbers()
{
    Drift d;
    // Sets by hand the state that clearing the memorised curves leaves behind.
    d.window.store.raz = true;
    d.set("30", "0", "7");  // not checked while a reset is pending
    d.controls.values.insert("nbpop", "0");
    d.window.affichecourbeClick();
    QVERIFY(d.dialogs.warnings.isEmpty());
    // The fields are read into the window, as the next checks show, but the launch stops after the
    // labels and the emptied sentence. A size of 0, a frequency of 7 and 0 populations would each
    // be refused in an ordinary launch; here they pass without a warning and without taking a
    // memory row.
    QCOMPARE(d.results.writes, QStringList({"nom11", "nom12", "nom22", "dispa"}));
    QCOMPARE(d.window.nbgen, 30);
    QCOMPARE(d.window.effectif, 0);
    QCOMPARE(d.window.f0, 7.0);
    QCOMPARE(d.window.nbpop, 0);
    QCOMPARE(d.window.store.numcourbe, 1);
}

void DriftWindowTest::resetKeepsInitialValues()
{
    Drift d;
    d.set("100", "5", "0.3");
    d.window.affichecourbeClick();
    const QString fi11 = d.result("fi11");
    // The starting genotypes follow from 0.3: 0.3 x 0.3 = 0.09 and 2 x 0.3 x 0.7 = 0.42.
    QCOMPARE(fi11, QStringLiteral("0.09"));
    d.window.Effacerlescourbesmmorises1Click();
    QCOMPARE(d.result("fi11"), fi11);
    QCOMPARE(d.result("fi12"), QStringLiteral("0.42"));
    // Results that describe a finished run are emptied with the curves, while the starting
    // genotypes stay because they depend on the typed frequency alone.
    for (const char *emptied : {"ff11", "ff12", "ff22", "wf", "dispa"})
        QVERIFY2(d.result(emptied).isEmpty(), emptied);
    // The reset leaves raz set. A test that wants to launch again afterwards has to clear it, or
    // the launch takes the path that records nothing.
    QVERIFY(d.window.store.raz);
}

void DriftWindowTest::commands()
{
    Drift d;
    // Unknown commands are passed over without a launch or a message, and the match is
    // case-sensitive: "LANCER" does not launch although "lancer" does.
    for (const char *ignored : {"coche100", "coche0", "LANCER"})
        d.controls.send(QLatin1String(ignored));
    QCOMPARE(d.window.store.numcourbe, 1);
    // Sent from the results panel this time: a command is obeyed whichever of the two panels it
    // comes from.
    d.results.send(QStringLiteral("lancer"));
    QCOMPARE(d.window.store.numcourbe, 2);
    d.controls.send(QStringLiteral("bascule"));
    QCOMPARE(d.tag, 1);
}

void DriftWindowTest::populationsAreSingleRunsRepeated()
{
    // The same clock readings: one launch of three populations, and three
    // single launches from a panel without the field. Started at row 9, the
    // populations take rows 9, 10 and 1.
    Drift many, single;
    for (Drift *d : {&many, &single}) {
        d->set("100", "2", "0.5");
        // Starting at row 9 makes three populations cross the end of the memory: 9, 10, then back
        // to 1, leaving 2 as the next row. Both fixtures start there, with clocks that give the
        // same readings.
        d->window.store.numcourbe = 9;
    }
    many.controls.values.insert("nbpop", "3");
    many.window.affichecourbeClick();
    for (int i = 0; i < 3; ++i)
        single.window.affichecourbeClick();

    QCOMPARE(many.window.store.numcourbe, 2);
    QCOMPARE(single.window.store.numcourbe, 2);
    // Row 0 is the newest curve, a copy of the last population's. The values are compared with ==
    // because the same draws in the same order must give the same doubles; any tolerance could
    // hide an extra draw.
    for (int r : {0, 9, 10, 1})
        for (int g = 0; g <= 100; ++g)
            QVERIFY2(many.window.store.courbes[r][g] == single.window.store.courbes[r][g],
                     qPrintable(QStringLiteral("row %1, generation %2").arg(r).arg(g)));
    QVERIFY(!many.window.store.holdsCurve(2));
    for (const char *name : {"fi11", "fi12", "fi22", "dispa", "ff11", "ff12", "ff22"})
        QVERIFY2(many.result(name) == single.result(name), name);
    // Each population's row keeps its own run, loss included, for the CSV headers and captions.
    for (int r : {0, 9, 10, 1}) {
        // A row's record is optional. The address is taken just when there is one, so an empty row
        // gives a null pointer and a named failure below instead of reading a value that does not
        // exist.
        const RunRecord *a = many.window.runs().rows[r] ? &*many.window.runs().rows[r] : nullptr;
        const RunRecord *b = single.window.runs().rows[r] ? &*single.window.runs().rows[r] : nullptr;
        QVERIFY2(a && b, qPrintable(QStringLiteral("row %1").arg(r)));
        QCOMPARE(runCaption(*a), runCaption(*b));
    }

    // The tally counts the three histories by their last generation.
    int fixed = 0, lost = 0;
    for (int r : {9, 10, 1}) {
        fixed += many.window.store.courbes[r][100] == 1.0;
        lost += many.window.store.courbes[r][100] == 0.0;
    }
    // The theoretical shares follow from the size of 2. Variation shrinks by a quarter per
    // generation, and 0.75 to the power 100 is about 3 in 10 million million, so at generation 100
    // the populations are split evenly between the two alleles to the digit shown.
    QCOMPARE(many.result("bilan"), QStringLiteral("Sur 3 populations, à la 100e génération : l'allèle 'A' est fixé dans %1, perdu dans %2 ; "
                                                  "les deux allèles restent présents dans %3. Théorie exacte (chaîne de Markov) "
                                                  "à cette génération : fixé dans 50,0 %, perdu dans 50,0 % ; "
                                                  "à terme, 'A' fixé dans 50,0 %.")
                                       .arg(fixed).arg(lost).arg(3 - fixed - lost));
    QVERIFY(single.result("bilan").isEmpty());
    // A launch of one population has no tally, and with no earlier tally to clear the field is not
    // written at all.
    QVERIFY(!single.results.writes.contains("bilan"));
}

void DriftWindowTest::populationsField_data()
{
    QTest::addColumn<QStringList>("inputs");  // f0, nbpop ("<none>": the panel has no such field)
    QTest::addColumn<QString>("warning");
    QTest::addColumn<QString>("error");
    // 0 stands for a launch that was refused, whether by a warning or by an error.
    QTest::addColumn<int>("populations");     // memory rows taken
    QTest::newRow("missing") << QStringList{"0.5", "<none>"} << "" << "" << 1;
    QTest::newRow("empty") << QStringList{"0.5", ""} << "" << "" << 1;
    QTest::newRow("blank") << QStringList{"0.5", "  "} << "" << "" << 1;
    QTest::newRow("1") << QStringList{"0.5", "1"} << "" << "" << 1;
    QTest::newRow("10") << QStringList{"0.5", "10"} << "" << "" << 10;
    QTest::newRow("0") << QStringList{"0.5", "0"} << RunWarnings::kPopulations << "" << 0;
    QTest::newRow("1001") << QStringList{"0.5", "1001"} << RunWarnings::kPopulations << "" << 0;
    QTest::newRow("negative") << QStringList{"0.5", "-2"} << RunWarnings::kPopulations << "" << 0;
    // Both fields are out of range here, and the frequency's warning wins. The "f0 read first" row
    // shows the same order for text that does not convert.
    QTest::newRow("f0 refused first") << QStringList{"2", "1001"} << RunWarnings::kFrequency << "" << 0;
    QTest::newRow("abc") << QStringList{"0.5", "abc"} << "" << "'abc' is not a valid integer value" << 0;
    QTest::newRow("decimal") << QStringList{"0.5", "2.5"} << "" << "'2.5' is not a valid integer value" << 0;
    QTest::newRow("f0 read first") << QStringList{"x", "abc"} << "" << "'x' is not a valid floating point value" << 0;
}

void DriftWindowTest::populationsField()
{
    QFETCH(QStringList, inputs);
    QFETCH(QString, warning);
    QFETCH(QString, error);
    QFETCH(int, populations);
    Drift d;
    d.set("100", "5", qPrintable(inputs[0]));
    if (inputs[1] != "<none>")
        d.controls.values.insert("nbpop", inputs[1]);
    d.controls.send(QStringLiteral("lancer"));

    QCOMPARE(d.dialogs.warnings, warning.isEmpty() ? QStringList() : QStringList{warning});
    QCOMPARE(d.dialogs.errors, error.isEmpty() ? QStringList() : QStringList{error});
    // Maps the count to the next free row: a refusal leaves 1, one population gives 2, and ten
    // fill the memory and come round to 1 again.
    QCOMPARE(d.window.store.numcourbe, populations % 10 + 1);
    for (int r = 1; r <= 10; ++r)
        QCOMPARE(d.window.store.holdsCurve(r), r <= populations);
    if (populations == 1) {
        // Exactly the single run's messages, with no tally.
        const QString loss = d.lossFromCurve();
        QStringList expected = {"nom11", "nom12", "nom22", "dispa", "fi11", "fi12", "fi22"};
        if (!loss.isEmpty())
            expected << "dispa";
        expected << QStringList{"ff11", "ff12", "ff22", "pfixe", "genff", "genfreq", "freq1", "freq2", "pfixeexact"};
        QCOMPARE(d.results.writes, expected);
        QCOMPARE(d.result("dispa"), loss);
    } else if (populations == 0) {
        QVERIFY(!d.results.writes.contains("bilan"));
        QVERIFY(!d.results.writes.contains("fi11"));
    } else {
        QVERIFY(d.result("bilan").startsWith(QStringLiteral("Sur 10 populations, à la 100e génération : ")));
    }
}

void DriftWindowTest::tallyOfFixedStarts_data()
{
    QTest::addColumn<QString>("f0");
    QTest::addColumn<QString>("bilan");
    // Nothing is left to chance when an allele is absent from the start, so the whole tally can be
    // written out, counts and theory alike.
    QTest::newRow("f0 0") << "0"
                          << "Sur 10 populations, à la 100e génération : l'allèle 'A' est fixé dans 0, perdu dans 10 ; "
                             "les deux allèles restent présents dans 0. "
                             "Théorie exacte (chaîne de Markov) à cette génération : fixé dans 0,0 %, "
                             "perdu dans 100,0 % ; à terme, 'A' fixé dans 0,0 %.";
    QTest::newRow("f0 1") << "1"
                          << "Sur 10 populations, à la 100e génération : l'allèle 'A' est fixé dans 10, perdu dans 0 ; "
                             "les deux allèles restent présents dans 0. "
                             "Théorie exacte (chaîne de Markov) à cette génération : fixé dans 100,0 %, "
                             "perdu dans 0,0 % ; à terme, 'A' fixé dans 100,0 %.";
}

void DriftWindowTest::tallyOfFixedStarts()
{
    QFETCH(QString, f0);
    Drift d;
    d.set("100", "50", qPrintable(f0));
    d.controls.values.insert("nbpop", "10");
    d.window.affichecourbeClick();
    QTEST(d.result("bilan"), "bilan");
    QCOMPARE(d.result("dispa"), f0 == "0" ? QStringLiteral("L'allèle 'A' a disparu à la 1ème génération.")
                                          : QStringLiteral("L'allèle 'a' a disparu à la 1ème génération."));
    // The tally and its three counts come between the final genotypes and the displayed
    // frequencies. Looking at the last 13 writes leaves out the second loss sentence and
    // everything before it.
    QCOMPARE(d.results.writes.mid(d.results.writes.size() - 13),
             QStringList({"ff11", "ff12", "ff22", "pfixe", "genff", "bilan", "nbfixe", "nbperdu", "nbpresent",
                          "genfreq", "freq1", "freq2", "pfixeexact"}));
}

void DriftWindowTest::tallyEmptiedBySingleLaunchAndReset()
{
    Drift d;
    d.controls.values.insert("nbpop", "4");
    d.window.affichecourbeClick();
    QVERIFY(!d.result("bilan").isEmpty());
    d.controls.values.insert("nbpop", "1");
    d.window.affichecourbeClick();
    QVERIFY(d.result("bilan").isEmpty());
    // Four rows for the first launch and one for the second, starting from row 1, make row 6 the
    // next. The single launch clears the old tally, which would otherwise seem to describe it.
    QCOMPARE(d.window.store.numcourbe, 6);

    d.controls.values.insert("nbpop", "4");
    d.window.affichecourbeClick();
    QVERIFY(!d.result("bilan").isEmpty());
    d.window.Effacerlescourbesmmorises1Click();
    QVERIFY(d.result("bilan").isEmpty());
    QVERIFY(d.result("ff11").isEmpty());

    // A launch refused by a warning leaves the tally of the earlier one.
    d.window.store.raz = false;
    // raz had to be cleared first, since the reset above left it set and this launch would then
    // have produced no tally to keep.
    d.window.affichecourbeClick();
    const QString tally = d.result("bilan");
    d.controls.values.insert("nbpop", "1001");
    d.window.affichecourbeClick();
    QCOMPARE(d.dialogs.warnings, QStringList{RunWarnings::kPopulations});
    QCOMPARE(d.result("bilan"), tally);
}

void DriftWindowTest::everyLaunchPathRunsThePopulations()
{
    Drift d;
    d.controls.values.insert("nbpop", "3");
    // Changing a display option draws the graph again through a launch, so it takes three rows
    // like the launch command does. The rows then go 1, 4, 7, 10.
    d.window.raitpais1Click();
    QCOMPARE(d.window.store.numcourbe, 4);
    d.window.Construirelacourbe1->trigger();  // Ctrl+Enter
    QCOMPARE(d.window.store.numcourbe, 7);
    d.window.Plusieurscourbes1->trigger();
    QCOMPARE(d.window.store.numcourbe, 10);
    // From row 10 the next three populations take rows 10, 1 and 2, which leaves 3.
    d.window.Graphiquesurfondblanc1Click();
    QCOMPARE(d.window.store.numcourbe, 3);
    QVERIFY(d.result("bilan").startsWith(QStringLiteral("Sur 3 populations")));
}

void DriftWindowTest::populationsFixAlleleAtItsFrequency()
{
    // N = 10, f0 = 0.3: allele 1 ends fixed in 30 % of the populations where
    // one allele is gone. The tally of each launch of ten agrees with the ten
    // memory rows it filled.
    constexpr int launches = 300;
    Drift d;
    uint32_t reading = 2024;
    // Successive counter values are scrambled so that neighbouring readings give unrelated seeds,
    // while the whole experiment stays repeatable from 2024.
    d.clock = [&] { return uint64_t(RandomSource::scramble(reading++)); };
    d.set("100", "10", "0.3");
    d.controls.values.insert("nbpop", "10");
    // Captures the fixed, lost and still varying counts in that order. The final full stop of the
    // pattern ends the third number, before the sentence of theory.
    const QRegularExpression counts(QStringLiteral("fixé dans (\\d+), perdu dans (\\d+) ; .* présents dans (\\d+)\\."));
    int fixed = 0, ended = 0;
    for (int launch = 0; launch < launches; ++launch) {
        d.window.affichecourbeClick();
        int rowsFixed = 0, rowsLost = 0;
        // Ten populations fill all ten rows, so the memory holds exactly this launch and nothing
        // older. Column 100 is the generation tallied, because 100 generations are displayed.
        for (int r = 1; r <= 10; ++r) {
            rowsFixed += d.window.store.courbes[r][100] == 1.0;
            rowsLost += d.window.store.courbes[r][100] == 0.0;
        }
        const QRegularExpressionMatch match = counts.match(d.result("bilan"));
        QVERIFY2(match.hasMatch(), qPrintable(d.result("bilan")));
        QCOMPARE(match.captured(1).toInt(), rowsFixed);
        QCOMPARE(match.captured(2).toInt(), rowsLost);
        QCOMPARE(match.captured(3).toInt(), 10 - rowsFixed - rowsLost);
        fixed += rowsFixed;
        ended += rowsFixed + rowsLost;
    }
    // With 20 genes, variation falls by a twentieth per generation, and 0.95 to the power 100 is
    // about 0.006. Nearly all 3000 populations must therefore have lost an allele; the 2 % margin
    // leaves room for the few that have not.
    QVERIFY(ended > launches * 10 * 0.98);
    const double share = double(fixed) / ended;
    // The tolerance is four standard errors. With nearly 3000 decided populations, the square root
    // of 0.21 / 3000 is about 0.0084, so the share must lie within about 0.033 of 0.3.
    QVERIFY2(std::abs(share - 0.3) < 4 * std::sqrt(0.3 * 0.7 / ended),
             qPrintable(QStringLiteral("allele 1 fixed in %1 of populations").arg(share)));
}

void DriftWindowTest::forcesField_data()
{
    // w11 w12 w22 mu12 mu21 ("<none>": the panel has no such field)
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<QString>("error");
    const QStringList none = {"<none>", "<none>", "<none>", "<none>", "<none>"};
    QTest::newRow("missing") << none << "" << "";
    QTest::newRow("empty") << QStringList{"", " ", "", "", ""} << "" << "";
    // The rate of 1 is the upper limit and is still accepted, as is a single fitness of 0 in the
    // next row.
    QTest::newRow("selection and mutation") << QStringList{"1.2", "1.1", "1", "0.001", "1"} << "" << "";
    QTest::newRow("one fitness 0") << QStringList{"0", "1", "1", "0", "0"} << "" << "";
    QTest::newRow("negative fitness") << QStringList{"1", "-0.5", "1", "0", "0"} << RunWarnings::kNegativeFitness << "";
    // With all three fitnesses at 0 no genotype could leave offspring whatever the frequency, so
    // this is refused, unlike one or two zeros.
    QTest::newRow("three zeros") << QStringList{"0", "0", "0", "", ""} << RunWarnings::kZeroFitness << "";
    QTest::newRow("rate above 1") << QStringList{"", "", "", "1.5", ""} << RunWarnings::kMutationRate << "";
    QTest::newRow("negative rate") << QStringList{"", "", "", "", "-0.1"} << RunWarnings::kMutationRate << "";
    // Two fields are wrong at once; the fitness is reported and the rate is not mentioned.
    QTest::newRow("fitness before rate") << QStringList{"-1", "", "", "2", ""} << RunWarnings::kNegativeFitness << "";
    QTest::newRow("comma") << QStringList{"", "0,9", "", "", ""} << "" << "'0,9' is not a valid floating point value";
    QTest::newRow("rate not a number") << QStringList{"", "", "", "", "x"} << "" << "'x' is not a valid floating point value";
}

void DriftWindowTest::forcesField()
{
    QFETCH(QStringList, inputs);
    QFETCH(QString, warning);
    QFETCH(QString, error);
    Drift d;
    const char *names[] = {"w11", "w12", "w22", "mu12", "mu21"};
    for (int i = 0; i < 5; ++i)
        if (inputs[i] != "<none>")
            d.controls.values.insert(QLatin1String(names[i]), inputs[i]);
    d.controls.send(QStringLiteral("lancer"));

    QCOMPARE(d.dialogs.warnings, warning.isEmpty() ? QStringList() : QStringList{warning});
    QCOMPARE(d.dialogs.errors, error.isEmpty() ? QStringList() : QStringList{error});
    const bool ran = warning.isEmpty() && error.isEmpty();
    QCOMPARE(d.window.store.numcourbe, ran ? 2 : 1);
    QCOMPARE(d.window.store.holdsCurve(1), ran);
    if (!ran) {
        QCOMPARE(d.results.writes, QStringList({"nom11", "nom12", "nom22", "dispa"}));
        return;
    }
    // A field that is missing or blank stands for the neutral value: 1 for a fitness, 0 for a
    // mutation rate. Under these values the forces change nothing.
    const Forces expected{inputs[0].trimmed().isEmpty() || inputs[0] == "<none>" ? 1 : inputs[0].toDouble(),
                          inputs[1].trimmed().isEmpty() || inputs[1] == "<none>" ? 1 : inputs[1].toDouble(),
                          inputs[2].trimmed().isEmpty() || inputs[2] == "<none>" ? 1 : inputs[2].toDouble(),
                          inputs[3].trimmed().isEmpty() || inputs[3] == "<none>" ? 0 : inputs[3].toDouble(),
                          inputs[4].trimmed().isEmpty() || inputs[4] == "<none>" ? 0 : inputs[4].toDouble()};
    const Forces &read = d.window.forces;
    // Comparing the five numbers as one array needs no equality operator on Forces. They can be
    // compared exactly because both sides come from the same text.
    QCOMPARE((std::array{read.w11, read.w12, read.w22, read.mu12, read.mu21}),
             (std::array{expected.w11, expected.w12, expected.w22, expected.mu12, expected.mu21}));
}

void DriftWindowTest::defaultForcesReproduceTheRunDrawForDraw()
{
    // A panel without the fields, one showing the defaults, and the run
    // without forces, from the same clock readings: the same curves.
    Drift without, defaults;
    for (const char *name : {"w11", "w12", "w22"})
        defaults.controls.values.insert(QLatin1String(name), "1");
    for (const char *name : {"mu12", "mu21"})
        defaults.controls.values.insert(QLatin1String(name), "0");
    uint64_t tick = 0;
    // Steps by 7919 like the fixture's clock, so the three runs see the same readings as long as
    // they read equally often.
    RandomSource plain([&tick] { return tick += 7919; });
    // Five launches in a row from clocks that keep advancing: one extra reading or draw in any of
    // the three would put it out of step, and the later curves would differ even if the first
    // agreed.
    for (int run = 0; run < 5; ++run) {
        without.window.affichecourbeClick();
        defaults.window.affichecourbeClick();
        // A fresh store per run is enough, because row 0 receives the newest curve and is the row
        // compared.
        CurveStore store;
        store.numcourbe = 1;
        runDrift(100, 50, 0.5, plain, store);
        for (int g = 0; g <= 100; ++g) {
            QCOMPARE(without.window.store.courbes[0][g], store.courbes[0][g]);
            QCOMPARE(defaults.window.store.courbes[0][g], store.courbes[0][g]);
        }
    }
    QCOMPARE(defaults.results.writes, without.results.writes);
    QCOMPARE(defaults.results.values, without.results.values);
}

void DriftWindowTest::onlyGenotypeOfFitnessZeroKeepsItsFrequency()
{
    // Allele 1 fixed, its homozygote of fitness 0: the mean fitness is 0 and
    // selection has nothing to compare. The population keeps its frequency
    // (a fixed allele stays fixed), with no warning and no undefined value;
    // mutation from allele 1 then brings allele 2 back.
    Drift d;
    d.set("100", "50", "1");
    d.controls.values.insert("w11", "0");
    d.window.affichecourbeClick();
    QVERIFY(d.dialogs.warnings.isEmpty());
    for (int g = 0; g <= 100; ++g)
        QCOMPARE(d.window.store.courbes[0][g], 1.0);
    QCOMPARE(d.result("dispa"), QStringLiteral("L'allèle 'a' a disparu à la 1ème génération."));

    // Selection still has nothing to compare in generation 1, but mutation takes the frequency
    // from 1 to 0.9 before the 100 genes are drawn. The chance of drawing no copy of allele 2 is
    // 0.9 to the power 100, about 3 in 100000. From then on carriers of allele 2 have the
    // advantage. A division by the mean fitness of 0 would show up here as a value that is not
    // finite.
    d.controls.values.insert("mu12", "0.1");
    d.window.affichecourbeClick();
    for (int g = 1; g <= 100; ++g)
        QVERIFY2(std::isfinite(d.window.store.courbes[0][g]) && d.window.store.courbes[0][g] < 1, qPrintable(QString::number(g)));
}

namespace {

// Pixels of the theory's blue in an image.
int theoryPixels(const QImage &image)
{
    // Counts exact matches of the colour. Pixels blended with the background at the edge of a line
    // do not count, so callers ask for none at all or for more than 100, not for a precise number.
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixelColor(x, y) == kTheoryColor;
    return n;
}

} // namespace

void DriftWindowTest::fixationProbabilityPublished_data()
{
    QTest::addColumn<QStringList>("inputs");  // effectif, f0, w11, w12, w22, mu12
    QTest::addColumn<QString>("pfixe");
    QTest::addColumn<QString>("forecast");    // the bilan's last sentence for ten populations at generation 100
    // Where the exact chain exists (2N <= 1000), its own absorption
    // probability, and its shares at the generation tallied.
    QTest::newRow("neutral") << QStringList{"50", "0.3", "", "", "", ""} << "0.3"
                             << "Théorie exacte (chaîne de Markov) à cette génération : fixé dans 9,3 %, "
                                "perdu dans 45,5 % ; à terme, 'A' fixé dans 30,0 %.";
    // Each copy of allele 1 is worth one hundredth of fitness, and that small advantage lifts its
    // chance of fixation from the neutral 0.2 to 0.234 in a population of ten.
    QTest::newRow("additive") << QStringList{"10", "0.2", "1", "0.99", "0.98", ""} << "0.234"
                              << "Théorie exacte (chaîne de Markov) à cette génération : fixé dans 23,1 %, "
                                 "perdu dans 76,4 % ; à terme, 'A' fixé dans 23,4 %.";
    // Kimura's diffusion value says 84.1 % and 15.4 % here.
    QTest::newRow("selection, N 10") << QStringList{"10", "0.5", "1.2", "1.1", "1", ""} << "0.862"
                                     << "Théorie exacte (chaîne de Markov) à cette génération : fixé dans 86,1 %, "
                                        "perdu dans 13,7 % ; à terme, 'A' fixé dans 86,2 %.";
    // 0.005 is one gene among the 200 of 100 individuals. Even with a clear advantage the new
    // allele is lost far more often than not, and most losses come early: 82.4 % by generation
    // 100.
    QTest::newRow("new favoured mutation") << QStringList{"100", "0.005", "1.2", "1.1", "1", ""} << "0.176"
                                           << "Théorie exacte (chaîne de Markov) à cette génération : fixé dans "
                                              "13,0 %, perdu dans 82,4 % ; à terme, 'A' fixé dans 17,6 %.";
    // Above, Kimura's approximation, said to be one, with the digits that count.
    QTest::newRow("harmful, large") << QStringList{"10000", "0.3", "0.9", "0.95", "1", ""} << "0"
                                    << "Théorie (approximation de Kimura) : à terme, 'A' fixé dans 0,0 % "
                                       "des populations.";
    // Without selection, f0 itself is exact at any N (Kimura 1962).
    QTest::newRow("new mutation") << QStringList{"1000", "0.0005", "", "", "", ""} << "0.001"
                                  << "Théorie exacte (dérive neutre) : à terme, 'A' fixé dans 0,05 % "
                                     "des populations.";
    // Its 200000 genes are far beyond the 1000 the exact chain accepts. No share at the displayed
    // generation is given then, just the eventual one.
    QTest::newRow("neutral, large") << QStringList{"100000", "0.5", "", "", "", ""} << "0.5"
                                    << "Théorie exacte (dérive neutre) : à terme, 'A' fixé dans 50,0 % "
                                       "des populations.";
    // With mutation no eventual fixation is stated: pfixe, its exactness and the sentence of
    // theory are all expected to be empty.
    QTest::newRow("mutation") << QStringList{"50", "0.3", "", "", "", "0.01"} << "" << "";
}

void DriftWindowTest::fixationProbabilityPublished()
{
    QFETCH(QStringList, inputs);
    QFETCH(QString, pfixe);
    QFETCH(QString, forecast);
    Drift d;
    d.set("100", qPrintable(inputs[0]), qPrintable(inputs[1]));
    const char *names[] = {"w11", "w12", "w22", "mu12"};
    // The first two inputs went into set, so the four forces start at index 2. Blank ones keep
    // their neutral values.
    for (int i = 0; i < 4; ++i)
        d.controls.values.insert(QLatin1String(names[i]), inputs[i + 2]);
    d.controls.values.insert("nbpop", "10");
    d.window.affichecourbeClick();
    // Written in full; to the thousandth here.
    QCOMPARE(d.result("pfixe").isEmpty() ? QString() : PanelNumber(d.result("pfixe").toDouble()), pfixe);
    // Exact, but where the value is Kimura's approximation.
    QCOMPARE(d.result("pfixeexact"), pfixe.isEmpty() ? QString()
                                     : forecast.contains(QStringLiteral("Kimura")) ? QStringLiteral("0")
                                                                                    : QStringLiteral("1"));
    const QString bilan = d.result("bilan");
    // The theory is the last sentence of the tally, after a full stop and a space. When none is
    // due, the word must not occur anywhere, in either case.
    if (forecast.isEmpty())
        QVERIFY2(!bilan.contains(QStringLiteral("théorie"), Qt::CaseInsensitive), qPrintable(bilan));
    else
        QVERIFY2(bilan.endsWith(QStringLiteral(". ") + forecast), qPrintable(bilan));
}

void DriftWindowTest::theoryOnlyRepaints()
{
    // Flipping "Courbe théorique", by the panel command or the menu, repaints
    // the graph with or without the theory: no clock reading, no memory row,
    // no result written.
    Drift d;
    // Gives the graph an area to paint in, since this test compares its images. The defaults, the
    // cleared raz and the typed values are then set again so that the launch runs as it does from
    // a new fixture.
    d.window.layoutClientArea(1024, 748);
    d.window.setDefaults();
    d.window.store.raz = false;
    d.set("100", "20", "0.3");
    d.window.affichecourbeClick();
    QVERIFY(!d.window.Courbethorique1->isChecked());
    const QImage without = d.window.DXGraph->presentedImage();
    QCOMPARE(theoryPixels(without), 0);
    // Copies the whole store, so a change in any row can be seen afterwards.
    const CurveStore before = d.window.store;
    const uint64_t tick = d.tick;
    // Forgets the writes of the launch, so the list can be checked for being empty after the
    // option has been flipped twice.
    d.results.writes.clear();

    d.controls.send(QStringLiteral("theorie"));
    QVERIFY(d.window.Courbethorique1->isChecked());
    QVERIFY(theoryPixels(d.window.DXGraph->presentedImage()) > 100);
    d.window.Courbethorique1->trigger();  // the menu
    QVERIFY(!d.window.Courbethorique1->isChecked());
    // Image equality asks more than an absence of blue: the graph has to return to the same
    // pixels, curves and labels included.
    QCOMPARE(d.window.DXGraph->presentedImage(), without);

    QCOMPARE(d.tick, tick);
    QCOMPARE(d.window.store.numcourbe, before.numcourbe);
    // Treats the two-dimensional array as one run of doubles; its size in bytes divided by that of
    // a double is the number of elements, so unused rows are compared too.
    QVERIFY(std::equal(&before.courbes[0][0], &before.courbes[0][0] + sizeof before.courbes / sizeof(double),
                       &d.window.store.courbes[0][0]));
    QVERIFY(d.results.writes.isEmpty());
}

void DriftWindowTest::theoryOnEveryOutput()
{
    // Ticked, the theory is in the saved figure and on the printed page too;
    // a flat line at f0 = 0.5 for neutral drift, the infinite population's
    // rising curve under selection.
    Drift d;
    d.window.layoutClientArea(1024, 748);
    d.window.setDefaults();
    d.window.store.raz = false;
    d.window.affichecourbeClick();
    // Checked before the option is ticked, so that the blue found afterwards can come from the
    // theory alone.
    QCOMPARE(theoryPixels(figureImage(d.window.figureInput())), 0);
    d.window.Courbethorique1Click();
    QVERIFY(theoryPixels(figureImage(d.window.figureInput())) > 100);

    const TheoryLayer neutral = d.window.theoryLayer();
    // 101 points, for generations 0 to 100. Neutral drift has no direction, so the expected
    // frequency stays where it began.
    QCOMPARE(neutral.curve, std::vector<double>(101, 0.5));
    QCOMPARE(neutral.spread.size(), size_t(101));
    // Each entry of spread is two standard deviations for its generation, taken here at the last
    // one.
    QCOMPARE(neutral.spread[100], 2 * driftStandardDeviation(0.5, 50, 100));

    // w22 is not given and counts as 1, which is why the expected forces below are 1.2, 1.1 and 1.
    // The band belongs to neutral drift, so under selection it is expected to be empty.
    d.controls.values.insert("w11", "1.2");
    d.controls.values.insert("w12", "1.1");
    d.window.affichecourbeClick();
    const TheoryLayer selected = d.window.theoryLayer();
    QVERIFY(selected.spread.empty());
    QCOMPARE(selected.curve, deterministicCurve(Forces{1.2, 1.1, 1, 0, 0}, 0.5, 100));

    QImage page(850, 1100, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        // The canvas is confined to this block so that it is destroyed, and its drawing on the
        // page finished, before the pixels are counted.
        Canvas canvas(&page);
        const PrintedGraphInput input{d.window.store, 100, true, false, QStringLiteral("A"), 1, d.window.theoryLayer()};
        drawPrintedPage(canvas, page.size(), input);
    }
    QVERIFY(theoryPixels(page) > 100);
}

void DriftWindowTest::cancelRecordsNothing_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Annuler") << "button";
    QTest::newRow("quitting") << "quit";
    QTest::newRow("during the theory") << "theory";
}

void DriftWindowTest::cancelRecordsNothing()
{
    // A launch cancelled while it reads its clock (the computation then starts
    // cancelled), by its button or by the window closing as SIGTERM closes it,
    // or once its populations are drawn, while the progress says its theory
    // is computed (the chain of 2N = 998 genes over 200 generations, then its
    // absorption): store, rows, runs, results and the last launch stay as
    // they were.
    QFETCH(QString, how);
    const bool quit = how == QLatin1String("quit");
    Drift d;
    d.controls.values.insert("nbpop", "3");
    d.window.affichecourbeClick();
    // What a cancelled launch must leave alone: the store is copied, and the last launch is
    // remembered by its pointer, so a replacement with equal content would still be noticed.
    const CurveStore before = d.window.store;
    const auto launchBefore = d.window.lastLaunch();
    const QStringList writesBefore = d.results.writes;
    const auto resultsBefore = d.results.values;

    bool cancelled = false;
    QTimer watch;
    if (how == QLatin1String("theory")) {
        // Parameters no other launch asks: eventualFixation keeps its last answers.
        d.set("200", "499", "0.37");
        // set has just dropped the population count, so it is given again. 998 genes stay within
        // the chain's limit of 1000 but make its computation long enough to be caught in progress.
        d.controls.values.insert("nbpop", "4");
        // Finds the moment by the progress dialog's text, the one outward sign that the drawing is
        // over and the theory has begun. If that text changes, nothing is cancelled and the check
        // after the launch fails.
        QObject::connect(&watch, &QTimer::timeout, [&] {
            const auto *progress = d.window.findChild<QProgressDialog *>();
            if (!cancelled && progress && progress->labelText() == QStringLiteral("Calcul de la théorie…")) {
                cancelled = true;
                d.window.stop();
            }
        });
        // A zero interval makes the timer fire whenever the launch lets events through.
        watch.start(0);
    } else {
        d.set("100", "40", "0.3");
        d.controls.values.insert("nbpop", "20");
        // Acts on the first reading alone, from inside the launch itself. It still returns a
        // normal reading afterwards, so the launch goes on until it notices the request. Later
        // readings just advance the clock.
        d.clock = [&] {
            if (!cancelled) {
                cancelled = true;
                if (quit)
                    d.window.Quitter1Click();
                else
                    d.window.stop();
            }
            return uint64_t(d.tick += 7919);
        };
    }
    d.window.affichecourbeClick();
    // Without this the test could pass on a launch that simply finished before the cancellation
    // came.
    QVERIFY(cancelled);
    QVERIFY(!d.window.busy());
    QCOMPARE(d.window.store.numcourbe, before.numcourbe);
    for (int r = 0; r < CurveStore::kRows; ++r)
        for (int g = 0; g < CurveStore::kColumns; ++g)
            QVERIFY(d.window.store.courbes[r][g] == before.courbes[r][g]);
    QCOMPARE(d.window.lastLaunch(), launchBefore);
    // Looks at the writes made since the first launch. The labels and sentences may be written
    // again, but none of the genotype numbers.
    for (const char *name : {"fi11", "fi12", "fi22", "ff11", "ff12", "ff22"})
        QVERIFY2(!d.results.writes.mid(writesBefore.size()).contains(QLatin1String(name)), name);
    QCOMPARE(d.results.values, resultsBefore);  // the tally and dispa shown again
    // Quitting leaves 0 in the shared tag; a cancelled launch leaves it untouched. In both cases
    // the menu must be usable again.
    QCOMPARE(d.tag, quit ? 0 : 2);
    QVERIFY(d.window.raitpais1->isEnabled());
}

void DriftWindowTest::requestsDuringALaunchAreDropped()
{
    // Run again (panel or menu) and a display option while a launch reads its
    // clock: nothing waits behind the launch, which alone is recorded.
    Drift d;
    d.controls.values.insert("nbpop", "4");
    int readings = 0;
    bool menuDisabled = false;
    // The first reading happens in the middle of the launch, which is when the other requests are
    // made. They are tried once, since a launch that wrongly started here would read the clock as
    // well.
    d.clock = [&] {
        if (readings++ == 0) {
            d.controls.send(QStringLiteral("lancer"));
            d.window.affichecourbeClick();
            menuDisabled = !d.window.Construirelacourbe1->isEnabled() && !d.window.raitpais1->isEnabled()
                           && !d.window.Effacerlescourbesmmorises1->isEnabled();
            // The action is disabled at this point, so the trigger must not change its tick; the
            // test finds it still ticked and enabled again at the end.
            d.window.raitpais1->trigger();
        }
        return uint64_t(d.tick += 7919);
    };
    d.window.affichecourbeClick();
    // One reading for each of the 100 generations of each of the four populations. A nested or
    // waiting launch would add another 400 and move the next row from 5 to 9.
    QCOMPARE(readings, 4 * 100);
    QCOMPARE(d.window.store.numcourbe, 5);
    QVERIFY(menuDisabled);
    QVERIFY(d.window.raitpais1->isChecked());
    QVERIFY(d.window.raitpais1->isEnabled());
}

void DriftWindowTest::tallyForecastAtTheDisplayedGeneration()
{
    // Buri's flies, 107 populations of 16 from 1/2 shown over 19 generations:
    // the theory beside the count is the chain's at generation 19, the
    // eventual half apart.
    Drift d;
    d.set("19", "16", "0.5");
    d.controls.values.insert("nbpop", "107");
    d.window.affichecourbeClick();
    // From one half the two alleles are interchangeable, so the shares fixed and lost must be
    // equal: 11.7 % each by generation 19, with the rest still varying.
    QVERIFY2(d.result("bilan").endsWith(QStringLiteral(
                 ". Théorie exacte (chaîne de Markov) à cette génération : fixé dans 11,7 %, "
                 "perdu dans 11,7 % ; à terme, 'A' fixé dans 50,0 %.")),
             qPrintable(d.result("bilan")));
    QCOMPARE(PanelNumber(d.result("pfixe").toDouble()), QStringLiteral("0.5"));
}

void DriftWindowTest::tallyDescribesTheDisplayedGeneration()
{
    // N = 20 shown over 20 generations: the tally, the counts and the
    // sentence describe generation 20, the one the graph ends on; ff…
    // still describe generation 100.
    Drift d;
    d.set("20", "20", "0.5");
    d.controls.values.insert("nbpop", "107");
    d.window.affichecourbeClick();
    // The reference points into the launch the window keeps as its last one. It is used up before
    // the single launch at the end of this test, which replaces that launch.
    const DriftTrajectories &t = d.window.lastLaunch()->trajectories;
    QCOMPARE(t.populations(), 107);
    const DriftTally at20 = t.tallyAt(20);
    QCOMPARE(d.result("nbfixe"), QString::number(at20.fixed));
    QCOMPARE(d.result("nbperdu"), QString::number(at20.lost));
    QCOMPARE(d.result("nbpresent"), QString::number(at20.bothPresent));
    QVERIFY(d.result("bilan").startsWith(QStringLiteral("Sur 107 populations, à la 20e génération : ")));
    QCOMPARE(d.result("genff"), QStringLiteral("100"));
    // The allele frequencies the graph ends on: the last population's at generation 20.
    QCOMPARE(d.result("genfreq"), QStringLiteral("20"));
    // Populations are counted from 0 here, so 106 is the last of the 107. The second frequency is
    // one minus the same value, so that the pair on the panel adds up to 1.
    QCOMPARE(d.result("freq1"), ShortestPanelNumber(t.at(106, 20)));
    QCOMPARE(d.result("freq2"), ShortestPanelNumber(1 - t.at(106, 20)));
    QCOMPARE(d.result("pfixeexact"), QStringLiteral("1"));
    // The last ten populations are the memory rows, the 107th the newest curve.
    for (int g = 0; g <= 100; ++g)
        QVERIFY(d.window.store.courbes[0][g] == t.at(106, g));
    // A single launch afterwards empties the counts.
    d.controls.values.insert("nbpop", "1");
    d.window.affichecourbeClick();
    for (const char *name : {"bilan", "nbfixe", "nbperdu", "nbpresent"})
        QVERIFY2(d.result(name).isEmpty(), name);
}

void DriftWindowTest::theoryKeptWithTheLaunch_data()
{
    QTest::addColumn<QString>("nbgen");
    QTest::addColumn<QString>("effectif");
    QTest::addColumn<QString>("f0");
    QTest::addColumn<QString>("nbpop");
    QTest::addColumn<QStringList>("more");  // further panel variables, name=value
    QTest::newRow("Buri") << "19" << "16" << "0.5" << "107" << QStringList{};
    QTest::newRow("selection") << "30" << "10" << "0.3" << "20" << QStringList{"w11=1.2", "w12=1.1"};
    // 501 individuals carry 1002 genes, just over the chain's limit, so the theory has to do
    // without it. Its 150 generations also reach past the usual 100.
    QTest::newRow("above the chain") << "150" << "501" << "0.2" << "5" << QStringList{"w12=0.99", "w22=0.98"};
    QTest::newRow("mutation") << "100" << "20" << "0.5" << "10" << QStringList{"mu12=0.01"};
    QTest::newRow("mainland") << "60" << "50" << "0.5" << "10" << QStringList{"migration=0.1", "psource=0.8"};
    QTest::newRow("islands") << "60" << "50" << "0.5" << "10" << QStringList{"migration=0.01"};
    QTest::newRow("bottleneck") << "60" << "1000" << "0.5" << "10" << QStringList{"goulot=4", "debutgoulot=10"};
    QTest::newRow("consanguinity") << "40" << "10" << "0.5" << "10" << QStringList{"consang=0.25"};
    // One population keeps a curve and a forecast but no summary, which compares populations with
    // one another.
    QTest::newRow("one population") << "100" << "50" << "0.5" << "1" << QStringList{};
}

void DriftWindowTest::theoryKeptWithTheLaunch()
{
    // The theory kept with a launch is, number for number, what the window,
    // the graph and the summary computed for themselves before: the curve
    // and band, the chain, the eventual fixation, the forecast stepped to
    // the generation shown, and the summary's table at every generation and
    // its series. The theory layer draws the curve kept.
    QFETCH(QString, nbgen);
    QFETCH(QString, effectif);
    QFETCH(QString, f0);
    QFETCH(QString, nbpop);
    QFETCH(QStringList, more);
    Drift d;
    d.set(qPrintable(nbgen), qPrintable(effectif), qPrintable(f0));
    d.controls.values.insert("nbpop", nbpop);
    for (const QString &setting : std::as_const(more))
        d.controls.values.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));
    d.window.affichecourbeClick();
    const std::shared_ptr<const LaunchHistory> launch = d.window.lastLaunch();
    // Everything below reads through this pointer, so a launch that kept no theory stops the test
    // here.
    QVERIFY(launch && launch->theory);
    const LaunchTheory &kept = *launch->theory;
    const RunRecord &run = launch->run;
    const int generations = launch->trajectories.generations();

    // Computed afresh from the launch's own record, not from the panel, and compared with the copy
    // that was kept.
    const DriftTheoryCurve curve = driftTheoryCurve(run, generationsFor(run.nbgen));
    QCOMPARE(kept.curve.curve, curve.curve);
    QCOMPARE(kept.curve.spread, curve.spread);
    QCOMPARE(kept.curve.level, curve.level);
    QCOMPARE(kept.curve.levelLabel, curve.levelLabel);
    QCOMPARE(kept.curve.note, curve.note);
    // Ticks the option before reading the layer, so the layer can be compared with the kept curve
    // as it is drawn.
    d.window.Courbethorique1Click();
    QCOMPARE(d.window.theoryLayer().curve, curve.curve);
    QCOMPARE(d.window.theoryLayer().spread, curve.spread);

    const ChainDistributions chain = chainDistributions(run, generations);
    QVERIFY(kept.chain == chain);
    const std::optional<FixationOutlook> fixation = statedFixation(run);
    // The kept fixation and the forecast exist exactly when a fixation probability can be stated.
    // With mutation, for instance, both are expected to be absent.
    QCOMPARE(kept.fixation.has_value(), fixation.has_value());
    QCOMPARE(kept.forecast.has_value(), fixation.has_value());
    if (fixation) {
        QCOMPARE(kept.fixation->probability, fixation->probability);
        QCOMPARE(kept.fixation->exact, fixation->exact);
        QCOMPARE(kept.forecast->eventual.probability, fixation->probability);
        // The window stepped a chain of its own to the generation shown.
        QCOMPARE(kept.forecast->atGeneration.has_value(), 2 * run.effectif <= WrightFisherChain::kMaxGenes);
        // Starts a chain at f0 and steps it once per displayed generation, so 19 displayed
        // generations take 19 steps. The shares it then holds are the ones the tally quotes.
        // Beyond the chain's size there is no such part and nothing to compare.
        if (kept.forecast->atGeneration) {
            WrightFisherChain stepped(run.effectif, run.f0, run.forces);
            for (int t = 0; t < run.nbgen; ++t)
                stepped.step();
            QCOMPARE(kept.forecast->atGeneration->fixed, stepped.shareFixed());
            QCOMPARE(kept.forecast->atGeneration->lost, stepped.shareLost());
        }
    }

    // A single population has no tables, and the checks that follow index into them, so the test
    // ends here for that row.
    if (launch->trajectories.populations() < 2) {
        QVERIFY(kept.summary.tables.empty());
        return;
    }
    // The summary stops at the displayed generation, or at the last computed one if that comes
    // first. Counting generation 0, this makes last + 1 tables: 20 for the row of 19 generations.
    const int last = std::min(run.nbgen, generations);
    QCOMPARE(kept.summary.lastShown, last);
    QCOMPARE(kept.summary.tables.size(), size_t(last + 1));
    for (int g = 0; g <= last; ++g) {
        const SummaryTable direct = summaryTable({*launch, g, &chain, fixation});
        QCOMPARE(kept.summary.tables[size_t(g)].generation, g);
        // Tables are compared through their full text description, which also shows the difference
        // when one is found.
        QCOMPARE(summaryDescription(kept.summary.tables[size_t(g)], true), summaryDescription(direct, true));
    }
    // A null pointer tells the series that there is no chain to calculate from, as in the row of
    // 501 individuals.
    const std::vector<SeriesGroup> series = summarySeries(*launch, chain.empty() ? nullptr : &chain, last);
    QCOMPARE(kept.summary.series.size(), series.size());
    // NaN where no value: equal as missing.
    const auto same = [](const std::vector<double> &a, const std::vector<double> &b) {
        // NaN is not equal to itself, so a plain comparison would reject two series that both lack
        // a value at the same generation. Passing both ends of both ranges also makes a difference
        // in length count as a difference.
        return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                          [](double x, double y) { return x == y || (std::isnan(x) && std::isnan(y)); });
    };
    for (size_t i = 0; i < series.size(); ++i) {
        QCOMPARE(kept.summary.series[i].name, series[i].name);
        QVERIFY(same(kept.summary.series[i].measured, series[i].measured));
        QVERIFY(same(kept.summary.series[i].calculated, series[i].calculated));
        QCOMPARE(kept.summary.series[i].level, series[i].level);
    }
}

void DriftWindowTest::exportAndFigureOfALaunch()
{
    // One single run, then 12 populations whose last ten fill rows 2..10
    // and 1, then 9 more in rows 2..10: the CSV has the earlier launch's last
    // population (row 1), then every population of the last launch; the
    // figure's legend and tally say so.
    Drift d;
    d.window.affichecourbeClick();
    d.set("20", "16", "0.5");
    d.controls.values.insert("nbpop", "12");
    d.window.affichecourbeClick();
    d.controls.values.insert("nbpop", "9");
    d.window.affichecourbeClick();

    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("courbes.csv"));
    QVERIFY(d.window.graphExport().exportCurvesTo(file));
    QFile csv(file);
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QStringList header = QString::fromUtf8(csv.readLine()).mid(1).trimmed().split(QLatin1Char(';'));
    // The generation column, the one population left from the earlier launch, and the nine of the
    // last launch. The twelve are down to one because the nine took the other rows.
    QCOMPARE(header.size(), 1 + 1 + 9);
    QCOMPARE(header[1], QStringLiteral("Population 12 sur 12 — Dérive génétique — N = 16, f0 = 0,5, 20 générations"));
    QCOMPARE(header[2], QStringLiteral("Population 1 sur 9 — Dérive génétique — N = 16, f0 = 0,5, 20 générations"));
    QVERIFY(header[10].startsWith(QStringLiteral("Population 9 sur 9 — ")));

    const FigureInput figure = d.window.figureInput();
    QCOMPARE(figure.newestLabel, QStringLiteral("population 9 sur 9"));
    QCOMPARE(figure.earlierLabel, QStringLiteral("autres populations du même lancement"));
    // The figure carries the beginning of the panel's tally, so the two must start with the same
    // words and counts.
    QVERIFY(d.result("bilan").startsWith(figure.tally));
}

void DriftWindowTest::summaryWindow()
{
    // Buri's setting. Before a launch of several populations the summary
    // only explains itself; after one, the panel command and Ctrl+B open it
    // on the last displayed generation, its slider moves the histogram, it
    // saves like the graph and Échap closes it.
    Drift d;
    d.set("19", "16", "0.5");
    int opened = 0;
    // Runs each time the summary opens, so the same checks cover the panel's command and the menu.
    // The cast holds because the summary is the one dialog opened through this hook in the test.
    d.dialogs.opening = [&](QDialog &shown) {
        auto &summary = static_cast<SummaryWindow &>(shown);
        ++opened;
        QCOMPARE(summary.windowTitle(), QStringLiteral("Bilan des populations"));
        QCOMPARE(summary.generation(), 19);
        // 500 is past the end and is held at 19, the last displayed generation, where the window
        // already stood.
        summary.setGeneration(500);
        QCOMPARE(summary.generation(), 19);
        summary.setGeneration(7);
        QCOMPARE(summary.generation(), 7);
        QVERIFY(!summary.image().isNull());
        QTemporaryDir folder;
        QVERIFY(summary.saveAs(folder.filePath(QStringLiteral("bilan.svg"))));
        QVERIFY(QFileInfo(folder.filePath(QStringLiteral("bilan.svg"))).size() > 1000);
        // The key is sent once the event loop turns, after the hook has returned, so the dialog is
        // closed by its own handling of Escape.
        QTimer::singleShot(0, &summary, [&summary] { QTest::keyClick(&summary, Qt::Key_Escape); });
    };
    d.controls.send(QStringLiteral("bilan"));
    QCOMPARE(opened, 0);
    // Asked for too early, the summary gives one warning and opens no dialog.
    QCOMPARE(d.dialogs.warnings.size(), 1);

    // 1000 populations is the largest number accepted; 1001 is refused elsewhere in these tests.
    d.controls.values.insert("nbpop", "1000");
    d.window.affichecourbeClick();
    d.controls.send(QStringLiteral("bilan"));
    QCOMPARE(d.window.Bilandespopulations1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_B));
    d.window.Bilandespopulations1->trigger();
    QCOMPARE(opened, 2);
}

void DriftWindowTest::panelLaunchesWhatTheProgramReads_data()
{
    QTest::addColumn<QString>("name");
    // One field for each way a value is read: required or optional, whole or decimal, and a list.
    QTest::newRow("effectif, integer") << "effectif";
    QTest::newRow("nbpop, optional integer") << "nbpop";
    QTest::newRow("w22, optional") << "w22";
    QTest::newRow("migration, optional decimal") << "migration";
    QTest::newRow("goulot, optional integer") << "goulot";
    QTest::newRow("effectifs, list of sizes") << "effectifs";
    QTest::newRow("consang, optional decimal") << "consang";
}

// The shipped control panel holds back a launch exactly when the run would
// refuse one of its numbers.
void DriftWindowTest::panelLaunchesWhatTheProgramReads()
{
    QFETCH(QString, name);
    RecordingDialogs dialogs;
    int tag = 2;
    // A constant clock will do, as the test is about whether a launch starts and not about the
    // history it draws.
    RandomSource random{[] { return uint64_t(7); }};
    TFormDerive window{WindowContext{&tag, nullptr, &dialogs}, random};
    // Loads the real panel files from the source folder, whose path the build supplies. The
    // in-memory panels could not serve here, since the rule tested lives in the panel itself.
    panellaunch::activate(window, QStringLiteral(BRALUNE_SOURCE_DIR));
    panellaunch::panelLaunchesWhatTheProgramReads(window, dialogs, name);
}

void DriftWindowTest::olderPanelKeepsTheProgramsMessage()
{
    // Declared first so that it is destroyed last: the window still uses the panel copied into
    // this folder while it is being taken down.
    QTemporaryDir folder;
    RecordingDialogs dialogs;
    int tag = 2;
    RandomSource random{[] { return uint64_t(7); }};
    TFormDerive window{WindowContext{&tag, nullptr, &dialogs}, random};
    panellaunch::activate(window, panellaunch::folderWithOlderPanel(folder, QStringLiteral("controles_derive.qml")));
    panellaunch::olderPanelKeepsTheProgramsMessage(window, dialogs);
}

void DriftWindowTest::savingOverAnExistingFile_data()
{
    // The writer, the name typed (the first filter stays chosen), the files
    // already there, the answer to a question; then the file written and
    // whether that file was asked about.
    QTest::addColumn<QString>("writer");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("asked");
    QTest::newRow("summary, suffix added, exists, Non") << "summary" << "bilan" << QStringList{"bilan.png"} << false << "bilan.png" << true;
    QTest::newRow("summary, suffix added, exists, Oui") << "summary" << "bilan" << QStringList{"bilan.png"} << true << "bilan.png" << true;
    // The extension is recognised whatever its case and is kept as typed, so nothing is added to
    // the name.
    QTest::newRow("summary, typed extension, exists, Non") << "summary" << "bilan.SVG" << QStringList{"bilan.SVG"} << false << "bilan.SVG" << true;
    // The question has to concern the file that will be written. "bilan" exists, but the name
    // becomes "bilan.png", which does not, so nothing is asked and "bilan" must survive.
    QTest::newRow("summary, only the name as typed exists") << "summary" << "bilan" << QStringList{"bilan"} << false << "bilan.png" << false;
    // A final dot is no extension: it is replaced by the full suffix instead of giving two dots,
    // and the resulting file does exist.
    QTest::newRow("summary, a final dot") << "summary" << "bilan." << QStringList{"bilan.png"} << false << "bilan.png" << true;
    QTest::newRow("figure, suffix added, exists, Non") << "figure" << "figure" << QStringList{"figure.png"} << false << "figure.png" << true;
    QTest::newRow("figure, suffix added, exists, Oui") << "figure" << "figure" << QStringList{"figure.png"} << true << "figure.png" << true;
    QTest::newRow("curves, suffix added, exists, Non") << "curves" << "courbes" << QStringList{"courbes.csv"} << false << "courbes.csv" << true;
    QTest::newRow("curves, suffix added, exists, Oui") << "curves" << "courbes" << QStringList{"courbes.csv"} << true << "courbes.csv" << true;
    // An extension the writer does not know stays part of the name, so "courbes.txt" becomes
    // "courbes.txt.csv". The existing text file is a different file and is neither asked about nor
    // touched.
    QTest::newRow("curves, a foreign extension kept, ours added") << "curves" << "courbes.txt" << QStringList{"courbes.txt"} << false << "courbes.txt.csv" << false;
}

void DriftWindowTest::savingOverAnExistingFile()
{
    QFETCH(QString, writer);
    QFETCH(QString, typed);
    QFETCH(QStringList, existing);
    QFETCH(bool, answer);
    QFETCH(QString, written);
    QFETCH(bool, asked);
    Drift d;
    launchSeveral(d);
    // Sets up the existing files in a folder of its own and remembers their content as old. It has
    // to outlive the save and the checks, which read the files back.
    const SavingOver over(existing);
    d.dialogs.saveAnswer = over.path(typed);
    d.dialogs.replaceAnswer = answer;
    saveThrough(d, writer);
    QCOMPARE(d.dialogs.saveTitles.size(), 1);
    over.check(d.dialogs, written, answer, asked);
    // A failed comparison inside check returns from check alone. Without this test the function
    // would go on to read a file that may be missing or wrong.
    if (QTest::currentTestFailed())
        return;
    const QByteArray result = over.contentOf(written);
    // Content that differs from the old one means the file was replaced. A picture must then be a
    // complete PNG that can be decoded, not just some new bytes.
    if (result != over.old && written.endsWith(QLatin1String(".png")))
        QVERIFY(!QImage::fromData(result, "PNG").isNull());
}

void DriftWindowTest::failedSaveKeepsTheOldFile_data()
{
    // The writer, the name typed and the file it settles on, which exists:
    // with sizeLimit a file the process may not write larger than 512 bytes
    // (the write fails half way), otherwise a folder.
    QTest::addColumn<QString>("writer");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("sizeLimit");
    for (const char *writer : {"summary", "figure", "curves"}) {
        // qstrcmp returns 0 for equal strings, so curves get .csv and the two pictures .png. The
        // name typed has no extension; the writer adds it and lands on the obstacle.
        const QString extension = qstrcmp(writer, "curves") == 0 ? QStringLiteral(".csv") : QStringLiteral(".png");
        QTest::addRow("%s, the write fails half way", writer) << writer << "fichier" << "fichier" + extension << true;
        QTest::addRow("%s, a folder in the file's place", writer) << writer << "dossier" << "dossier" + extension << false;
    }
}

void DriftWindowTest::failedSaveKeepsTheOldFile()
{
    QFETCH(QString, writer);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QFETCH(bool, sizeLimit);
    Drift d;
    launchSeveral(d);
    const SavingOver over(sizeLimit ? QStringList{written} : QStringList{});
    const QString target = over.path(written);
    // A folder bearing the very name the save settles on, which no file can replace.
    if (!sizeLimit)
        QVERIFY(QDir(over.folder.path()).mkdir(written));
    d.dialogs.saveAnswer = over.path(typed);
    d.dialogs.replaceAnswer = true;

    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Passing the size limit sends SIGXFSZ, which ends the process by default. Ignored, it lets
    // the write fail with EFBIG instead, and that is the error whose text is expected below.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    if (sizeLimit) {
        rlimit small = saved;
        // Lowers the soft limit and leaves the hard one alone, so the process can raise it again
        // without special rights. Both pictures and curves exceed 512 bytes, so the write stops
        // part way.
        small.rlim_cur = 512;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    }
    saveThrough(d, writer);
    // The limit applies to every file the process writes, the test log included, so it is lifted
    // right after the save and before any result is checked.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    QCOMPARE(d.dialogs.replaceQuestions.size(), sizeLimit ? 1 : 0);  // a folder is not replaced: nothing asked
    if (sizeLimit) {
        // The system's own reason, not an unknown error from a short write.
        QCOMPARE(d.dialogs.errors, QStringList{failureOf(writer, target) + QStringLiteral("l'écriture a échoué (")
                                               + qt_error_string(EFBIG) + QStringLiteral(").")});
        // The old content must be there byte for byte, although the user agreed to replace it:
        // agreement counts once the new file is complete.
        QCOMPARE(over.contentOf(written), over.old);
    } else {
        QCOMPARE(d.dialogs.errors, QStringList{failureOf(writer, target) + QStringLiteral("un dossier porte déjà ce nom.")});
        QVERIFY(QFileInfo(target).isDir());
    }
    // No half-written or temporary file is left beside it.
    QCOMPARE(QDir(over.folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{written});
}

void DriftWindowTest::summaryProposedInTheSessionFolder()
{
    // The summary proposes a file of its own, stamped like the figure's, in
    // the folder the session saved to last (a figure's too), else the pictures.
    Drift d;
    // With no answer prepared the dialog counts as cancelled. It still records the folder
    // proposed, which is the starting folder for the comparison below, since nothing has been
    // saved yet.
    d.window.Enregistrerlegraphique1->trigger();  // a first dialog, cancelled
    launchSeveral(d);
    saveThrough(d, QStringLiteral("summary"));
    QCOMPARE(d.dialogs.saveTitles.constLast(), QStringLiteral("Enregistrer le bilan"));
    QCOMPARE(d.dialogs.offeredFilters, figureFilters());
    QCOMPARE(QFileInfo(d.dialogs.proposedPaths.constLast()).absolutePath(),
             QFileInfo(d.dialogs.proposedPaths.constFirst()).absolutePath());
    const QString proposed = QFileInfo(d.dialogs.proposedPaths.constLast()).fileName();
    // Fixed name, then date and time to the minute, as in bilan-populations-2024-05-17-09h30.png.
    // The pattern checks the shape and not the moment.
    QVERIFY2(QRegularExpression(QStringLiteral("^bilan-populations-\\d{4}-\\d\\d-\\d\\d-\\d\\dh\\d\\d\\.png$"))
                 .match(proposed).hasMatch(),
             qPrintable(proposed));

    // Two separate folders show which save was the last. The figure goes to the first, so the
    // summary proposes the first; the summary goes to the second, so the next figure proposes the
    // second.
    QTemporaryDir figures, summaries;
    d.dialogs.saveAnswer = figures.filePath(QStringLiteral("figure"));
    d.window.Enregistrerlegraphique1->trigger();
    d.dialogs.saveAnswer = summaries.filePath(QStringLiteral("bilan"));
    saveThrough(d, QStringLiteral("summary"));
    QCOMPARE(QFileInfo(d.dialogs.proposedPaths.constLast()).absolutePath(), QDir(figures.path()).absolutePath());
    QVERIFY(QFile::exists(summaries.filePath(QStringLiteral("bilan.png"))));
    d.window.Enregistrerlegraphique1->trigger();
    QCOMPARE(QFileInfo(d.dialogs.proposedPaths.constLast()).absolutePath(), QDir(summaries.path()).absolutePath());
}

void DriftWindowTest::seedRefused_data()
{
    QTest::addColumn<QString>("graine");
    // The limits are 1 and 999 999 999, and the first two rows lie just outside them. Unlike the
    // other number fields, text that is no whole number gives this same warning and not a
    // conversion error.
    QTest::newRow("0") << "0";
    QTest::newRow("1 000 000 000") << "1000000000";
    QTest::newRow("decimal") << "12.5";
    QTest::newRow("negative") << "-4";
    QTest::newRow("word") << "quatre";
}

void DriftWindowTest::seedRefused()
{
    QFETCH(QString, graine);
    Drift d;
    d.controls.values.insert("graine", graine);
    d.window.affichecourbeClick();
    QCOMPARE(d.dialogs.warnings,
             QStringList{QStringLiteral("La graine doit être un nombre entier compris entre 1 et 999 999 999.")});
    QVERIFY(!d.window.store.holdsCurve(1));
}

// The same seed gives the same histories, results and exported text without
// reading the clock; another seed, or none, gives others. The seed is told
// in the results, the caption, the CSV header and the values table.
void DriftWindowTest::seedReplaysTheLaunch()
{
    Drift d;
    d.set("20", "16", "0.5");
    d.controls.values.insert("nbpop", "5");
    // The spaces around the number are ignored, and the panel shows the seed back without them.
    d.controls.values.insert("graine", " 4821 ");
    const uint64_t clockBefore = d.tick;
    d.window.affichecourbeClick();
    // With a seed given, a launch must not touch the clock at all; otherwise its history could
    // depend on when it was started.
    QCOMPARE(d.tick, clockBefore);
    QCOMPARE(d.result("graine"), QStringLiteral("4821"));
    const QString bilan = d.result("bilan");
    std::array<double, 101> first{};
    // Row 0 is overwritten by the next launch, so the curve is copied out to be compared later.
    std::copy_n(d.window.store.courbes[0], 101, first.begin());
    QVERIFY(d.window.figureInput().caption.contains(QStringLiteral("20 générations, graine 4821")));

    QTemporaryDir folder;
    const QString csvA = folder.filePath("a.csv"), csvB = folder.filePath("b.csv");
    QVERIFY(d.window.graphExport().exportCurvesTo(csvA));
    // Empties the memory, because the export also includes curves left from earlier launches.
    // Without it the second file would have an extra column and could not equal the first.
    d.window.Effacerlescourbesmmorises1Click();
    d.window.store.raz = false;
    d.window.affichecourbeClick();
    QVERIFY(d.window.graphExport().exportCurvesTo(csvB));
    QCOMPARE(d.result("bilan"), bilan);
    for (int g = 0; g <= 100; ++g)
        QCOMPARE(d.window.store.courbes[0][g], first[size_t(g)]);
    QFile a(csvA), b(csvB);
    QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    const QByteArray text = a.readAll();
    QCOMPARE(b.readAll(), text);
    // The part before the first line break is the header, where the seed has to appear for someone
    // reading the file alone.
    QVERIFY(text.left(text.indexOf('\n')).contains("graine 4821"));

    d.controls.values.insert("graine", "4822");
    d.window.affichecourbeClick();
    QCOMPARE(d.result("graine"), QStringLiteral("4822"));
    // One differing generation is enough. Asking for a difference at each would fail at once,
    // since generation 0 is the typed frequency whatever the seed.
    bool differs = false;
    for (int g = 0; g <= 100; ++g)
        differs = differs || d.window.store.courbes[0][g] != first[size_t(g)];
    QVERIFY(differs);

    // An emptied field goes back to the clock, and the seed of the earlier launch must disappear
    // from the panel and the caption, because it would not reproduce this one.
    d.controls.values.insert("graine", "");
    d.window.affichecourbeClick();
    QVERIFY(d.tick > clockBefore);
    QCOMPARE(d.result("graine"), QString());
    QVERIFY(!d.window.figureInput().caption.contains(QStringLiteral("graine")));
}

void DriftWindowTest::migrationAndSizesFields_data()
{
    // Fields as typed ("name=text" each); what the run then shows.
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<QString>("error");
    // Turns a reason for refusal into the warning shown for it, so the rows name the reason and do
    // not repeat its text.
    const auto refusal = [](ScenarioRefusal r) { return RunWarnings::of(r); };
    QTest::newRow("all blank") << QStringList{"migration= ", "psource=", "goulot=", "debutgoulot=", "dureegoulot=",
                                              "fondateurs=", "croissance=", "effectifs= "}
                               << "" << "";
    QTest::newRow("mainland") << QStringList{"migration=0.1", "psource=0.5"} << "" << "";
    QTest::newRow("bottleneck") << QStringList{"goulot=5", "debutgoulot=10", "dureegoulot=3"} << "" << "";
    QTest::newRow("founders") << QStringList{"fondateurs=10", "croissance=20"} << "" << "";
    // Spaces and semicolons separate sizes, alone, mixed or repeated: this reads as 100, 20, 5 and
    // 40.
    QTest::newRow("list, spaces and semicolons") << QStringList{"effectifs= 100;20 ; 5  40"} << "" << "";
    QTest::newRow("migration above 1") << QStringList{"migration=1.5"} << refusal(ScenarioRefusal::Migration) << "";
    QTest::newRow("source above 1") << QStringList{"migration=0.1", "psource=2"}
                                    << refusal(ScenarioRefusal::SourceFrequency) << "";
    QTest::newRow("bottleneck of 0") << QStringList{"goulot=0"} << refusal(ScenarioRefusal::BottleneckSize) << "";
    // The fixture asks for 100 generations, so a bottleneck starting at 101 would never take
    // place.
    QTest::newRow("bottleneck after the end") << QStringList{"goulot=5", "debutgoulot=101"}
                                              << refusal(ScenarioRefusal::BottleneckStart) << "";
    QTest::newRow("bottleneck of no length") << QStringList{"goulot=5", "dureegoulot=0"}
                                             << refusal(ScenarioRefusal::BottleneckLength) << "";
    QTest::newRow("no founders") << QStringList{"fondateurs=0"} << refusal(ScenarioRefusal::Founders) << "";
    QTest::newRow("shrinking") << QStringList{"fondateurs=10", "croissance=-5"} << refusal(ScenarioRefusal::Growth) << "";
    QTest::newRow("a size of 0 in the list") << QStringList{"effectifs=100 0 100"}
                                             << refusal(ScenarioRefusal::SizeSchedule) << "";
    QTest::newRow("a size too large") << QStringList{"effectifs=100 10000001"}
                                      << refusal(ScenarioRefusal::SizeSchedule) << "";
    // Both fields are out of range, and the population size is the one reported.
    QTest::newRow("older checks first") << QStringList{"migration=2", "effectif=0"} << RunWarnings::kPopulation << "";
    QTest::newRow("a word in the list")
        << QStringList{"effectifs=100, 20"} << ""
        << "La liste des effectifs (« effectifs ») doit être une suite de nombres entiers séparés par des espaces ou "
           "des points-virgules, par exemple « 1000 11 11 500 » ; « 100, » n'en est pas un.";
    QTest::newRow("a decimal size") << QStringList{"effectifs=12.5"} << ""
                                    << "La liste des effectifs (« effectifs ») doit être une suite de nombres entiers "
                                       "séparés par des espaces ou des points-virgules, par exemple « 1000 11 11 500 » ; "
                                       "« 12.5 » n'en est pas un.";
    QTest::newRow("comma in the rate") << QStringList{"migration=0,1"} << ""
                                       << "'0,1' is not a valid floating point value";
    QTest::newRow("bottleneck not whole") << QStringList{"goulot=1.5"} << "" << "'1.5' is not a valid integer value";
}

void DriftWindowTest::migrationAndSizesFields()
{
    QFETCH(QStringList, fields);
    QFETCH(QString, warning);
    QFETCH(QString, error);
    Drift d;
    // With three populations migration has partners to draw from, even in the rows that name no
    // source.
    d.controls.values.insert("nbpop", "3");
    for (const QString &field : fields)
        d.controls.values.insert(field.section('=', 0, 0), field.section('=', 1));
    d.controls.send(QStringLiteral("lancer"));
    QCOMPARE(d.dialogs.warnings, warning.isEmpty() ? QStringList() : QStringList{warning});
    QCOMPARE(d.dialogs.errors, error.isEmpty() ? QStringList() : QStringList{error});
    const bool ran = warning.isEmpty() && error.isEmpty();
    QCOMPARE(d.window.store.holdsCurve(1), ran);
    if (!ran)
        QCOMPARE(d.results.writes, QStringList({"nom11", "nom12", "nom22", "dispa"}));
}

// F_ST from the displayed generation's frequencies, computed here in a plain
// loop; N_e the harmonic mean of the schedule worked by hand. Both written
// last, and emptied by a launch that has neither.
void DriftWindowTest::fstAndNeOfASmallLaunch()
{
    Drift d;
    d.set("10", "100", "0.5");
    d.controls.values.insert("nbpop", "6");
    d.controls.values.insert("migration", "0.05");
    d.controls.values.insert("goulot", "10");
    // A start at 5 and a length of 2 give generations 5 and 6 the reduced size of 10; generation 7
    // is back at 100.
    d.controls.values.insert("debutgoulot", "5");
    d.controls.values.insert("dureegoulot", "2");
    d.window.affichecourbeClick();
    QVERIFY(d.dialogs.warnings.isEmpty());
    QCOMPARE(d.results.writes.mid(d.results.writes.size() - 2), QStringList({"fst", "ne"}));
    // Generations 1..10 at 100, 100, 100, 100, 10, 10, 100, 100, 100, 100:
    // 10 / (8/100 + 2/10) = 35.714…
    QCOMPARE(d.result("ne").toDouble(), 10 / (8.0 / 100 + 2.0 / 10));
    // The six populations are memory rows 1..6; generation 10 is column 10.
    double sum = 0, squares = 0;
    for (int row = 1; row <= 6; ++row)
        sum += d.window.store.courbes[row][10];
    const double mean = sum / 6;
    for (int row = 1; row <= 6; ++row)
        squares += (d.window.store.courbes[row][10] - mean) * (d.window.store.courbes[row][10] - mean);
    // The index divides by mean x (1 - mean), which is 0 if all six populations are fixed for the
    // same allele. This makes sure the launch is one where the value exists.
    QVERIFY(mean > 0 && mean < 1);
    // The variance divides by all six populations and not by five. As a share of mean x (1 - mean)
    // it runs from 0, when the populations are alike, to 1, when each is fixed.
    QCOMPARE(d.result("fst").toDouble(), squares / 6 / (mean * (1 - mean)));

    // One population, no schedule: neither has a value, and both are emptied.
    d.set("10", "100", "0.5");
    // set has dropped the extra fields, so this is one population of constant size. Clearing the
    // list lets the last check see where in this launch the old index is emptied.
    d.results.writes.clear();
    d.window.affichecourbeClick();
    QCOMPARE(d.result("fst"), QString());
    QCOMPARE(d.result("ne"), QString());
    // The emptying comes before the first new number, so the old index never stands beside results
    // of the new launch.
    QVERIFY(d.results.writes.indexOf("fst") < d.results.writes.indexOf("fi11"));
}

void DriftWindowTest::migrationWithoutPartnersIsNoticed()
{
    // One population and no source: the launch runs as without migration,
    // and a notice says why nothing changes.
    Drift d;
    d.controls.values.insert("migration", "0.2");
    d.window.affichecourbeClick();
    QVERIFY(d.dialogs.warnings.isEmpty());
    QVERIFY(d.window.store.holdsCurve(1));
    // The banner's label has to exist before its text is read. In the second half it may be absent
    // or hidden, and both count as no notice.
    QVERIFY(d.window.notices().label());
    QVERIFY(d.window.notices().label()->text().contains(QStringLiteral("la migration n'a aucun effet")));

    Drift withSource;
    withSource.controls.values.insert("migration", "0.2");
    // A mainland is a partner even for a single population, so the migration has an effect and
    // there is nothing to explain.
    withSource.controls.values.insert("psource", "0.5");
    withSource.window.affichecourbeClick();
    QVERIFY(!withSource.window.notices().label() || withSource.window.notices().label()->isHidden());
}

void DriftWindowTest::observedGenotypesPublished_data()
{
    QTest::addColumn<QString>("consang");
    QTest::addColumn<QString>("autof");
    QTest::addColumn<bool>("published");
    // Null strings mark fields the panel lacks, as opposed to fields left at 0. Even at 0 their
    // presence asks for the observed genotypes.
    QTest::newRow("older panel") << QString() << QString() << false;
    QTest::newRow("random union") << "0" << "0" << true;
    QTest::newRow("all inbred") << "1" << "0" << true;
    QTest::newRow("selfing") << "0" << "0.5" << true;
}

// d, h and r: the last population's individuals at the last generation shown,
// written after every older result and only by a panel with the new fields.
void DriftWindowTest::observedGenotypesPublished()
{
    QFETCH(QString, consang);
    QFETCH(QString, autof);
    QFETCH(bool, published);
    Drift d;
    d.set("30", "40", "0.5");
    d.controls.values.insert("nbpop", "3");
    // isNull and not isEmpty: it tells a missing field from an empty one, which a panel with the
    // new fields could also send.
    if (!consang.isNull()) {
        d.controls.values.insert("consang", consang);
        d.controls.values.insert("autof", autof);
    }
    d.window.affichecourbeClick();
    QCOMPARE(d.dialogs.warnings, QStringList());
    if (!published) {
        // On an older panel there is nothing to empty either, so the field must not appear among
        // the writes.
        QVERIFY(!d.results.writes.contains("d"));
        return;
    }
    QCOMPARE(d.results.writes.mid(d.results.writes.size() - 6),
             QStringList({"pfixeexact", "fst", "d", "h", "r", "hw"}));
    // A population left with one allele is not tested.
    const bool oneAllele = d.result("freq1") == QLatin1String("0") || d.result("freq1") == QLatin1String("1");
    QVERIFY2(oneAllele ? d.result("hw") == QString::fromUtf8(kSingleAlleleSentence)
                       : d.result("hw").startsWith(QStringLiteral("H = ")),
             qPrintable(d.result("hw")));
    const double dd = d.result("d").toDouble(), h = d.result("h").toDouble(), r = d.result("r").toDouble();
    // The three are shares of the same individuals, so they add up to 1. The small tolerance
    // covers rounding in the published digits and in the sum.
    QVERIFY(std::fabs(dd + h + r - 1) < 1e-12);
    // Counts of 40 individuals, whose genes make the allele frequency shown.
    QVERIFY(std::fabs(dd + h / 2 - d.result("freq1").toDouble()) < 1e-12);
    // Among 40 individuals a share times 40 is a whole number. This tells counted individuals from
    // frequencies calculated by a formula. With 10 of one homozygote and 20 heterozygotes, the
    // allele frequency is 10/40 + 20/80 = 0.5.
    QVERIFY(std::fabs(h * 40 - std::round(h * 40)) < 1e-9);
    // Complete inbreeding gives each individual two copies of the same gene, so there can be no
    // heterozygote at all.
    if (consang == "1")
        QCOMPARE(h, 0.0);
    // A launch from an older panel empties them.
    d.controls.values.remove("consang");
    d.controls.values.remove("autof");
    d.window.affichecourbeClick();
    QCOMPARE(d.result("d"), QString());
    QCOMPARE(d.result("h"), QString());
    QCOMPARE(d.result("hw"), QString());
}

void DriftWindowTest::noHardyWeinbergTestOfOneAllele()
{
    // Allele 'a' absent from the start: every individual is A//A.
    Drift d;
    d.set("30", "40", "1");
    // The consanguinity field is there to make the panel publish its observed genotypes; with one
    // allele it cannot change them.
    d.controls.values.insert("consang", "0.5");
    d.controls.values.insert("autof", "0");
    d.window.affichecourbeClick();
    QCOMPARE(d.result("d"), QStringLiteral("1"));
    QCOMPARE(d.result("hw"), QString::fromUtf8(kSingleAlleleSentence));
}

// A mainland brings back the allele a small population loses: the results
// say it came back rather than that it is lost, and a loss that holds is
// told from the generation it began, the curve agreeing either way.
void DriftWindowTest::lossUndoneByMigrationIsSaidSo()
{
    Drift d;
    // Five individuals carry ten genes, so 0.1 is a single copy of 'A'. It is easily lost, and a
    // migration of 0.05 from a source at 0.1 brings it back slowly enough for some losses to last
    // until the end.
    d.set("100", "5", "0.1");
    d.controls.values.insert("migration", "0.05");
    d.controls.values.insert("psource", "0.1");
    // Captures the lost allele, the generation and, if present, the words saying it came back. The
    // anchors reject any other sentence. Being static, it is compiled once.
    static const QRegularExpression told(QStringLiteral("^L'allèle '(A|a)' a disparu à la (\\d+)ème génération(, puis est revenu)?\\.$"));
    int undone = 0, holding = 0;
    for (int launch = 0; launch < 20; ++launch) {
        d.window.affichecourbeClick();
        const double *curve = d.window.store.courbes[0];
        const QString dispa = d.result("dispa");
        const QRegularExpressionMatch match = told.match(dispa);
        // No sentence is a claim too: both alleles must then be present at each of the 100
        // generations.
        if (dispa.isEmpty()) {
            for (int g = 1; g <= 100; ++g)
                QVERIFY(curve[g] != 0.0 && curve[g] != 1.0);
            continue;
        }
        QVERIFY2(match.hasMatch(), qPrintable(dispa));
        const int g = match.captured(2).toInt();
        const double absent = match.captured(1) == QLatin1String("A") ? 0.0 : 1.0;
        QCOMPARE(curve[g], absent);
        // A loss that holds is dated from the start of the absence that lasts to generation 100:
        // the allele is missing from there on and was present just before. Earlier, shorter
        // absences may have occurred and are not mentioned.
        if (match.captured(3).isEmpty()) {
            ++holding;
            for (int k = g; k <= 100; ++k)
                QCOMPARE(curve[k], absent);
            QVERIFY(curve[g - 1] != absent);
        } else {
            // A loss that was undone is dated from the first disappearance, so neither allele may
            // be missing before it, and at generation 100 both have to be present.
            ++undone;
            QVERIFY(curve[100] != 0.0 && curve[100] != 1.0);
            for (int k = 1; k < g; ++k)
                QVERIFY(curve[k] != 0.0 && curve[k] != 1.0);
        }
    }
    // Both outcomes must come up within the 20 launches, or one branch above would go untested.
    // The fixture's clock makes them the same launches each time, so a change in how the run draws
    // may call for other parameters here.
    QVERIFY2(undone > 0 && holding > 0, qPrintable(QStringLiteral("%1 undone, %2 holding").arg(undone).arg(holding)));
}

// Supplies main, which creates the application object and runs the slots. The class is declared in
// this source file and not in a header, so its generated moc code has to be included after it.
QTEST_MAIN(DriftWindowTest)
#include "tst_drift_window.moc"
