#pragma once

// Doubles written as std::to_chars writes them, in the "C" locale whatever
// the process locale: through std::to_chars where the standard library has
// it, through printf's exact conversions where it does not (the libc++ of
// Debian's emscripten has only the integer ones). Each writes into
// [first, last), which must hold 64 characters, and returns the end.

// Shortest text that reads back as value, fixed or scientific, the shorter
// (fixed on a tie): "0.1", "1e+20".
char *shortestChars(char *first, char *last, double value);
// Fixed notation with `decimals` digits after the point: "%.*f".
char *fixedChars(char *first, char *last, double value, int decimals);
// General notation with `precision` significant digits: "%.*Lg".
char *generalChars(char *first, char *last, long double value, int precision);
