#include "MultiColumnCopyBox.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QDrag>
#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>

#include <algorithm>

#include "DragStart.h"
#include "Fonts.h"
#include "Guard.h"
#include "Menu.h"
#include "PrefsModule.h"
#include "RunPacer.h"
#include "SkedCells.h"
#include "SkedResultModel.h"

namespace {

// The setting that chooses the copy's separator, and its default.
const QString kSeparatorSetting = QStringLiteral("skd80");
constexpr bool kSeparatorDefault = true;

// Room above and below a row's text.
constexpr int kRowPadding = 4;

}  // namespace

MultiColumnCopyBox::MultiColumnCopyBox(QWidget* parent)
    : QTableView(parent), rows_(new skedcalc::SkedResultModel(this))
{
    setModel(rows_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows drag out by the one drag-start rule (startRowDrags), never by
    // the view's own drag.
    setDragEnabled(false);
    setSortingEnabled(false);
    setShowGrid(true);
    setGridStyle(Qt::DotLine);
    setWordWrap(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    verticalHeader()->hide();
    // One fixed height for every row: the view never measures a row.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + kRowPadding);
    QHeaderView* header = horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(false);
    header->setSectionsClickable(false);  // a click on a heading never sorts
    header->setSortIndicatorShown(false);
    // The headings keep a selection of their own, always empty: a heading
    // asking the list's selection whether its whole column is selected
    // would walk every row at each repaint of a long list.
    header->setHighlightSections(false);
    header->setSelectionModel(new QItemSelectionModel(rows_, header));
    // New headings or columns get their least widths.
    const auto reshare = [this] { qx::guarded([this] { shareOutWidths(); }); };
    connect(rows_, &QAbstractItemModel::headerDataChanged, this, reshare);
    connect(rows_, &QAbstractItemModel::columnsInserted, this, reshare);
    connect(rows_, &QAbstractItemModel::columnsRemoved, this, reshare);
    connect(header, &QHeaderView::sectionResized, this, [this] {
        if (!sharingOut_) {
            resizedByUser_ = true;
        }
    });

    startRowDrags();

    Menu::setEnableMenuItemsHandler(this, [this] { Event_EnableMenuItems(); });
    Menu::addCommandHandler(this, QStringLiteral("EditCopy"), [this] { return _EditCopy_Action(); });
    Menu::addCommandHandler(this, QStringLiteral("EditSelectAll"), [this] { return _EditSelectAll_Action(); });
}

int MultiColumnCopyBox::columnCount() const
{
    return rows_->columnCount();
}

void MultiColumnCopyBox::setColumnCount(int columns)
{
    rows_->setColumnCount(columns);
    shareOutWidths();
}

QString MultiColumnCopyBox::heading(int column) const
{
    return rows_->headerData(column, Qt::Horizontal).toString();
}

void MultiColumnCopyBox::setHeading(int column, const QString& text)
{
    rows_->setHeaderData(column, Qt::Horizontal, text);
}

int MultiColumnCopyBox::rowCount() const
{
    return rows_->rowCount();
}

void MultiColumnCopyBox::deleteAllRows()
{
    rows_->clear();
}

void MultiColumnCopyBox::setColumnShares(const QVector<int>& shares)
{
    shares_ = shares;
    shareOutWidths();
}

int MultiColumnCopyBox::listIndex() const
{
    const skedcalc::RowSelection selected = selectedRows();
    return selected.empty() ? -1 : selected.front().first;
}

skedcalc::RowSelection MultiColumnCopyBox::selectedRows() const
{
    skedcalc::RowSelection spans;
    if (selectionModel() == nullptr) {
        return spans;
    }
    for (const QItemSelectionRange& range : selectionModel()->selection()) {
        if (range.isValid()) {
            spans.push_back({range.top(), range.bottom()});
        }
    }
    std::sort(spans.begin(), spans.end(),
              [](const skedcalc::RowSpan& a, const skedcalc::RowSpan& b) { return a.first < b.first; });
    // Ranges of one row's cells, or touching ranges, become one span.
    skedcalc::RowSelection merged;
    for (const skedcalc::RowSpan& span : spans) {
        if (!merged.empty() && span.first <= merged.back().last + 1) {
            merged.back().last = std::max(merged.back().last, span.last);
        } else {
            merged.push_back(span);
        }
    }
    return merged;
}

void MultiColumnCopyBox::Event_EnableMenuItems()
{
    if (listIndex() > -1) {
        Menu::instance().itemNamed(QStringLiteral("EditCopy")).setEnabled(true);
    }
    if (rowCount() > 0) {
        Menu::instance().itemNamed(QStringLiteral("EditSelectAll")).setEnabled(true);
    }
}

bool MultiColumnCopyBox::_EditCopy_Action()
{
    // A long selection lets the event loop run while it is copied.
    const LongWork copy = [this](const skedcalc::StopCheck& stop) {
        const bool skd80 = PrefsModule::GetBooleanValue(kSeparatorSetting, kSeparatorDefault, false);
        const std::optional<QString> text =
            skedcalc::copyText(*rows_, selectedRows(), skedcalc::copySeparator(skd80), stop);
        if (text.has_value()) {
            QGuiApplication::clipboard()->setText(*text);
        }
    };
    if (longWork_) {
        longWork_(copy);
    } else {
        skedcalc::runPaced(copy);
    }
    return false;
}

void MultiColumnCopyBox::setLongWorkRunner(LongWorkRunner runner)
{
    longWork_ = std::move(runner);
}

bool MultiColumnCopyBox::_EditSelectAll_Action()
{
    selectAll();  // one selection of every row
    return false;
}

QStringList MultiColumnCopyBox::contextualMenuItems()
{
    return {QStringLiteral("Export Spread"), QStringLiteral("Export All")};
}

void MultiColumnCopyBox::setContextualMenuActionHandler(std::function<bool(const QString&)> handler)
{
    contextualMenuAction_ = std::move(handler);
}

void MultiColumnCopyBox::setDragRowHandler(std::function<bool(QDrag&)> handler)
{
    dragRow_ = std::move(handler);
}

bool MultiColumnCopyBox::chooseContextualItem(const QString& itemText)
{
    return contextualMenuAction_ ? contextualMenuAction_(itemText) : false;
}

QModelIndex MultiColumnCopyBox::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    // A table moves Home and End along the row; a list of whole rows moves
    // to its first and its last row, and stays in its column, so that the
    // view does not scroll sideways.
    if ((cursorAction == MoveHome || cursorAction == MoveEnd) && rowCount() > 0) {
        const QModelIndex current = currentIndex();
        const int column = current.isValid() ? current.column() : std::max(0, columnAt(0));
        return rows_->index(cursorAction == MoveHome ? 0 : rowCount() - 1, column);
    }
    return QTableView::moveCursor(cursorAction, modifiers);
}

void MultiColumnCopyBox::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    qx::guarded([this] { shareOutWidths(); });
}

