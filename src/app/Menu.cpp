/*
 * Builds the program's single set of menus from the MenuTable rows and routes menu updates and
 * commands through handler tables. The instance is created on first use and deleted by a Qt post
 * routine. It owns the shared QMenus and a name-to-QAction map that every window's menu bar reads.
 * A window or control keeps its handlers in a MenuHandlers child object, so they go when their
 * owner does; the application's handlers live on the Menu itself. An update runs before any menu
 * shows and when a key press matches an item's shortcut; a chosen item runs doCommand under
 * qx::guarded.
 */
#include "Menu.h"

#include "EventLoopHelpers.h"
#include "Guard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>
#include <QWidget>

#include <utility>

namespace {

// A plain pointer, not a static object: the menus go with the application
// object (below). When the process ends without it (the display connection
// lost, and Qt calling exit()), no static destructor may take them down
// after the rest of Qt has gone.
Menu*& holder()
{
    static Menu* menu = nullptr;
    return menu;
}

// The handlers a window or control registered, kept as a child of it.
class MenuHandlers : public QObject {
public:
    // of() finds the handler object among the owner's children by this name, and ensure() relies
    // on that to keep at most one per owner.
    static constexpr char kObjectName[] = "qx_menu_handlers";

    explicit MenuHandlers(QObject* owner) : QObject(owner) { setObjectName(QString::fromLatin1(kObjectName)); }

    // Only direct children are searched, so each object in the handler chain is asked for its own
    // handlers; nullptr when nothing was registered on owner.
    static MenuHandlers* of(const QObject* owner)
    {
        return owner->findChild<MenuHandlers*>(QString::fromLatin1(kObjectName), Qt::FindDirectChildrenOnly);
    }

    static MenuHandlers& ensure(QObject* owner)
    {
        MenuHandlers* handlers = of(owner);
        // A new handler object is parented to owner, so Qt deletes it, with its handlers, together
        // with owner.
        return handlers != nullptr ? *handlers : *new MenuHandlers(owner);
    }

