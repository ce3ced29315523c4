/*
 * Writes numbers through display masks, reads them back from text, and writes the default number
 * form. formatNumber first splits the mask with parseMask into literal, number and sign parts plus
 * digit-place counts. numberDigits then has roundedDigits round the magnitude on its exact decimal
 * expansion, trims or pads that result, and formatNumber walks the parts to assemble the label.
 * readNumber copies the leading number into ASCII for std::from_chars. numberToText writes whole
 * Int32 values in full, and other values from a seven-digit "%e" rendering in either fixed or
 * exponent form.
 */
#include "Format.h"

#include "IntegerConversion.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace qx {

namespace {

// The default number-to-text form: this many significant digits, written
// without an exponent from 1e-5 up to below 1e15.
constexpr int kTextSignificantDigits = 7;
// These bound the exponent of the leading digit as "%e" writes it: -5 covers 0.00001, and 14
// covers values below 1e15.
constexpr int kTextSmallestFixedExponent = -5;
constexpr int kTextLargestFixedExponent = 14;

// A mask taken apart: the literal text and sign places around one number.
struct MaskPart {
    // Number marks the single place where all digits go, whatever the count of '#' and '0' in the
    // mask; at most one sign part exists.
    enum class Kind { Literal, Number, PlusSign, MinusSign };
    Kind kind;
    // Used only by Literal parts.
    QChar literal;
};

struct ParsedMask {
    std::vector<MaskPart> parts;
    int minIntegerDigits = 0;   // placeholders from the first '0' to the point
    int maxDecimals = 0;        // placeholders after the point
    int minDecimals = 0;        // up to the last '0' after the point
    bool thousands = false;
    bool hasSign = false;
};

// The first '#', '0' or '.' places the one Number part, and later places only add to the counts.
// For example, "+##.00\°" gives PlusSign, Number, Literal '°', maxDecimals 2, minDecimals 2 and
// minIntegerDigits 0.
ParsedMask parseMask(const QString& mask)
{
    ParsedMask m;
    bool numberPlaced = false;
    bool afterPoint = false;
    int integerPlaces = 0;
    int firstZeroIntegerPlace = -1;
    auto placeNumber = [&] {
        if (!numberPlaced) {
            m.parts.push_back({MaskPart::Kind::Number, QChar()});
            numberPlaced = true;
        }
    };
    auto literal = [&](QChar c) { m.parts.push_back({MaskPart::Kind::Literal, c}); };

    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask.at(i);
        // A backslash at the very end of the mask writes nothing.
        if (c == u'\\') {
            if (i + 1 < mask.size()) {
                literal(mask.at(++i));
            }
        } else if (c == u'#' || c == u'0') {
            placeNumber();
            if (afterPoint) {
                ++m.maxDecimals;
                if (c == u'0') {
                    // The count runs to the last '0', so "#.0#" gives maxDecimals 2 and
                    // minDecimals 1.
                    m.minDecimals = m.maxDecimals;
                }
            } else {
                if (c == u'0' && firstZeroIntegerPlace < 0) {
                    firstZeroIntegerPlace = integerPlaces;
                }
                ++integerPlaces;
            }
        } else if (c == u'.' && !afterPoint) {
            placeNumber();
            afterPoint = true;
        } else if (c == u',' && numberPlaced && !afterPoint) {
            m.thousands = true;
        } else if ((c == u'+' || c == u'-') && !m.hasSign) {
            m.hasSign = true;
            m.parts.push_back({c == u'+' ? MaskPart::Kind::PlusSign : MaskPart::Kind::MinusSign, QChar()});
        } else {
            literal(c);
        }
    }
    if (firstZeroIntegerPlace >= 0) {
        // Counts the places from the first integer '0' up to the point: "0#" gives 2 and "#0#"
        // gives 2.
        m.minIntegerDigits = integerPlaces - firstZeroIntegerPlace;
    }
    return m;
}

