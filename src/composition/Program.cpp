#include "Program.h"

#include <QApplication>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformclipboard.h>
#include <qpa/qplatformintegration.h>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "AccessibleInterfaces.h"
#include "AppClass.h"
#include "Sound.h"
#include "Subsystems.h"
#include "TrackingHooks.h"

namespace {

// Qt's wait for the clipboard manager looks whether the manager is still
// there each time an event comes in; one that goes away without answering
// sends none, and the wait would run to its time-out. Watching the
// manager's window for its end makes its going away such an event.
void watchClipboardManager(xcb_connection_t* connection)
{
    const char name[] = "CLIPBOARD_MANAGER";
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, sizeof name - 1, name), nullptr),
        &std::free);
    if (atom == nullptr || atom->atom == XCB_NONE) {
        return;  // no manager has ever run on this display
    }
    const std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> manager(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr),
        &std::free);
    if (manager == nullptr || manager->owner == XCB_NONE) {
        return;
    }
    const std::uint32_t events = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, manager->owner, XCB_CW_EVENT_MASK, &events);
    xcb_flush(connection);
}

// What the program has copied (the clipboard, and the selection when it
// owns that too) goes to the clipboard manager when one runs. Qt's X
// clipboard does it as it is destroyed: it asks the manager to save every
// form of the copy (ICCCM SAVE_TARGETS), answers the manager's requests for
// them and waits for its answer, or for it going away (at most Qt's
// clipboard time-out, 5 s, for a manager that stays without answering);
// owning neither, or with no manager, it ends at once.
// The process ends right after: nothing reaches the clipboard in between.
void handClipboardToManager()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        return;
    }
    if (auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>()) {
        watchClipboardManager(x11->connection());
    }
    if (QPlatformIntegration* integration = QGuiApplicationPrivate::platformIntegration()) {
        delete integration->clipboard();
    }
}

// The tracking sockets go before the end, which may skip the application
// object's cleanup that would otherwise remove their files; the sound thread
// ends (or, held by the audio system, is left as the process ends).
void endOfRun(int status)
{
    TrackingHooks::stopIPCSockets();
    qx::Sound::endOfProgram(status);
}

}  // namespace

int runProgram()
{
    qx::installAccessibleInterfaces();
    registerSubsystems(AppHooks::hooks());
    int status = 0;
    {
        AppClass app;
        // When a quit ends the event loop, the windows are closed and the
        // settings and files written. What the windows and the station list
        // still hold (with the longest list, millions of call-list rows and
        // station entries) is not taken apart piece by piece, which kept the
        // process seconds after its windows went: the process ends here and
        // the system takes its memory back at once.
        // Of what the application object's teardown did unasked, this end
        // keeps: the copy handed to a clipboard manager (the X clipboard's
        // own teardown, handClipboardToManager), the tracking sockets' files
        // removed and the sound thread ended (endOfRun), the program's
        // buffered output written. It leaves to the system what goes with
        // the process anyway: its windows, its display connection with the
        // selections it owned, its accessibility bus connection, its memory.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, &app, [&app] {
            if (app.quitting()) {
                handClipboardToManager();
                endOfRun(0);
                std::fflush(nullptr);
                std::_Exit(0);
            }
        });
        app.start();
        status = QApplication::exec();
    }
    // The settings and files are written by now: quitting writes them.
    endOfRun(status);
    return status;
}
