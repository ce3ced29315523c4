#include "TabPanel.h"

#include <QFrame>
#include <QTabBar>

namespace qx::preferences {

TabPanel::TabPanel(const QStringList& captions, const QRect& area, int tabBarHeight, QWidget* parent)
    : QWidget(parent), tabBar_(new QTabBar(this)), frame_(new QFrame(this))
{
    setGeometry(area);
    const QRect pageArea(0, tabBarHeight, area.width(), area.height() - tabBarHeight);

    tabBar_->setObjectName(QStringLiteral("TabBar"));
    tabBar_->setDrawBase(false);
    tabBar_->setExpanding(false);
    tabBar_->setUsesScrollButtons(false);
    tabBar_->setFocusPolicy(Qt::NoFocus);  // the panel is no keyboard stop
    tabBar_->setGeometry(0, 0, area.width(), tabBarHeight);

    frame_->setFrameShape(QFrame::StyledPanel);
    frame_->setGeometry(pageArea);

    for (const QString& caption : captions) {
        tabBar_->addTab(caption);
        auto* page = new QWidget(this);
        page->setObjectName(QStringLiteral("TabPage%1").arg(pages_.size() + 1));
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

void TabPanel::showPage(int index)
{
    for (int i = 0; i < pages_.size(); ++i) {
        pages_[i]->setVisible(i == index);
    }
}

}  // namespace qx::preferences