// The exact decimal digits of a finite, non-negative value, rounded to
// `decimals` places with an exact half going up (away from zero).
void roundedDigits(double magnitude, int decimals, std::string& integerDigits, std::string& fractionDigits)
{
    // A Double has at most (53 - binary exponent) fraction bits, so that many
    // decimal places write it exactly; one more than asked decides rounding.
    int exponent = 0;
    // frexp gives magnitude = f * 2^exponent with f in [0.5, 1), so the 53-bit significand's
    // lowest bit is worth 2^(exponent - 53).
    std::frexp(magnitude, &exponent);
    const int exactPlaces = magnitude == 0.0 ? 0 : std::max(0, 53 - exponent);
    const int places = std::max(decimals + 1, exactPlaces);
    // The first call only measures, because large values can have hundreds of integer digits.
    const int size = std::snprintf(nullptr, 0, "%.*f", places, magnitude);
    std::string text(static_cast<std::size_t>(size) + 1, '\0');
    std::snprintf(text.data(), text.size(), "%.*f", places, magnitude);
    text.resize(static_cast<std::size_t>(size));

    const std::size_t point = text.find('.');
    // The integer digits and the first `decimals` fraction digits, with the point removed.
    std::string digits = text.substr(0, point) + text.substr(point + 1, static_cast<std::size_t>(decimals));
    // The expansion is exact, so a digit of 5 or more here means at least half a unit. For
    // example, 0.125 with 2 places gives "012", then '5', which becomes "013", that is 0.13.
    const bool roundUp = text[point + 1 + static_cast<std::size_t>(decimals)] >= '5';
    if (roundUp) {
        std::size_t i = digits.size();
        while (i > 0) {
            --i;
            if (digits[i] == '9') {
                digits[i] = '0';
            } else {
                ++digits[i];
                break;
            }
            // A carry out of the first digit adds a new leading '1': 9.996 with 2 places gives
            // "999", which becomes "000" and then "1000", that is 10.00.
            if (i == 0) {
                digits.insert(digits.begin(), '1');
            }
        }
    }
    integerDigits = digits.substr(0, digits.size() - static_cast<std::size_t>(decimals));
    fractionDigits = digits.substr(digits.size() - static_cast<std::size_t>(decimals));
    const std::size_t firstNonZero = integerDigits.find_first_not_of('0');
    // Leading zeros are removed, so a value below 1 has an empty integer part; numberDigits pads
    // it back.
    integerDigits = firstNonZero == std::string::npos ? std::string() : integerDigits.substr(firstNonZero);
}

QString numberDigits(double magnitude, const ParsedMask& m, bool& isZero)
{
    std::string integerDigits;
    std::string fractionDigits;
    roundedDigits(magnitude, m.maxDecimals, integerDigits, fractionDigits);
    // Zero is judged after rounding, so -0.004 through "#.00" counts as zero and formatNumber
    // writes no minus sign.
    isZero = integerDigits.empty() && fractionDigits.find_first_not_of('0') == std::string::npos;

    // Only the optional '#' decimals are dropped: "#.0#" writes 2.50 as "2.5".
    while (fractionDigits.size() > static_cast<std::size_t>(m.minDecimals) && fractionDigits.back() == '0') {
        fractionDigits.pop_back();
    }
    // At least one integer digit, so a number never vanishes from its label.
    const std::size_t minIntegerDigits = static_cast<std::size_t>(std::max(1, m.minIntegerDigits));
    if (integerDigits.size() < minIntegerDigits) {
        integerDigits.insert(0, minIntegerDigits - integerDigits.size(), '0');
    }
    if (m.thousands) {
        // Commas are inserted from the right, so earlier positions stay valid: "1234567" becomes
        // "1234,567" and then "1,234,567".
        for (std::size_t i = integerDigits.size(); i > 3; i -= 3) {
            integerDigits.insert(i - 3, 1, ',');
        }
    }
    QString text = QString::fromLatin1(integerDigits);
    if (!fractionDigits.empty()) {
        text += u'.' + QString::fromLatin1(fractionDigits);
    }
    return text;
}

}  // namespace

QString formatNumber(double value, const QString& mask)
{
    const ParsedMask m = parseMask(mask);
    QString number;
    bool negative = false;
    // std::isnan is tested first, because NaN compares false with everything, and the sign tests
    // below would otherwise misjudge it.
    const bool signless = std::isnan(value);  // NaN gets no sign at all
    if (signless) {
        number = QStringLiteral("NaN");
    } else if (std::isinf(value)) {
        number = QStringLiteral("Inf");
        negative = value < 0;
    } else {
        bool isZero = false;
        number = numberDigits(std::fabs(value), m, isZero);
        // -0.0 is not below zero, so it shows no sign either.
        negative = value < 0 && !isZero;
    }

    QString text;
    // A mask with no '#', '0' or '.' has no Number part, so it writes only its literals.
    for (const MaskPart& part : m.parts) {
        switch (part.kind) {
        case MaskPart::Kind::Literal:
            text += part.literal;
            break;
        case MaskPart::Kind::PlusSign:
            // A zero value still gets '+'.
            if (!signless) {
                text += negative ? u'-' : u'+';
            }
            break;
        case MaskPart::Kind::MinusSign:
            if (negative) {
                text += u'-';
            }
            break;
        case MaskPart::Kind::Number:
            // With no sign part, the minus goes after any leading literals: "(#.00\d\B)" writes -1
            // as "(-1.00dB)".
            if (negative && !m.hasSign) {
                text += u'-';
            }
            text += number;
            break;
        }
    }
    return text;
}

