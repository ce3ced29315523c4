#pragma once
// A panel of small tabs over a framed area with one page per tab. Every page
// covers the framed area below the tabs at a fixed place, so a control can be
// put on a page at a place given in the coordinates of the window that holds
// the panel. Switching tabs shows the chosen page and hides the others.
//
// Keys, as a QTabWidget takes them: the row of tabs is one keyboard stop
// whose Left and Right arrows (QTabBar's own keys) and Up and Down arrows go
// to the tab before or after, stopping at the ends; Ctrl+Tab and
// Ctrl+PageDown go to the next tab, Ctrl+Shift+Tab and Ctrl+PageUp to the
// one before, round from the last to the first. A switch by key names the
// new page to screen readers from any control of the window: its tab, or
// the page itself around the control the focus goes to.

#include <QStringList>
#include <QVector>
#include <QWidget>

class QFrame;
class QKeyEvent;
class QTabBar;

namespace qx::preferences {

// A page of the panel. Readers meet it as a page tab holding the page's
// controls, named by its tab's caption (as GTK's notebooks give a page to
// readers): the page is named as the focus goes into it.
class TabPage : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
};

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

    // Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PageDown or Ctrl+PageUp: switches the
    // tab and answers true; any other key: false. The window holding the
    // panel passes these keys on from controls outside it.
    bool switchByKey(const QKeyEvent& event);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showPage(int index);
    // To the tab `step` away, round the ends when `wrap`; a focus on the
    // page left goes to the first keyboard stop of the page shown.
    void step(int step, bool wrap);
    // Tells readers the page of tab `index` as the one switched to.
    void namePage(int index);

    QTabBar* tabBar_;
    QFrame* frame_;
    QVector<QWidget*> pages_;
};

}  // namespace qx::preferences
