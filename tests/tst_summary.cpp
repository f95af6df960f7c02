// The "Bilan des populations": the chain's means and heterozygosity against
// closed forms and a replayed launch, the table's rows from hand-made
// histories, its description, its layout (every text whole) and the window
// that shows and describes it.
#include "chaindistributions.h"
#include "decimaltext.h"
#include "driftmoments.h"
#include "driftpopulations.h"
#include "generationseries.h"
#include "heterozygosityseries.h"
#include "launchtheory.h"
#include "migration.h"
#include "populationsummary.h"
#include "randomsource.h"
#include "recordingdialogs.h"
#include "sizeschedule.h"
#include "summarytable.h"
#include "summaryview.h"
#include "summarywindow.h"

#include <QAccessible>
#include <QPainter>
#include <QPushButton>
#include <QThreadPool>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {

RandomSource::Clock replayClock(uint32_t start)
{
    return [next = start]() mutable { return uint64_t(RandomSource::scramble(next++)); };
}

RunRecord driftRun(int effectif, double f0, const Forces &forces = {})
{
    RunRecord run;
    run.model = RunModel::Drift;
    run.nomall1 = "A";
    run.nomall2 = "a";
    run.effectif = effectif;
    run.f0 = f0;
    run.forces = forces;
    return run;
}

// Four histories of one diploid (frequencies 0, 1/2, 1) over two
// generations: fixed at 1, lost at 2, still present, lost at 1.
LaunchHistory handMadeLaunch(const Forces &forces = {}, int effectif = 1)
{
    LaunchHistory launch{driftRun(effectif, 0.5, forces), DriftTrajectories(4, 2)};
    launch.run.nbgen = 2;
    const double histories[4][3] = {{0.5, 1, 1}, {0.5, 0.5, 0}, {0.5, 0.5, 0.5}, {0.5, 0, 0}};
    for (int i = 0; i < 4; ++i)
        std::copy(histories[i], histories[i] + 3, launch.trajectories.curve(i));
    return launch;
}

// A replayed launch of `populations` histories of `generations` generations.
LaunchHistory replayedLaunch(int populations, int generations, int effectif, double f0, const Forces &forces,
                             uint32_t clock)
{
    RandomSource random(replayClock(clock));
    CurveStore store;
    store.numcourbe = 1;
    DriftLaunch launch = runPopulations(populations, generations, effectif, f0, random, store, {}, forces);
    LaunchHistory history{driftRun(effectif, f0, forces), std::move(launch.trajectories)};
    history.run.nbgen = generations;
    return history;
}

// A launch of `populations` neutral histories that exchange genes or change
// size, drawn by a plain loop: migration towards the previous generation's
// mean (or the mainland), then the program's draw at that generation's size.
LaunchHistory exchangingLaunch(RunRecord run, int populations, int generations, uint32_t seed)
{
    run.populations = populations;
    run.nbgen = generations;
    LaunchHistory launch{run, DriftTrajectories(populations, generations)};
    const std::vector<int> sizes = sizeSchedule(run, generations);
    std::vector<double> ps(size_t(populations), run.f0);
    for (int i = 0; i < populations; ++i)
        launch.trajectories.curve(i)[0] = run.f0;
    for (int g = 1; g <= generations; ++g) {
        const double pool = run.psource ? *run.psource : meanFrequency(ps);
        const int size = sizes[size_t(g - 1)];
        for (int i = 0; i < populations; ++i) {
            const double migrated = afterMigration(ps[size_t(i)], run.migration, pool);
            ps[size_t(i)] = drawnFrequency(drawGeneration(lcg::bestKernel(), size, migrated, RandomSource::scramble(seed++)), size);
            launch.trajectories.curve(i)[g] = ps[size_t(i)];
        }
    }
    return launch;
}

// The launches of the summary's series: none, islands, a mainland, a bottleneck.
LaunchHistory seriesLaunch(const QString &kind)
{
    RunRecord run = driftRun(50, 0.5);
    if (kind == QLatin1String("islands")) {
        run.migration = 0.01;
    } else if (kind == QLatin1String("mainland")) {
        run.migration = 0.1;
        run.psource = 0.8;
    } else if (kind == QLatin1String("bottleneck")) {
        run.effectif = 1000;
        run.goulot = 4;
        run.debutgoulot = 10;
    }
    return exchangingLaunch(run, 100, 60, 2026);
}

// Islands whose individuals are also inbred: the islands' histories with,
// from generation 1, genotypes at F = 0.3 (p² + Fpq, 2pq(1 − F), q² + Fpq of
// 50 individuals), the series' most crowded legend.
LaunchHistory inbredIslands()
{
    const LaunchHistory islands = seriesLaunch(QStringLiteral("islands"));
    const DriftTrajectories &t = islands.trajectories;
    LaunchHistory launch{islands.run, DriftTrajectories(t.populations(), t.generations(), true)};
    launch.run.consang = 0.3;
    for (int i = 0; i < t.populations(); ++i)
        for (int g = 0; g <= t.generations(); ++g) {
            const double p = t.at(i, g), q = 1 - p, n = launch.run.effectif;
            const int64_t aa = g == 0 ? 0 : std::llround(n * (p * p + 0.3 * p * q));
            const int64_t bb = g == 0 ? 0 : std::llround(n * (q * q + 0.3 * p * q));
            launch.trajectories.setRecord(i, g, {p, {aa, g == 0 ? 0 : int64_t(n) - aa - bb, bb}});
        }
    return launch;
}

// The launch with its theory, as a launch keeps it for the views.
std::shared_ptr<const LaunchHistory> withTheory(LaunchHistory launch)
{
    launch.theory = std::make_shared<const LaunchTheory>(*launchTheory(launch));
    return std::make_shared<const LaunchHistory>(std::move(launch));
}

QStringList cellsOf(const SummaryRow &row)
{
    return {QString::fromStdString(row.label), QString::fromStdString(row.measured),
            QString::fromStdString(row.calculated)};
}

} // namespace

class SummaryTest : public QObject {
    Q_OBJECT
private slots:
    void chainMeanClosedForm_data();
    void chainMeanClosedForm();
    void chainMeanOfHandMadeShares();
    void chainMeanMatchesReplayedLaunch_data();
    void chainMeanMatchesReplayedLaunch();
    void chainHeterozygosityFollowsWright();
    void decimals_data();
    void decimals();
    void tableRows_data();
    void tableRows();
    void descriptionSaysWhatIsShown();
    void meanFrequencyBesideItsExpectation_data();
    void meanFrequencyBesideItsExpectation();
    void genotypeRows_data();
    void genotypeRows();
    void measuredFixationAgainstItsExpectation_data();
    void measuredFixationAgainstItsExpectation();
    void meansOverPopulationsStillAtTheirEnd_data();
    void meansOverPopulationsStillAtTheirEnd();
    void roundTicks_data();
    void roundTicks();
    void everyTextWhole_data();
    void everyTextWhole();
    void windowDescribesAndShowsDetails();
    void seriesBesideTheTable_data();
    void seriesBesideTheTable();
    void windowDescribesTheSeries();
    void readableAt1024x768_data();
    void readableAt1024x768();
    void windowOnItsScreen();
    void windowDrawsTheTheoryItIsGiven();
    void keptHistoriesDrawAsAfresh();
    void historiesDrawnInBackgroundAsAfresh();
    void windowPreparesTheDetailsHistories();
    void windowShowsTheKeyboardFocus_data();
    void windowShowsTheKeyboardFocus();
};

void SummaryTest::chainMeanClosedForm_data()
{
    QTest::addColumn<int>("generation");
    for (int g : {1, 2, 3, 6, 30})
        QTest::addRow("g=%d", g) << g;
}

