#include "ToolTipText.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QScreen>
#include <QStringList>
#include <QStyle>
#include <QTextLayout>
#include <QToolTip>
#include <QWidget>

namespace qx {

namespace {

// Pixels a line leaves free besides the tip's own frame and margins.
constexpr int kSpare = 4;

// The room a line of a tool tip has across `widget`'s screen: the screen's
// width less the tip's frame and its margin of a pixel on each side, the
// pixel of indent and the pixel the tip adds to its width, and a few
// pixels to spare. 0 when there is no screen.
qreal lineRoom(const QWidget* widget)
{
    const QScreen* screen = widget != nullptr ? widget->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return 0.0;
    }
    const QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    const int frame = style != nullptr ? style->pixelMetric(QStyle::PM_ToolTipLabelFrameWidth) : 0;
    return qreal(screen->availableGeometry().width() - 2 * (frame + 1) - 2 - kSpare);
}

// `line` broken into lines of at most `room` across in `font`: at blanks
// where it can, else between letters. The blanks at a break are dropped.
QStringList brokenLine(const QString& line, const QFont& font, qreal room)
{
    QTextLayout layout(line, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine part = layout.createLine(); part.isValid(); part = layout.createLine()) {
        part.setLineWidth(room);
        QString piece = line.mid(part.textStart(), part.textLength());
        while (!piece.isEmpty() && piece.back().isSpace()) {
            piece.chop(1);
        }
        lines << piece;
    }
    layout.endLayout();
    return lines;
}

}  // namespace

QString wrappedToolTip(const QString& text, const QWidget* widget)
{
    const qreal room = lineRoom(widget);
    if (room <= 0.0) {
        return text;
    }
    const QFont font = QToolTip::font();
    const QFontMetricsF metrics(font);
    QStringList lines;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (metrics.horizontalAdvance(line) <= room) {
            lines << line;
        } else {
            lines << brokenLine(line, font, room);
        }
    }
    return lines.join(QLatin1Char('\n'));
}

void setWrappedToolTip(QWidget* widget, const QString& text)
{
    widget->setToolTip(wrappedToolTip(text, widget));
}

}  // namespace qx
