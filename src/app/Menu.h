#pragma once
// The one menu bar of Quorvane X: one set of named QActions (objectName =
// the item's name, see MenuTable.h) in four shared QMenus. Every document
// window shows them in its own QMenuBar (createMenuBar / installOn), so
// enabled, checked and visible are one state whichever window shows them.
//
// Menu update: before a menu shows and before a menu shortcut fires, every
// item is disabled except the automatic ones; then the EnableMenuItems
// handlers of the front window run (the focused control's first, then its
// parents' up to the window), then the application's. An item that nothing
// has a command handler for is never enabled, so items whose commands are
// not there yet stand in the menus disabled.
//
// Commands: a chosen item is offered to the command handlers of the front
// window (focused control first, then up to the window), then to the
// application's; the first handler that answers true ends it. Handlers run
// inside the exception guard.
//
// While long work holds the input (qx::CancelKeyWatcher), no shortcut fires
// but the quit item's: its key chooses Quit, which stops the work and quits.
//
// A window registers its handlers on itself (or on one of its controls):
//   Menu::setEnableMenuItemsHandler(this, [this] { Menu::instance().itemNamed("FilePrint").setEnabled(true); });
//   Menu::addCommandHandler(this, "FilePrint", [this] { print(); return true; });
// and ticks its Window-menu item with itemNamed("WindowSkedMaker").setChecked(true).

#include "MenuTable.h"

#include <QAction>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class QMainWindow;
class QMenu;
class QMenuBar;
class QStyle;
class QWidget;

class Menu : public QObject {
    Q_OBJECT
public:
    using EnableMenuItemsHandler = std::function<void()>;
    using CommandHandler = std::function<bool()>;

    // The single menu bar, built on the first call.
    static Menu& instance();
    // Discards the bar (at program end; tests start afresh with it).
    static void release();

    ~Menu() override;

    // The item of that name anywhere in the bar (titles and separators too),
    // or nullptr when there is none.
    QAction* item(const QString& name) const;
    // The same; an unknown name raises qx::NilObjectException.
    QAction& itemNamed(const QString& name) const;
    MenuTable::ItemKind kind(const QString& name) const;
    bool autoEnable(const QString& name) const;
    // File, Edit, Window, Help.
    QList<QMenu*> menus() const { return m_menus; }

    // A new menu bar for window (its parent) showing the shared menus.
    QMenuBar* createMenuBar(QWidget* window);
    void installOn(QMainWindow* window);

    // Handlers of a window or control (kept on that object, gone with it).
    static void setEnableMenuItemsHandler(QObject* windowOrControl, EnableMenuItemsHandler handler);
    static void addCommandHandler(QObject* windowOrControl, const QString& itemName, CommandHandler handler);
    // The application's handlers.
    void setApplicationEnableMenuItemsHandler(EnableMenuItemsHandler handler);
    void addApplicationCommandHandler(const QString& itemName, CommandHandler handler);

    // The menu update for this front window (nullptr: none).
    void updateMenuItems(QWidget* frontWindow);
    // The menu update for the active window.
    void updateMenuItems();
    // Offers the command as described above; true when a handler handled it.
    bool doCommand(const QString& itemName, QWidget* frontWindow);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Menu();
    void buildMenu(int titleRow, int endRow);
    QList<QObject*> handlerChain(QWidget* frontWindow) const;
    bool hasCommandHandler(const QList<QObject*>& chain, const QString& itemName) const;
    void runTriggered(const QString& itemName);

    QList<QMenu*> m_menus;
    QStyle* m_style = nullptr;  // draws the items of the shared menus
    QHash<QString, QAction*> m_items;
    EnableMenuItemsHandler m_applicationEnable;
    QHash<QString, CommandHandler> m_applicationCommands;
};
