// The graph told in words: start, end, crossings of 50 %, loss of an allele.
#include "curvedescription.h"

#include <QtTest>

#include <vector>

using Values = std::vector<double>;
// Lets Qt Test store a vector of doubles in a data column and hand it back through QFETCH.
Q_DECLARE_METATYPE(Values)

class CurveDescriptionTest : public QObject {
    Q_OBJECT
private slots:
    void describesTheNewestCurve_data();
    void describesTheNewestCurve();
    void nameCarriesTheAllele();
};

// Fills the table of curves and the exact French text expected for each. A crossing is dated at
// the first value on the other side of 50 %, and a value of exactly 0.5 belongs to neither side:
// 0.4, 0.6, 0.4, 0.5, 0.7354 crosses at generations 1, 2 and 4. A loss that lasts is dated at the
// first value of the final run of 0 or 1.
void CurveDescriptionTest::describesTheNewestCurve_data()
{
    // Index i holds the frequency of A at generation i, so five values end at generation 4.
    QTest::addColumn<Values>("values");
    // The number of older curves drawn in grey: 0 adds no sentence, 1 gives the singular and 3 the
    // plural.
    QTest::addColumn<int>("earlier");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("means");  // what brings an allele absent at the start
    // The percentages carry a no-break space before "%".
    const QString pc = QStringLiteral("\u00a0%");
    // With no values there is neither a start nor an end to tell, so the whole text is this
    // invitation.
    QTest::newRow("no curve") << Values{} << 0 << QStringLiteral("Aucune courbe pour l'instant : lancez une simulation.") << QString();
    // Leaving the line from a start at exactly 50 % is no crossing. The frequency reaches 1 at
    // generation 3 and stays there, so allele a is lost at 3, not at the last generation.
    QTest::newRow("fixed, starting on the line") << Values{0.5, 0.6, 0.8, 1, 1} << 0
        << QStringLiteral("Dernière courbe : la fréquence de l'allèle A part de 50%1 et finit à 100%1 à la génération 4. "
                          "Elle ne franchit pas la ligne des 50%1. L'allèle a disparaît à la génération 3 : l'allèle A "
                          "est fixé.").arg(pc) << QString();
    // 0.55 is still above the line and 0.45 is below it, hence a crossing at generation 2. With a
    // single crossing the text gives its direction instead of a count.
    QTest::newRow("crosses down, then lost") << Values{0.6, 0.55, 0.45, 0.0625, 0} << 1
        << QStringLiteral("Dernière courbe : la fréquence de l'allèle A part de 60%1 et finit à 0%1 à la génération 4. "
                          "Elle franchit 50%1 en descendant à la génération 2. L'allèle A disparaît à la génération 4 : "
                          "l'allèle a est fixé. Une courbe précédente est tracée en gris derrière elle.").arg(pc) << QString();
    // A point on the line is no crossing: 0.4, 0.5, 0.6 crosses once, at the 0.6.
    QTest::newRow("three crossings") << Values{0.4, 0.6, 0.4, 0.5, 0.7354} << 3
        << QStringLiteral("Dernière courbe : la fréquence de l'allèle A part de 40%1 et finit à 73,5%1 à la génération 4. "
                          "Elle franchit 50%1 3 fois, la première à la génération 1 et la dernière à la génération 4. "
                          "3 courbes précédentes sont tracées en gris derrière elle.").arg(pc) << QString();
    // Migration or mutation brings a lost allele back: it is said to come back.
    QTest::newRow("lost, then back") << Values{0.25, 0, 0, 0.0625, 0.09} << 0
        << QStringLiteral("Dernière courbe : la fréquence de l'allèle A part de 25%1 et finit à 9%1 à la génération 4. "
                          "Elle ne franchit pas la ligne des 50%1. L'allèle A disparaît à la génération 1, puis "
                          "revient.").arg(pc) << QString();
    // Lost again for good: the loss that holds, from when it began.
    QTest::newRow("back, then lost for good") << Values{0.25, 0, 0.0625, 0, 0} << 0
        << QStringLiteral("Dernière courbe : la fréquence de l'allèle A part de 25%1 et finit à 0%1 à la génération 4. "
                          "Elle ne franchit pas la ligne des 50%1. L'allèle A disparaît à la génération 3 : l'allèle a "
                          "est fixé.").arg(pc) << QString();
    // Absent at the start: it arrives, and is never said to have gone at generation 0.
    QTest::newRow("absent, arrives by migration") << Values{0, 0, 0.01, 0.02, 0.03} << 0
        << QStringLiteral("Dernière courbe : la fréquence de l'allèle A part de 0%1 et finit à 3%1 à la génération 4. "
                          "Elle ne franchit pas la ligne des 50%1. Absent au départ, l'allèle A arrive par migration à "
                          "la génération 2.").arg(pc)
        << QStringLiteral("par migration");
    // The arrival at generation 1 and the loss from generation 2 are both told, in that order,
    // because the allele was missing at first and then gone for good.
    QTest::newRow("absent, arrives, lost for good") << Values{0, 0.01, 0, 0, 0} << 0
        << QStringLiteral("Dernière courbe : la fréquence de l'allèle A part de 0%1 et finit à 0%1 à la génération 4. "
                          "Elle ne franchit pas la ligne des 50%1. Absent au départ, l'allèle A arrive par mutation à "
                          "la génération 1. L'allèle A disparaît à la génération 2 : l'allèle a est fixé.").arg(pc)
        << QStringLiteral("par mutation");
    // The same rules apply to allele a, which is absent while A stands at 1: it arrives at 0.99,
    // goes at generation 3 and is back at 0.98. With no means given, the sentence says only that
    // it arrives.
    QTest::newRow("allele 2 absent, arrives, lost, back") << Values{1, 1, 0.99, 1, 0.98} << 0
        << QStringLiteral("Dernière courbe : la fréquence de l'allèle A part de 100%1 et finit à 98%1 à la génération 4. "
                          "Elle ne franchit pas la ligne des 50%1. Absent au départ, l'allèle a arrive à la génération 2. "
                          "L'allèle a disparaît à la génération 3, puis revient.").arg(pc)
        << QString();
    // An allele that never arrives leaves the means unused, and the text speaks of absence from
    // the start rather than of a loss at generation 0.
    QTest::newRow("absent throughout") << Values{0, 0, 0} << 0
        << QStringLiteral("Dernière courbe : la fréquence de l'allèle A part de 0%1 et finit à 0%1 à la génération 2. "
                          "Elle ne franchit pas la ligne des 50%1. L'allèle A est absent dès le départ : l'allèle a "
                          "est fixé.").arg(pc)
        << QStringLiteral("par migration");
    // Ending exactly on 50 % does not count as a crossing either.
    QTest::newRow("one generation, rising") << Values{0.25, 0.5} << 0
        << QStringLiteral("Dernière courbe : la fréquence de l'allèle A part de 25%1 et finit à 50%1 à la génération 1. "
                          "Elle ne franchit pas la ligne des 50%1.").arg(pc) << QString();
}

void CurveDescriptionTest::describesTheNewestCurve()
{
    QFETCH(Values, values);
    QFETCH(int, earlier);
    QFETCH(QString, expected);
    QFETCH(QString, means);
    // The second argument is the last generation, not the number of values: five values give 4. No
    // curve is passed as a null pointer with -1, chosen explicitly because data() of an empty
    // vector need not be null.
    const std::string text = curveDescription(values.empty() ? nullptr : values.data(), int(values.size()) - 1, "A",
                                              "a", earlier, means.toStdString());
    // The description is a std::string in UTF-8, decoded here so that accents and no-break spaces
    // compare as characters.
    QCOMPARE(QString::fromStdString(text), expected);
}

void CurveDescriptionTest::nameCarriesTheAllele()
{
    // The accent in the allele's name checks that UTF-8 passes through graphName unchanged.
    QCOMPARE(QString::fromStdString(graphName("Bé")), QStringLiteral("Graphique : fréquence de l'allèle Bé au fil des générations"));
}

// With an application, so that a French run has the process locale's decimal comma.
QTEST_GUILESS_MAIN(CurveDescriptionTest)
#include "tst_curvedescription.moc"