double readNumber(const QString& text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text.at(i).isSpace()) {
        ++i;
    }
    auto isDigit = [&](qsizetype k) { return k < n && text.at(k) >= u'0' && text.at(k) <= u'9'; };

    std::string ascii;
    // A '+' is dropped rather than copied, because std::from_chars does not accept a leading '+'.
    if (i < n && (text.at(i) == u'-' || text.at(i) == u'+')) {
        if (text.at(i) == u'-') {
            ascii += '-';
        }
        ++i;
    }
    bool anyDigit = false;
    while (isDigit(i)) {
        ascii += static_cast<char>(text.at(i++).unicode());
        anyDigit = true;
    }
    // ',' is rewritten as '.', so "1,5" reads as 1.5.
    if (i < n && (text.at(i) == u'.' || text.at(i) == u',')) {
        ++i;
        ascii += '.';
        while (isDigit(i)) {
            ascii += static_cast<char>(text.at(i++).unicode());
            anyDigit = true;
        }
    }
    // A sign or point with no digits, such as "-" or ".", reads as 0.
    if (!anyDigit) {
        return 0.0;
    }
    bool exponentUp = true;
    // The exponent is added only when digits follow it, so "2e" and "2e-x" both read as 2.
    if (i < n && (text.at(i) == u'e' || text.at(i) == u'E')) {
        qsizetype k = i + 1;
        std::string exponent = "e";
        if (k < n && (text.at(k) == u'-' || text.at(k) == u'+')) {
            exponentUp = text.at(k) == u'+';
            exponent += static_cast<char>(text.at(k++).unicode());
        }
        if (isDigit(k)) {
            while (isDigit(k)) {
                exponent += static_cast<char>(text.at(k++).unicode());
            }
            ascii += exponent;
        }
    }

    double value = 0.0;
    const char* first = ascii.data();
    const char* last = ascii.data() + ascii.size();
    // std::from_chars ignores the locale, which is why only '.' is ever given to it.
    const auto result = std::from_chars(first, last, value);
    if (result.ec == std::errc::result_out_of_range) {
        // Too large or too small for a Double. Which one: the exponent's sign
        // when there is one, else the size of the digits (only large values
        // can overflow without an exponent).
        const bool hasExponent = ascii.find('e') != std::string::npos;
        const bool huge = hasExponent ? exponentUp : true;
        const bool minus = ascii.front() == '-';
        if (huge) {
            return minus ? -HUGE_VAL : HUGE_VAL;
        }
        // An underflow keeps its sign, giving -0.0 or 0.0.
        return minus ? -0.0 : 0.0;
    }
    return value;
}

QString numberToText(double value)
{
    if (std::isnan(value)) {
        return QStringLiteral("NaN");
    }
    if (std::isinf(value)) {
        return value < 0 ? QStringLiteral("-Inf") : QStringLiteral("Inf");
    }
    // A whole number of an Int32 (a band, a count) keeps every digit.
    if (value == std::trunc(value) && value >= -2147483648.0 && value <= 2147483647.0) {
        return QString::number(toInt32(value));  // -0 writes "0"
    }

    // Seven significant digits, rounded on the exact binary value: "d.dddddde+X".
    char buffer[32];
    // Precision 6 in "%e" gives seven significant digits: 40.729166666666664 becomes
    // "4.072917e+01".
    std::snprintf(buffer, sizeof buffer, "%.*e", kTextSignificantDigits - 1, std::fabs(value));
    const std::string scientific(buffer);
    const std::size_t e = scientific.find('e');
    // The digits without the point ("4072917") and the exponent of the first digit (1).
    std::string digits = scientific.substr(0, 1) + scientific.substr(2, e - 2);
    const int exponent = std::stoi(scientific.substr(e + 1));
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }
    const bool negative = value < 0;  // never zero here: zero is whole

    std::string text;
    if (exponent >= kTextSmallestFixedExponent && exponent <= kTextLargestFixedExponent) {
        // Continuing the example, pointAfter 2 gives "40.72917"; 0.00001 gives digits "1" and
        // pointAfter -4, which becomes "0.00001".
        const int pointAfter = exponent + 1;  // digits before the decimal point
        if (pointAfter <= 0) {
            text = "0." + std::string(static_cast<std::size_t>(-pointAfter), '0') + digits;
        } else if (static_cast<std::size_t>(pointAfter) >= digits.size()) {
            // The digits are padded with zeros up to the point: 3e9 gives digits "3" and
            // pointAfter 10, which becomes "3000000000".
            text = digits + std::string(static_cast<std::size_t>(pointAfter) - digits.size(), '0');
        } else {
            text = digits.substr(0, static_cast<std::size_t>(pointAfter)) + "."
                   + digits.substr(static_cast<std::size_t>(pointAfter));
        }
    } else {
        text = digits.substr(0, 1);
        if (digits.size() > 1) {
            text += "." + digits.substr(1);
        }
        char exponentText[8];
        // "%+03d" always writes the sign and at least two digits, so 1.5e-6 becomes "1.5e-06".
        std::snprintf(exponentText, sizeof exponentText, "e%+03d", exponent);
        text += exponentText;
    }
    if (negative) {
        text.insert(text.begin(), '-');
    }
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace qx
