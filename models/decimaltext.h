#pragma once

#include <string>

// A number with a French decimal comma and a fixed count of decimals, whatever
// the process locale: decimalText(11.25, 1) is "11,3"; -0 prints as 0.
std::string decimalText(double value, int decimals);

// The same with at most `decimals` decimals: trailing zeros, and a comma left
// alone, are dropped ("11,7", "50", "0,05").
std::string shortDecimalText(double value, int decimals);

// A share 0..1 as a French percentage with one decimal and a no-break space: "11,7 %".
std::string percentText(double share);
