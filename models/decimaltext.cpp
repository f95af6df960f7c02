#include "decimaltext.h"

#include "decimalchars.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The digits of the shortest text that reads back as `magnitude` (>= 0),
// without leading zeros, and how many of them stand before the decimal
// point (negative or beyond their count for small or large values).
struct ShortestDigits {
    std::string digits;
    int point = 0;
};

ShortestDigits shortestDigits(double magnitude)
{
    char text[64];
    const std::string shortest(text, shortestChars(text, text + sizeof text, magnitude));
    ShortestDigits d;
    const size_t e = shortest.find_first_of("eE");
    const std::string mantissa = shortest.substr(0, e);
    const size_t dot = mantissa.find('.');
    d.point = int(dot == std::string::npos ? mantissa.size() : dot);
    for (const char c : mantissa)
        if (c != '.')
            d.digits += c;
    if (e != std::string::npos)
        d.point += std::atoi(shortest.c_str() + e + 1);
    while (!d.digits.empty() && d.digits.front() == '0') {
        d.digits.erase(0, 1);
        --d.point;
    }
    return d;
}

} // namespace

std::string decimalText(double value, int decimals)
{
    if (!std::isfinite(value) || decimals < 0) {
        char text[64];
        return std::string(text, fixedChars(text, text + sizeof text, value, decimals < 0 ? 0 : decimals));
    }
    // Rounded on the decimal a person would write for the value, half away
    // from zero: 0.0625 gives 0,063 and 0.15 (0.1499… in binary) gives 0,2.
    const ShortestDigits d = shortestDigits(std::abs(value));
    const int kept = d.point + decimals;  // digits up to the last decimal shown
    std::string scaled;  // |value| × 10^decimals, rounded to an integer
    if (kept >= int(d.digits.size())) {
        scaled = d.digits + std::string(size_t(kept - int(d.digits.size())), '0');
    } else if (kept >= 0) {
        scaled = d.digits.substr(0, size_t(kept));
        if (d.digits[size_t(kept)] >= '5') {
            size_t i = scaled.size();
            while (i > 0 && scaled[i - 1] == '9')
                scaled[--i] = '0';
            if (i == 0)
                scaled.insert(0, 1, '1');
            else
                ++scaled[i - 1];
        }
    }
    if (scaled.size() < size_t(decimals) + 1)
        scaled.insert(0, size_t(decimals) + 1 - scaled.size(), '0');
    if (decimals > 0)
        scaled.insert(scaled.size() - size_t(decimals), 1, ',');
    // A value rounded to zero has no sign to show.
    const bool zero = scaled.find_first_not_of("0,") == std::string::npos;
    return (value < 0 && !zero ? "-" : "") + scaled;
}

std::string shortDecimalText(double value, int decimals)
{
    std::string number = decimalText(value, decimals);
    if (number.find(',') != std::string::npos) {
        while (number.back() == '0')
            number.pop_back();
        if (number.back() == ',')
            number.pop_back();
    }
    return number;
}

namespace {

// Two significant digits of a share below 1 (in percent), at most three
// decimals and at least one: "0,5", "0,012", "1,0" for 0.996.
std::string smallShareText(double percent, double share)
{
    std::string text = decimalText(percent, std::clamp(1 - int(std::floor(std::log10(share))), 1, 3));
    while (text.back() == '0' && text[text.size() - 2] != ',')
        text.pop_back();
    return text;
}

// percentDigits() with `below` or `above` before the bounds it never reaches.
std::string percentDigitsOr(double share, const char *below, const char *above)
{
    const double percent = 100 * share;
    if (!(percent > 0))
        return "0,0";
    if (!(percent < 100))
        return "100,0";
    if (percent < 0.001)
        return below + std::string("0,001");
    if (100 - percent < 0.001)
        return above + std::string("99,999");
    if (percent < 1)
        return smallShareText(percent, percent);
    if (percent > 99)
        return smallShareText(percent, 100 - percent);
    return decimalText(percent, 1);
}

} // namespace

std::string percentDigits(double share)
{
    return percentDigitsOr(share, "moins de ", "plus de ");
}

std::string percentText(double share)
{
    return percentDigitsOr(share, "<\u00a0", ">\u00a0") + "\u00a0%";
}
