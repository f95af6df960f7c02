// Panel texts to numbers, numbers to panel texts, and the command table.
#include "commands.h"
#include "conversions.h"
#include "numberformat.h"

#include <QtTest>

#include <clocale>
#include <cmath>
#include <limits>

namespace {

// The message a conversion refuses text with; "accepted" when it does not.
template <typename Convert>
QString refusal(Convert convert, const QString &text)
{
    // Only EConvertError is turned into text; any other exception leaves this function and fails
    // the test.
    try {
        convert(text);
    } catch (const EConvertError &e) {
        return e.message();
    }
    return QStringLiteral("accepted");
}

} // namespace

// Checks the conversions in both directions, then the dispatch of commands. Accepted and refused
// texts have separate tables: the accepted ones compare values, while the refused ones go through
// refusal() so that the exact message is compared. PanelNumber is checked from numbers to text,
// and one test repeats a few conversions under a French locale.
class ConversionsTest : public QObject {
    Q_OBJECT
private slots:
    void integers_data();
    void integers();
    void integerRefusals_data();
    void integerRefusals();
    void decimals_data();
    void decimals();
    void decimalRefusals_data();
    void decimalRefusals();
    void longRefusalsAreShortened_data();
    void longRefusalsAreShortened();
    void panelNumbers_data();
    void panelNumbers();
    void frenchLocaleChangesNothing();
    void commandsMatchExactlyAndAll();
};

void ConversionsTest::integers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("plain") << "100" << 100;
    QTest::newRow("signs") << "-7" << -7;
    QTest::newRow("plus") << "+12" << 12;
    QTest::newRow("leading zeros") << "007" << 7;
    QTest::newRow("max") << "2147483647" << 2147483647;
    // The literal is a long long because 2147483648 does not fit an int before the minus sign is
    // applied; the cast then gives exactly the smallest int.
    QTest::newRow("min") << "-2147483648" << int(-2147483648LL);
    // Blanks around the number are accepted: a trailing space is easy to leave.
    QTest::newRow("blanks") << "  50 \t" << 50;
}

void ConversionsTest::integers()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(StrToInt(text), value);
}

void ConversionsTest::integerRefusals_data()
{
    QTest::addColumn<QString>("text");
    // The list holds the first value beyond each end of int, and a number too large even for 64
    // bits. "١٢" is made of digits that are not ASCII, and "- 5" has a blank inside the number,
    // where blanks are accepted only around it.
    for (const char *text : {"", " ", "1.5", "1e3", "0x10", "$10", "12a", "1 000", "+", "-", "2147483648",
                             "-2147483649", "99999999999999999999", "١٢", "1,0", "- 5"})
        QTest::newRow(text) << QString::fromUtf8(text);
}

void ConversionsTest::integerRefusals()
{
    QFETCH(QString, text);
    // The message quotes the text as it was typed, blanks included: a single space is reported as
    // ' '.
    QCOMPARE(refusal(StrToInt, text), QStringLiteral("'%1' is not a valid integer value").arg(text));
}

void ConversionsTest::decimals_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("half") << "0.5" << 0.5;
    QTest::newRow("integer") << "1" << 1.0;
    QTest::newRow("negative") << "-0.2" << -0.2;
    QTest::newRow("exponent") << "1.5e2" << 150.0;
    QTest::newRow("negative exponent") << "25E-2" << 0.25;
    QTest::newRow("no integer part") << ".3" << 0.3;
    QTest::newRow("no fraction digits") << "2." << 2.0;
    QTest::newRow("blanks") << " 0.8 " << 0.8;
    QTest::newRow("largest") << "1.7976931348623157e308" << std::numeric_limits<double>::max();
    // A value too small for a double becomes zero and is accepted, whereas one too large, such as
    // 1e400, is refused below.
    QTest::newRow("underflow to zero") << "1e-400" << 0.0;
}

void ConversionsTest::decimals()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    // QCOMPARE allows doubles a tiny relative difference, but against 0.0 only an exact zero
    // passes, so the underflow row is strict.
    QCOMPARE(StrToFloat(text), value);
}

void ConversionsTest::decimalRefusals_data()
{
    QTest::addColumn<QString>("text");
    // "nan", "inf" and "0x1p3" are forms that the C library's strtod would read, yet they must be
    // refused here. "." has no digit at all, unlike ".3" and "2.", which are accepted.
    for (const char *text : {"", "0,5", "nan", "NaN", "inf", "-inf", "infinity", "0x1p3", "1e", "1e+", ".", "-.",
                             "e5", "1.2.3", "1e400", "-1e400", "½", "0.5 0.5", "1d3"})
        QTest::newRow(text) << QString::fromUtf8(text);
}

void ConversionsTest::decimalRefusals()
{
    QFETCH(QString, text);
    QCOMPARE(refusal(StrToFloat, text), QStringLiteral("'%1' is not a valid floating point value").arg(text));
}

void ConversionsTest::longRefusalsAreShortened_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("quoted");
    const QString sixty = QString(59, QLatin1Char('x')) + QLatin1Char('<');
    const QString ellipsis(QChar(0x2026));
    QTest::newRow("60 characters, whole") << sixty << sixty;
    // The limit is 60 characters, ellipsis included: a text of 61 keeps its first 59 and the
    // ellipsis takes the last place.
    QTest::newRow("61 characters") << sixty + QLatin1Char('y') << sixty.left(59) + ellipsis;
    // The text has 1,048,576 sevens, and its final "!" makes it no number for either converter.
    QTest::newRow("a 1 MB paste") << QString(1 << 20, QLatin1Char('7')) + QLatin1Char('!')
                                  << QString(59, QLatin1Char('7')) + ellipsis;
    // A character beyond 16 bits straddling the cut is left out whole.
    const QString clef = QString(58, QLatin1Char('a')) + QString::fromUtf8("\U0001D11E") + QStringLiteral("bcd");
    // The clef takes two UTF-16 units, the 59th and 60th. Keeping 59 units would leave half of it,
    // so the quote stops after the 58 letters.
    QTest::newRow("no half character") << clef << QString(58, QLatin1Char('a')) + ellipsis;
}

