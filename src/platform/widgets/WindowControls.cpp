/*
 * Builds a window's Qt controls from a table of ControlRow and then places, sizes, names and
 * orders them. buildControl creates each widget under its container at the row's content-area
 * place, names it after the row and records the row's text size and size group as properties. For
 * labels, check boxes and radio buttons it then calls fitCaption, which stores each caption's own
 * fitted size and gives every fitted member of sizeGroupOf the smallest of those sizes.
 * placeControls, nameControls and keyboardStops find controls again by object name under the
 * content area or window, so each control must carry its row's name as its objectName first.
 * setKeyboardOrder and focusNextStop both take their stops from keyboardStops.
 */
#include "WindowControls.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>
#include <vector>

#include "DragStart.h"
#include "Fonts.h"
#include "LineEditAccessible.h"
#include "LongList.h"
#include "LongTextArea.h"

namespace qx {

QRect placeFor(const ControlRow& row, QSize layoutSize, QSize content)
{
    // How much the content area has grown since the layout was drawn; negative when it is smaller.
    // With a 400x300 layout shown at 500x300, dw is 100 and dh is 0.
    const int dw = content.width() - layoutSize.width();
    const int dh = content.height() - layoutSize.height();
    // Starts from the laid-out place, so an axis with no lock keeps it unchanged.
    QRect r = row.place();
    if (row.lockedEdges & kRightEdge) {
        if (row.lockedEdges & kLeftEdge) {
            // Locked both ways, the control stretches: a row 200 wide becomes 300 when dw is 100.
            r.setWidth(row.width + dw);
        } else {
            // Locked to the right only, the control keeps its size and moves: left 50 becomes 150
            // when dw is 100.
            r.moveLeft(row.left + dw);
        }
    }
    if (row.lockedEdges & kBottomEdge) {
        if (row.lockedEdges & kTopEdge) {
            r.setHeight(row.height + dh);
        } else {
            r.moveTop(row.top + dh);
        }
    }
    return r;
}

void placeControls(QWidget* content, const ControlRow* rows, std::size_t count, QSize layoutSize)
{
    const QSize size = content->size();
    for (std::size_t i = 0; i < count; ++i) {
        const ControlRow& row = rows[i];
        // findChild searches recursively, so controls inside group boxes and tab pages are found
        // too; a row with no widget of its name is skipped.
        auto* widget = content->findChild<QWidget*>(QString::fromLatin1(row.name));
        if (widget == nullptr) {
            continue;
        }
        const QRect inContent = placeFor(row, layoutSize, size);
        QWidget* container = widget->parentWidget();
        // Row places are in content-area coordinates but setGeometry is relative to the parent, so
        // the place is mapped when the widget sits in a group box or on a tab page.
        const QPoint topLeft = container == content ? inContent.topLeft()
                                                    : container->mapFrom(content, inContent.topLeft());
        widget->setGeometry(QRect(topLeft, inContent.size()));
    }
}

int captionRoom(const QWidget* control)
{
    if (const auto* label = qobject_cast<const QLabel*>(control)) {
        // contentsRect already excludes the frame; margin() is taken off on both sides.
        return label->contentsRect().width() - 2 * label->margin();
    }
    const auto* button = qobject_cast<const QAbstractButton*>(control);
    const bool radio = qobject_cast<const QRadioButton*>(control) != nullptr;
    if (button != nullptr && (radio || qobject_cast<const QCheckBox*>(control) != nullptr)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        // For radio buttons and check boxes the style's contents rectangle is the part beside the
        // indicator, so its width is what the caption can use.
        const QStyle::SubElement contents = radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents;
        return button->style()->subElementRect(contents, &option, button).width();
    }
    // Every other widget offers its whole width.
    return control->width();
}

namespace {

// A control's own fitted size, before its size group's is applied.
const char* const kOwnSizeProperty = "qxOwnPixelSize";

bool isCaption(const QWidget* widget)
{
    return qobject_cast<const QLabel*>(widget) != nullptr || qobject_cast<const QCheckBox*>(widget) != nullptr
           || qobject_cast<const QRadioButton*>(widget) != nullptr;
}

int laidOutSize(const QWidget* widget)
{
    // The row's textSize when buildControl recorded one; otherwise the font's present pixel size,
    // which may already have been shrunk by a fit.
    const QVariant laidOut = widget->property(kLaidOutSizeProperty);
    return laidOut.isValid() ? laidOut.toInt() : QFontInfo(widget->font()).pixelSize();
}

void setPixelSize(QWidget* widget, int pixels)
{
    QFont font = widget->font();
    font.setPixelSize(pixels);
    widget->setFont(font);
}

}  // namespace

QList<QWidget*> sizeGroupOf(QWidget* control)
{
    QList<QWidget*> candidates;
    const QString named = control->property(kSizeGroupProperty).toString();
    auto* radio = qobject_cast<QRadioButton*>(control);
    if (!named.isEmpty()) {
        // A named size group is searched across the whole window, not just the control's parent.
        for (QWidget* widget : control->window()->findChildren<QWidget*>()) {
            if (widget->property(kSizeGroupProperty).toString() == named) {
                candidates << widget;
            }
        }
    } else if (qobject_cast<QGroupBox*>(control->parentWidget()) != nullptr) {
        // Every direct child of the box is a candidate; non-captions are filtered out below.
        candidates = control->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    } else if (radio != nullptr && radio->group() != nullptr) {
        for (QAbstractButton* button : radio->group()->buttons()) {
            candidates << button;
        }
    } else if (radio != nullptr && radio->autoExclusive()) {
        for (QRadioButton* sibling : control->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly)) {
            if (sibling->autoExclusive()) {
                candidates << sibling;
            }
        }
    }
    QList<QWidget*> members;
    for (QWidget* widget : candidates) {
        // Only other captions laid out at the same size join the group, so a 12-pixel label and a
        // 10-pixel label in one box stay apart. The control is excluded here and prepended below,
        // so it appears exactly once, first.
        if (widget != control && isCaption(widget) && laidOutSize(widget) == laidOutSize(control)) {
            members << widget;
        }
    }
    members.prepend(control);
    return members;
}

