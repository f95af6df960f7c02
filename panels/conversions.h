#pragma once

#include <QString>

#include <exception>
#include <string>

// A panel text that is not a number. Its message is shown to the user as is.
class EConvertError : public std::exception {
public:
    explicit EConvertError(QString message)
        : message_(std::move(message)), utf8_(message_.toStdString()) {}
    const QString &message() const { return message_; }
    const char *what() const noexcept override { return utf8_.c_str(); }

private:
    QString message_;
    std::string utf8_;
};

// A text as a message quotes it: cut to `longest` characters, the last of
// them "…" (never half a character), so that no box outgrows the screen.
QString elidedText(const QString &text, qsizetype longest);

// A file or folder as a message names it: native separators, and past 90
// characters its start and its end (the file name, which says the most)
// around "…", so that a box stays within a 1024-pixel screen.
QString elidedPath(const QString &path);

// Converts a panel text to a 32-bit integer: optional sign and decimal digits.
// Blanks around the number are accepted (a pupil often leaves a trailing
// space); anything else, or a value outside 32 bits, raises EConvertError.
// The error quotes the text, cut to 59 characters and "…" past 60.
int StrToInt(const QString &text);

// Converts a panel text to a double: optional sign, digits, optional '.'
// fraction, optional exponent, blanks around accepted. A comma, "nan", "inf",
// hexadecimal or a value beyond the range of a double raise EConvertError.
double StrToFloat(const QString &text);
