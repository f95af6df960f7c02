// The "Individus" window of the drift window: it shows the last launch's
// genes as the launch drew them, steps with the keyboard, speaks its figures,
// saves, and says in French when the genes were not drawn one by one.
#include "individualswindow.h"
#include "memorypanel.h"
#include "randomsource.h"
#include "recordingdialogs.h"
#include "uderive.h"

#include <QAccessible>
#include <QAction>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>

#include <cmath>

namespace {

struct Drift {
    RecordingDialogs dialogs;
    int tag = 2;
    uint64_t tick = 0;
    RandomSource random{[this] { return tick += 7919; }};
    MemoryPanel controls, results;
    TFormDerive window{WindowContext{&tag, nullptr, &dialogs}, random};

    explicit Drift(QHash<QString, QString> values)
    {
        window.attachPanels(&controls, &results);
        window.setDefaults();
        window.store.emptyMemory();
        window.store.raz = false;
        controls.values = {{"nomall1", "A"}, {"nomall2", "a"}, {"f0", "0.5"}};
        controls.values.insert(values);
        window.affichecourbeClick();
    }
};

// Opens the window through its menu item; `look` sees it before it closes.
int openIndividuals(Drift &d, const std::function<void(IndividualsWindow &)> &look)
{
    int opened = 0;
    d.dialogs.opening = [&](QDialog &shown) {
        auto &individuals = static_cast<IndividualsWindow &>(shown);
        ++opened;
        // A large population's genealogy and chain are computed in the background.
        if (!individuals.genealogy()) {
            QSignalSpy ready(&individuals, &IndividualsWindow::genealogyReady);
            ready.wait(10000);
        }
        look(individuals);
        QTimer::singleShot(0, &individuals, [&individuals] { QTest::keyClick(&individuals, Qt::Key_Escape); });
    };
    d.window.Individus1->trigger();
    return opened;
}

// The view saved as SVG to `fileName`, as text; empty when it was not saved.
QString savedSvg(IndividualsWindow &individuals, const QString &fileName)
{
    QFile file(fileName);
    if (!individuals.saveAs(fileName) || !file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

} // namespace

class IndividualsTest : public QObject {
    Q_OBJECT

private slots:
    // The rows are the launch's, with a seed or from the clock: every
    // generation's allele count is the curve's.
    void rowsAreTheLaunchs_data()
    {
        QTest::addColumn<QString>("seed");
        QTest::newRow("seed 123") << "123";
        QTest::newRow("the clock") << "";
    }
    void rowsAreTheLaunchs()
    {
        QFETCH(QString, seed);
        Drift d({{"effectif", "10"}, {"nbgen", "30"}, {"nbpop", "3"}, {"graine", seed}});
        QCOMPARE(d.window.Individus1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_I));
        QCOMPARE(d.window.Individus1->text(), QStringLiteral("Individus…"));
        const DriftTrajectories &launch = d.window.lastLaunch()->trajectories;
        const int opened = openIndividuals(d, [&](IndividualsWindow &individuals) {
            QCOMPARE(individuals.windowTitle(), QStringLiteral("Individus"));
            // The newest curve's population, from its first generation.
            QCOMPARE(individuals.population(), 2);
            QCOMPARE(individuals.generation(), 0);
            for (int population : {2, 0}) {
                individuals.setPopulation(population);
                const Genealogy *genealogy = individuals.genealogy();
                QVERIFY(genealogy);
                for (int t = 0; t <= 30; ++t)
                    QCOMPARE(genealogy->count1(t) / 20.0, launch.at(population, t));
            }
        });
        QCOMPARE(opened, 1);
        QVERIFY(d.dialogs.warnings.isEmpty());
    }

    // Without a mouse: the arrows, Home and End on the view step through the
    // generations the graph shows; the buttons follow; a screen reader hears
    // the copies and the shares, and the lines when they are shown.
    void keyboardAndScreenReader()
    {
        Drift d({{"effectif", "10"}, {"nbgen", "30"}, {"nbpop", "1"}, {"graine", "123"}});
        openIndividuals(d, [&](IndividualsWindow &individuals) {
            QWidget *view = individuals.findChild<QWidget *>(QStringLiteral("IndividusVue"));
            QVERIFY(view);
            QCOMPARE(view->focusPolicy(), Qt::StrongFocus);
            QTest::keyClick(view, Qt::Key_Right);
            QCOMPARE(individuals.generation(), 1);
            QTest::keyClick(view, Qt::Key_End);
            QCOMPARE(individuals.generation(), 29);
            QTest::keyClick(view, Qt::Key_Right);
            QCOMPARE(individuals.generation(), 29);
            QTest::keyClick(view, Qt::Key_Home);
            QCOMPARE(individuals.generation(), 0);
            QPushButton *previous = nullptr;
            for (QPushButton *button : individuals.findChildren<QPushButton *>())
                if (button->accessibleName() == QStringLiteral("Génération précédente"))
                    previous = button;
            QVERIFY(previous && !previous->isEnabled());

            // Generation 0 of seed 123: 1 parent of 10 without descendant.
            QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(view);
            QCOMPARE(spoken->role(), QAccessible::Chart);
            QCOMPARE(spoken->text(QAccessible::Name), QStringLiteral("Individus, génération 0 vers 1"));
            const QString said = spoken->text(QAccessible::Description);
            QVERIFY2(said.startsWith(QStringLiteral("Génération 0 vers 1. Parents selon les copies de leurs gènes chez les "
                                                            "enfants, sur 10 : 1 avec 0 (sans descendant), ")),
                     qPrintable(said));
            QVERIFY2(said.contains(QStringLiteral("Individus sans descendant : 10,0\u00a0%, calculé 12,2\u00a0%")), qPrintable(said));
            QVERIFY2(said.contains(QStringLiteral("Gènes non copiés : 40,0\u00a0%, calculé 35,8\u00a0%")), qPrintable(said));

            // The consigne's promise: at 30, every gene from one of generation 0.
            individuals.setGeneration(29);
            individuals.setLineages(true);
            QVERIFY2(view->accessibleDescription().contains(
                         QStringLiteral("la génération 30 descend de 1 des 20 gènes de la génération 0, calculé 1,6 en moyenne.")),
                     qPrintable(view->accessibleDescription()));

            // Playing from the end starts again at 0.
            QTest::keyClick(view, Qt::Key_Space);
            QVERIFY(individuals.playing());
            QCOMPARE(individuals.generation(), 0);
            QTest::keyClick(view, Qt::Key_Space);
            QVERIFY(!individuals.playing());
        });
    }

    // The picture saves as the graph does, and its file names the population,
    // N and the seed; it holds the figures the screen shows.
    void savesWhatItShows()
    {
        Drift d({{"effectif", "150"}, {"nbgen", "20"}, {"nbpop", "2"}, {"graine", "9"}});
        openIndividuals(d, [&](IndividualsWindow &individuals) {
            QTemporaryDir folder;
            const QString text = savedSvg(individuals, folder.filePath(QStringLiteral("individus.svg")));
            QVERIFY(text.contains(QStringLiteral("Population 2 sur 2 — Dérive génétique — N = 150")));
            QVERIFY(text.contains(QStringLiteral("graine 9")));
            // Above 100 the picture says it draws a sample.
            QVERIFY(text.contains(QStringLiteral("Dessinés : 100 parents sur 150 et 100 enfants sur 150, tirés au hasard")));
            QVERIFY(individuals.saveAs(folder.filePath(QStringLiteral("individus.png"))));
            QCOMPARE(QImage(folder.filePath(QStringLiteral("individus.png"))).size(), kIndividualsSize * 2);
        });
        QVERIFY(d.dialogs.errors.isEmpty());
    }

    // Generation 0's individuals have the genotypes the results show there
    // (p², 2pq, q² of f0), to the nearest whole individual, in an order
    // from the seed: a replay draws the same picture, another seed another.
    void generationZeroAsTheResults_data()
    {
        QTest::addColumn<int>("effectif");
        QTest::addColumn<QString>("f0");
        QTest::newRow("N = 10, f0 = 0.5") << 10 << "0.5";
        QTest::newRow("N = 7, f0 = 0.3") << 7 << "0.3";
        QTest::newRow("N = 1000, f0 = 0.5") << 1000 << "0.5";
        QTest::newRow("N = 200, f0 = 0.02") << 200 << "0.02";
    }
    void generationZeroAsTheResults()
    {
        QFETCH(int, effectif);
        QFETCH(QString, f0);
        const QHash<QString, QString> values{
            {"effectif", QString::number(effectif)}, {"f0", f0}, {"nbgen", "10"}, {"nbpop", "2"}, {"graine", "321"}};
        Drift d(values), replay(values), other({{"effectif", QString::number(effectif)}, {"f0", f0}, {"nbgen", "10"},
                                                {"nbpop", "2"}, {"graine", "322"}});
        const Genotypes shown = d.window.lastLaunch()->trajectories.genotypeFrequencies(1, 0);
        QImage picture;
        openIndividuals(d, [&](IndividualsWindow &individuals) {
            const Genealogy &g = *individuals.genealogy();
            int64_t counts[3] = {0, 0, 0};
            for (int j = 0; j < effectif; ++j)
                ++counts[2 - g.allele1(0, 2 * j) - g.allele1(0, 2 * j + 1)];
            const double expected[3] = {effectif * shown.f11, effectif * shown.f12, effectif * shown.f22};
            for (int k = 0; k < 3; ++k)
                QVERIFY2(std::abs(double(counts[k]) - expected[k]) <= 1,
                         qPrintable(QStringLiteral("%1 for %2").arg(counts[k]).arg(expected[k])));
            picture = individuals.image();
        });
        QVERIFY(!picture.isNull());
        openIndividuals(replay, [&](IndividualsWindow &individuals) { QCOMPARE(individuals.image(), picture); });
        openIndividuals(other, [&](IndividualsWindow &individuals) { QVERIFY(individuals.image() != picture); });
    }

    // Under the picture, the curve's step in genes; what is drawn when not
    // everyone is; the legend's × only where a parent is marked by one.
    void pictureSaysWhatItDraws_data()
    {
        QTest::addColumn<int>("effectif");
        QTest::addColumn<bool>("lineages");
        QTest::addColumn<QString>("sample");  // empty: every individual drawn
        QTest::addColumn<bool>("crosses");
        QTest::newRow("N = 10: words") << 10 << false << "" << false;
        QTest::newRow("N = 40: crosses") << 40 << false << "" << true;
        QTest::newRow("N = 150")
            << 150 << false << "Dessinés : 100 parents sur 150 et 100 enfants sur 150, tirés au hasard ; d'une génération "
                               "à l'autre, on garde de préférence les descendants des individus dessinés."
            << true;
        QTest::newRow("N = 150, lines") << 150 << true << "Dessinés : 100 individus sur 150 à chaque génération, tirés au hasard"
                                        << false;
    }
    void pictureSaysWhatItDraws()
    {
        QFETCH(int, effectif);
        QFETCH(bool, lineages);
        QFETCH(QString, sample);
        QFETCH(bool, crosses);
        Drift d({{"effectif", QString::number(effectif)}, {"nbgen", "10"}, {"nbpop", "1"}, {"graine", "55"}});
        const DriftTrajectories &launch = d.window.lastLaunch()->trajectories;
        openIndividuals(d, [&](IndividualsWindow &individuals) {
            individuals.setGeneration(3);
            individuals.setLineages(lineages);
            QTemporaryDir folder;
            const QString text = savedSvg(individuals, folder.filePath(QStringLiteral("individus.svg")));
            const int genes = 2 * effectif;
            const QString step = QStringLiteral("Parents : %1 gènes A sur %2 ; enfants : %3 gènes A sur %2")
                                     .arg(std::lround(launch.at(0, 3) * genes)).arg(genes)
                                     .arg(std::lround(launch.at(0, 4) * genes));
            QVERIFY2(text.contains(step), qPrintable(step));
            QVERIFY(individuals.description().contains(step));
            QCOMPARE(text.contains(QStringLiteral("Dessinés : ")), !sample.isEmpty());
            QVERIFY(sample.isEmpty() || text.contains(sample));
            QCOMPARE(text.contains(QStringLiteral("× : sans descendant")), crosses);
        });
    }

    // No copy line crosses the words "sans descendant": where they are
    // written (the grey of their letters), no pixel takes an allele's colour.
    void noLineCrossesTheWords()
    {
        Drift d({{"effectif", "10"}, {"nbgen", "30"}, {"nbpop", "1"}, {"graine", "123"}});
        openIndividuals(d, [&](IndividualsWindow &individuals) {
            for (int generation = 0; generation < 30; ++generation) {
                individuals.setGeneration(generation);
                if (individuals.genealogy()->descent(generation).childless != 1)
                    continue;
                const QImage image = individuals.image().convertToFormat(QImage::Format_RGB32);
                // The letters' cores: pixels of that grey with both neighbours
                // below and right of it too, which smoothed black edges are not.
                const QRgb grey = qRgb(110, 110, 110);
                QRect words;
                for (int y = 0; y + 1 < image.height(); ++y)
                    for (int x = 0; x + 1 < image.width(); ++x)
                        if (image.pixel(x, y) == grey && image.pixel(x + 1, y) == grey && image.pixel(x, y + 1) == grey)
                            words |= QRect(x, y, 1, 1);
                QVERIFY(words.width() > 20 && words.height() > 20);
                for (int y = words.top(); y <= words.bottom(); ++y)
                    for (int x = words.left(); x <= words.right(); ++x) {
                        const QColor c = image.pixelColor(x, y);
                        QVERIFY2(std::abs(c.red() - c.green()) < 30 && std::abs(c.blue() - c.green()) < 30,
                                 qPrintable(QStringLiteral("generation %1: (%2, %3)").arg(generation).arg(x).arg(y)));
                    }
            }
        });
    }

    // A launch whose genes were not drawn one by one is explained, not shown.
    void refusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::newRow("binomial draws")
            << "effectif" << "20000"
            << "Au-delà de 10 000 individus, Bralune tire le nombre de gènes de chaque allèle d'un seul coup (loi "
               "binomiale) : il ne suit pas qui descend de qui.";
        QTest::newRow("inbreeding") << "consang" << "0.2"
                                    << "Avec la consanguinité ou l'autofécondation, Bralune tire alors les génotypes "
                                       "d'un seul coup : il ne suit pas qui descend de qui.";
        QTest::newRow("selfing") << "autof" << "0.5"
                                 << "Avec la consanguinité ou l'autofécondation, Bralune tire alors les génotypes "
                                    "d'un seul coup : il ne suit pas qui descend de qui.";
    }
    void refusals()
    {
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(QString, message);
        Drift d({{"effectif", "50"}, {"nbgen", "20"}, {name, value}});
        QCOMPARE(openIndividuals(d, [](IndividualsWindow &) {}), 0);
        QCOMPARE(d.dialogs.warnings.size(), 1);
        QVERIFY2(d.dialogs.warnings[0].startsWith(message), qPrintable(d.dialogs.warnings[0]));
    }

