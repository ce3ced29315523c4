#pragma once
// A panel of small tabs over a framed area with one page per tab. Every page
// covers the framed area below the tabs at a fixed place, so a control can be
// put on a page at a place given in the coordinates of the window that holds
// the panel. Switching tabs shows the chosen page and hides the others.

#include <QStringList>
#include <QVector>
#include <QWidget>

class QFrame;
class QTabBar;

namespace qx::preferences {

class TabPanel : public QWidget {
public:
    // area: the panel's place in its parent; tabBarHeight: the height of the
    // row of tabs, the pages fill the rest.
    TabPanel(const QStringList& captions, const QRect& area, int tabBarHeight, QWidget* parent);

    QTabBar* tabBar() const { return tabBar_; }
    // The page of tab `index` (0-based), or nullptr.
    QWidget* page(int index) const;
    int count() const { return static_cast<int>(pages_.size()); }
    int currentIndex() const;
    void setCurrentIndex(int index);

private:
    void showPage(int index);

    QTabBar* tabBar_;
    QFrame* frame_;
    QVector<QWidget*> pages_;
};

}  // namespace qx::preferences