    // Empty until setEnableMenuItemsHandler is called; updateMenuItems tests it before calling.
    Menu::EnableMenuItemsHandler enable;
    // Keyed by item name; registering the same name again replaces the earlier handler.
    QHash<QString, Menu::CommandHandler> commands;
};

// Every item can carry a check mark; an item without one is drawn as a
// plain item, with no empty box beside it.
class MenuItemStyle : public QProxyStyle {
public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        if (element == CE_MenuItem) {
            if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
                // Only unchecked checkable items are redrawn as plain; a checked item keeps the
                // base style's drawing with its mark.
                if (item->checkType != QStyleOptionMenuItem::NotCheckable && !item->checked) {
                    QStyleOptionMenuItem plain(*item);
                    plain.checkType = QStyleOptionMenuItem::NotCheckable;
                    plain.state &= ~(State_On | State_Off);
                    QProxyStyle::drawControl(element, &plain, painter, widget);
                    return;
                }
            }
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

// Linear scan of the table; nullptr for an unknown name.
const MenuTable::ItemRow* rowNamed(const QString& name)
{
    for (const auto& row : MenuTable::kItems) {
        if (name == QLatin1String(row.name)) {
            return &row;
        }
    }
    return nullptr;
}

bool carriesCommand(const MenuTable::ItemRow& row)
{
    // Title rows and "-" separators carry no command, whatever their kind; UntitledMenu8, for
    // example, is an AppleMenu row but only a separator.
    return row.kind != MenuTable::ItemKind::Title && QLatin1String(row.caption) != QLatin1String("-");
}

}  // namespace

Menu& Menu::instance()
{
    auto& menu = holder();
    if (menu == nullptr) {
        // The first call also registers release, which runs while QCoreApplication is being
        // destroyed and Qt still exists.
        menu = new Menu;
        qAddPostRoutine(&Menu::release);
    }
    return *menu;
}

void Menu::release()
{
    delete holder();
    // Nulling the holder lets a later instance() build a fresh menu set.
    holder() = nullptr;
}

Menu::Menu()
{
    // File, Edit, Window and Help: each title row starts a menu that runs to the next title.
    const int count = static_cast<int>(MenuTable::kItems.size());
    int title = 0;
    // Each title ends the previous menu. With titles at rows 0, 5, 17 and 24 of 30 rows, this
    // calls buildMenu(0,5), (5,17), (17,24) and, at row == count, (24,30). Row 0 must be a title.
    for (int row = 1; row <= count; ++row) {
        if (row == count || MenuTable::kItems[row].kind == MenuTable::ItemKind::Title) {
            buildMenu(title, row);
            title = row;
        }
    }
    // An application-wide filter sees every object's events, which eventFilter needs for the
    // shortcut-time update.
    qApp->installEventFilter(this);
}

Menu::~Menu()
{
    // The QMenus and the style have no parent, so nothing but the Menu deletes them.
    qDeleteAll(m_menus);
    delete m_style;
}

void Menu::buildMenu(int titleRow, int endRow)
{
    const auto& title = MenuTable::kItems[titleRow];
    auto* menu = new QMenu(QString::fromUtf8(title.caption));
    // One style object is shared by every menu and is made with the first one.
    if (m_style == nullptr) {
        m_style = new MenuItemStyle;
    }
    menu->setStyle(m_style);
    menu->setObjectName(QString::fromLatin1(title.name));
    menu->menuAction()->setObjectName(QString::fromLatin1(title.name));
    // Titles are in m_items too, so item() and itemNamed() find them.
    m_items.insert(QString::fromLatin1(title.name), menu->menuAction());
    // The update covers every item in the table, not only this menu's.
    connect(menu, &QMenu::aboutToShow, this, [this] { updateMenuItems(); });

    for (int i = titleRow + 1; i < endRow; ++i) {
        const auto& row = MenuTable::kItems[i];
        const QString name = QString::fromLatin1(row.name);
        QAction* action = nullptr;
        if (!carriesCommand(row)) {
            // Separators are still stored under their row name below, so item() finds them.
            action = menu->addSeparator();
        } else {
            action = menu->addAction(QString::fromUtf8(row.caption));
            // An empty shortcut string gives an empty QKeySequence, which is no shortcut.
            action->setShortcut(QKeySequence(QString::fromLatin1(row.shortcut)));
            // Any item can show a check mark, but only code sets it: choosing
            // an item must not flip it, so Qt's own toggle is undone.
            action->setCheckable(true);
            connect(action, &QAction::triggered, this, [this, action, name](bool checked) {
                // triggered reports the toggled state, so setting !checked restores the state from
                // before the click.
                action->setChecked(!checked);
                runTriggered(name);
            });
        }
        action->setObjectName(name);
        switch (row.kind) {
        case MenuTable::ItemKind::Quit:
            action->setMenuRole(QAction::QuitRole);
            // Its key also quits while long work holds the other shortcuts.
            qx::setQuitItem(action);
            break;
        case MenuTable::ItemKind::Prefs:
            action->setMenuRole(QAction::PreferencesRole);
            break;
        case MenuTable::ItemKind::AppleMenu:
            // The separator in the AppleMenu rows gets NoRole; only the About command gets
            // AboutRole.
            action->setMenuRole(carriesCommand(row) ? QAction::AboutRole : QAction::NoRole);
            break;
        default:
            action->setMenuRole(QAction::NoRole);
            break;
        }
        m_items.insert(name, action);
    }
    m_menus.append(menu);
}

QAction* Menu::item(const QString& name) const
{
    return m_items.value(name, nullptr);
}

QAction& Menu::itemNamed(const QString& name) const
{
    QAction* action = item(name);
    if (action == nullptr) {
        throw qx::NilObjectException("no menu item " + name.toStdString());
    }
    return *action;
}

MenuTable::ItemKind Menu::kind(const QString& name) const
{
    const MenuTable::ItemRow* row = rowNamed(name);
    if (row == nullptr) {
        throw qx::NilObjectException("no menu item " + name.toStdString());
    }
    return row->kind;
}

bool Menu::autoEnable(const QString& name) const
{
    const MenuTable::ItemRow* row = rowNamed(name);
    return row != nullptr && row->autoEnable;
}

QMenuBar* Menu::createMenuBar(QWidget* window)
{
    // Each bar belongs to its window and is deleted with it; the QMenus it shows stay with the
    // Menu.
    auto* bar = new QMenuBar(window);
    for (QMenu* menu : m_menus) {
        bar->addMenu(menu);
    }
    return bar;
}

void Menu::installOn(QMainWindow* window)
{
    window->setMenuBar(createMenuBar(window));
}

void Menu::setEnableMenuItemsHandler(QObject* windowOrControl, EnableMenuItemsHandler handler)
{
    MenuHandlers::ensure(windowOrControl).enable = std::move(handler);
}

void Menu::addCommandHandler(QObject* windowOrControl, const QString& itemName, CommandHandler handler)
{
    MenuHandlers::ensure(windowOrControl).commands.insert(itemName, std::move(handler));
}

void Menu::setApplicationEnableMenuItemsHandler(EnableMenuItemsHandler handler)
{
    m_applicationEnable = std::move(handler);
}

void Menu::addApplicationCommandHandler(const QString& itemName, CommandHandler handler)
{
    m_applicationCommands.insert(itemName, std::move(handler));
}

QList<QObject*> Menu::handlerChain(QWidget* frontWindow) const
{
    QList<QObject*> chain;
    // With no front window the chain is empty, so only application handlers count.
    if (frontWindow == nullptr) {
        return chain;
    }
    QWidget* widget = QApplication::focusWidget();
    // If the focus is in another window, or nowhere, the chain starts at the front window itself.
    if (widget == nullptr || widget->window() != frontWindow) {
        widget = frontWindow;
    }
    // With focus on an edit inside a group box in window W, the chain is edit, group box, W; the
    // walk stops at W.
    for (; widget != nullptr; widget = widget->parentWidget()) {
        chain.append(widget);
        if (widget == frontWindow) {
            break;
        }
    }
    return chain;
}

bool Menu::hasCommandHandler(const QList<QObject*>& chain, const QString& itemName) const
{
    // An application handler counts whatever the chain holds.
    if (m_applicationCommands.contains(itemName)) {
        return true;
    }
    for (QObject* object : chain) {
        const MenuHandlers* handlers = MenuHandlers::of(object);
        if (handlers != nullptr && handlers->commands.contains(itemName)) {
            return true;
        }
    }
    return false;
}

void Menu::updateMenuItems(QWidget* frontWindow)
{
    for (const auto& row : MenuTable::kItems) {
        if (carriesCommand(row)) {
            // First pass: each command item is set to its autoEnable value.
            m_items.value(QString::fromLatin1(row.name))->setEnabled(row.autoEnable);
        }
    }
    const QList<QObject*> chain = handlerChain(frontWindow);
    for (QObject* object : chain) {
        const MenuHandlers* handlers = MenuHandlers::of(object);
        if (handlers != nullptr && handlers->enable) {
            // Window handlers run first, focused control outward; the application's run after them
            // and can overrule them.
            qx::guarded(handlers->enable);
        }
    }
    if (m_applicationEnable) {
        qx::guarded(m_applicationEnable);
    }
    for (const auto& row : MenuTable::kItems) {
        const QString name = QString::fromLatin1(row.name);
        // The last pass disables any item with no command handler, even one that is autoEnable or
        // that a handler just enabled; EditViza3Location, for example, stays disabled until
        // something registers a command for it.
        if (carriesCommand(row) && !hasCommandHandler(chain, name)) {
            m_items.value(name)->setEnabled(false);
        }
    }
}

void Menu::updateMenuItems()
{
    updateMenuItems(QApplication::activeWindow());
}

bool Menu::doCommand(const QString& itemName, QWidget* frontWindow)
{
    // A handler may close its window: hold the chain weakly and each handler by value.
    QList<QPointer<QObject>> chain;
    for (QObject* object : handlerChain(frontWindow)) {
        chain.append(object);
    }
    for (const QPointer<QObject>& object : chain) {
        const MenuHandlers* handlers = object ? MenuHandlers::of(object) : nullptr;
        if (handlers != nullptr && handlers->commands.contains(itemName)) {
            // The handler is copied, so the std::function still exists if calling it destroys its
            // owner and the MenuHandlers object with it.
            const CommandHandler handler = handlers->commands.value(itemName);
            if (handler()) {
                return true;
            }
        }
    }
    const CommandHandler handler = m_applicationCommands.value(itemName);
    // value() gives an empty function for a name with no application handler, and the result is
    // then false.
    return handler && handler();
}

void Menu::runTriggered(const QString& itemName)
{
    // The lambda runs synchronously, so capturing itemName by reference stays valid.
    qx::guarded([this, &itemName] { doCommand(itemName, QApplication::activeWindow()); });
}

bool Menu::eventFilter(QObject* watched, QEvent* event)
{
    // A key press is offered as a shortcut override before any shortcut
    // fires: that is the moment to bring the items up to date.
    // The override travels up from the focus object; one update per key press.
    if (event->type() == QEvent::ShortcutOverride && watched == QGuiApplication::focusObject()) {
        const QKeySequence pressed = qx::pressedKeys(*static_cast<QKeyEvent*>(event));
        for (QAction* action : std::as_const(m_items)) {
            // Only a key that matches some item's shortcut triggers the update, and break keeps it
            // to one.
            if (!action->shortcut().isEmpty() && action->shortcut() == pressed) {
                updateMenuItems();
                break;
            }
        }
    }
    // The filter never consumes the event; it only updates items before the shortcut is handled.
    return QObject::eventFilter(watched, event);
}
