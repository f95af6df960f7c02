#include "conversions.h"

#include <QDir>

#include <cerrno>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace {

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

QString withoutBlanks(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && isBlank(text[first]))
        ++first;
    while (last > first && isBlank(text[last - 1]))
        --last;
    return text.mid(first, last - first);
}

// Advances over a run of ASCII digits; returns how many there were.
qsizetype skipDigits(const QString &s, qsizetype &i)
{
    const qsizetype start = i;
    while (i < s.size() && isDigit(s[i]))
        ++i;
    return i - start;
}

bool isSign(QChar c) { return c == QLatin1Char('+') || c == QLatin1Char('-'); }

// The refused text as the message quotes it. A text longer than any field
// holds (a paste, say) is cut, so that its box stays short and opens at once.
QString quoted(const QString &text)
{
    return elidedText(text, 60);
}

[[noreturn]] void refuse(const char *pattern, const QString &text)
{
    throw EConvertError(QString::fromLatin1(pattern).arg(quoted(text)));
}

// strtod under the "C" locale, whatever the process's locale says.
double parseCLocale(const std::string &ascii)
{
#ifdef _WIN32
    static const _locale_t cLocale = _create_locale(LC_ALL, "C");
    errno = 0;
    return _strtod_l(ascii.c_str(), nullptr, cLocale);
#else
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    errno = 0;
    return strtod_l(ascii.c_str(), nullptr, cLocale);
#endif
}

} // namespace

QString elidedText(const QString &text, qsizetype longest)
{
    if (text.size() <= longest)
        return text;
    qsizetype kept = longest - 1;
    if (text[kept - 1].isHighSurrogate())
        --kept;  // never half a character
    return text.left(kept) + QChar(0x2026);
}

QString elidedPath(const QString &path)
{
    constexpr qsizetype kLongest = 90;
    const QString shown = QDir::toNativeSeparators(path);
    if (shown.size() <= kLongest)
        return shown;
    return elidedText(shown, kLongest / 2) + shown.right(kLongest / 2);
}

int StrToInt(const QString &text)
{
    const QString s = withoutBlanks(text);
    qsizetype i = 0;
    if (i < s.size() && isSign(s[i]))
        ++i;
    if (skipDigits(s, i) == 0 || i != s.size())
        refuse("'%1' is not a valid integer value", text);

    bool ok = false;
    const qlonglong value = s.toLongLong(&ok);
    if (!ok || value < INT_MIN || value > INT_MAX)
        refuse("'%1' is not a valid integer value", text);
    return static_cast<int>(value);
}

double StrToFloat(const QString &text)
{
    const QString s = withoutBlanks(text);
    qsizetype i = 0;
    if (i < s.size() && isSign(s[i]))
        ++i;
    qsizetype digits = skipDigits(s, i);
    if (i < s.size() && s[i] == QLatin1Char('.')) {
        ++i;
        digits += skipDigits(s, i);
    }
    if (digits == 0)
        refuse("'%1' is not a valid floating point value", text);
    if (i < s.size() && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
        ++i;
        if (i < s.size() && isSign(s[i]))
            ++i;
        if (skipDigits(s, i) == 0)
            refuse("'%1' is not a valid floating point value", text);
    }
    if (i != s.size())
        refuse("'%1' is not a valid floating point value", text);

    // Only ASCII is left, so the Latin-1 form is exact.
    const double value = parseCLocale(s.toLatin1().toStdString());
    if (std::isinf(value))
        refuse("'%1' is not a valid floating point value", text);
    return value;
}
