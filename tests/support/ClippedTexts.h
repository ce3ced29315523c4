#pragma once
// Finds the texts of a window that a user cannot read whole or well: every
// label, button, check box, radio button, group title, list heading and cell
// of the rows a list shows whose text, in its own font, is wider than the
// room its control gives it; every such control that runs past its
// container's edge; every text that runs into a neighbour's text with less
// than a gap between them, or under what a neighbour drawn above it paints;
// every text (also of a text field, menu, tab or list) in a font under
// kSmallestSize pixels; and every group whose captions come in more than
// one size.
//
// A group is, mechanically:
//   - the labels, check boxes and radio buttons that stand in one group box,
//   - the radio buttons of one set: one QButtonGroup, or (outside a button
//     group) the auto-exclusive radio buttons under one parent,
//   - the controls a window's control table names in one size group
//     (ControlRow::sharesSizeWith, the qx::kSizeGroupProperty it leaves),
// each taken among the members its table lays out at one size (the
// qx::kLaidOutSizeProperty), so a small note laid out beside larger
// captions is no mix.
//
// Widths are Qt's own, QFontMetricsF::horizontalAdvance rounded up, and
// rooms the style's own: never the program's measuring functions, so a
// fault in them cannot hide itself.
//
//     QVERIFY2(qxtest::clippedTexts(window).isEmpty(),
//              qPrintable(qxtest::clippedTexts(window).join('\n')));
//
// Each entry names the control and says what does not fit.
//
// A label that shows a station's or a user's text (a state, a name, an
// information line, a call sign) may get a text far wider than its place: a
// window test fills each such label with a long text by the window's own
// path and asks cutText whether the label reads it whole or cut at its end
// ("Queen…"), never at both ends or through a letter.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QButtonGroup>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTextBoundaryFinder>
#include <QTableView>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <vector>

#include "LongTextArea.h"
#include "WindowControls.h"

