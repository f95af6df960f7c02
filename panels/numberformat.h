#pragma once

#include <QString>

// The form of every number written to a results panel: rounded to the
// nearest thousandth (ties to even), then at most 11 significant digits,
// '.' as separator, no trailing zeros ("0.25", "1", "0.333", "-0.062").
QString PanelNumber(double value);

// General format with at most 11 significant digits and no trailing zeros.
QString GeneralNumber(long double value);
