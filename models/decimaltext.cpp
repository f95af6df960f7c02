#include "decimaltext.h"

#include "decimalchars.h"

std::string decimalText(double value, int decimals)
{
    char text[64];
    std::string number(text, fixedChars(text, text + sizeof text, value, decimals));
    for (char &c : number)
        if (c == '.')
            c = ',';
    // A value rounded to zero from below has no sign to show.
    if (number.front() == '-' && number.find_first_not_of("-0,") == std::string::npos)
        number.erase(0, 1);
    return number;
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

std::string percentText(double share)
{
    return decimalText(100 * share, 1) + "\u00a0%";
}