namespace qxtest {

// The least room between two texts side by side, in pixels.
inline constexpr int kTextGap = 2;

// The smallest text size a person reads at 1:1, in pixels.
inline constexpr int kSmallestSize = 9;

namespace clipped_detail {

// The whole pixels a one-line text covers across, as Qt lays it out.
inline int advanceOf(const QFont& font, const QString& text)
{
    return int(std::ceil(QFontMetricsF(font).horizontalAdvance(text)));
}

inline int widestLine(const QFont& font, const QString& text)
{
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        widest = std::max(widest, advanceOf(font, line));
    }
    return widest;
}

// The room a label, check box or radio button gives its caption, by the
// style's own measures.
inline int roomOf(const QWidget* control)
{
    if (const auto* label = qobject_cast<const QLabel*>(control)) {
        return label->contentsRect().width() - 2 * label->margin();
    }
    const auto* button = qobject_cast<const QAbstractButton*>(control);
    const bool radio = qobject_cast<const QRadioButton*>(control) != nullptr;
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    return button->style()
        ->subElementRect(radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &option, button)
        .width();
}

// The pixel size a font is drawn at, however it was set.
inline int drawnSize(const QFont& font)
{
    return QFontInfo(font).pixelSize();
}

inline QString nameOf(const QWidget* widget)
{
    const QString name = widget->objectName();
    return name.isEmpty() ? QString::fromLatin1(widget->metaObject()->className()) : name;
}

// Where the ink of a one-line text stands when Qt draws it aligned in
// `area`: the advance across, the glyphs' own top and bottom down.
struct FontAndMetrics {
    QFont font;
    QFontMetrics metrics;
    explicit FontAndMetrics(const QFont& f) : font(f), metrics(f) {}
    int height() const { return metrics.height(); }
    int ascent() const { return metrics.ascent(); }
    QRect tightBoundingRect(const QString& t) const { return metrics.tightBoundingRect(t); }
};

inline QRect inkRect(const FontAndMetrics& metrics, const QString& text, Qt::Alignment alignment, const QRect& area,
                     Qt::LayoutDirection direction)
{
    const QRect box = QStyle::alignedRect(direction, alignment, QSize(widestLine(metrics.font, text), metrics.height()), area);
    const QRect tight = metrics.tightBoundingRect(text);
    const int baseline = box.top() + metrics.ascent();
    return QRect(box.left(), baseline + tight.top(), box.width(), tight.height());
}

// A control with a text of its own, what it shows, where that text stands
// (in its parent's coordinates) and the room it has.
struct TextPlace {
    QWidget* widget = nullptr;
    QString text;
    QRect textRect;
    int advance = 0;
    int room = 0;
};

inline bool textPlaceOf(QWidget* widget, TextPlace& place)
{
    place.widget = widget;
    const QPoint origin = widget->pos();
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        if (label->text().isEmpty() || label->wordWrap() || !label->pixmap().isNull()) {
            return false;
        }
        const FontAndMetrics metrics(label->font());
        place.text = label->text();
        place.advance = widestLine(label->font(), place.text);
        place.room = roomOf(label);
        const QRect inside = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                             -label->margin());
        const Qt::Alignment alignment = label->alignment();
        const QRect box = place.text.contains(QLatin1Char('\n'))
                              ? QStyle::alignedRect(label->layoutDirection(), alignment,
                                                    QSize(place.advance, label->sizeHint().height()), inside)
                              : inkRect(metrics, place.text, alignment, inside, label->layoutDirection());
        place.textRect = box.intersected(label->rect()).translated(origin);
        return true;
    }
    if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        if (group->title().isEmpty()) {
            return false;
        }
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = group->title();
        option.lineWidth = 1;
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        const QRect label = group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
        place.text = group->title();
        place.advance = advanceOf(group->font(), place.text);
        place.room = group->width() - std::max(0, label.left()) * 2;
        place.textRect = label.intersected(group->rect()).translated(origin);
        return true;
    }
    auto* button = qobject_cast<QAbstractButton*>(widget);
    if (button == nullptr || button->text().isEmpty()) {
        return false;
    }
    QString text = button->text();
    text.remove(QLatin1Char('&'));
    const FontAndMetrics metrics(button->font());
    place.text = text;
    place.advance = advanceOf(button->font(), text);
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    if (qobject_cast<QCheckBox*>(button) != nullptr || qobject_cast<QRadioButton*>(button) != nullptr) {
        const bool radio = qobject_cast<QRadioButton*>(button) != nullptr;
        const QRect contents = button->style()->subElementRect(
            radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &option, button);
        place.room = roomOf(button);
        place.textRect = inkRect(metrics, text, Qt::AlignLeft | Qt::AlignVCenter, contents, button->layoutDirection())
                             .intersected(button->rect())
                             .translated(origin);
        return true;
    }
    QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    if (!button->icon().isNull()) {
        const int iconRoom = button->iconSize().width() + 4;
        contents.setLeft(contents.left() + iconRoom);
    }
    place.room = contents.width();
    place.textRect = inkRect(metrics, text, Qt::AlignCenter, contents, button->layoutDirection())
                         .intersected(button->rect())
                         .translated(origin);
    return true;
}

// Whether `upper` is drawn above `lower` (a later sibling is).
inline bool drawnAbove(const QWidget* upper, const QWidget* lower)
{
    const QObjectList& siblings = lower->parentWidget()->children();
    return siblings.indexOf(const_cast<QWidget*>(upper)) > siblings.indexOf(const_cast<QWidget*>(lower));
}

// Whether a sibling drawn above hides what lies under it: anything but a
// label or group box without a background of its own.
inline bool covers(const QWidget* widget)
{
    if (qobject_cast<const QLabel*>(widget) != nullptr || qobject_cast<const QGroupBox*>(widget) != nullptr) {
        return widget->autoFillBackground();
    }
    return true;
}

