// Which texts of a control panel the program reads as numbers: the same
// grammar as its own conversions, so that a panel can name a mistake in
// French before a launch and never block a text the program would take.
// An integer is an optional sign and ASCII digits, within 32 bits; a decimal
// an optional sign, digits with an optional '.' fraction and an optional
// exponent, within the range of a double. Spaces and tabs around either are
// allowed. A list of sizes is integers, each without blanks around its sign,
// separated by ASCII blanks or semicolons. And how a results panel shows
// the numbers the program writes with '.': with a French decimal comma.
.pragma library

const wholePattern = /^[ \t]*[0-9]+[ \t]*$/
const integerPattern = /^[ \t]*[+-]?[0-9]+[ \t]*$/
const decimalPattern = /^[ \t]*[+-]?([0-9]+(\.[0-9]*)?|\.[0-9]+)([eE][+-]?[0-9]+)?[ \t]*$/
// What the program trims from an optional field before finding it blank
// (Qt's QChar::isSpace characters).
const signedDigits = /^[+-]?[0-9]+$/
// What separates the sizes of a list (the program's "[\\s;]+").
const sizeSeparators = /[\t\n\v\f\r ;]+/
const blankPattern = /^[\t\n\v\f\r \u0085\u00a0\u1680\u2000-\u200a\u2028\u2029\u202f\u205f\u3000]*$/

function withoutBlanks(text) {
    return text.replace(/^[ \t]+|[ \t]+$/g, "")
}

// What is wrong with `text` for a field of the given kind ("integer",
// "decimal", "whole": a seed, digits alone from 1 to 999 999 999, or
// "sizes": a list of integers): "" when the program reads it, "format" when it is not a
// number, "range" when the number is too large to be held. An optional
// field may also be left blank.
function problem(text, kind, optional) {
    // The program splits a list on ASCII blanks alone: other blanks are refused.
    if (kind === "sizes")
        return sizesProblem(text, optional)
    if (optional && blankPattern.test(text))
        return ""
    if (kind === "whole") {
        if (!wholePattern.test(text))
            return "format"
        const seed = Number(withoutBlanks(text))
        return seed >= 1 && seed <= 999999999 ? "" : "range"
    }
    if (kind === "integer") {
        if (!integerPattern.test(text))
            return "format"
        const value = Number(withoutBlanks(text))
        return value >= -2147483648 && value <= 2147483647 ? "" : "range"
    }
    if (!decimalPattern.test(text))
        return "format"
    return isFinite(Number(withoutBlanks(text))) ? "" : "range"
}

// problem() for a list of sizes. The program takes a list of separators
// alone as no list at all; which sizes it accepts, it says itself.
function sizesProblem(text, optional) {
    const words = text.split(sizeSeparators).filter(word => word !== "")
    if (words.length === 0)
        return optional ? "" : "format"
    for (const word of words) {
        if (!signedDigits.test(word))
            return "format"
    }
    for (const word of words) {
        const value = Number(word)
        if (value < -2147483648 || value > 2147483647)
            return "range"
    }
    return ""
}

// Whether `text` is a finite number as the program writes them ("0.25",
// "-1", "1.5E12").
function isPanelNumber(text) {
    return /^-?[0-9]+(\.[0-9]+)?(E-?[0-9]+)?$/.test(text) && isFinite(Number(text))
}

// A number the program wrote with '.' (the panel number format), shown as a
// French reader reads it: a decimal comma, and with `decimals` given,
// rounded to that many decimals without trailing zeros ("126.147", 1 gives
// "126,1"). A text that is not a number is shown as it is.
function shown(text, decimals) {
    if (!isPanelNumber(text))
        return text
    const value = Number(text)
    let digits = decimals === undefined ? text : value.toFixed(decimals)
    if (decimals !== undefined && digits.indexOf(".") >= 0)
        digits = digits.replace(/0+$/, "").replace(/\.$/, "")
    if (/^-0(\.0*)?$/.test(digits))
        digits = "0"
    return digits.replace(".", ",")
}

// A share 0..1 the program wrote with '.', shown as a percentage with one
// decimal, as the summary writes it ("0.457" gives "45,7 %").
function shownPercent(text) {
    if (!isPanelNumber(text))
        return text
    return (100 * Number(text)).toFixed(1).replace(".", ",") + "\u00a0%"
}