    void nothingLaunchedYet()
    {
        RecordingDialogs dialogs;
        int tag = 2;
        RandomSource random{[] { return uint64_t(7); }};
        TFormDerive window{WindowContext{&tag, nullptr, &dialogs}, random};
        window.Individus1->trigger();
        QCOMPARE(dialogs.warnings,
                 QStringList(QStringLiteral("La vue des individus montre le dernier lancement : lancez d'abord la simulation.")));
    }

    // A large genealogy is computed off the interface thread and arrives;
    // a window closed before it does is not reached.
    void largeGenealogyInTheBackground()
    {
        Drift d({{"effectif", "10000"}, {"nbgen", "100"}, {"nbpop", "2"}, {"graine", "5"}});
        {
            IndividualsWindow closedAtOnce(d.window.lastLaunch(), &d.dialogs);
            QVERIFY(!closedAtOnce.genealogy());
        }
        IndividualsWindow individuals(d.window.lastLaunch(), &d.dialogs);
        QVERIFY(!individuals.genealogy());
        QVERIFY(individuals.image().isNull());
        QSignalSpy ready(&individuals, &IndividualsWindow::genealogyReady);
        QVERIFY(ready.wait(20000));
        QVERIFY(individuals.genealogy());
        QCOMPARE(individuals.genealogy()->count1(100) / 20000.0, d.window.lastLaunch()->trajectories.at(1, 100));
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
    }
};

QTEST_MAIN(IndividualsTest)
#include "tst_individuals.moc"
