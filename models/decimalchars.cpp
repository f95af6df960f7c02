#include "decimalchars.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>

#if defined(__cpp_lib_to_chars)

char *shortestChars(char *first, char *last, double value)
{
    return std::to_chars(first, last, value).ptr;
}

char *fixedChars(char *first, char *last, double value, int decimals)
{
    return std::to_chars(first, last, value, std::chars_format::fixed, decimals).ptr;
}

char *generalChars(char *first, char *last, long double value, int precision)
{
    return std::to_chars(first, last, value, std::chars_format::general, precision).ptr;
}

#else

namespace {

char *copied(const std::string &text, char *first, char *last)
{
    const size_t room = size_t(last - first);
    const size_t size = text.size() < room ? text.size() : room;
    text.copy(first, size);
    return first + size;
}

} // namespace

// The fewest significant digits that read back as the value (printf's "%.*e"
// rounds exactly), then the fixed and scientific forms of those digits.
char *shortestChars(char *first, char *last, double value)
{
    char text[64];
    int precision = 1;
    for (; precision < 17; ++precision) {
        std::snprintf(text, sizeof text, "%.*e", precision - 1, value);
        if (std::strtod(text, nullptr) == value)
            break;
    }
    std::snprintf(text, sizeof text, "%.*e", precision - 1, value);
    const std::string scientific = text;
    if (scientific.find_first_of("ni") != std::string::npos)  // inf, nan
        return copied(scientific, first, last);
    const bool negative = scientific.front() == '-';
    const size_t e = scientific.find('e');
    std::string digits;
    for (size_t i = negative; i < e; ++i)
        if (scientific[i] != '.')
            digits += scientific[i];
    const int exponent = std::atoi(scientific.c_str() + e + 1);
    const int count = int(digits.size());
    std::string fixed = negative ? "-" : "";
    if (exponent >= count - 1)
        fixed += digits + std::string(size_t(exponent - count + 1), '0');
    else if (exponent >= 0)
        fixed += digits.substr(0, size_t(exponent + 1)) + '.' + digits.substr(size_t(exponent + 1));
    else
        fixed += "0." + std::string(size_t(-exponent - 1), '0') + digits;
    return copied(fixed.size() <= scientific.size() ? fixed : scientific, first, last);
}

char *fixedChars(char *first, char *last, double value, int decimals)
{
    const int written = std::snprintf(first, size_t(last - first), "%.*f", decimals, value);
    return first + (written < last - first ? written : last - first - 1);
}

char *generalChars(char *first, char *last, long double value, int precision)
{
    const int written = std::snprintf(first, size_t(last - first), "%.*Lg", precision, value);
    return first + (written < last - first ? written : last - first - 1);
}

#endif
