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

// `text` (a number as the program writes them) at `decimals` decimals,
// rounded as the program rounds what it shows: on the written digits, a
// dropped part of one half or more away from zero ("0.0625", 3 gives
// "0.063"), with '.' and no sign on a value rounded to zero.
function rounded(text, decimals) {
    const negative = text.charAt(0) === "-"
    const parts = (negative ? text.substring(1) : text).split("E")
    const dot = parts[0].indexOf(".")
    let digits = parts[0].replace(".", "")
    let point = (dot < 0 ? parts[0].length : dot) + (parts.length > 1 ? Number(parts[1]) : 0)
    while (digits.length > 0 && digits.charAt(0) === "0") {
        digits = digits.substring(1)
        --point
    }
    const kept = point + decimals
    let scaled = ""
    if (kept >= digits.length) {
        scaled = digits + "0".repeat(kept - digits.length)
    } else if (kept >= 0) {
        scaled = digits.substring(0, kept)
        if (digits.charAt(kept) >= "5") {
            let i = scaled.length
            while (i > 0 && scaled.charAt(i - 1) === "9")
                --i
            const raised = i === 0 ? "1" : scaled.substring(0, i - 1) + String(Number(scaled.charAt(i - 1)) + 1)
            scaled = raised + "0".repeat(scaled.length - i)
        }
    }
    if (scaled.length < decimals + 1)
        scaled = "0".repeat(decimals + 1 - scaled.length) + scaled
    if (decimals > 0)
        scaled = scaled.substring(0, scaled.length - decimals) + "." + scaled.substring(scaled.length - decimals)
    return (negative && /[1-9]/.test(scaled) ? "-" : "") + scaled
}

// A number the program wrote with '.' (the panel number format), shown as a
// French reader reads it: a decimal comma, and with `decimals` given,
// rounded() to that many decimals, without trailing zeros unless `fixed`
// ("126.147", 1 gives "126,1"). A text that is not a number is shown as it is.
function shown(text, decimals, fixed) {
    if (!isPanelNumber(text))
        return text
    let digits = decimals === undefined ? text : rounded(text, decimals)
    if (decimals !== undefined && !fixed && digits.indexOf(".") >= 0)
        digits = digits.replace(/0+$/, "").replace(/\.$/, "")
    if (/^-0(\.0*)?$/.test(digits))
        digits = "0"
    return digits.replace(".", ",")
}

// A share 0..1 the program wrote with '.', as a French percentage without
// the sign, to the digits the program's own texts use (percentDigits() of
// models/decimaltext): one decimal, two significant digits of what is left
// near 0 % or 100 % ("0.9924" gives "99,24", "0.005" gives "0,5").
function percentDigits(text) {
    const percent = 100 * Number(text)
    if (!(percent > 0))
        return "0,0"
    if (!(percent < 100))
        return "100,0"
    if (percent < 0.001)
        return "moins de 0,001"
    if (100 - percent < 0.001)
        return "plus de 99,999"
    const written = String(percent).toUpperCase().replace("+", "")
    const small = Math.min(percent, 100 - percent)
    if (small >= 1)
        return shown(written, 1, true)
    let digits = shown(written, Math.min(Math.max(1 - Math.floor(Math.log10(small)), 1), 3), true)
    while (/0$/.test(digits) && !/,[0-9]$/.test(digits))
        digits = digits.substring(0, digits.length - 1)
    return digits
}

// A share 0..1 the program wrote with '.', shown as a percentage with
// percentDigits() ("0.457" gives "45,7 %").
function shownPercent(text) {
    if (!isPanelNumber(text))
        return text
    return percentDigits(text) + "\u00a0%"
}
