// The shared menu bar: one set of named items in every window, the menu
// update (automatic items, then the front window's and the application's
// handlers), command order, shortcuts of disabled items, the exception
// policy for handlers, and the slim menu-bar window.
#include <QtTest>

#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QSignalSpy>

#include "Application.h"
#include "Guard.h"
#include "Menu.h"
#include "MenuBarWindow.h"
#include "TestEnvironment.h"

#include <cstdlib>
#include <cstring>

namespace {

// The command-line flag that makes main run the child of exitWithTheApplicationAlive instead of
// the test suite. The parent passes exactly this string, and main compares argv[1] with it.
constexpr char kExitWhileRunning[] = "--exit-while-running";
// How long the child may take at most (it ends as soon as it has shown its
// window; the bound only keeps a hung child from holding the suite).
constexpr int kChildMs = 60000;

// Looks items up through itemNamed, which throws qx::NilObjectException for an unknown name
// (oneBarWithUniqueNamedItems checks this). A misspelt name therefore fails the test at once
// instead of giving a null pointer to call through.
QAction& item(const char* name)
{
    return Menu::instance().itemNamed(QString::fromLatin1(name));
}

// Returns whether the window became active within QTest's wait. The menu update and the shortcuts
// work on the front window, so callers QVERIFY this before popping up menus or sending keys.
bool activate(QWidget& window)
{
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    return QTest::qWaitForWindowActive(&window);
}

}  // namespace

class MenuBarTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test, and cleanup runs it again after. Handlers and item states set through
    // the shared Menu by one test are thus not expected to reach the next.
    void init() { Menu::release(); }
    void cleanup()
    {
        // The top-level widgets include popups that may still be open, such as a menu shown by
        // menuBarWindow tests, so everything is hidden before the Menu is released.
        const auto windows = QApplication::topLevelWidgets();
        for (QWidget* window : windows) {
            window->hide();
        }
        Menu::release();
    }

    // The Menu is a single instance: two calls to instance() return the same object. It holds
    // exactly four menus in bar order, and every table row resolves to its own action carrying
    // that row's name.
    void oneBarWithUniqueNamedItems()
    {
        Menu& menu = Menu::instance();
        QCOMPARE(&Menu::instance(), &menu);
        QStringList titles;
        for (QMenu* m : menu.menus()) {
            titles << m->title();
        }
        QCOMPARE(titles, QStringList({"&File", "&Edit", "&Window", "&Help"}));
        QSet<QAction*> seen;
        for (const auto& row : MenuTable::kItems) {
            QAction* action = menu.item(QString::fromLatin1(row.name));
            QVERIFY2(action != nullptr, row.name);
            QCOMPARE(action->objectName(), QString::fromLatin1(row.name));
            // The seen set catches two table rows that resolve to one action, which would make
            // items share state.
            QVERIFY2(!seen.contains(action), row.name);
            seen.insert(action);
            if (action->isSeparator()) {
                QVERIFY2(action->shortcut().isEmpty(), row.name);
            }
        }
        // Unknown names split by lookup: item gives nullptr, while itemNamed throws.
        QCOMPARE(menu.item("NoSuchItem"), nullptr);
        QVERIFY_THROWS_EXCEPTION(qx::NilObjectException, menu.itemNamed("NoSuchItem"));
    }

    void itemsOfEachMenu_data()
    {
        QTest::addColumn<int>("menuIndex");
        QTest::addColumn<QStringList>("names");
        // The menu layout: File, Edit, Window, Help, items top to bottom.
        QTest::newRow("File") << 0
                              << QStringList{"FilePageSetup", "FilePrint", "UntitledMenu6", "FileQuit"};
        QTest::newRow("Edit") << 1
                              << QStringList{"EditUndo", "UntitledMenu4", "EditCut", "EditCopy", "EditPaste",
                                             "EditClear", "EditSelectAll", "EditQuorvaneXPreferences",
                                             "UntitledSeparator", "EditPreferences", "EditViza3Location"};
        QTest::newRow("Window") << 2
                                << QStringList{"WindowSkedMaker", "WindowMoonTrack", "WindowNoiseSources",
                                               "WindowWorldMap", "WindowCallFinder", "WindowMoonGraph"};
        QTest::newRow("Help") << 3
                              << QStringList{"HelpCheckforupdates", "AppleAbout", "UntitledMenu8",
                                             "HelpResetViza3", "HelpResetWindowDefaults"};
    }
    // Object names are compared in menu order with separators included, so the Untitled rows pin
    // where each separator stands.
    void itemsOfEachMenu()
    {
        QFETCH(int, menuIndex);
        QFETCH(QStringList, names);
        QStringList actual;
        for (QAction* action : Menu::instance().menus().at(menuIndex)->actions()) {
            actual << action->objectName();
        }
        QCOMPARE(actual, names);
    }

    // Lists one row per command item and leaves the separators out. Roles travel as int, and the
    // test compares them through int(action.menuRole()).
    void captionsShortcutsAndKinds_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QKeySequence>("shortcut");
        QTest::addColumn<int>("role");
        QTest::addColumn<bool>("autoEnable");
        // Every command item of the menu layout; "Cmd" is Ctrl here.
        const struct {
            const char* name;
            const char* caption;
            const char* shortcut;
            QAction::MenuRole role;
            bool autoEnable;
        } cases[] = {
            {"FilePageSetup", "Page Setup...", "", QAction::NoRole, false},
            {"FilePrint", "&Print...", "Ctrl+P", QAction::NoRole, false},
            {"FileQuit", "Quit", "Ctrl+Q", QAction::QuitRole, true},
            {"EditUndo", "&Undo", "Ctrl+Z", QAction::NoRole, false},
            {"EditCut", "Cu&t", "Ctrl+X", QAction::NoRole, false},
            {"EditCopy", "&Copy", "Ctrl+C", QAction::NoRole, false},
            {"EditPaste", "&Paste", "Ctrl+V", QAction::NoRole, false},
            {"EditClear", "Clear", "", QAction::NoRole, false},
            {"EditSelectAll", "Select &All", "Ctrl+A", QAction::NoRole, false},
            {"EditQuorvaneXPreferences", "Quorvane X Preferences...", "Ctrl+,", QAction::PreferencesRole, false},
            // 10
            {"EditPreferences", "Pr&eferences...", "Ctrl+E", QAction::NoRole, true},
            {"EditViza3Location", "Viza3 File &Location...", "Ctrl+Shift+L", QAction::NoRole, true},
            {"WindowSkedMaker", "&Sked Maker", "Ctrl+L", QAction::NoRole, false},
            {"WindowMoonTrack", "&Moon Track", "Ctrl+Shift+M", QAction::NoRole, false},
            {"WindowNoiseSources", "&Noise Sources", "Ctrl+N", QAction::NoRole, false},
            {"WindowWorldMap", "&World Map", "Ctrl+Shift+W", QAction::NoRole, false},
            {"WindowCallFinder", "Call &Finder", "Ctrl+F", QAction::NoRole, false},
            {"WindowMoonGraph", "Moon &Graph", "Ctrl+Shift+G", QAction::NoRole, false},
            {"HelpCheckforupdates", "&Check for updates...", "", QAction::NoRole, true},
            {"AppleAbout", "About Quorvane X...", "", QAction::AboutRole, false},
            // 20
            {"HelpResetViza3", "Reset Viza3...", "", QAction::NoRole, true},
            {"HelpResetWindowDefaults", "Reset Quorvane...", "", QAction::NoRole, true},
        };
        for (const auto& c : cases) {
            // An empty shortcut text becomes an empty QKeySequence. Rows with "" therefore assert
            // that the item has no shortcut at all.
            QTest::newRow(c.name) << QString(c.name) << QString(c.caption) << QKeySequence(QString(c.shortcut))
                                  << int(c.role) << c.autoEnable;
        }
    }
    void captionsShortcutsAndKinds()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QKeySequence, shortcut);
        QFETCH(int, role);
        QFETCH(bool, autoEnable);
        QAction& action = Menu::instance().itemNamed(name);
        QCOMPARE(action.text(), caption);
        QCOMPARE(action.shortcut(), shortcut);
        QCOMPARE(int(action.menuRole()), role);
        // autoEnable marks the items the menu update enables by itself. menuUpdate shows it still
        // needs a command handler, as with EditViza3Location.
        QCOMPARE(Menu::instance().autoEnable(name), autoEnable);
        // The build sets no check mark and hides nothing.
        QVERIFY(!action.isChecked());
        QVERIFY(action.isVisible());
    }

    // installOn gives both windows the same QAction objects. The pointer lists compare equal, and
    // each bar holds the four menus.
    void everyWindowShowsTheSameItems()
    {
        QMainWindow first;
        QMainWindow second;
        Menu::instance().installOn(&first);
        Menu::instance().installOn(&second);
        QCOMPARE(first.menuBar()->actions(), second.menuBar()->actions());
        QCOMPARE(first.menuBar()->actions().size(), 4);
        // Ticking through one window's bar is seen through the other and the application's.
        QAction* noiseSources = first.menuBar()->actions().at(2)->menu()->actions().at(2);
        noiseSources->setChecked(true);
        QVERIFY(item("WindowNoiseSources").isChecked());
        QVERIFY(second.menuBar()->actions().at(2)->menu()->actions().at(2)->isChecked());
        // Choosing an item leaves its check mark to the code that owns it.
        noiseSources->setEnabled(true);
        // The check mark set before trigger must still be there afterwards, so choosing the item
        // leaves its checked state alone.
        noiseSources->trigger();
        QVERIFY(item("WindowNoiseSources").isChecked());
    }

    // Sets up handlers at three levels: the application, the front window and its focused line
    // edit. A second window has only an EnableMenuItems handler. Each update is then expected to
    // enable only items that some handler in the active chain can carry out.
    void menuUpdate()
    {
        Menu& menu = Menu::instance();
        QMainWindow front;
        QMainWindow other;
        auto* list = new QLineEdit(&front);
        front.setCentralWidget(list);
        menu.installOn(&front);
        menu.installOn(&other);

        // Registering an application command handler, even one returning false, makes the item
        // count as carried out. HelpResetViza3 and FileQuit are automatic, so this alone enables
        // them on update. FilePageSetup is not automatic and stays off.
        for (const char* name : {"WindowSkedMaker", "FilePageSetup", "HelpResetViza3", "FileQuit"}) {
            menu.addApplicationCommandHandler(name, [] { return false; });
        }
        menu.setApplicationEnableMenuItemsHandler([] { item("WindowSkedMaker").setEnabled(true); });
        Menu::addCommandHandler(&front, "FilePrint", [] { return true; });
        Menu::setEnableMenuItemsHandler(&front, [] { item("FilePrint").setEnabled(true); });
        Menu::addCommandHandler(list, "EditCopy", [] { return true; });
        Menu::setEnableMenuItemsHandler(list, [] { item("EditCopy").setEnabled(true); });
        // An EnableMenuItems handler may enable an item nothing can carry out.
        Menu::setEnableMenuItemsHandler(&other, [] { item("EditUndo").setEnabled(true); });

        QVERIFY(activate(front));
        // The focused control's handlers take part in the update, so focus must be on the line
        // edit before updateMenuItems runs.
        list->setFocus();
        menu.updateMenuItems(&front);
        QVERIFY(item("WindowSkedMaker").isEnabled());  // application's handler
        QVERIFY(item("HelpResetViza3").isEnabled());   // automatic
        QVERIFY(item("FileQuit").isEnabled());         // automatic
        QVERIFY(!item("FilePageSetup").isEnabled());   // not automatic, nobody enabled it
        QVERIFY(item("FilePrint").isEnabled());        // front window's handler
        QVERIFY(item("EditCopy").isEnabled());         // focused control's handler
        QVERIFY(!item("EditViza3Location").isEnabled());  // automatic, but nothing carries it out
        QVERIFY(!item("EditUndo").isEnabled());

        // With the other window in front, the front window's and the line edit's handlers no
        // longer run. FilePrint and EditCopy therefore go back to disabled, so each update starts
        // from disabled items rather than keeping the last state.
        menu.updateMenuItems(&other);
        QVERIFY(!item("FilePrint").isEnabled());
        QVERIFY(!item("EditCopy").isEnabled());
        QVERIFY(!item("EditUndo").isEnabled());
        QVERIFY(item("WindowSkedMaker").isEnabled());

        // A null window means no front window: only automatic items and the application's handlers
        // count, so WindowSkedMaker stays enabled.
        menu.updateMenuItems(nullptr);
        QVERIFY(!item("FilePrint").isEnabled());
        QVERIFY(item("WindowSkedMaker").isEnabled());
    }

    void menuUpdateRunsBeforeAMenuShows()
    {
        Menu& menu = Menu::instance();
        QMainWindow window;
        menu.installOn(&window);
        menu.addApplicationCommandHandler("FilePageSetup", [] { return false; });
        menu.setApplicationEnableMenuItemsHandler([] { item("FilePageSetup").setEnabled(true); });
        // The item is disabled by hand so that only an update can turn it back on. Seeing it
        // enabled after popup proves the update ran as the menu opened.
        item("FilePageSetup").setEnabled(false);
        QVERIFY(activate(window));
        QMenu* file = menu.menus().at(0);
        file->popup(window.mapToGlobal(QPoint(0, 0)));
        QVERIFY(item("FilePageSetup").isEnabled());
        file->hide();
    }

    // A handler returning true ends the search. For example, in "window handles" the control
    // answers false, the window answers true, and the application is never called.
    void frontWindowHandlersComeFirst_data()
    {
        QTest::addColumn<bool>("controlAnswer");
        QTest::addColumn<bool>("windowAnswer");
        QTest::addColumn<QStringList>("called");
        QTest::newRow("control handles") << true << true << QStringList{"control"};
        QTest::newRow("window handles") << false << true << QStringList{"control", "window"};
        QTest::newRow("application last") << false << false << QStringList{"control", "window", "application"};
    }
    void frontWindowHandlersComeFirst()
    {
        QFETCH(bool, controlAnswer);
        QFETCH(bool, windowAnswer);
        QFETCH(QStringList, called);
        Menu& menu = Menu::instance();
        QMainWindow window;
        auto* control = new QLineEdit(&window);
        window.setCentralWidget(control);
        menu.installOn(&window);
        QStringList log;
        Menu::addCommandHandler(control, "EditCopy", [&] { log << "control"; return controlAnswer; });
        Menu::addCommandHandler(&window, "EditCopy", [&] { log << "window"; return windowAnswer; });
        menu.addApplicationCommandHandler("EditCopy", [&] { log << "application"; return true; });
        QVERIFY(activate(window));
        control->setFocus();
        // The application handler answers true, so doCommand returns true in all three rows. Only
        // the log tells which handlers ran.
        QCOMPARE(menu.doCommand("EditCopy", &window), true);
        QCOMPARE(log, called);
    }

    // Ctrl+L is WindowSkedMaker's shortcut. Each key press runs a menu update before the command,
    // and the application's EnableMenuItems handler reads enable at that moment.
    void shortcutOfDisabledItemDoesNothing()
    {
        Menu& menu = Menu::instance();
        QMainWindow window;
        menu.installOn(&window);
        int opened = 0;
        bool enable = false;
        menu.addApplicationCommandHandler("WindowSkedMaker", [&] { ++opened; return false; });
        menu.setApplicationEnableMenuItemsHandler([&] { item("WindowSkedMaker").setEnabled(enable); });
        QVERIFY(activate(window));

        QTest::keyClick(&window, Qt::Key_L, Qt::ControlModifier);
        QCOMPARE(opened, 0);

        // Left disabled by the last update, the item is enabled by the update the shortcut runs.
        enable = true;
        // The item is still disabled from the first press. The second press only opens the window
        // because its own update now enables the item, raising opened from 0 to 1.
        QVERIFY(!item("WindowSkedMaker").isEnabled());
        QTest::keyClick(&window, Qt::Key_L, Qt::ControlModifier);
        QCOMPARE(opened, 1);

        enable = false;
        // The update run by this press disables the item again, so the handler is not called and
        // the count stays 1.
        QTest::keyClick(&window, Qt::Key_L, Qt::ControlModifier);
        QCOMPARE(opened, 1);
    }

    // A handler that throws qx::NilObjectException is caught, and a warning with
    // kNilObjectTrappedText is logged. Other handlers and later commands keep working.
    void nilObjectInAHandlerIsLoggedAndTheProgramRunsOn()
    {
        Menu& menu = Menu::instance();
        QMainWindow window;
        menu.installOn(&window);
        int aboutShown = 0;
        // The explicit return type lets a lambda that only throws stand where a bool-returning
        // handler is wanted.
        menu.addApplicationCommandHandler("FilePageSetup", [] () -> bool { throw qx::NilObjectException(); });
        menu.addApplicationCommandHandler("AppleAbout", [&] { ++aboutShown; return true; });
        Menu::setEnableMenuItemsHandler(&window, [] { throw qx::NilObjectException(); });
        menu.setApplicationEnableMenuItemsHandler([] {
            item("FilePageSetup").setEnabled(true);
            item("AppleAbout").setEnabled(true);
        });
        QVERIFY(activate(window));

        // QTest fails the test if an ignored message never arrives. Each ignoreMessage therefore
        // also asserts that the exception was trapped and logged exactly there.
        QTest::ignoreMessage(QtWarningMsg, qx::kNilObjectTrappedText);
        menu.updateMenuItems(&window);
        QVERIFY(item("AppleAbout").isEnabled());  // the application's handler still ran

        QTest::ignoreMessage(QtWarningMsg, qx::kNilObjectTrappedText);
        // The throwing handler is trapped inside trigger. The next trigger still reaches its own
        // handler, so aboutShown goes from 0 to 1.
        item("FilePageSetup").trigger();
        item("AppleAbout").trigger();
        QCOMPARE(aboutShown, 1);
    }

    // Shows that the menu-bar window appears only when no document window is open. Dialogs do not
    // count either way, and closing it emits quitRequested once.
    void menuBarWindowStandsInWhenNoOtherWindowIsOpen()
    {
        MenuBarWindow menuBarWindow;
        QCOMPARE(menuBarWindow.windowTitle(), QString("Quorvane X"));
        QCOMPARE(menuBarWindow.menuBar()->actions().size(), 4);
        menuBarWindow.refresh();
        QVERIFY(menuBarWindow.isVisible());

        // A dialog carries no menu bar: the window stays while one is up.
        QDialog dialog(&menuBarWindow);
        dialog.show();
        // A check that something does not happen cannot be polled with QTRY. A short fixed wait
        // gives the event loop a chance to react first.
        QTest::qWait(50);
        QVERIFY(menuBarWindow.isVisible());
        dialog.close();

        QMainWindow document;
        document.show();
        // QTRY_VERIFY polls with QTest's default timeout, since hiding follows the document
        // window's show through events.
        QTRY_VERIFY(!menuBarWindow.isVisible());
        // Nor does a dialog over a document bring it back.
        QDialog documentDialog(&document);
        documentDialog.show();
        QTest::qWait(50);
        QVERIFY(!menuBarWindow.isVisible());
        documentDialog.close();
        document.close();
        QTRY_VERIFY(menuBarWindow.isVisible());

        QSignalSpy quit(&menuBarWindow, &MenuBarWindow::quitRequested);
        menuBarWindow.close();
        QCOMPARE(quit.count(), 1);
    }

    // The process may end while the application object still stands (Qt's
    // X11 plugin calls exit() when the display goes): the shared menus must
    // not be taken down after the rest of Qt by a static destructor.
    void exitWithTheApplicationAlive()
    {
        // Starts this same executable with kExitWhileRunning. Its output is forwarded to the
        // suite's own channels.
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        // What stands at such an exit is not freed, by design: no leak report.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Existing ASAN options are kept and detect_leaks=0 is appended after a colon. For
        // example, "halt_on_error=1" becomes "halt_on_error=1:detect_leaks=0", and an empty value
        // becomes just "detect_leaks=0".
        const QString asan = environment.value(QStringLiteral("ASAN_OPTIONS"));
        environment.insert(QStringLiteral("ASAN_OPTIONS"),
                           asan + (asan.isEmpty() ? "" : ":") + QStringLiteral("detect_leaks=0"));
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kExitWhileRunning)});
        QVERIFY(child.waitForStarted());
        // A false result here means the child hung past kChildMs. A crash in the exit path would
        // show as CrashExit or a nonzero code in the next checks.
        QVERIFY(child.waitForFinished(kChildMs));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
    }
};

namespace {

// The child's part of exitWithTheApplicationAlive: a document window with
// its menu bar, then the process ends without the application object going
// first, as Qt's X11 plugin ends it when the display connection is lost.

[[noreturn]] void exitWhileRunning(int argc, char* argv[])
{
    // The application and window live on this stack frame. std::exit runs static destructors but
    // never unwinds this frame, so the application is still alive while they run.
    qx::QuorvaneApplication application(argc, argv);
    QMainWindow window;
    Menu::instance().installOn(&window);
    window.show();
    // One pass of the event loop lets the window and its menu bar actually appear before the exit.
    QCoreApplication::processEvents();
    std::exit(0);
}

}  // namespace

// The child branch comes before the suite's application is built, because exitWhileRunning makes
// its own and never returns. Only the parent builds the application that the tests run under.
int main(int argc, char* argv[])
{
    qxtest::TestEnvironment environment;
    if (argc > 1 && std::strcmp(argv[1], kExitWhileRunning) == 0) {
        exitWhileRunning(argc, argv);
    }
    qx::QuorvaneApplication application(argc, argv);
    MenuBarTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_menubar.moc"
