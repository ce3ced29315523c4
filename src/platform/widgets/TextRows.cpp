#include "TextRows.h"

#include <algorithm>
#include <cmath>

namespace qx {

namespace {

constexpr QChar kSpace = QLatin1Char(' ');
constexpr QChar kTab = QLatin1Char('\t');

bool isBlank(QChar c)
{
    return c == kSpace || c == kTab;
}

// A blank or a separator: where a word ends. One comparison for the
// letters and digits of a call.
bool endsWord(QChar c)
{
    const char16_t u = c.unicode();
    return u <= u' ' ? (u == u' ' || u == u'\t' || u == u'\n') : (u & 0xFFFE) == 0x2028;
}

// The code point at i and the number of UTF-16 units it takes.
char32_t codePointAt(const QString& text, qsizetype i, qsizetype& units)
{
    const QChar c = text.at(i);
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
        units = 2;
        return QChar::surrogateToUcs4(c, text.at(i + 1));
    }
    units = 1;
    return c.unicode();
}

}  // namespace

TextRows::TextRows(Advance advance, qreal width) : advance_(std::move(advance)), width_(width)
{
    for (char32_t c = 0; c < ascii_.size(); ++c) {
        ascii_[c] = advance_(c);
    }
}

qreal TextRows::otherAdvance(char32_t c)
{
    const auto found = others_.constFind(c);
    if (found != others_.cend()) {
        return *found;
    }
    const qreal a = advance_(c);
    others_.insert(c, a);
    return a;
}

bool TextRows::isRowBreak(QChar c)
{
    return c == QChar::LineSeparator || isParagraphBreak(c);
}

bool TextRows::isParagraphBreak(QChar c)
{
    return c == QChar::ParagraphSeparator || c == QLatin1Char('\n');
}

qsizetype TextRows::rowOf(qsizetype position) const
{
    const auto after = std::upper_bound(starts_.cbegin(), starts_.cend(), position);
    return std::max<qsizetype>(0, qsizetype(after - starts_.cbegin()) - 1);
}

qsizetype TextRows::paragraphStart(qsizetype position) const
{
    const auto after = std::upper_bound(paragraphs_.cbegin(), paragraphs_.cend(), position);
    return after == paragraphs_.cbegin() ? 0 : *(after - 1);
}

qsizetype TextRows::nextParagraphStart(qsizetype position) const
{
    const auto after = std::upper_bound(paragraphs_.cbegin(), paragraphs_.cend(), position);
    return after == paragraphs_.cend() ? -1 : *after;
}

void TextRows::rewrap(const QString& text)
{
    starts_.assign(1, 0);
    paragraphs_.assign(1, 0);
    wrapFrom(text, 0);
}

void TextRows::extend(const QString& text)
{
    wrapFrom(text, starts_.back());
}

void TextRows::wrapFrom(const QString& text, qsizetype from)
{
    // A separator always ends a row, so the last row (where extending
    // starts) holds none: every separator found here is a new one.
    const qsizetype n = text.size();
    qsizetype i = from;
    qreal x = 0;  // the row's width up to the end of its last word
    bool rowHasWord = false;
    while (i < n) {
        qreal spaces = 0;
        while (i < n && isBlank(text.at(i))) {
            // A tab reaches the next stop of the row, from where it stands.
            const qreal at = x + spaces;
            spaces += text.at(i) == kTab ? (std::floor(at / kTabStop) + 1) * kTabStop - at : advanceOf(U' ');
            ++i;
        }
        if (i == n) {
            break;  // spaces at the end hang
        }
        if (isRowBreak(text.at(i))) {
            if (isParagraphBreak(text.at(i))) {
                paragraphs_.push_back(i + 1);
            }
            starts_.push_back(++i);
            x = 0;
            rowHasWord = false;
            continue;
        }
        // The word is measured until it ends, or until it is wider than a
        // whole row: then it is broken and need not be measured to its end.
        const qsizetype wordStart = i;
        qreal word = 0;
        while (i < n && !endsWord(text.at(i)) && word <= width_) {
            qsizetype units = 1;
            word += advanceOf(codePointAt(text, i, units));
            i += units;
        }
        if (rowHasWord && x + spaces + word > width_) {
            starts_.push_back(wordStart);  // the spaces before it hang on the row above
            x = 0;
            spaces = 0;
        }
        rowHasWord = true;
        if (x + spaces + word <= width_) {
            x += spaces + word;
            continue;
        }
        // Wider than a whole row: broken between characters.
        x += spaces;
        for (i = wordStart; i < n && !endsWord(text.at(i));) {
            qsizetype units = 1;
            const char32_t c = codePointAt(text, i, units);
            const qreal a = advanceOf(c);
            if (x + a > width_ && i > starts_.back() && !QChar::isMark(c)) {
                starts_.push_back(i);
                x = 0;
            }
            x += a;
            i += units;
        }
    }
}

}  // namespace qx