void SummaryTest::chainMeanClosedForm()
{
    // One diploid at f0 = 1/2, neutral: from one copy the next count is 0,
    // 1 or 2 with 1/4, 1/2, 1/4, so fixation happens at t with (1/2)^(t+1).
    // Among histories fixed by g the mean generation is
    //   sum_{t<=g} t (1/2)^(t+1) / sum_{t<=g} (1/2)^(t+1)
    //   = (1 - (g+2)/2^(g+1)) / ((1 - 2^-g) / 2),
    // and by symmetry the same for loss.
    QFETCH(int, generation);
    const ChainDistributions chain = chainDistributions(driftRun(1, 0.5), generation);
    QCOMPARE(int(chain.size()), generation + 1);
    const double g = generation;
    const double expected = (1 - (g + 2) / std::pow(2.0, g + 1)) / ((1 - std::pow(2.0, -g)) / 2);
    for (Absorption end : {Absorption::Fixation, Absorption::Loss}) {
        const std::optional<double> mean = chainMeanAbsorptionGeneration(chain, generation, end);
        QVERIFY(mean);
        QVERIFY2(std::abs(*mean - expected) < 1e-12, qPrintable(QString::number(*mean, 'g', 17)));
    }
}

void SummaryTest::chainMeanOfHandMadeShares()
{
    // Fixed shares 0, 0.1, 0.3, 0.3: by generation 1 all fixed at 1; by 2 and
    // 3, (1 x 0.1 + 2 x 0.2) / 0.3 = 5/3. Nothing fixed by 0, nor a
    // generation the chain has not reached.
    const ChainDistributions chain = {{0.5, 0.5, 0}, {0.4, 0.5, 0.1}, {0.3, 0.4, 0.3}, {0.4, 0.3, 0.3}};
    QVERIFY(!chainMeanAbsorptionGeneration(chain, 0, Absorption::Fixation));
    QCOMPARE(*chainMeanAbsorptionGeneration(chain, 1, Absorption::Fixation), 1.0);
    QVERIFY(std::abs(*chainMeanAbsorptionGeneration(chain, 2, Absorption::Fixation) - 5.0 / 3) < 1e-12);
    QVERIFY(std::abs(*chainMeanAbsorptionGeneration(chain, 3, Absorption::Fixation) - 5.0 / 3) < 1e-12);
    QVERIFY(!chainMeanAbsorptionGeneration(chain, 4, Absorption::Fixation));
    QVERIFY(!chainMeanAbsorptionGeneration({}, 0, Absorption::Loss));
}

void SummaryTest::chainMeanMatchesReplayedLaunch_data()
{
    QTest::addColumn<int>("effectif");
    QTest::addColumn<double>("f0");
    QTest::addColumn<double>("w11");
    QTest::addColumn<double>("w12");
    QTest::addColumn<int>("generation");
    QTest::newRow("Buri: N = 16, neutral") << 16 << 0.5 << 1.0 << 1.0 << 19;
    QTest::newRow("N = 10, fitnesses 1.2, 1.1, 1") << 10 << 0.5 << 1.2 << 1.1 << 30;
}

void SummaryTest::chainMeanMatchesReplayedLaunch()
{
    // 1000 replayed histories: the measured mean generation of fixation (and
    // of loss) among those fixed (lost) by g lies within 4 standard errors
    // s / sqrt(count) of the chain's.
    QFETCH(int, effectif);
    QFETCH(double, f0);
    QFETCH(double, w11);
    QFETCH(double, w12);
    QFETCH(int, generation);
    const Forces forces{w11, w12, 1, 0, 0};
    const LaunchHistory launch = replayedLaunch(1000, generation, effectif, f0, forces, 1955);
    const ChainDistributions chain = chainDistributions(launch.run, generation);
    for (const double end : {1.0, 0.0}) {
        double sum = 0, squares = 0;
        int count = 0;
        for (int i = 0; i < launch.trajectories.populations(); ++i)
            for (int g = 0; g <= generation; ++g)
                if (launch.trajectories.at(i, g) == end) {
                    sum += g;
                    squares += double(g) * g;
                    ++count;
                    break;
                }
        QVERIFY(count > 30);
        const double mean = sum / count, sd = std::sqrt((squares - count * mean * mean) / (count - 1));
        const std::optional<double> chainMean = chainMeanAbsorptionGeneration(
            chain, generation, end == 1.0 ? Absorption::Fixation : Absorption::Loss);
        QVERIFY(chainMean);
        QVERIFY2(std::abs(mean - *chainMean) < 4 * sd / std::sqrt(count),
                 qPrintable(QStringLiteral("measured %1 over %2, chain %3").arg(mean).arg(count).arg(*chainMean)));
        // The summary measures the same thing.
        const PopulationSummary s = summarizePopulations(launch.trajectories, generation);
        QCOMPARE(end == 1.0 ? s.meanFixationGeneration : s.meanLossGeneration, mean);
    }
}

void SummaryTest::chainHeterozygosityFollowsWright()
{
    // Neutral drift: E[2pq] falls by (1 - 1/2N) each generation (Wright 1931).
    const ChainDistributions chain = chainDistributions(driftRun(10, 0.3), 40);
    for (int g : {0, 1, 5, 40}) {
        const double wright = expectedHeterozygosity(2 * 0.3 * 0.7, 10, g);
        QVERIFY2(std::abs(chainMeanHeterozygosity(chain[size_t(g)]) - wright) < 1e-9, qPrintable(QString::number(g)));
    }
}

void SummaryTest::decimals_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("text");
    QTest::newRow("comma") << 11.25 << 2 << "11,25";
    QTest::newRow("rounded") << 2.77258 << 1 << "2,8";
    QTest::newRow("no decimals") << 19.0 << 0 << "19";
    QTest::newRow("negative zero") << -0.01 << 1 << "0,0";
    QTest::newRow("negative") << -1.5 << 1 << "-1,5";
    // Ties go away from zero, on the decimal a person writes for the value.
    QTest::newRow("1/16") << 1.0 / 16 << 3 << "0,063";
    QTest::newRow("-1/16") << -1.0 / 16 << 3 << "-0,063";
    QTest::newRow("eighth") << 0.125 << 2 << "0,13";
    QTest::newRow("half") << 2.5 << 0 << "3";
    QTest::newRow("minus half") << -2.5 << 0 << "-3";
    QTest::newRow("0.15, just below in binary") << 0.15 << 1 << "0,2";
    QTest::newRow("1.005, just below in binary") << 1.005 << 2 << "1,01";
    QTest::newRow("half a thousandth") << 0.0005 << 3 << "0,001";
    // Just below a tie stays below.
    QTest::newRow("below 1/8") << std::nextafter(0.125, 0.0) << 2 << "0,12";
    QTest::newRow("below 1/16") << 0.0624999 << 3 << "0,062";
    QTest::newRow("below -2.5") << -2.4999999 << 0 << "-2";
    QTest::newRow("below half a thousandth") << 0.00049999 << 3 << "0,000";
    // Carries, tiny and large values.
    QTest::newRow("carry to one") << 0.9995 << 3 << "1,000";
    QTest::newRow("carry to a new digit") << 9.96 << 1 << "10,0";
    QTest::newRow("tiny negative") << -0.0004 << 3 << "0,000";
    QTest::newRow("tiny") << 1e-20 << 3 << "0,000";
    QTest::newRow("zero") << 0.0 << 2 << "0,00";
    QTest::newRow("large") << 1e20 << 0 << "100000000000000000000";
    QTest::newRow("exponent fraction") << 1.25e-7 << 8 << "0,00000013";
}

void SummaryTest::decimals()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QTEST(QString::fromStdString(decimalText(value, decimals)), "text");
}

