#include "AppClass.h"

#include "AppHooks.h"
#include "Dialogs.h"
#include "EventLoopHelpers.h"
#include "GlobalsModule.h"
#include "Guard.h"
#include "Menu.h"
#include "MenuBarWindow.h"
#include "OSVersionGate.h"
#include "PrefsModule.h"
#include "Resources.h"
#include "SettingsTable.h"

#include <QApplication>
#include <QScopeGuard>
#include <QTimer>

namespace G = GlobalsModule;

namespace {

AppClass* theApp = nullptr;

constexpr char kTooOldSystemText[] =
    "This is the Carbon version of Quorvane, and will only run under OS X. "
    "Please download the PPC version for use with Classic.";

}  // namespace

AppClass& App()
{
    if (theApp == nullptr) {
        throw qx::NilObjectException("no application object");
    }
    return *theApp;
}

bool AppClass::quitBegun()
{
    return theApp != nullptr && theApp->m_quitting;
}

AppClass::AppClass()
{
    theApp = this;
}

AppClass::~AppClass()
{
    delete m_menuBarWindow;
    if (theApp == this) {
        theApp = nullptr;
    }
}

void AppClass::start()
{
    QApplication::setQuitOnLastWindowClosed(false);
    FileTypes::_Initialize();
    Menu& menu = Menu::instance();
    menu.addApplicationCommandHandler(QStringLiteral("FileQuit"), [this] {
        quit();
        return true;
    });
    menu.setApplicationEnableMenuItemsHandler([this] { Event_EnableMenuItems(); });
    ApplicationAddMenuHandlers();

    m_menuBarWindow = new MenuBarWindow;
    connect(m_menuBarWindow, &MenuBarWindow::quitRequested, this, [this] { runHandler([this] { quit(); }); });

    QTimer::singleShot(0, this, [this] {
        runHandler([this] { Event_Open(); });
        if (!m_quitting) {
            m_menuBarWindow->refresh();
        }
    });
}

template <class F>
void AppClass::runHandler(F&& handler)
{
    try {
        std::forward<F>(handler)();
    } catch (...) {
        Event_UnhandledException(std::current_exception());
    }
}

bool AppClass::Event_UnhandledException(std::exception_ptr exception)
{
    bool isNilObject = false;
    try {
        std::rethrow_exception(exception);
    } catch (const qx::NilObjectException&) {
        isNilObject = true;
    } catch (...) {
    }
    qx::handleUnhandledException(exception);
    return isNilObject;
}

void AppClass::Event_Open()
{
    m_automaticBusyCursor = false;
    try {
        if (!qx::OSVersionGate::isNewEnough()) {
            qx::showMessageBox(QString::fromLatin1(kTooOldSystemText));
            m_quitting = true;
            QCoreApplication::exit(0);
            return;
        }
        // What start-up stores (each missing key's default, the windows'
        // places) reaches the file in one rewrite, before any dialog waits
        // for the user.
        PrefsModule::OneRewrite startUpSettings;
        m_settingsUnread = true;
        PrefsModule::SetName(QStringLiteral("Quorvane X Preferences"), QStringLiteral("????"));
        // A step that fails here ends start-up, but the settings are read
        // all the same: the program may run on, and its quit then keeps the
        // run's choices instead of nothing. A failure of the read itself goes
        // to the exception policy.
        auto settingsAnyway = qScopeGuard([this] {
            if (!m_quitting) {
                qx::guarded([this] { readSettings(); });
            }
        });
        getcallfile();
        if (m_quitting) {
            return;  // quit during the load: nothing more starts
        }
        AppHooks::call(AppHooks::hooks().initialiseAstronomy);
        StartIPCSockets();

        settingsAnyway.dismiss();
        readSettings();
        if (!G::gHomeLocator.isEmpty()) {
            const bool checkForUpdates = openAtStart();
            startUpSettings.finish();
            if (checkForUpdates && AppHooks::hooks().showUpdateWindowModal) {
                AppHooks::hooks().showUpdateWindowModal(true);
            }
        } else {
            startUpSettings.finish();
            if (AppHooks::hooks().showPreferencesModal) {
                AppHooks::hooks().showPreferencesModal(false);
            }
            if (m_quitting) {
                return;  // quit while the dialog was open
            }
            startStationsAtHome();  // the home station the dialog has just given
            PrefsModule::OneRewrite skedMakerSettings;
            OpenSkedMaker();
            G::gOpenSkedMaker = true;
        }
    } catch (...) {
        m_automaticBusyCursor = true;
        throw;
    }
    m_automaticBusyCursor = true;
}

void AppClass::readSettings()
{
    Settings::readStep(Settings::ReadStep::Stations);
    Settings::readStep(Settings::ReadStep::Sequence);
    m_settingsUnread = false;
    startStationsAtHome();
}

void AppClass::startStationsAtHome()
{
    G::gAlatitude = G::gHomeLatitude;
    G::gBLatitude = G::gHomeLatitude;
    G::gAlongitude = G::gHomeLongitude;
    G::gBLongitude = G::gHomeLongitude;
    G::gAlocator = G::gHomeLocator;
    G::gBlocator = G::gHomeLocator;
    G::gACallsign = G::gHomeCallsign;
    G::gBCallsign = G::gHomeCallsign;
}

// A normal start: the windows chosen for start-up; answers whether the
// automatic update check follows them.
bool AppClass::openAtStart()
{
    for (const Settings::Setting& row : Settings::kSettings) {
        if (row.step != Settings::ReadStep::OpenAtStart || !Settings::storedFlag(row)) {
            continue;
        }
        switch (row.window) {
        case Settings::StartWindow::SkedMaker:
            OpenSkedMaker();
            break;
        case Settings::StartWindow::MoonTracking:
            OpenMoonTracking();
            break;
        case Settings::StartWindow::NoiseSources:
            OpenNoiseSources();
            break;
        case Settings::StartWindow::WorldMap:
            OpenWorldMap();
            break;
        case Settings::StartWindow::CallFinder:
            OpenCallfinder();
            break;
        case Settings::StartWindow::MoonGraph:
            OpenMoonGraph();
            break;
        case Settings::StartWindow::None:
            break;
        }
        *row.flagGlobal = true;
    }
    bool checkForUpdates = false;
    for (const Settings::Setting& row : Settings::kSettings) {
        if (row.step == Settings::ReadStep::AutoUpdate && Settings::storedFlag(row)) {
            checkForUpdates = true;
        }
    }
    return checkForUpdates;
}

void AppClass::Event_Close()
{
    if (!m_settingsUnread) {
        Settings::writeAll();  // before start-up reads them they hold no choice of the user's
    }
}

void AppClass::quit()
{
    if (m_quitting) {
        return;
    }
    m_quitting = true;
    // Long work running now (a sked run, an export, a copy, a print) stops as
    // Esc stops it; the quit goes on once it has ended, so no job runs on
    // without a window.
    qx::stopLongWorkThen([this] {
        {
            // The windows' places and every setting reach the file in one rewrite.
            PrefsModule::OneRewrite quitSettings;
            QApplication::closeAllWindows();
            runHandler([this] { Event_Close(); });
        }
        QCoreApplication::quit();
    });
}

void AppClass::getcallfile()
{
    AppHooks::call(AppHooks::hooks().getcallfile);
}

void AppClass::StartIPCSockets()
{
    AppHooks::call(AppHooks::hooks().startIPCSockets);
}
