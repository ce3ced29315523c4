#include "MenuBarWindow.h"

#include "Guard.h"
#include "Menu.h"
#include "MenuBarHeight.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QTimer>

namespace {
constexpr int kWidthPx = 480;
}

MenuBarWindow::MenuBarWindow(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MenuBarWindow"));
    setWindowTitle(QStringLiteral("Quorvane X"));
    Menu::instance().installOn(this);
    setFixedSize(kWidthPx, qx::menuBarHeight(this));
    qApp->installEventFilter(this);
}

// Only a document window (a plain top-level window, which carries the menu
// bar itself) stands in for this one. Dialogs, message boxes, menus and tool
// tips have no menu bar: while one is up, this window stays where it is, as
// the menu bar it stands for would.
bool MenuBarWindow::anotherWindowOpen() const
{
    const auto windows = QApplication::topLevelWidgets();
    for (const QWidget* window : windows) {
        if (window != this && window->isVisible() && window->windowType() == Qt::Window) {
            return true;
        }
    }
    return false;
}

void MenuBarWindow::refresh()
{
    m_refreshPending = false;
    if (anotherWindowOpen()) {
        hide();
    } else if (!isVisible()) {
        show();
    }
}

void MenuBarWindow::scheduleRefresh()
{
    if (!m_refreshPending) {
        m_refreshPending = true;
        QTimer::singleShot(0, this, &MenuBarWindow::refresh);
    }
}

bool MenuBarWindow::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::Show || type == QEvent::Hide) && watched != this
        && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) {
        qx::guarded([this] { scheduleRefresh(); });
    }
    return QMainWindow::eventFilter(watched, event);
}

void MenuBarWindow::closeEvent(QCloseEvent* event)
{
    event->accept();
    qx::guarded([this] { emit quitRequested(); });
}
