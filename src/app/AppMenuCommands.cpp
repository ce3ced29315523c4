// The application's menu commands and its part of the menu update.
//
// Commands whose window or dialog lives in another library run through its
// AppHooks entry; while that entry is empty the item stays disabled, so the
// menus never offer a command that cannot run. The two station-list commands
// ("Viza3 File Location...", "Reset Viza3...") are bound by the station list.
#include "AppClass.h"

#include "AboutWindow.h"
#include "AppHooks.h"
#include "Dialogs.h"
#include "GlobalsModule.h"
#include "Menu.h"
#include "PrefsModule.h"
#include "Sound.h"
#include "WindowGeometry.h"

#include <QApplication>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QWidget>

#include <functional>

namespace G = GlobalsModule;

namespace {

// Closes the open window of that class (its own Close stores its geometry
// and clears its flag).
void closeWindowOfClass(const char* windowClass)
{
    const QString wanted = QString::fromLatin1(windowClass);
    for (QWidget* window : QApplication::topLevelWidgets()) {
        QString name = QString::fromLatin1(window->metaObject()->className());
        name = name.mid(name.lastIndexOf(QLatin1Char(':')) + 1);
        if (name == wanted && window->isVisible()) {
            window->close();
            return;
        }
    }
}

const AppHooks::Hooks& hooks()
{
    return AppHooks::hooks();
}

void enable(const char* item, bool enabled = true)
{
    Menu::instance().itemNamed(QString::fromLatin1(item)).setEnabled(enabled);
}

// The page setup dialog on a new page-setup object, with no parent window;
// the page layout when the user accepts it.
std::optional<QPageLayout> runPageSetup()
{
    QPrinter printer;
    QPageSetupDialog dialog(&printer, nullptr);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return printer.pageLayout();
}

void showPreferences()
{
    if (hooks().showPreferencesModal) {
        hooks().showPreferencesModal(true);
    }
}

bool resetWindowDefaults(AppClass& app)
{
    qx::MessageDialogSpec dialog;
    dialog.title = QStringLiteral("Reset Quorvane");
    dialog.message = QStringLiteral("Would you like to reset all Quorvane Window positions and sizes")
                     + QStringLiteral(" to their defaults?") + QStringLiteral(" - This will close all Quorvane Windows.");
    dialog.actionCaption = QStringLiteral("Yes");
    dialog.cancelCaption = QStringLiteral("No");
    dialog.cancelVisible = true;
    if (qx::showMessageDialog(dialog) != qx::DialogButton::Action) {
        return true;
    }
    // The closes and the defaults after them reach the file in one rewrite.
    PrefsModule::OneRewrite resetSettings;
    for (const WindowGeometry::ResetClose& window : WindowGeometry::kResetCloseOrder) {
        if (*window.isOpen) {
            closeWindowOfClass(window.windowClass);
        }
    }
    app.RestoreWindowDefaultPrefs();
    resetSettings.finish();
    qx::Sound::beep();
    AppHooks::call(hooks().showSkedMaker);
    return true;
}

// The handler table: item name, then what the command does. A handler
// returns whether the command counts as handled.
struct AppCommand {
    const char* item;
    std::function<bool(AppClass&)> handler;
};

const AppCommand kCommands[] = {
    {"AppleAbout", [](AppClass&) { AboutWindow::showModal(); return false; }},
    {"EditUndo", [](AppClass&) { return false; }},
    {"WindowMoonTrack", [](AppClass& app) { app.OpenMoonTracking(); return false; }},
    {"WindowNoiseSources", [](AppClass& app) { app.OpenNoiseSources(); return false; }},
    {"WindowWorldMap", [](AppClass& app) { app.OpenWorldMap(); return false; }},
    {"WindowSkedMaker", [](AppClass& app) { app.OpenSkedMaker(); return false; }},
    {"WindowCallFinder", [](AppClass& app) { app.OpenCallfinder(); return false; }},
    {"FilePageSetup", [](AppClass&) {
         if (std::optional<QPageLayout> accepted = runPageSetup()) G::gPrinterSettings = accepted;
         return false;
     }},
    // Printing belongs to the windows that print; they bind the same item.
    {"FilePrint", [](AppClass&) { return false; }},
    {"WindowMoonGraph", [](AppClass& app) { app.OpenMoonGraph(); return false; }},
    {"EditQuorvaneXPreferences", [](AppClass&) { showPreferences(); return false; }},
    {"HelpCheckforupdates", [](AppClass&) {
         if (hooks().showUpdateWindowModal) hooks().showUpdateWindowModal(false);
         return false;
     }},
    {"EditPreferences", [](AppClass&) { showPreferences(); return false; }},
    {"HelpResetWindowDefaults", [](AppClass& app) { return resetWindowDefaults(app); }},
};

}  // namespace

void AppClass::ApplicationAddMenuHandlers()
{
    Menu& menu = Menu::instance();
    for (const AppCommand& command : kCommands) {
        const std::function<bool(AppClass&)>& handler = command.handler;
        menu.addApplicationCommandHandler(QString::fromLatin1(command.item), [this, &handler] { return handler(*this); });
    }
}

void AppClass::Event_EnableMenuItems()
{
    const AppHooks::Hooks& h = hooks();
    const bool preferences = static_cast<bool>(h.showPreferencesModal);
    enable("AppleAbout");
    enable("EditQuorvaneXPreferences", preferences);
    Menu::instance().itemNamed(QStringLiteral("EditQuorvaneXPreferences")).setVisible(true);
    Menu::instance().itemNamed(QStringLiteral("EditPreferences")).setVisible(false);
    enable("EditPreferences", preferences);
    enable("WindowMoonTrack", static_cast<bool>(G::gBigMoonTrackWin ? h.showMoonTrackLarge : h.showMoonTrackCompact));
    enable("WindowNoiseSources", static_cast<bool>(h.showNoiseSources));
    enable("WindowWorldMap", static_cast<bool>(G::gBigMap ? h.showWorldMapLarge : h.showWorldMapSmall));
    enable("WindowSkedMaker", static_cast<bool>(h.showSkedMaker));
    enable("WindowCallFinder", static_cast<bool>(h.showCallFinder));
    enable("WindowMoonGraph", static_cast<bool>(h.showMoonGraph));
    enable("FilePageSetup");
    // Enabled by itself, but only once the update window is there.
    if (!h.showUpdateWindowModal) {
        enable("HelpCheckforupdates", false);
    }
}

void AppClass::RestoreWindowDefaultPrefs()
{
    for (const WindowGeometry::Keys* window : WindowGeometry::kAllWindows) {
        for (const WindowGeometry::Setting& setting : WindowGeometry::defaultsOf(*window)) {
            if (setting.key != nullptr) {
                PrefsModule::SetIntegerValue(QString::fromLatin1(setting.key), setting.value, false);
            }
        }
    }
}
