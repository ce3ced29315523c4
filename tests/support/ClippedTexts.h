#pragma once
// Finds the texts of a window that a user cannot read whole: every label,
// button, check box, radio button, group title, list heading and cell of the
// rows a list shows whose text, in its own font, is wider than the room its
// control gives it; every such control that runs past its container's edge;
// and every text that runs into a neighbour's text, or under a neighbour
// drawn above it, with less than a gap between them.
//
//     QVERIFY2(qxtest::clippedTexts(window).isEmpty(),
//              qPrintable(qxtest::clippedTexts(window).join('\n')));
//
// Each entry names the control and says what does not fit.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTableView>
#include <QWidget>

#include <algorithm>
#include <vector>

#include "Fonts.h"
#include "WindowControls.h"

namespace qxtest {

// The least room between two texts side by side, in pixels.
inline constexpr int kTextGap = 2;

namespace clipped_detail {

inline int widestLine(const QFont& font, const QString& text)
{
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        widest = std::max(widest, qx::textWidth(font, line));
    }
    return widest;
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
        place.room = qx::captionRoom(label);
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
        place.advance = qx::textWidth(group->font(), place.text);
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
    place.advance = qx::textWidth(button->font(), text);
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    if (qobject_cast<QCheckBox*>(button) != nullptr || qobject_cast<QRadioButton*>(button) != nullptr) {
        const bool radio = qobject_cast<QRadioButton*>(button) != nullptr;
        const QRect contents = button->style()->subElementRect(
            radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &option, button);
        place.room = qx::captionRoom(button);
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

inline void checkItemView(QAbstractItemView* view, QStringList& found)
{
    QAbstractItemModel* model = view->model();
    if (model == nullptr) {
        return;
    }
    const int cellMargin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    if (auto* table = qobject_cast<QTableView*>(view)) {
        QHeaderView* header = table->horizontalHeader();
        const int headerMargin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        for (int column = 0; column < model->columnCount(); ++column) {
            if (header->isHidden() || header->isSectionHidden(column)) {
                continue;
            }
            const QString text = model->headerData(column, Qt::Horizontal).toString();
            const int advance = qx::textWidth(header->font(), text);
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
            const int advance = qx::textWidth(font, text);
            const int room = view->visualRect(index).width() - 2 * cellMargin;
            if (advance > room) {
                found << QStringLiteral("%1 cell %2,%3 \"%4\": %5 px in %6 px")
                             .arg(nameOf(view)).arg(row).arg(column).arg(text).arg(advance).arg(room);
            }
        }
    }
}

}  // namespace clipped_detail

// Whether a control laid out with `text` at `pixelSize` kept that size where
// the text fits its room, or took a smaller one where it does not. Layout
// tests check a control's font with this.
inline bool keepsOrFitsSize(const QWidget* control, const QString& text, int pixelSize)
{
    QFont laidOut = control->font();
    laidOut.setPixelSize(pixelSize);
    const int room = qx::captionRoom(control);
    if (qx::textWidth(laidOut, text) <= room) {
        return control->font().pixelSize() == pixelSize;
    }
    return control->font().pixelSize() < pixelSize;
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
                || !covers(other) || !a.textRect.intersects(other->geometry())) {
                continue;
            }
            found << QStringLiteral("%1 \"%2\" runs under %3").arg(nameOf(a.widget), a.text, nameOf(other));
        }
    }
    return found;
}

}  // namespace qxtest
