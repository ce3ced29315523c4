#include "TabPanel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QTabBar>

namespace qx::preferences {

namespace {

QAccessibleInterface* pageInterface(const QString& className, QObject* object)
{
    if (className == QLatin1String(TabPage::staticMetaObject.className())) {
        if (auto* page = qobject_cast<TabPage*>(object)) {
            return new QAccessibleWidget(page, QAccessible::PageTab);
        }
    }
    return nullptr;
}

}  // namespace

TabPanel::TabPanel(const QStringList& captions, const QRect& area, int tabBarHeight, QWidget* parent)
    : QWidget(parent), tabBar_(new QTabBar(this)), frame_(new QFrame(this))
{
    QAccessible::installFactory(pageInterface);  // once: QAccessible keeps no factory twice
    setGeometry(area);
    const QRect pageArea(0, tabBarHeight, area.width(), area.height() - tabBarHeight);

    tabBar_->setObjectName(QStringLiteral("TabBar"));
    tabBar_->setDrawBase(false);
    tabBar_->setExpanding(false);
    tabBar_->setUsesScrollButtons(false);
    // One keyboard stop; a click on a tab leaves the focus where it is.
    tabBar_->setFocusPolicy(Qt::TabFocus);
    tabBar_->setGeometry(0, 0, area.width(), tabBarHeight);

    frame_->setFrameShape(QFrame::StyledPanel);
    frame_->setGeometry(pageArea);

    for (const QString& caption : captions) {
        tabBar_->addTab(caption);
        auto* page = new TabPage(this);
        page->setObjectName(QStringLiteral("TabPage%1").arg(pages_.size() + 1));
        page->setAccessibleName(caption);
        page->setGeometry(pageArea);
        pages_.push_back(page);
    }
    connect(tabBar_, &QTabBar::currentChanged, this, &TabPanel::showPage);
    tabBar_->setCurrentIndex(0);
    showPage(0);
}

QWidget* TabPanel::page(int index) const
{
    return index >= 0 && index < pages_.size() ? pages_[index] : nullptr;
}

int TabPanel::currentIndex() const
{
    return tabBar_->currentIndex();
}

void TabPanel::setCurrentIndex(int index)
{
    tabBar_->setCurrentIndex(index);
}

bool TabPanel::switchByKey(const QKeyEvent& event)
{
    if (!(event.modifiers() & Qt::ControlModifier) || count() < 2) {
        return false;
    }
    switch (event.key()) {
    case Qt::Key_Tab:
        step((event.modifiers() & Qt::ShiftModifier) ? -1 : 1, true);
        return true;
    case Qt::Key_Backtab:
        step(-1, true);
        return true;
    case Qt::Key_PageDown:
        step(1, true);
        return true;
    case Qt::Key_PageUp:
        step(-1, true);
        return true;
    default:
        return false;
    }
}

void TabPanel::keyPressEvent(QKeyEvent* event)
{
    // Left and Right the tab row takes itself (whatever the modifiers, as
    // QTabBar does); Up and Down it passes on.
    const bool vertical = event->key() == Qt::Key_Up || event->key() == Qt::Key_Down;
    if (vertical && tabBar_->hasFocus()) {
        step(event->key() == Qt::Key_Down ? 1 : -1, false);
        event->accept();
    } else if (switchByKey(*event)) {
        event->accept();
    } else {
        event->ignore();
    }
}

void TabPanel::step(int step, bool wrap)
{
    const int from = currentIndex();
    int to = from + step;
    if (wrap) {
        to = (to + count()) % count();
    }
    if (to < 0 || to >= count() || to == from) {
        return;
    }
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr || !pages_[from]->isAncestorOf(focus)) {
        setCurrentIndex(to);
        if (focus != tabBar_) {
            // The focus stays where it was; readers take it up again from
            // the control's next event (Orca from its caret or its focus).
            namePage(to);
        }
        return;
    }
    // The focus goes to the first stop of the page shown, in the window's
    // keyboard order, before the page it was on hides.
    pages_[to]->show();
    QWidget* target = tabBar_;
    for (QWidget* next = tabBar_->nextInFocusChain(); next != tabBar_; next = next->nextInFocusChain()) {
        if (pages_[to]->isAncestorOf(next) && next->isVisible() && next->isEnabled()
            && next->focusPolicy() != Qt::NoFocus) {
            target = next;
            break;
        }
    }
    // Readers hear the page with the control the focus goes to (the page
    // is named among the control's ancestors): a page's name told just
    // before the focus moved would be dropped by Orca as out of date.
    target->setFocus(Qt::TabFocusReason);
    setCurrentIndex(to);
}

void TabPanel::namePage(int index)
{
    // QTabBar names the page only while the row of tabs has the focus; a
    // switch by key from a control outside the pages, the focus staying
    // there, leaves readers without its name unless its tab is named as
    // focused for a moment.
    if (!QAccessible::isActive()) {
        return;
    }
    QAccessibleEvent named(tabBar_, QAccessible::Focus);
    named.setChild(index);
    QAccessible::updateAccessibility(&named);
}

void TabPanel::showPage(int index)
{
    for (int i = 0; i < pages_.size(); ++i) {
        pages_[i]->setVisible(i == index);
    }
}

}  // namespace qx::preferences