void fitCaption(QWidget* control, const QString& text, int room)
{
    // An empty text means the caption the widget shows now.
    QString caption = text;
    if (caption.isEmpty()) {
        if (const auto* label = qobject_cast<const QLabel*>(control)) {
            caption = label->text();
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
            caption = button->text();
        }
    }
    QFont font = control->font();
    // Fitting starts from the laid-out size, not the present font, so a caption shrunk earlier can
    // grow back when its text gets shorter.
    font.setPixelSize(laidOutSize(control));
    // A negative room means the widget's own caption room from captionRoom.
    const int own = shrunkToFit(font, caption, room >= 0 ? room : captionRoom(control)).pixelSize();
    // Each caption's own size is stored so that later fits of its group can recompute the shared
    // minimum.
    control->setProperty(kOwnSizeProperty, own);
    // The group reads at the smallest own size of its fitted captions.
    const QList<QWidget*> group = sizeGroupOf(control);
    // Only members that have been fitted count. If this control fits at 12 and a fitted sibling's
    // own size is 10, both get 10.
    int shared = own;
    for (const QWidget* member : group) {
        const QVariant memberOwn = member->property(kOwnSizeProperty);
        if (memberOwn.isValid()) {
            shared = std::min(shared, memberOwn.toInt());
        }
    }
    for (QWidget* member : group) {
        // Members never fitted keep their font untouched.
        if (member->property(kOwnSizeProperty).isValid()) {
            setPixelSize(member, shared);
        }
    }
}

Qt::Alignment alignmentOf(TextAlign align)
{
    switch (align) {
    case TextAlign::Centre:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    case TextAlign::Right:
        return Qt::AlignRight | Qt::AlignVCenter;
    case TextAlign::Left:
        break;
    }
    // TextAlign::Left and any unlisted value fall through to left alignment.
    return Qt::AlignLeft | Qt::AlignVCenter;
}