// The message quotes the start of a text far longer than a field holds.
void ConversionsTest::longRefusalsAreShortened()
{
    QFETCH(QString, text);
    QFETCH(QString, quoted);
    // Both converters must shorten in the same way; only the sentence around the quoted text
    // differs.
    QCOMPARE(refusal(StrToInt, text), QStringLiteral("'%1' is not a valid integer value").arg(quoted));
    QCOMPARE(refusal(StrToFloat, text), QStringLiteral("'%1' is not a valid floating point value").arg(quoted));
}

void ConversionsTest::panelNumbers_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    // Values are rounded to thousandths and trailing zeros are dropped, so 1.0 gives "1" and not
    // "1.000".
    QTest::newRow("quarter") << 0.25 << "0.25";
    QTest::newRow("one") << 1.0 << "1";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("third") << 1.0 / 3 << "0.333";
    QTest::newRow("two thirds") << 2.0 / 3 << "0.667";
    QTest::newRow("too small") << 0.0004 << "0";
    // 0.0625 is exactly 62.5 thousandths and goes to the even 62, while 0.1875 is 187.5 and goes
    // to 188. Both are exact in binary, so they are true ties.
    QTest::newRow("tie to even down") << 0.0625 << "0.062";
    QTest::newRow("tie to even up") << 0.1875 << "0.188";
    QTest::newRow("negative") << -0.2 << "-0.2";
    // A negative value that rounds to zero must lose its sign: "-0" is not expected.
    QTest::newRow("negative tiny") << -0.0001 << "0";
    QTest::newRow("negative tie") << -0.0625 << "-0.062";
    QTest::newRow("large") << 12345.6789 << "12345.679";
    QTest::newRow("eleven digits") << 12345678.9012 << "12345678.901";
    // Eleven significant digits are kept at most, so the twelfth, a 2, is dropped and the number
    // takes the exponent form.
    QTest::newRow("twelve integer digits") << 123456789012.0 << "1.2345678901E11";
    // Beyond a 64-bit integer of thousandths: the value itself, 11 digits.
    QTest::newRow("beyond int64") << 1e300 << "1E300";
    // In thousandths this is -2.5e19, past the 64-bit limit of about -9.2e18.
    QTest::newRow("beyond int64 negative") << -2.5e16 << "-2.5E16";
}

void ConversionsTest::panelNumbers()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(PanelNumber(value), text);
}

// A French desktop writes decimals with a comma; the panels never do.
void ConversionsTest::frenchLocaleChangesNothing()
{
    // The name is copied into a QByteArray because a later setlocale call may overwrite the string
    // it returns.
    const QByteArray previous = std::setlocale(LC_ALL, nullptr);
    QVERIFY2(std::setlocale(LC_ALL, "fr_FR.UTF-8"), "fr_FR.UTF-8 is missing: scripts/install-deps generates it");
    // The guard restores the locale on every way out, including a failed comparison, so later
    // tests do not inherit the comma. It comes after the check above because a setlocale that
    // fails changes nothing.
    const auto restore = qScopeGuard([&] { std::setlocale(LC_ALL, previous.constData()); });
    // This proves that the locale really writes a comma; without it the comparisons below could
    // pass without testing anything.
    QCOMPARE(*std::localeconv()->decimal_point, ',');

    QCOMPARE(PanelNumber(2.0 / 3), QStringLiteral("0.667"));
    QCOMPARE(GeneralNumber(-1.5e12L), QStringLiteral("-1.5E12"));
    QCOMPARE(StrToFloat(QStringLiteral("0.667")), 0.667);
    QCOMPARE(StrToFloat(QStringLiteral("2.5e-3")), 0.0025);
    // The comma stays refused even where the locale uses it.
    QVERIFY_THROWS_EXCEPTION(EConvertError, StrToFloat(QStringLiteral("0,667")));
}

void ConversionsTest::commandsMatchExactlyAndAll()
{
    QStringList calls;
    auto run = [&](const QString &command) {
        // The table is built anew for each call. "lancer" appears twice to show that a match does
        // not end the search, and "coche0" has a null handler, which must be skipped without being
        // called.
        DispatchCommand(command, {
                                     {"lancer", [&] { calls << "run"; }},
                                     {"coche0", nullptr},
                                     {"lancer", [&] { calls << "again"; }},  // every comparison is made
                                     {"bascule", [&] { calls << "switch"; }},
                                 });
    };
    run(QStringLiteral("lancer"));
    QCOMPARE(calls, QStringList({"run", "again"}));
    calls.clear();
    // These differ from a known command by case or a trailing space, or are empty, without a
    // handler or unknown. All are ignored silently, with no call and no exception.
    for (const char *ignored : {"Lancer", "LANCER", "lancer ", "", "coche0", "auteur"})
        run(QString::fromLatin1(ignored));
    QVERIFY(calls.isEmpty());
    run(QStringLiteral("bascule"));
    QCOMPARE(calls, QStringList({"switch"}));
}

QTEST_GUILESS_MAIN(ConversionsTest)
#include "tst_conversions.moc"