// Whether `upper` paints any pixel of `area` (in its parent's
// coordinates): a slider's place may reach over a text its groove and
// handle leave free.
inline bool paintsOver(QWidget* upper, const QRect& area)
{
    const QRect inUpper = area.intersected(upper->geometry()).translated(-upper->pos());
    if (inUpper.isEmpty()) {
        return false;
    }
    QImage image(upper->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    upper->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    for (int y = inUpper.top(); y <= inUpper.bottom(); ++y) {
        for (int x = inUpper.left(); x <= inUpper.right(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0) {
                return true;
            }
        }
    }
    return false;
}

inline void checkItemView(QAbstractItemView* view, QStringList& found)
{
    QAbstractItemModel* model = view->model();
    if (model == nullptr) {
        return;
    }
    const auto smallFont = [&](const QFont& font, const QString& what) {
        if (drawnSize(font) < kSmallestSize) {
            found << QStringLiteral("%1 %2 at %3 px, under %4 px").arg(nameOf(view), what).arg(drawnSize(font))
                         .arg(kSmallestSize);
        }
    };
    const int cellMargin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    if (auto* table = qobject_cast<QTableView*>(view)) {
        QHeaderView* header = table->horizontalHeader();
        const int headerMargin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        for (int column = 0; column < model->columnCount(); ++column) {
            if (header->isHidden() || header->isSectionHidden(column)) {
                continue;
            }
            const QString text = model->headerData(column, Qt::Horizontal).toString();
            smallFont(header->font(), QStringLiteral("heading %1 \"%2\"").arg(column).arg(text));
            const int advance = advanceOf(header->font(), text);
            const int room = header->sectionSize(column) - 2 * headerMargin;
            if (advance > room) {
                found << QStringLiteral("%1 heading %2 \"%3\": %4 px in %5 px")
                             .arg(nameOf(view)).arg(column).arg(text).arg(advance).arg(room);
            }
        }
    }
    const int firstRow = std::max(0, view->indexAt(QPoint(0, 0)).row());
    for (int row = firstRow; row < model->rowCount(); ++row) {
        const QRect rowRect = view->visualRect(model->index(row, 0));
        if (rowRect.top() > view->viewport()->height()) {
            break;
        }
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex index = model->index(row, column);
            const QString text = index.data(Qt::DisplayRole).toString();
            if (text.isEmpty()) {
                continue;
            }
            QFont font = view->font();
            const QVariant cellFont = index.data(Qt::FontRole);
            if (cellFont.isValid()) {
                font = cellFont.value<QFont>().resolve(font);
            }
            smallFont(font, QStringLiteral("cell %1,%2 \"%3\"").arg(row).arg(column).arg(text));
            const int advance = advanceOf(font, text);
            const int room = view->visualRect(index).width() - 2 * cellMargin;
            if (advance > room) {
                found << QStringLiteral("%1 cell %2,%3 \"%4\": %5 px in %6 px")
                             .arg(nameOf(view)).arg(row).arg(column).arg(text).arg(advance).arg(room);
            }
        }
    }
}

inline bool isCaption(const QWidget* widget)
{
    return qobject_cast<const QLabel*>(widget) != nullptr || qobject_cast<const QCheckBox*>(widget) != nullptr
           || qobject_cast<const QRadioButton*>(widget) != nullptr;
}

// The size a control's table lays it out at (0: not from a table).
inline int tableSizeOf(const QWidget* widget)
{
    const QVariant laidOut = widget->property(qx::kLaidOutSizeProperty);
    return laidOut.isValid() ? laidOut.toInt() : 0;
}

// The window's groups (see the top of this file), each named, its members
// visible and laid out at one size.
inline QMap<QString, QList<QWidget*>> groupsOf(QWidget* window)
{
    QMap<QString, QList<QWidget*>> groups;
    const auto add = [&](const QString& group, QWidget* member) {
        if (isCaption(member) && member->isVisibleTo(window) && member->window() == window) {
            groups[QStringLiteral("%1 (laid out at %2 px)").arg(group).arg(tableSizeOf(member))] << member;
        }
    };
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        const QString named = widget->property(qx::kSizeGroupProperty).toString();
        if (!named.isEmpty()) {
            add(QStringLiteral("size group %1").arg(named), widget);
        }
        if (auto* box = qobject_cast<QGroupBox*>(widget->parentWidget())) {
            add(QStringLiteral("group box %1").arg(nameOf(box)), widget);
        }
        if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
            if (radio->group() != nullptr) {
                add(QStringLiteral("button group of %1").arg(nameOf(radio->group()->buttons().first())), widget);
            } else if (radio->autoExclusive()) {
                add(QStringLiteral("radio buttons of %1").arg(nameOf(radio->parentWidget())), widget);
            }
        }
    }
    return groups;
}

