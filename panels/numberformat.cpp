#include "numberformat.h"

#include "decimalchars.h"

#include <cmath>
#include <cstdint>

namespace {

// "1.5e+12" -> "1.5E12", "2e-05" -> "2E-5": the exponent without padding.
QString withPanelExponent(QString text)
{
    const qsizetype e = text.indexOf(QLatin1Char('e'));
    if (e >= 0) {
        QString exponent = text.mid(e + 1);
        const bool negative = exponent.startsWith(QLatin1Char('-'));
        if (negative || exponent.startsWith(QLatin1Char('+')))
            exponent.remove(0, 1);
        while (exponent.size() > 1 && exponent.startsWith(QLatin1Char('0')))
            exponent.remove(0, 1);
        text = text.left(e) + QLatin1Char('E') + (negative ? QStringLiteral("-") : QString()) + exponent;
    }
    return text;
}

} // namespace

QString GeneralNumber(long double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (value == 0)
        return QStringLiteral("0");  // never "-0"

    // Written as printf's "%.11Lg" does in the "C" locale: '.' as separator
    // whatever LANG, LC_ALL or LC_NUMERIC say.
    char buffer[64];
    const char *end = generalChars(buffer, buffer + sizeof buffer, value, 11);
    return withPanelExponent(QString::fromLatin1(buffer, end - buffer));
}

QString ShortestPanelNumber(double value)
{
    if (!std::isfinite(value) || value == 0)
        return GeneralNumber(value);
    char buffer[64];
    const char *end = shortestChars(buffer, buffer + sizeof buffer, value);
    return withPanelExponent(QString::fromLatin1(buffer, end - buffer));
}

QString PanelNumber(double value)
{
    const long double thousandths = std::nearbyint(static_cast<long double>(value) * 1000.0L);
    // Beyond a 64-bit integer the rounding step has no meaning: write the
    // value itself rather than convert out of range.
    constexpr long double kLimit = 9223372036854775807.0L;
    if (!(thousandths > -kLimit && thousandths < kLimit))
        return GeneralNumber(value);
    const auto n = static_cast<std::int64_t>(thousandths);
    return GeneralNumber(static_cast<long double>(n) / 1000.0L);
}