void MultiColumnCopyBox::changeEvent(QEvent* event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        qx::guarded([this] {
            verticalHeader()->setDefaultSectionSize(fontMetrics().height() + kRowPadding);
            shareOutWidths();
        });
    }
}

void MultiColumnCopyBox::contextMenuEvent(QContextMenuEvent* event)
{
    qx::guarded([this, event] {
        QMenu menu(this);
        for (const QString& item : contextualMenuItems()) {
            menu.addAction(item);
        }
        if (const QAction* chosen = menu.exec(event->globalPos())) {
            const QString text = chosen->text();
            chooseContextualItem(text);
        }
    });
    event->accept();
}

void MultiColumnCopyBox::startRowDrags()
{
    using Press = qx::DragSource::Press;
    qx::DragSource::Handlers handlers;
    // A press on a row that is not selected selects it as a click does (Ctrl
    // and Shift as usual) and may drag it at once. A press on a selected row,
    // whatever modifier is held, keeps the whole selection for the drag;
    // released where it was, it is the click the list had waited for (a
    // plain click selects that row alone, Ctrl clears it, Shift extends).
    handlers.takes = [this](const QMouseEvent& press) {
        const QModelIndex row = indexAt(press.position().toPoint());
        if (!row.isValid()) {
            return Press::NotDrag;
        }
        return selectionModel()->isSelected(row) ? Press::DragOnly : Press::DragAndWidget;
    };
    handlers.drag = [this](QPoint) {
        auto* drag = new QDrag(this);
        if (!dragRow_ || !dragRow_(*drag)) {
            delete drag;
            return;
        }
        drag->exec(Qt::CopyAction);
    };
    handlers.click = [this](QPoint pressPoint, const QMouseEvent& release) {
        QMouseEvent press(QEvent::MouseButtonPress, pressPoint, viewport()->mapToGlobal(pressPoint), Qt::LeftButton,
                          Qt::LeftButton, release.modifiers());
        QTableView::mousePressEvent(&press);
        QMouseEvent end(QEvent::MouseButtonRelease, release.position(), release.globalPosition(), Qt::LeftButton,
                        Qt::NoButton, release.modifiers());
        QTableView::mouseReleaseEvent(&end);
    };
    qx::DragSource::install(viewport(), std::move(handlers));
}

int MultiColumnCopyBox::minimumColumnWidth(int column) const
{
    const QHeaderView* header = horizontalHeader();
    const int headerMargin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const int heading = qx::textWidth(header->font(), this->heading(column)) + 2 * headerMargin;
    QFont cellFont = font();
    cellFont.setBold(skedcalc::isBoldColumn(column));
    const int cellMargin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    const int cell = qx::textWidth(cellFont, skedcalc::widestCellText(column)) + 2 * cellMargin;
    const int grid = showGrid() ? 1 : 0;  // the grid line takes a pixel of the cell
    return std::max(heading, cell + grid);
}

void MultiColumnCopyBox::shareOutWidths()
{
    const int columns = columnCount();
    if (resizedByUser_ || columns == 0) {
        return;
    }
    int totalShares = 0;
    int least = 0;
    QVector<int> widths(columns);
    for (int c = 0; c < columns; ++c) {
        totalShares += c < shares_.size() ? shares_[c] : 1;
        widths[c] = minimumColumnWidth(c);
        least += widths[c];
    }
    if (totalShares <= 0) {
        return;
    }
    const int spare = std::max(0, viewport()->width() - least);
    sharingOut_ = true;
    int given = 0;
    for (int c = 0; c < columns; ++c) {
        const int share = c < shares_.size() ? shares_[c] : 1;
        const int extra = c == columns - 1 ? spare - given : spare * share / totalShares;
        setColumnWidth(c, widths[c] + extra);
        given += extra;
    }
    sharingOut_ = false;
}