void SummaryTest::tableRows_data()
{
    QTest::addColumn<double>("w11");
    QTest::addColumn<double>("mu12");
    QTest::addColumn<int>("effectif");
    QTest::addColumn<int>("generation");
    QTest::addColumn<QStringList>("rows");  // label|measured|calculated for each row
    const QString none = QStringLiteral("—");
    // By hand, for one diploid at 1/2: the chain at generation 2 holds 3/8
    // fixed, 3/8 lost, 1/4 at one copy (2pq 1/8); its mean fixation
    // generation is (1/4 + 2/8) / (3/8) = 4/3; Kimura–Ohta's is 4 ln 2.
    // Measured: fixed at 1; lost at 2 and 1; 2pq (0 + 0 + 1/2 + 0) / 4; the
    // mean frequency (1 + 0 + 1/2 + 0) / 4, the chain's 3/8 + 1/4 × 1/2.
    QTest::newRow("neutral, exact chain")
        << 1.0 << 0.0 << 1 << 2
        << QStringList{"'A' fixé|1 (25,0 %)|37,5 %",
                       "'A' perdu|2 (50,0 %)|37,5 %",
                       "'A' encore présent|1 (25,0 %)|25,0 %",
                       "Fréquence moyenne de l'allèle 'A'|0,375|0,500",
                       "Génération moyenne de fixation|1,0|1,3",
                       "Génération moyenne de perte|1,5|1,3",
                       "'A' fixé à terme (chaîne exacte)|—|50,0 %",
                       "Génération moyenne de fixation à terme (Kimura–Ohta)|—|2,8",
                       "Génération moyenne de perte à terme (Kimura–Ohta)|—|2,8",
                       "Hétérozygotie moyenne 2pq|0,125|0,125"};
    // Nothing fixed nor lost at generation 0: no mean over nothing.
    QTest::newRow("generation 0") << 1.0 << 0.0 << 1 << 0
                                  << QStringList{"'A' fixé|0 (0,0 %)|0,0 %", "'A' perdu|0 (0,0 %)|0,0 %",
                                                 "'A' encore présent|4 (100,0 %)|100,0 %",
                                                 "Fréquence moyenne de l'allèle 'A'|0,500|0,500",
                                                 "Génération moyenne de fixation|—|—",
                                                 "Génération moyenne de perte|—|—",
                                                 "'A' fixé à terme (chaîne exacte)|—|50,0 %",
                                                 "Génération moyenne de fixation à terme (Kimura–Ohta)|—|2,8",
                                                 "Génération moyenne de perte à terme (Kimura–Ohta)|—|2,8",
                                                 "Hétérozygotie moyenne 2pq|0,500|0,500"};
    // Selection: Kimura–Ohta is for neutral drift only; the outlook given is Kimura's.
    // By hand, w11 = 2 moves 1/2 to (1/2 + 1/4)/(5/4) = 0.6 before each draw of
    // two genes (0.16, 0.48, 0.36); at generation 2, P(2) = 0.36 + 0.48 × 0.36
    // and P(1) = 0.48², a mean of 0.5328 + 0.2304 / 2 = 0.648.
    QTest::newRow("selection") << 2.0 << 0.0 << 1 << 2
                               << QStringList{{}, {}, {}, "Fréquence moyenne de l'allèle 'A'|0,375|0,648", {}, {},
                                              "'A' fixé à terme (approximation de Kimura)|—|80,0 %",
                                              "Génération moyenne de fixation à terme (Kimura–Ohta)|—|—",
                                              "Génération moyenne de perte à terme (Kimura–Ohta)|—|—", {}};
    // Mutation: the ends do not absorb, so the chain gives no mean and nothing is fixed for ever.
    // Drift leaves the mean where mutation takes it: 0.5 × 0.99².
    QTest::newRow("mutation") << 1.0 << 0.01 << 1 << 2
                              << QStringList{{}, {}, {}, "Fréquence moyenne de l'allèle 'A'|0,375|0,490",
                                             "Génération moyenne de fixation|1,0|—",
                                             "Génération moyenne de perte|1,5|—", "'A' fixé à terme|—|—",
                                             "Génération moyenne de fixation à terme (Kimura–Ohta)|—|—", {}, {}};
    // Too large for the chain: the measure stands alone, but for neutral
    // drift's mean frequency f0, its eventual fixation f0 and Wright's 2pq.
    // Selection moves the expected mean as only the chain follows.
    QTest::newRow("selection, no chain") << 2.0 << 0.0 << 501 << 2
                                         << QStringList{{}, {}, {}, "Fréquence moyenne de l'allèle 'A'|0,375|—", {}, {},
                                                        "'A' fixé à terme (approximation de Kimura)|—|80,0 %", {}, {}, {}};
    // Without the chain, drift still leaves the mean where mutation takes it.
    QTest::newRow("mutation, no chain") << 1.0 << 0.01 << 501 << 2
                                        << QStringList{{}, {}, {}, "Fréquence moyenne de l'allèle 'A'|0,375|0,490", {},
                                                       {}, "'A' fixé à terme|—|—", {}, {}, {}};
    QTest::newRow("no chain") << 1.0 << 0.0 << 501 << 2
                              << QStringList{"'A' fixé|1 (25,0 %)|—", {}, {}, "Fréquence moyenne de l'allèle 'A'|0,375|0,500",
                                             "Génération moyenne de fixation|1,0|—", {}, "'A' fixé à terme (exact)|—|50,0 %",
                                             {}, {}, "Hétérozygotie moyenne 2pq|0,125|0,499"};
}

