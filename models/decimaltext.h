#pragma once

#include <string>

// A number with a French decimal comma and a fixed count of decimals, whatever
// the process locale, rounded as taught at school: on the shortest decimal
// that reads back as the value (what a person typed or would write), a
// dropped part of one half or more goes away from zero. So 1/16 at 3 decimals
// is "0,063", 0.15 at 1 is "0,2" (though the double lies just below it),
// 11.25 at 1 is "11,3" and -2.5 at 0 is "-3"; a value rounded to zero has no sign.
std::string decimalText(double value, int decimals);

// The same with at most `decimals` decimals: trailing zeros, and a comma left
// alone, are dropped ("11,7", "50", "0,05").
std::string shortDecimalText(double value, int decimals);

// A share 0..1 (a probability, a part of the populations) as a French
// percentage without its sign: one decimal ("11,7", "50,0"), two significant
// digits of what is left below 1 % or above 99 % ("0,5", "0,012", "99,95"), never
// rounded to 0 or 100 when the event is possible but not certain ("moins de
// 0,001", "plus de 99,999"). The results panel's numbertext.js follows it.
std::string percentDigits(double share);

// The same with a no-break space and its sign, short enough for a table's
// column: "11,7 %", "< 0,001 %".
std::string percentText(double share);
