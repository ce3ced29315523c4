#pragma once
// The application object: start-up (Event_Open), shut-down (Event_Close),
// the exception policy (Event_UnhandledException) and the window openers.
// It holds no program state of its own: that lives in GlobalsModule and in
// the preference store. Parts of the program in other libraries (station
// list, sockets, windows, Preferences and update windows) are reached through
// AppHooks; see AppHooks.h for how a subsystem wires its own.

#include <QObject>

#include <exception>

class MenuBarWindow;

class AppClass : public QObject {
    Q_OBJECT
public:
    AppClass();
    ~AppClass() override;
    AppClass(const AppClass&) = delete;
    AppClass& operator=(const AppClass&) = delete;

    // The rest of the entry chain once the QApplication exists: the file
    // types, the menu bar and its handlers, the menu-bar window, and
    // Event_Open queued as the first event of the loop.
    void start();

    void Event_Open();
    void Event_Close();
    // True when the exception is handled (a NilObjectException: logged, the
    // program runs on). Any other exception ends the program.
    bool Event_UnhandledException(std::exception_ptr exception);

    // The application's menu enabling (AppMenuCommands.cpp).
    void Event_EnableMenuItems();

    // Window openers.
    void OpenSkedMaker();
    void OpenMoonTracking();
    void OpenNoiseSources();
    void OpenWorldMap();
    void OpenCallfinder();
    void OpenMoonGraph();
    // Writes the default position and size of every window (Reset Quorvane...).
    void RestoreWindowDefaultPrefs();

    // Start-up steps provided by other subsystems.
    void getcallfile();
    void StartIPCSockets();

    // File > Quit (its key too while long work holds the menus) and closing
    // the menu-bar window: long work stops (as Esc stops it) and ends; then
    // the windows close, the settings are written (once start-up has read
    // them: a quit during its station-list load leaves them as stored), the
    // event loop ends.
    void quit();
    // True once a quit has begun.
    bool quitting() const { return m_quitting; }
    // The same for the application object, false while there is none.
    static bool quitBegun();

    // Qt shows no automatic busy cursor; the switch is kept for start-up's steps.
    bool automaticBusyCursor() const { return m_automaticBusyCursor; }
    MenuBarWindow* menuBarWindow() const { return m_menuBarWindow; }

private:
    // Binds the menu item names to the application's handlers (AppMenuCommands.cpp).
    void ApplicationAddMenuHandlers();
    // Runs a step of the framework inside the exception policy.
    template <class F>
    void runHandler(F&& handler);
    bool openAtStart();
    // Settings 1 to 23 into their globals; both Sked Maker stations then
    // start as the home station.
    void readSettings();
    // Both Sked Maker stations start as the home station.
    static void startStationsAtHome();

    bool m_automaticBusyCursor = true;
    bool m_quitting = false;
    // From the start of start-up until it has read the settings.
    bool m_settingsUnread = false;
    MenuBarWindow* m_menuBarWindow = nullptr;
};

// The one application object.
AppClass& App();