// Every group whose captions come in more than one size.
inline void checkGroupSizes(QWidget* window, QStringList& found)
{
    const QMap<QString, QList<QWidget*>> groups = groupsOf(window);
    for (auto group = groups.cbegin(); group != groups.cend(); ++group) {
        QStringList sizes;
        bool mixed = false;
        for (const QWidget* member : group.value()) {
            mixed = mixed || drawnSize(member->font()) != drawnSize(group.value().first()->font());
            sizes << QStringLiteral("%1 %2").arg(nameOf(member)).arg(drawnSize(member->font()));
        }
        if (mixed) {
            found << QStringLiteral("%1 mixes sizes: %2").arg(group.key(), sizes.join(QStringLiteral(", ")));
        }
    }
}

// Whether a widget shows text in a font of its own: a label without a
// picture, a button, a group title, a text field, a menu, a tab row.
inline bool showsText(const QWidget* widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        return label->pixmap().isNull();
    }
    return qobject_cast<const QAbstractButton*>(widget) != nullptr || qobject_cast<const QGroupBox*>(widget) != nullptr
           || qobject_cast<const QLineEdit*>(widget) != nullptr || qobject_cast<const QComboBox*>(widget) != nullptr
           || qobject_cast<const QPlainTextEdit*>(widget) != nullptr
           || qobject_cast<const qx::LongTextArea*>(widget) != nullptr
           || qobject_cast<const QTextEdit*>(widget) != nullptr || qobject_cast<const QTabBar*>(widget) != nullptr;
}

}  // namespace clipped_detail

// Whether a control laid out with `text` at `pixelSize` kept that size, or
// took a smaller one, not under kSmallestSize, because its text or a
// caption of its group (or a read-out there, empty until it shows its
// values) does not fit at that size. Layout tests check a control's font
// with this.
inline bool keepsOrFitsSize(QWidget* control, const QString& text, int pixelSize)
{
    using namespace clipped_detail;
    const int size = drawnSize(control->font());
    if (size == pixelSize) {
        return true;
    }
    if (size > pixelSize || size < kSmallestSize) {
        return false;
    }
    QList<QWidget*> members{control};
    const QMap<QString, QList<QWidget*>> groups = groupsOf(control->window());
    for (const QList<QWidget*>& group : groups) {
        if (group.contains(control)) {
            members << group;
        }
    }
    for (QWidget* member : members) {
        QString shown = member == control ? text : QString();
        if (member != control) {
            if (const auto* label = qobject_cast<const QLabel*>(member)) {
                shown = label->text();
            } else {
                shown = qobject_cast<const QAbstractButton*>(member)->text();
            }
            if (shown.isEmpty()) {
                return true;
            }
        }
        QFont laidOut = member->font();
        laidOut.setPixelSize(pixelSize);
        if (advanceOf(laidOut, shown) > roomOf(member)) {
            return true;
        }
    }
    return false;
}