void SummaryTest::tableRows()
{
    QFETCH(double, w11);
    QFETCH(double, mu12);
    QFETCH(int, effectif);
    QFETCH(int, generation);
    QFETCH(QStringList, rows);
    const Forces forces{w11, 1, 1, mu12, 0};
    const LaunchHistory launch = handMadeLaunch(forces, effectif);
    const ChainDistributions chain = chainDistributions(launch.run, 2);
    std::optional<FixationOutlook> outlook;
    if (mu12 == 0)
        outlook = w11 == 1 ? FixationOutlook{0.5, true} : FixationOutlook{0.8, false};
    const SummaryTable table = summaryTable({launch, generation, &chain, outlook});
    QCOMPARE(table.heading, "À la génération " + std::to_string(generation));
    QCOMPARE(QString::fromStdString(table.title),
             QStringLiteral("Bilan de 4 populations (N = %1, f0 = 50\u00a0%)").arg(effectif));
    QCOMPARE(table.rows.size(), size_t(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        QCOMPARE(table.rows[size_t(r)].expert, r >= 4);
        QVERIFY(!table.rows[size_t(r)].sentence.empty());
        if (!rows[r].isEmpty())
            QCOMPARE(cellsOf(table.rows[size_t(r)]).join(QLatin1Char('|')).replace(QChar(0xa0), QLatin1Char(' ')),
                     rows[r]);
    }
}

void SummaryTest::meanFrequencyBesideItsExpectation_data()
{
    QTest::addColumn<double>("f0");
    QTest::addColumn<double>("migration");
    QTest::addColumn<double>("psource");  // negative: no mainland
    QTest::addColumn<int>("generation");
    QTest::addColumn<double>("mu21");  // mutation towards allele 1, which the drawn launch leaves out
    QTest::addColumn<QString>("calculated");
    // A mainland at 0.5 feeding islands without the allele, m = 0.1:
    // p_t = 0.5 − 0.5 × 0.9^t (Hartl and Clark, ch. 6), 0.204755 and 0.325661.
    QTest::newRow("mainland, generation 5") << 0.0 << 0.1 << 0.5 << 5 << 0.0 << "0,205";
    QTest::newRow("mainland, generation 10") << 0.0 << 0.1 << 0.5 << 10 << 0.0 << "0,326";
    // m = 0.01: 0.5 − 0.5 × 0.99^50 = 0.19749.
    QTest::newRow("mainland, m = 0.01") << 0.0 << 0.01 << 0.5 << 50 << 0.0 << "0,197";
    // Islands exchange genes among themselves: their mean stays f0.
    QTest::newRow("islands") << 0.3 << 0.05 << -1.0 << 40 << 0.0 << "0,300";
    QTest::newRow("generation 0") << 0.0 << 0.1 << 0.5 << 0 << 0.0 << "0,000";
    // With mutation a -> A at 0.01, by hand: migration then mutation,
    // 0 -> 0.05 -> 0.0595, then 0.9 x 0.0595 + 0.05 = 0.10355 -> 0.10355 + 0.01 x 0.89645.
    QTest::newRow("mainland and mutation") << 0.0 << 0.1 << 0.5 << 2 << 0.01 << "0,113";
}

void SummaryTest::meanFrequencyBesideItsExpectation()
{
    QFETCH(double, f0);
    QFETCH(double, migration);
    QFETCH(double, psource);
    QFETCH(int, generation);
    QFETCH(double, mu21);
    QFETCH(QString, calculated);
    RunRecord run = driftRun(50, f0);
    run.migration = migration;
    if (psource >= 0)
        run.psource = psource;
    LaunchHistory launch = exchangingLaunch(run, 100, 50, 41);
    launch.run.forces.mu21 = mu21;
    const SummaryTable table = summaryTable({launch, generation, nullptr, std::nullopt});
    const auto row = std::find_if(table.rows.begin(), table.rows.end(), [](const SummaryRow &r) {
        return r.label == "Fréquence moyenne de l'allèle 'A'";
    });
    QVERIFY(row != table.rows.end());
    QVERIFY(!row->expert);
    QCOMPARE(QString::fromStdString(row->calculated), calculated);
    if (mu21 > 0)
        return;
    // The populations' mean lies within 4 standard errors of the expectation
    // (fixed seed); the spread measured among the populations themselves.
    std::vector<double> ps;
    for (int i = 0; i < launch.trajectories.populations(); ++i)
        ps.push_back(launch.trajectories.at(i, generation));
    double sum = 0, squares = 0;
    for (const double p : ps) {
        sum += p;
        squares += p * p;
    }
    const double n = double(ps.size()), mean = sum / n;
    const double error = std::sqrt(std::max(0.0, squares / n - mean * mean) / (n - 1));
    const double expected = QString(calculated).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    QVERIFY2(std::abs(mean - expected) <= 4 * error + 0.0005, qPrintable(QString::number(mean)));
    QCOMPARE(row->measured, decimalText(mean, 3));
}

void SummaryTest::genotypeRows_data()
{
    QTest::addColumn<double>("consang");
    QTest::addColumn<int>("generation");
    QTest::addColumn<QStringList>("rows");  // the last two: label|measured|calculated
    // Two populations of two individuals from 1/2: at generation 1, one is
    // AA + aa (Ho 0, 2pq 1/2), the other Aa + aa (Ho 1/2, 2pq 3/8): Ho 1/4,
    // He 7/16, F = 1 - 4/7. Theory: Ho = 2pq of the parents (1/2) x (1 - F),
    // and F what 1 - Ho/He is on average with He the 2pq of the same two
    // individuals: 1 - (1 - F)/(1 - (1 + F)/4), -1/3 under random union and
    // 1 - 0.5/0.625 = 0.2 at F = 1/2.
    QTest::newRow("random union") << 0.0 << 1
                                  << QStringList{"Hétérozygotie observée Ho|0,250|0,500",
                                                 "Indice de fixation F = 1 − Ho/He|0,429|-0,333"};
    QTest::newRow("inbred") << 0.5 << 1
                            << QStringList{"Hétérozygotie observée Ho|0,250|0,250",
                                           "Indice de fixation F = 1 − Ho/He|0,429|0,200"};
    // Generation 0 stands at Hardy–Weinberg.
    QTest::newRow("generation 0") << 0.5 << 0
                                  << QStringList{"Hétérozygotie observée Ho|0,500|0,500",
                                                 "Indice de fixation F = 1 − Ho/He|0,000|0,000"};
}

void SummaryTest::genotypeRows()
{
    QFETCH(double, consang);
    QFETCH(int, generation);
    QFETCH(QStringList, rows);
    LaunchHistory launch{driftRun(2, 0.5), DriftTrajectories(2, 1, true)};
    launch.run.nbgen = 1;
    launch.run.consang = consang;
    for (int i = 0; i < 2; ++i)
        launch.trajectories.setRecord(i, 0, {0.5, {}});
    launch.trajectories.setRecord(0, 1, {0.5, {1, 0, 1}});
    launch.trajectories.setRecord(1, 1, {0.25, {0, 1, 1}});
    const SummaryTable table = summaryTable({launch, generation, nullptr, FixationOutlook{0.5, true}});
    QVERIFY(table.rows.size() >= 2);
    const auto cells = [&](size_t fromEnd) {
        return cellsOf(table.rows[table.rows.size() - fromEnd]).join(QLatin1Char('|')).replace(QChar(0xa0), QLatin1Char(' '));
    };
    QCOMPARE(cells(2), rows[0]);
    QCOMPARE(cells(1), rows[1]);
    // Two inbred individuals have no chain for their mating system, not for their number.
    if (consang > 0)
        for (const SummaryRow &row : table.rows)
            QVERIFY2(row.sentence.find("aussi grande") == std::string::npos, row.sentence.c_str());
    // Without genotype counts, no such rows.
    const LaunchHistory counted = handMadeLaunch();
    for (const SummaryRow &row : summaryTable({counted, 1, nullptr, std::nullopt}).rows)
        QVERIFY(row.label.find("Ho") == std::string::npos);
}

void SummaryTest::measuredFixationAgainstItsExpectation_data()
{
    QTest::addColumn<double>("consang");
    QTest::addColumn<double>("autof");
    QTest::newRow("random union") << 0.0 << 0.0;
    QTest::newRow("consanguinity 0.25") << 0.25 << 0.0;
    QTest::newRow("selfing 0.5") << 0.0 << 0.5;
}

// The measured F is 1 - mean Ho / mean 2pq of the same N = 10 individuals:
// what the table calculates beside it is its expectation (1 - (1 - F)/(1 -
// (1 + F)/2N) for a constant F, the recursion of Ho and 2pq under selfing).
// Four seeded launches of 1000 populations, generations 1 to 10: within 4
// standard errors of it (the ratio's error by the delta method, from the
// spread of Ho - (1 - F̂) 2pq over the populations), and more than 5 from the
// individuals' own F (F, 0, or F_t = s/2 (1 + F_{t-1})), which the table
// showed before. Hand values: 0.2 at F = 0.25, -1/19 under random union;
// under selfing with s = 1, N = 2 from 1/2: Ho 1/4, 2pq 1/2 · 1/2 + 1/4 ·
// 1/4 = 5/16 at generation 1, F = 1/5; Ho 1/8, 2pq 5/32 + 1/32 = 3/16 at
// generation 2, F = 1/3.
void SummaryTest::measuredFixationAgainstItsExpectation()
{
    QFETCH(double, consang);
    QFETCH(double, autof);
    QVERIFY(std::abs(expectedMeasuredFixation(0.25, 10) - 0.2) < 1e-15);
    QVERIFY(std::abs(expectedMeasuredFixation(0, 10) + 1.0 / 19) < 1e-15);
    const HeterozygositySeries selfed = heterozygosityTheory(0.5, 2, {0, 1}, 2);
    QVERIFY(std::abs(selfed.expected[1] - 5.0 / 16) < 1e-15 && std::abs(selfed.fixation[1] - 0.2) < 1e-15);
    QVERIFY(std::abs(selfed.expected[2] - 3.0 / 16) < 1e-15 && std::abs(selfed.fixation[2] - 1.0 / 3) < 1e-15);

    RunRecord run = driftRun(10, 0.5);
    run.consang = consang;
    run.autof = autof;
    run.populations = 1000;
    run.nbgen = 10;
    DriftPlan plan{run.populations, run.nbgen, run.effectif, run.f0};
    plan.mating = {consang, autof};
    std::vector<LaunchHistory> launches;
    for (uint32_t launch = 0; launch < 4; ++launch) {
        std::vector<uint32_t> readings(size_t(plan.populations * plan.generations));
        for (size_t i = 0; i < readings.size(); ++i)
            readings[i] = RandomSource::scramble(uint32_t(4242 + launch * readings.size() + i));
        launches.push_back({run, *computeLaunch(plan, readings, 2)});
    }
    const std::vector<double> expected = expectedMeasuredFixationSeries(run, plan.generations);
    const std::vector<double> individuals = fixationIndexTheory(plan.mating, plan.generations);
    for (int g = 1; g <= plan.generations; ++g) {
        std::vector<std::pair<double, double>> pairs;  // Ho, 2pq of each population
        double ho = 0, he = 0;
        for (const LaunchHistory &launch : launches)
            for (int i = 0; i < plan.populations; ++i) {
                const double p = launch.trajectories.at(i, g);
                pairs.push_back({launch.trajectories.genotypeFrequencies(i, g).f12, 2 * p * (1 - p)});
                ho += pairs.back().first;
                he += pairs.back().second;
            }
        const double f = 1 - ho / he, n = double(pairs.size());
        double squares = 0;
        for (const auto &[o, e] : pairs)
            squares += (o - (1 - f) * e) * (o - (1 - f) * e);
        const double error = std::sqrt(squares / (n - 1) / n) / (he / n);
        const QString at = QStringLiteral("generation %1: measured %2, expected %3, individuals %4, error %5")
                               .arg(g).arg(f).arg(expected[size_t(g)]).arg(individuals[size_t(g)]).arg(error);
        QVERIFY2(std::abs(f - expected[size_t(g)]) < 4 * error, qPrintable(at));
        QVERIFY2(std::abs(f - individuals[size_t(g)]) > 5 * error, qPrintable(at));
    }
    // The table says the same number.
    const SummaryTable table = summaryTable({launches[0], plan.generations, nullptr, std::nullopt});
    QCOMPARE(table.rows.back().calculated, decimalText(expected.back(), 3));
}

void SummaryTest::meansOverPopulationsStillAtTheirEnd_data()
{
    QTest::addColumn<bool>("mainland");
    QTest::addColumn<QStringList>("rows");  // the mean generations: label|measured
    // Islands: the first touched 1 at generation 1 and left it; the second
    // and fourth lost 'A' at 1, the second got it back: one loss, at 1.
    QTest::newRow("islands") << false
                             << QStringList{"Génération moyenne de fixation|—", "Génération moyenne de perte|1,0"};
    // A mainland brings 'A' to populations that start without it: none has lost it at 2.
    QTest::newRow("mainland") << true
                              << QStringList{"Génération moyenne de fixation|—", "Génération moyenne de perte|—"};
}

// A mean generation of fixation or loss is over the populations fixed or
// lost at the generation shown, as the tally counts them: an allele brought
// back by migration ends its loss, and no mean is taken over nothing.
void SummaryTest::meansOverPopulationsStillAtTheirEnd()
{
    QFETCH(bool, mainland);
    QFETCH(QStringList, rows);
    RunRecord run = driftRun(2, mainland ? 0 : 0.5);
    run.migration = 0.2;
    run.populations = 4;
    run.nbgen = 2;
    if (mainland)
        run.psource = 0.5;
    LaunchHistory launch{run, DriftTrajectories(4, 2)};
    const double islands[4][3] = {{0.5, 1, 0.75}, {0.5, 0, 0.25}, {0.5, 0.5, 0.5}, {0.5, 0, 0}};
    const double fed[4][3] = {{0, 0.25, 0.5}, {0, 0, 0.25}, {0, 0.5, 0.75}, {0, 0.25, 0.25}};
    for (int i = 0; i < 4; ++i)
        std::copy((mainland ? fed : islands)[i], (mainland ? fed : islands)[i] + 3, launch.trajectories.curve(i));
    const SummaryTable table = summaryTable({launch, 2, nullptr, std::nullopt});
    QStringList means;
    for (const SummaryRow &row : table.rows)
        if (row.label.rfind("Génération moyenne de ", 0) == 0 && row.label.find("à terme") == std::string::npos)
            means << QString::fromStdString(row.label + "|" + row.measured);
    QCOMPARE(means, rows);
    const PopulationSummary measured = summarizePopulations(launch.trajectories, 2);
    QCOMPARE(measured.fixations, measured.tally.fixed);
    QCOMPARE(measured.losses, measured.tally.lost);
}

void SummaryTest::descriptionSaysWhatIsShown()
{
    const LaunchHistory launch = handMadeLaunch();
    const ChainDistributions chain = chainDistributions(launch.run, 2);
    const SummaryTable table = summaryTable({launch, 2, &chain, FixationOutlook{0.5, true}});
    QString plain = QString::fromStdString(summaryDescription(table, false));
    QCOMPARE(plain.replace(QChar(0xa0), QLatin1Char(' ')),
             QStringLiteral("Bilan de 4 populations (N = 1, f0 = 50 %). À la génération 2 : "
                            "'A' fixé : mesuré 1 (25,0 %), calculé 37,5 %. "
                            "Dans ces populations, il ne reste que l'allèle 'A'. "
                            "'A' perdu : mesuré 2 (50,0 %), calculé 37,5 %. L'allèle 'A' a disparu de ces populations. "
                            "'A' encore présent : mesuré 1 (25,0 %), calculé 25,0 %. "
                            "Dans ces populations, 'A' et 'a' sont encore là tous les deux. "
                            "Fréquence moyenne de l'allèle 'A' : mesuré 0,375, calculé 0,500. "
                            "Moyenne, sur les populations, de la fréquence de 'A' à cette génération ; la chaîne de "
                            "Markov calcule la moyenne attendue. "
                            "Calculé : ce que la chaîne de Markov exacte du modèle attend à la même génération."));
    const QString details = QString::fromStdString(summaryDescription(table, true));
    for (const SummaryRow &row : table.rows)
        QVERIFY(details.contains(QString::fromStdString(row.label + "\u00a0: mesuré ")) &&
                details.contains(QString::fromStdString(row.sentence)));
    QVERIFY(details.contains(QStringLiteral("'A' fixé à terme (chaîne exacte)\u00a0: mesuré aucune valeur, calculé 50,0")));
    QVERIFY(!details.contains(QStringLiteral("—")));
}

void SummaryTest::roundTicks_data()
{
    QTest::addColumn<double>("top");
    QTest::addColumn<bool>("whole");
    QTest::addColumn<QList<double>>("ticks");
    QTest::newRow("19 generations") << 19.0 << true << QList<double>{0, 5, 10, 15};
    QTest::newRow("100 generations") << 100.0 << true << QList<double>{0, 20, 40, 60, 80, 100};
    QTest::newRow("1000 populations in one bar") << 1060.0 << true << QList<double>{0, 250, 500, 750, 1000};
    QTest::newRow("two populations") << 2.12 << true << QList<double>{0, 1, 2};
    QTest::newRow("one generation") << 1.0 << true << QList<double>{0, 1};
    QTest::newRow("share") << 1.0 << false << QList<double>{0, 0.2, 0.4, 0.6000000000000001, 0.8, 1};
}

void SummaryTest::roundTicks()
{
    QFETCH(double, top);
    QFETCH(bool, whole);
    QFETCH(QList<double>, ticks);
    const std::vector<double> got = ::roundTicks(top, whole);
    QCOMPARE(QList<double>(got.begin(), got.end()), ticks);
}

void SummaryTest::everyTextWhole_data()
{
    QTest::addColumn<bool>("selection");
    QTest::addColumn<bool>("details");
    QTest::addColumn<QSize>("size");        // the view's
    QTest::addColumn<bool>("fits");         // expected to fit its area
    QTest::addColumn<QString>("exchange");  // empty, or a seriesLaunch
    const QSize smallest(600, 420);         // the window's smallest view
    for (bool selection : {false, true})
        for (bool details : {false, true}) {
            const char *forces = selection ? "selection" : "neutral";
            const char *shown = details ? "details" : "plain";
            QTest::addRow("saved, %s, %s", forces, shown) << selection << details << kSummarySize << true << QString();
            QTest::addRow("smallest window, %s, %s", forces, shown)
                << selection << details << smallest << !details << QString();
        }
    for (const char *exchange : {"islands", "mainland", "bottleneck"})
        for (bool details : {false, true}) {
            const char *shown = details ? "details" : "plain";
            QTest::addRow("saved, %s, %s", exchange, shown) << false << details << kSummarySize << true
                                                            << QString::fromLatin1(exchange);
            QTest::addRow("smallest window, %s, %s", exchange, shown)
                << false << details << smallest << !details << QString::fromLatin1(exchange);
        }
}

void SummaryTest::everyTextWhole()
{
    // Every label, value and sentence lies whole inside its box, and the
    // boxes inside the table's area: the saved image never cuts a word.
    QFETCH(bool, selection);
    QFETCH(bool, details);
    QFETCH(QSize, size);
    QFETCH(bool, fits);
    QFETCH(QString, exchange);
    const auto launch = withTheory(
        exchange.isEmpty() ? replayedLaunch(107, 19, 16, 0.5, Forces{selection ? 1.2 : 1, selection ? 1.1 : 1, 1, 0, 0}, 7)
                           : seriesLaunch(exchange));
    const SummaryInput input{*launch, launch->trajectories.generations(), details};
    QImage device(10, 10, QImage::Format_RGB32);
    const SummaryViewLayout view = summaryViewLayout(size, input, &device);
    const SummaryTableLayout &layout = view.table;
    if (fits)
        QVERIFY2(layout.height <= view.tableArea.height(), qPrintable(QString::number(layout.height)));
    int shown = 0;
    for (const SummaryTableLayout::Text &t : layout.texts) {
        const QFontMetricsF fm(layout.fontOf(t.style), &device);
        const QRectF needed = fm.boundingRect(t.rect, t.flags, t.text);
        QVERIFY2(t.rect.adjusted(-0.5, -0.5, 0.5, 0.5).contains(needed),
                 qPrintable(QStringLiteral("%1: needs %2 wide, has %3").arg(t.text).arg(needed.width()).arg(t.rect.width())));
        QVERIFY2(t.rect.left() >= 0 && t.rect.right() <= view.tableArea.width() + 0.5, qPrintable(t.text));
        shown += t.style == SummaryTableLayout::Style::Cell ? 1 : 0;
    }
    const SummaryTable &table = summaryTableOf(input);
    size_t rows = 0;
    for (const SummaryRow &row : table.rows)
        rows += !row.expert || details;
    QCOMPARE(size_t(shown), 3 * rows);
}

void SummaryTest::windowDescribesAndShowsDetails()
{
    // The view is a chart named and described from the table shown; the
    // slider and "Détails" change the description, the drawing and the
    // image copied.
    const auto launch = withTheory(replayedLaunch(107, 19, 16, 0.5, Forces{}, 11));
    RecordingDialogs dialogs;
    SummaryWindow window(launch, &dialogs);
    QWidget *view = window.findChild<QWidget *>(QStringLiteral("BilanVue"));
    QVERIFY(view);
    QAccessibleInterface *chart = QAccessible::queryAccessibleInterface(view);
    QCOMPARE(chart->role(), QAccessible::Chart);
    QCOMPARE(chart->text(QAccessible::Name), QStringLiteral("Bilan des populations à la génération 19"));
    // The table as the window once computed it for itself.
    const ChainDistributions chain = chainDistributions(launch->run, 19);
    const auto expected = [&](int g, bool details) {
        return QString::fromStdString(
            summaryDescription(summaryTable({*launch, g, &chain, statedFixation(launch->run)}), details));
    };
    QCOMPARE(chart->text(QAccessible::Description), expected(19, false));
    const QImage plain = window.image();

    window.setGeneration(7);
    QCOMPARE(chart->text(QAccessible::Name), QStringLiteral("Bilan des populations à la génération 7"));
    QCOMPARE(chart->text(QAccessible::Description), expected(7, false));

    const QList<QPushButton *> buttons = window.findChildren<QPushButton *>();
    const auto details = std::find_if(buttons.begin(), buttons.end(),
                                      [](QPushButton *b) { return b->text() == QStringLiteral("Détails"); });
    QVERIFY(details != buttons.end());
    QVERIFY((*details)->isCheckable());
    (*details)->click();
    QVERIFY(window.details());
    QCOMPARE(chart->text(QAccessible::Description), expected(7, true));
    window.setGeneration(19);
    QVERIFY(window.image() != plain);
    window.setDetails(false);
    QVERIFY(!(*details)->isChecked());
    QCOMPARE(window.image(), plain);
}

void SummaryTest::seriesBesideTheTable_data()
{
    QTest::addColumn<QString>("exchange");
    QTest::addColumn<bool>("series");  // F_ST and 2pq followed over the generations
    QTest::addColumn<bool>("level");   // the island model's 1/(1 + 4Nm)
    QTest::addColumn<bool>("chain");
    QTest::newRow("constant, isolated") << "none" << false << false << true;
    QTest::newRow("islands") << "islands" << true << true << false;
    QTest::newRow("mainland") << "mainland" << true << false << true;
    QTest::newRow("bottleneck") << "bottleneck" << true << false << false;
}

void SummaryTest::seriesBesideTheTable()
{
    QFETCH(QString, exchange);
    QFETCH(bool, series);
    QFETCH(bool, level);
    QFETCH(bool, chain);
    const LaunchHistory launch = seriesLaunch(exchange);
    const RunRecord &run = launch.run;
    const int last = 60, k = launch.trajectories.populations();
    const ChainDistributions distributions = chainDistributions(run, last);
    QCOMPARE(!distributions.empty(), chain);
    const std::vector<SeriesGroup> groups = summarySeries(launch, &distributions, last);
    const std::optional<FixationOutlook> fixation = statedFixation(run);
    const SummaryTable table = summaryTable({launch, last, &distributions, fixation});
    // The title names the size the generation was drawn at.
    if (exchange == QLatin1String("bottleneck")) {
        QVERIFY(table.title.find("effectif variable, N = 1000 à la génération 60") != std::string::npos);
        const SummaryTable atBottleneck = summaryTable({launch, 10, &distributions, fixation});
        QVERIFY(atBottleneck.title.find("N = 4 à la génération 10") != std::string::npos);
    }
    const auto row = [&](const std::string &label) -> const SummaryRow * {
        for (const SummaryRow &r : table.rows)
            if (r.label.rfind(label, 0) == 0)
                return &r;
        return nullptr;
    };
    QCOMPARE(!groups.empty(), series);
    QCOMPARE(bool(row("F_ST")), series);
    QCOMPARE(bool(fixation), !series);
    if (!series) {
        QCOMPARE(table.rows.size(), size_t(10));
        return;
    }
    QCOMPARE(groups.size(), size_t(2));
    // F_ST and 2pq measured, worked apart at every 10th generation.
    const std::vector<DriftMoments> moments = driftMoments(momentsPlanOf(run, last));
    for (int g = 0; g <= last; g += 10) {
        double mean = 0, heterozygosity = 0, variance = 0;
        for (int i = 0; i < k; ++i) {
            const double p = launch.trajectories.at(i, g);
            mean += p / k;
            heterozygosity += 2 * p * (1 - p) / k;
        }
        for (int i = 0; i < k; ++i)
            variance += std::pow(launch.trajectories.at(i, g) - mean, 2) / k;
        if (mean > 0 && mean < 1)
            QVERIFY(std::abs(groups[0].measured[size_t(g)] - variance / (mean * (1 - mean))) < 1e-12);
        QVERIFY(std::abs(groups[1].measured[size_t(g)] - heterozygosity) < 1e-12);
        QCOMPARE(groups[0].calculated[size_t(g)], expectedFst(moments[size_t(g)], k).value_or(NAN));
        const double expected2pq = chain ? chainMeanHeterozygosity(distributions[size_t(g)])
                                         : expectedMeanHeterozygosity(moments[size_t(g)]);
        QVERIFY(std::abs(groups[1].calculated[size_t(g)] - expected2pq) < 1e-12);
    }
    QCOMPARE(groups[0].level.has_value(), level);
    if (level)
        QCOMPARE(*groups[0].level, 1 / 3.0);
    // The table says the same at the last generation; the theories of a
    // constant, isolated population give no value.
    QCOMPARE(row("F_ST")->measured, decimalText(groups[0].measured.back(), 3));
    QCOMPARE(row("F_ST")->calculated, decimalText(groups[0].calculated.back(), 3));
    QVERIFY(row("F_ST")->sentence.find("1/(1 + 4Nm) = 0,333") != std::string::npos || !level);
    QCOMPARE(row("Hétérozygotie")->calculated, decimalText(groups[1].calculated.back(), 3));
    QCOMPARE(row("'A' fixé à terme")->calculated, std::string(kNoValue));
    QVERIFY(row("'A' fixé à terme")->sentence.find("migration") != std::string::npos);
    QCOMPARE(row("Génération moyenne de fixation à terme")->calculated, std::string(kNoValue));
    // No chain among islands, whatever their size; a mainland's chain never
    // absorbs, so it gives no mean generation of fixation.
    QCOMPARE(table.note.find("échangent des gènes") != std::string::npos, level);
    if (exchange == QLatin1String("mainland"))
        QCOMPARE(row("Génération moyenne de fixation")->calculated, std::string(kNoValue));
}

void SummaryTest::windowDescribesTheSeries()
{
    // The view says its series after the table, and draws them.
    const auto launch = withTheory(seriesLaunch(QStringLiteral("islands")));
    RecordingDialogs dialogs;
    SummaryWindow window(launch, &dialogs);
    QWidget *view = window.findChild<QWidget *>(QStringLiteral("BilanVue"));
    QAccessibleInterface *chart = QAccessible::queryAccessibleInterface(view);
    QString description = chart->text(QAccessible::Description);
    const ChainDistributions none;
    const std::string table = summaryDescription(summaryTable({*launch, 60, &none, std::nullopt}), false);
    QVERIFY(description.startsWith(QString::fromStdString(table) + QLatin1Char(' ')));
    description.replace(QChar(0xa0), QLatin1Char(' '));
    QVERIFY2(description.contains(QStringLiteral("Au fil des générations, à la génération 60 : F_ST : mesuré ")) &&
                 description.contains(QStringLiteral("ligne 1/(1 + 4Nm) à 0,333")) &&
                 description.contains(QStringLiteral("hétérozygotie 2pq : mesuré ")),
             qPrintable(description));
    window.setGeneration(0);
    QVERIFY(chart->text(QAccessible::Description).contains(QStringLiteral("F_ST\u00a0: mesuré 0,000, calculé 0,000")));
    // Without the series, the same view but for them.
    LaunchHistory isolated = *launch;
    isolated.run.migration = 0;
    const auto without = withTheory(isolated);
    QVERIFY(summaryImage({*launch, 60, false}) != summaryImage({*without, 60, false}));
}

void SummaryTest::windowDrawsTheTheoryItIsGiven()
{
    // The table and series come from the launch's theory, computed with the
    // launch: a title and a series name marked there are what the window
    // says and draws, at each generation, never ones it computed again.
    const LaunchHistory islands = seriesLaunch(QStringLiteral("islands"));
    LaunchTheory marked = *launchTheory(islands);
    for (SummaryTable &table : marked.summary.tables)
        table.title = "Bilan marqué à la génération " + std::to_string(table.generation);
    marked.summary.series[0].name = "série marquée";
    LaunchHistory launch = islands;
    launch.theory = std::make_shared<const LaunchTheory>(marked);
    RecordingDialogs dialogs;
    SummaryWindow window(std::make_shared<const LaunchHistory>(launch), &dialogs);
    QAccessibleInterface *chart =
        QAccessible::queryAccessibleInterface(window.findChild<QWidget *>(QStringLiteral("BilanVue")));
    for (int g : {60, 7}) {
        window.setGeneration(g);
        const QString description = chart->text(QAccessible::Description);
        QVERIFY2(description.startsWith(QStringLiteral("Bilan marqué à la génération %1. ").arg(g)), qPrintable(description));
        QVERIFY(description.contains(QStringLiteral("série marquée")));
    }
    QVERIFY(window.image() != summaryImage({*withTheory(islands), 7, false}));
}

void SummaryTest::keptHistoriesDrawAsAfresh()
{
    // A screen view keeps the panel of the histories it drew: a
    // paint from it, once the generation or the details changed, shows
    // exactly what a paint afresh shows, at either device pixel ratio;
    // another size draws it again.
    const auto launch = withTheory(replayedLaunch(100, 19, 16, 0.5, Forces{}, 11));
    SummaryHistoriesCache kept;
    const auto paint = [&](QSize size, qreal ratio, int generation, bool details, SummaryHistoriesCache *cache) {
        QImage image(size * ratio, QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        QPainter painter(&image);
        drawPopulationSummary(painter, size, {*launch, generation, details}, cache);
        return image;
    };
    for (const qreal ratio : {1.0, 2.0})
        for (const QSize size : {QSize(958, 630), QSize(801, 555)})
            for (const auto &[generation, details] : {std::pair{19, false}, {7, false}, {7, true}}) {
                const QImage afresh = paint(size, ratio, generation, details, nullptr);
                QCOMPARE(paint(size, ratio, generation, details, &kept), afresh);
            }
}

void SummaryTest::historiesDrawnInBackgroundAsAfresh()
{
    // Drawn on a worker, the panel of the histories is first shown as its
    // frame alone, then, once handed over through the event loop, exactly
    // as a paint afresh shows it, at either device pixel ratio and after
    // the details changed the layout. A cache gone before its drawing ends
    // is handed nothing.
    const auto launch = withTheory(replayedLaunch(100, 19, 16, 0.5, Forces{}, 11));
    const auto paint = [&](qreal ratio, int generation, bool details, SummaryHistoriesCache *cache) {
        const QSize size(958, 630);
        QImage image(size * ratio, QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        QPainter painter(&image);
        drawPopulationSummary(painter, size, {*launch, generation, details}, cache);
        return image;
    };
    QObject context;
    int handed = 0;
    SummaryHistoriesCache kept;
    kept.drawInBackground(launch, &context, [&] { ++handed; });
    for (const qreal ratio : {1.0, 2.0})
        for (const auto &[generation, details] : {std::pair{19, false}, {7, false}, {7, true}}) {
            const QImage afresh = paint(ratio, generation, details, nullptr);
            QImage shown = paint(ratio, generation, details, &kept);
            if (generation == 19)
                QVERIFY(shown != afresh);  // a new ratio: the frame alone
            if (shown != afresh) {
                const int before = handed;
                QTRY_COMPARE(handed, before + 1);
                shown = paint(ratio, generation, details, &kept);
            }
            QCOMPARE(shown, afresh);
        }

    int late = 0;
    {
        SummaryHistoriesCache gone;
        gone.drawInBackground(launch, &context, [&] { ++late; });
        paint(1, 19, false, &gone);
    }
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    QCOMPARE(late, 0);
}

void SummaryTest::windowShowsTheKeyboardFocus_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("whole view") << QSize(980, 680);
    // The view scrolls: the ring goes round the part in sight.
    QTest::newRow("scrolled view") << QSize(700, 400);
}

// Tab onto the summary draws a ring plain to see round what is in view;
// the focus gone, the ring goes.
void SummaryTest::windowShowsTheKeyboardFocus()
{
    QFETCH(QSize, size);
    const auto launch = withTheory(replayedLaunch(300, 40, 30, 0.4, Forces{}, 5));
    RecordingDialogs dialogs;
    SummaryWindow window(launch, &dialogs);
    window.resize(size);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QWidget *view = window.findChild<QWidget *>(QStringLiteral("BilanVue"));
    auto *scroll = window.findChild<QScrollArea *>();
    QVERIFY(view && scroll);
    if (size.height() < 680) {
        QVERIFY(scroll->verticalScrollBar()->maximum() > 0);
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum() / 2);
    }
    const QColor ring = view->palette().color(QPalette::Highlight);
    // Share of the pixels of the in-view frame's edges that are the ring's.
    const auto ringShare = [&] {
        const QRect seen = view->visibleRegion().boundingRect();
        const QImage image = view->grab(seen).toImage();
        int on = 0, all = 0;
        for (int x = 0; x < image.width(); ++x)
            for (int y : {1, image.height() - 2}) {
                on += image.pixelColor(x, y) == ring;
                ++all;
            }
        for (int y = 0; y < image.height(); ++y)
            for (int x : {1, image.width() - 2}) {
                on += image.pixelColor(x, y) == ring;
                ++all;
            }
        return double(on) / all;
    };
    view->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(view->hasFocus());
    QTRY_VERIFY2(ringShare() > 0.95, qPrintable(QString::number(ringShare())));
    auto *outline = window.findChild<QWidget *>(QStringLiteral("contourDuFocus"));
    QVERIFY(outline);
    QVERIFY(!outline->isVisible());  // the view's own ring is enough
    // On to the slider: the view's ring goes, one as plain comes round the slider.
    auto *slider = window.findChild<QSlider *>();
    slider->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(!view->hasFocus());
    QTRY_VERIFY2(ringShare() < 0.2, qPrintable(QString::number(ringShare())));
    QTRY_VERIFY(outline->isVisible());
    const QRect around(slider->mapTo(&window, QPoint(0, 0)), slider->size());
    QVERIFY(outline->geometry().contains(around.adjusted(-2, -2, 2, 2)));
    const QImage shot = window.grab().toImage();
    int on = 0;
    for (int x = around.left(); x <= around.right(); ++x)
        on += shot.pixelColor(x, around.top() - 2) == view->palette().color(QPalette::Highlight);
    QVERIFY2(on > 0.9 * around.width(), qPrintable(QString::number(on)));
}

void SummaryTest::windowPreparesTheDetailsHistories()
{
    // The window shows what a paint afresh shows once its histories are
    // drawn, and has drawn those the details' other state shows beforehand:
    // showing the details shows them whole at once, not their frame alone.
    const auto launch = withTheory(replayedLaunch(300, 40, 30, 0.4, Forces{}, 5));
    RecordingDialogs dialogs;
    SummaryWindow window(launch, &dialogs);
    window.resize(980, 680);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QWidget *view = window.findChild<QWidget *>(QStringLiteral("BilanVue"));
    const auto afresh = [&] {
        QImage image(view->size() * view->devicePixelRatioF(), QImage::Format_RGB32);
        image.setDevicePixelRatio(view->devicePixelRatioF());
        QPainter painter(&image);
        drawPopulationSummary(painter, view->size(), {*launch, window.generation(), window.details()});
        return image;
    };
    const auto shown = [&] { return view->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    // The focus elsewhere: the view shows no ring.
    window.findChild<QSlider *>()->setFocus();
    QTRY_VERIFY(!view->hasFocus());
    QTRY_VERIFY(shown() == afresh());
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    window.setDetails(true);
    QCoreApplication::processEvents();
    QCOMPARE(shown(), afresh());
}

void SummaryTest::readableAt1024x768_data()
{
    QTest::addColumn<QString>("launch");
    QTest::addColumn<bool>("details");
    for (const char *kind : {"none", "islands", "mainland", "bottleneck", "inbred islands"})
        for (bool details : {false, true})
            QTest::addRow("%s, %s", kind, details ? "details" : "plain") << QString::fromLatin1(kind) << details;
}

// In the window as a 1024 x 768 screen shows it, every text of the view is
// readable and whole: the table's cells at 11 pixels or more and its
// explanations at 10, every line inside the table's area; each legend's
// items inside their plot, none over another, at the plots' size.
void SummaryTest::readableAt1024x768()
{
    QFETCH(QString, launch);
    QFETCH(bool, details);
    const auto history = withTheory(launch == QLatin1String("inbred islands") ? inbredIslands() : seriesLaunch(launch));
    RecordingDialogs dialogs;
    SummaryWindow window(history, &dialogs);
    window.setDetails(details);
    window.show();
    QVERIFY(window.width() <= 1024 && window.height() <= 768 - 30);
    QWidget *view = window.findChild<QWidget *>(QStringLiteral("BilanVue"));
    QVERIFY(view);
    const SummaryInput input{*history, 60, details};
    const SummaryViewLayout layout = summaryViewLayout(view->size(), input, view);

    QVERIFY(layout.font.pixelSize() >= kSummaryTextPixels);
    QVERIFY2(layout.table.font.pixelSize() >= 11, qPrintable(QString::number(layout.table.font.pixelSize())));
    QVERIFY(layout.table.fontOf(SummaryTableLayout::Style::Sentence).pixelSize() >= 10);
    QVERIFY2(layout.table.height <= layout.tableArea.height(),
             qPrintable(QStringLiteral("%1 px of table in %2").arg(layout.table.height).arg(layout.tableArea.height())));
    QVERIFY(QRectF(view->rect()).contains(layout.tableArea));

    QCOMPARE(layout.plots.size(), size_t(launch == QLatin1String("none") ? 3 : 4));
    for (const SummaryViewLayout::Plot &plot : layout.plots) {
        QVERIFY(QRectF(view->rect()).adjusted(-0.5, -0.5, 0.5, 0.5).contains(plot.rect));
        for (size_t i = 0; i < plot.legend.size(); ++i) {
            QVERIFY2(plot.rect.contains(plot.legend[i]),
                     qPrintable(QStringLiteral("legend item %1 at %2..%3 of a plot %4..%5")
                                    .arg(i).arg(plot.legend[i].left()).arg(plot.legend[i].right())
                                    .arg(plot.rect.left()).arg(plot.rect.right())));
            for (size_t j = 0; j < i; ++j)
                QVERIFY(!plot.legend[i].intersects(plot.legend[j]));
        }
    }
}

// The window lies on its screen, even a 1024 x 768 one at a 200 % scale
// (512 x 384): the view then keeps its smallest size and scrolls.
void SummaryTest::windowOnItsScreen()
{
    const auto launch = withTheory(seriesLaunch(QStringLiteral("islands")));
    RecordingDialogs dialogs;
    QWidget parent;
    parent.show();
    SummaryWindow window(launch, &dialogs, &parent);
    window.show();
    const QRect available = window.screen()->availableGeometry();
    QVERIFY2(available.contains(window.geometry()),
             qPrintable(QStringLiteral("%1 x %2 on %3 x %4").arg(window.width()).arg(window.height())
                            .arg(available.width()).arg(available.height())));
    QWidget *view = window.findChild<QWidget *>(QStringLiteral("BilanVue"));
    QVERIFY(view->width() >= view->minimumWidth() && view->height() >= view->minimumHeight());
    // With the details, the view grows until its table fits whole.
    window.setDetails(true);
    QTRY_VERIFY(view->height() >= view->minimumHeight());
    const SummaryInput input{*launch, 60, true};
    const SummaryViewLayout layout = summaryViewLayout(view->size(), input, view);
    QVERIFY2(layout.table.height <= layout.tableArea.height(),
             qPrintable(QStringLiteral("%1 px of table in %2").arg(layout.table.height).arg(layout.tableArea.height())));
}

QTEST_MAIN(SummaryTest)
#include "tst_summary.moc"