QWidget* buildControl(const ControlRow& row, QWidget* container, QWidget* content)
{
    const QString text = QString::fromUtf8(row.text);
    QWidget* widget = nullptr;
    switch (row.kind) {
    case ControlKind::Label: {
        auto* label = new QLabel(text, container);
        label->setAlignment(alignmentOf(row.align));
        label->setTextInteractionFlags(Qt::NoTextInteraction);
        label->setTextFormat(Qt::PlainText);  // outside text shows as written, never as markup
        widget = label;
        break;
    }
    case ControlKind::TextField: {
        auto* field = new QLineEdit(text, container);
        settleInsertionPoint(field);  // its first focus is heard as the focus
        field->setAlignment(alignmentOf(row.align));
        // A maxLength of 0 leaves QLineEdit's default limit in place.
        if (row.maxLength > 0) {
            field->setMaxLength(row.maxLength);
        }
        widget = field;
        break;
    }
    case ControlKind::TextArea: {
        auto* area = new LongTextArea(text, container);
        dragSelectedText(area, area->selectionForDrag());  // its selection drags out by the one drag-start rule
        widget = area;
        break;
    }
    case ControlKind::List: {
        auto* list = new LongList(container);  // its rows: the model the window gives it
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        widget = list;
        break;
    }
    case ControlKind::PushButton: {
        auto* button = new QPushButton(text, container);
        // Without autoDefault, a button that takes the focus in a dialog does not become the
        // default button that Enter presses.
        button->setAutoDefault(false);
        widget = button;
        break;
    }
    case ControlKind::BevelButton: {
        auto* button = new QPushButton(text, container);
        button->setAutoDefault(false);
        button->setFocusPolicy(Qt::NoFocus);
        widget = button;
        break;
    }
    case ControlKind::RadioButton: {
        auto* radio = new QRadioButton(text, container);
        radio->setChecked(row.on);
        widget = radio;
        break;
    }
    case ControlKind::CheckBox: {
        auto* box = new QCheckBox(text, container);
        box->setChecked(row.on);
        widget = box;
        break;
    }
    case ControlKind::GroupBox:
        widget = new QGroupBox(text, container);
        break;
    case ControlKind::PopupMenu:
        widget = new QComboBox(container);
        break;
    case ControlKind::Slider:
        widget = new QSlider(Qt::Horizontal, container);
        break;
    case ControlKind::Canvas:
        widget = new QWidget(container);
        widget->setFocusPolicy(Qt::NoFocus);
        break;
    case ControlKind::Picture:
    case ControlKind::Arrows:
    case ControlKind::Line:
    case ControlKind::Timer:
    case ControlKind::TabPanel:
    case ControlKind::Custom:
        // These kinds return before naming, font and placing; the window builds and sets them up
        // itself.
        return nullptr;
    }
    widget->setObjectName(QString::fromLatin1(row.name));
    // A canvas keeps the font it inherits from its container.
    if (row.kind != ControlKind::Canvas) {
        widget->setFont(fontNamed(QString::fromLatin1(row.fontName), row.textSize, row.isBold));
    }
    if (row.helpTag[0] != '\0') {
        widget->setToolTip(QString::fromUtf8(row.helpTag));
    }
    // Row coordinates are used as they are when there is no separate content area or the container
    // is the content area itself.
    const QPoint topLeft = (content == nullptr || container == content)
                               ? QPoint(row.left, row.top)
                               : container->mapFrom(content, QPoint(row.left, row.top));
    widget->setGeometry(QRect(topLeft, QSize(row.width, row.height)));
    // The property is set only for a positive textSize, so laidOutSize otherwise falls back to the
    // font's size.
    if (row.textSize > 0) {
        widget->setProperty(kLaidOutSizeProperty, row.textSize);
    }
    if (row.sizeGroup[0] != '\0') {
        widget->setProperty(kSizeGroupProperty, QString::fromLatin1(row.sizeGroup));
    }
    // Fitting comes after the font, geometry and properties are set, because captionRoom reads the
    // widget's width and laidOutSize reads the property.
    if (!text.isEmpty()
        && (row.kind == ControlKind::Label || row.kind == ControlKind::CheckBox
            || row.kind == ControlKind::RadioButton)) {
        fitCaption(widget);
    }
    return widget;
}

namespace {

// The text a user sees on a label, a group box or a button.
QString visibleText(const QWidget* widget)
{
    if (widget == nullptr) {
        return {};
    }
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        return label->text();
    }
    if (const auto* group = qobject_cast<const QGroupBox*>(widget)) {
        return group->title();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        return button->text();
    }
    return {};
}

bool readsItsCaption(ControlKind kind)
{
    return kind == ControlKind::PushButton || kind == ControlKind::BevelButton || kind == ControlKind::RadioButton
           || kind == ControlKind::CheckBox;
}

const ControlRow* rowNamed(const ControlRow* rows, std::size_t count, const char* name)
{
    for (std::size_t i = 0; i < count; ++i) {
        if (sameName(rows[i].name, name)) {
            return &rows[i];
        }
    }
    return nullptr;
}

}  // namespace

