#pragma once

#include <QString>

// The form of every number written to a results panel: rounded to the
// nearest thousandth (ties to even), then at most 11 significant digits,
// '.' as separator, no trailing zeros ("0.25", "1", "0.333", "-0.062").
QString PanelNumber(double value);

// General format with at most 11 significant digits and no trailing zeros.
QString GeneralNumber(long double value);

// The shortest text that reads back as the value, in the same form ('.',
// "2E-5"): for the values a results panel rounds itself before showing them,
// so that it rounds as the program's own texts do ("0.0625", not "0.062").
QString ShortestPanelNumber(double value);