inline QStringList clippedTexts(QWidget* window)
{
    using namespace clipped_detail;
    QStringList found;
    std::vector<TextPlace> places;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(window) || widget->window() != window) {
            continue;
        }
        if (showsText(widget) && drawnSize(widget->font()) < kSmallestSize) {
            found << QStringLiteral("%1 at %2 px, under %3 px").arg(nameOf(widget)).arg(drawnSize(widget->font()))
                         .arg(kSmallestSize);
        }
        const bool control = qobject_cast<QLabel*>(widget) != nullptr || qobject_cast<QGroupBox*>(widget) != nullptr
                             || qobject_cast<QAbstractButton*>(widget) != nullptr
                             || (qobject_cast<QAbstractItemView*>(widget) != nullptr
                                 && qobject_cast<QHeaderView*>(widget) == nullptr);
        if (!control || widget->parentWidget() == nullptr) {
            continue;
        }
        // Controls laid out by a window stand within their container; the
        // parts of compound widgets (a view's headings, a scroll bar) are
        // left to their owner.
        if (qobject_cast<QAbstractItemView*>(widget->parentWidget()->parentWidget()) == nullptr
            && !widget->parentWidget()->rect().contains(widget->geometry())) {
            found << QStringLiteral("%1 runs past its container's edge: %2,%3 %4x%5 in %6x%7")
                         .arg(nameOf(widget)).arg(widget->x()).arg(widget->y()).arg(widget->width())
                         .arg(widget->height()).arg(widget->parentWidget()->width())
                         .arg(widget->parentWidget()->height());
        }
        if (auto* view = qobject_cast<QAbstractItemView*>(widget)) {
            checkItemView(view, found);
            continue;
        }
        TextPlace place;
        if (!textPlaceOf(widget, place)) {
            continue;
        }
        if (place.advance > place.room) {
            found << QStringLiteral("%1 \"%2\": %3 px in %4 px")
                         .arg(nameOf(widget), place.text).arg(place.advance).arg(place.room);
        }
        places.push_back(place);
    }
    checkGroupSizes(window, found);
    // Neighbours: texts a gap apart, and none under a control drawn above it.
    for (const TextPlace& a : places) {
        const QRect spaced = a.textRect.adjusted(-kTextGap, 0, kTextGap, 0);
        for (const TextPlace& b : places) {
            if (a.widget == b.widget || a.widget->parentWidget() != b.widget->parentWidget()) {
                continue;
            }
            if (a.widget < b.widget && spaced.intersects(b.textRect)) {
                found << QStringLiteral("%1 \"%2\" runs into %3 \"%4\" (%5,%6 %7x%8 and %9,%10 %11x%12)")
                             .arg(nameOf(a.widget), a.text, nameOf(b.widget), b.text)
                             .arg(a.textRect.x()).arg(a.textRect.y()).arg(a.textRect.width()).arg(a.textRect.height())
                             .arg(b.textRect.x()).arg(b.textRect.y()).arg(b.textRect.width()).arg(b.textRect.height());
            }
        }
        for (QObject* object : a.widget->parentWidget()->children()) {
            auto* other = qobject_cast<QWidget*>(object);
            if (other == nullptr || other == a.widget || !other->isVisibleTo(window) || !drawnAbove(other, a.widget)
                || !covers(other) || !paintsOver(other, a.textRect)) {
                continue;
            }
            found << QStringLiteral("%1 \"%2\" runs under %3").arg(nameOf(a.widget), a.text, nameOf(other));
        }
    }
    return found;
}

// `pattern` repeated to `bytes` bytes of UTF-8 at most, ended at a
// letter's edge: the longest text a field of that bound holds.
inline QString longText(const QString& pattern, int bytes)
{
    QString text;
    if (pattern.isEmpty()) {
        return text;
    }
    QTextBoundaryFinder letters(QTextBoundaryFinder::Grapheme, pattern);
    for (int start = 0;; start = letters.position()) {
        if (letters.toNextBoundary() < 0) {
            letters.toStart();
            start = 0;
            letters.toNextBoundary();
        }
        const QString letter = pattern.mid(start, letters.position() - start);
        if ((text + letter).toUtf8().size() > bytes) {
            return text;
        }
        text += letter;
    }
}

// What keeps `label` from reading `whole` as it should: empty when it
// shows `whole` whole within its room, or the start of `whole`, ended at a
// letter's edge, followed by "…", within its room, and one letter more
// would not fit; else what it shows instead.
inline QString cutText(const QLabel* label, const QString& whole)
{
    using namespace clipped_detail;
    const QChar ellipsis(0x2026);
    const QString shown = label->text();
    const int room = roomOf(label);
    const QString what = QStringLiteral("%1 shows \"%2\" for \"%3\"").arg(nameOf(label), shown, whole);
    if (advanceOf(label->font(), shown) > room) {
        return QStringLiteral("%1: %2 px in %3 px").arg(what).arg(advanceOf(label->font(), shown)).arg(room);
    }
    if (shown == whole) {
        return QString();
    }
    if (advanceOf(label->font(), whole) <= room) {
        return what + QStringLiteral(": cut though it fits");
    }
    const QString start = shown.chopped(shown.isEmpty() ? 0 : 1);
    if (!shown.endsWith(ellipsis) || !whole.startsWith(start)) {
        return what + QStringLiteral(": not its start followed by \"…\"");
    }
    QTextBoundaryFinder letters(QTextBoundaryFinder::Grapheme, whole);
    letters.setPosition(int(start.size()));
    if (!letters.isAtBoundary()) {
        return what + QStringLiteral(": cut through a letter");
    }
    const QString longer = whole.left(letters.toNextBoundary()) + ellipsis;
    if (advanceOf(label->font(), longer) < room) {
        return QStringLiteral("%1: \"%2\" would fit").arg(what, longer);
    }
    return QString();
}

}  // namespace qxtest