void nameControls(QWidget* window, const ControlRow* rows, std::size_t count)
{
    // Finds a row's control by object name anywhere under the window.
    auto widgetOf = [window](const char* name) { return window->findChild<QWidget*>(QString::fromLatin1(name)); };
    struct Reading {
        const ControlRow* row;
        QWidget* widget;
        QString name;
        bool labelled;
        QWidget* label;  // the control that names it, if any
    };
    std::vector<Reading> readings;
    for (std::size_t i = 0; i < count; ++i) {
        const ControlRow& row = rows[i];
        QWidget* widget = widgetOf(row.name);
        const bool labelled = row.labelRow[0] != '\0' || row.labelDetail[0] != '\0';
        // A control with no label and no caption of its own, such as an unlabelled text field,
        // gets no name.
        if (widget == nullptr || (!labelled && !readsItsCaption(row.kind))) {
            continue;
        }
        // With an empty labelRow the label is null and visibleText gives an empty string, so
        // labelledBy("", "Results") reads as just "Results".
        QWidget* label = row.labelRow[0] != '\0' ? widgetOf(row.labelRow) : nullptr;
        QString name = visibleText(labelled ? label : widget).trimmed();
        if (row.labelDetail[0] != '\0') {
            name += QLatin1Char(' ') + QString::fromUtf8(row.labelDetail);
        }
        // Trimmed again because an empty base leaves a leading space before the detail.
        readings.push_back({&row, widget, name.trimmed(), labelled, label});
    }
    for (const Reading& reading : readings) {
        // The count includes the reading itself, so alike > 1 means another control reads the same
        // in any letter case.
        const auto alike = std::count_if(readings.begin(), readings.end(), [&reading](const Reading& other) {
            return other.name.compare(reading.name, Qt::CaseInsensitive) == 0;
        });
        QString name = reading.name;
        const ControlRow* group = rowNamed(rows, count, reading.row->parent);
        // The prefix is added only when the row's parent is a group box: two "Latitude" fields
        // become "DX Location Latitude" and "My Location Latitude".
        if (alike > 1 && group != nullptr && group->kind == ControlKind::GroupBox) {
            name = visibleText(widgetOf(group->name)).trimmed() + QLatin1Char(' ') + name;
        }
        // A control that reads its own caption and needs no prefix keeps Qt's default accessible
        // name.
        if (reading.labelled || name != reading.name) {
            reading.widget->setAccessibleName(name);
        }
        // Only a QLabel can be a buddy; a group box or button named as label is not set as one.
        if (auto* label = qobject_cast<QLabel*>(reading.label)) {
            label->setBuddy(reading.widget);
        }
    }
}

QList<QWidget*> keyboardStops(QWidget* window, const ControlRow* rows, std::size_t count)
{
    std::vector<const ControlRow*> ordered;
    for (std::size_t i = 0; i < count; ++i) {
        // Rows with order -1 are not keyboard stops.
        if (rows[i].order >= 0) {
            ordered.push_back(&rows[i]);
        }
    }
    // stable_sort keeps rows with equal order in table order.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const ControlRow* a, const ControlRow* b) { return a->order < b->order; });
    QList<QWidget*> stops;
    for (const ControlRow* row : ordered) {
        auto* widget = window->findChild<QWidget*>(QString::fromLatin1(row->name));
        // Controls with no focus policy, such as bevel buttons and canvases, are left out.
        if (widget != nullptr && widget->focusPolicy() != Qt::NoFocus) {
            stops << widget;
        }
    }
    return stops;
}

void setKeyboardOrder(QWidget* window, const ControlRow* rows, std::size_t count)
{
    const QList<QWidget*> stops = keyboardStops(window, rows, count);
    // Links each stop to the next; with fewer than two stops nothing is chained.
    for (qsizetype i = 1; i < stops.size(); ++i) {
        QWidget::setTabOrder(stops[i - 1], stops[i]);
    }
}

bool focusNextStop(QWidget* window, const QList<QWidget*>& stops, bool forward)
{
    QList<QWidget*> open;  // the stops that can take the focus now
    for (QWidget* stop : stops) {
        // Stops are checked for visibility relative to the window and for being enabled on every
        // call, so hidden or disabled controls are passed over.
        if (stop->isVisibleTo(window) && stop->isEnabled()) {
            open << stop;
        }
    }
    if (open.isEmpty()) {
        return false;
    }
    // -1 when the focus widget is not one of the open stops, or when no widget has the focus.
    const qsizetype at = open.indexOf(window->focusWidget());
    qsizetype to = 0;
    // With no current stop, forward starts at the first open stop and backward at the last.
    if (at < 0) {
        to = forward ? 0 : open.size() - 1;
    } else {
        // Stepping back adds size − 1 instead of subtracting 1, which keeps the modulo
        // non-negative: with 3 stops and at = 0 going back, (0 + 2) % 3 = 2, the last stop.
        to = (at + (forward ? 1 : open.size() - 1)) % open.size();
    }
    open[to]->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

}  // namespace qx
