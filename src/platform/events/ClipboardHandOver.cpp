#include "ClipboardHandOver.h"

#include <QGuiApplication>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformclipboard.h>
#include <qpa/qplatformintegration.h>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "XKeys.h"

namespace qx {

namespace {

// Qt's wait for the clipboard manager looks whether the manager is still
// there each time an event comes in; one that goes away without answering
// sends none, and the wait would run to its time-out. Watching the
// manager's window for its end makes its going away such an event.
void watchClipboardManager(xcb_connection_t* connection)
{
    const xcb_atom_t manager = atomNamed(connection, QByteArrayLiteral("CLIPBOARD_MANAGER"));
    if (manager == XCB_NONE) {
        return;  // no manager has ever run on this display
    }
    const std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, manager), nullptr), &std::free);
    if (owner == nullptr || owner->owner == XCB_NONE) {
        return;
    }
    const std::uint32_t events = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, owner->owner, XCB_CW_EVENT_MASK, &events);
    xcb_flush(connection);
}

}  // namespace

// Qt's X clipboard does the hand-over as it is destroyed: it asks the
// manager to save every form of the copy (ICCCM SAVE_TARGETS), answers the
// manager's requests for them and waits for its answer, or for it going away
// (at most Qt's clipboard time-out, 5 s, for a manager that stays without
// answering); owning neither, or with no manager, it ends at once.
void handClipboardToManager()
{
    xcb_connection_t* connection = xConnection();
    if (connection == nullptr) {
        return;
    }
    watchClipboardManager(connection);
    if (QPlatformIntegration* integration = QGuiApplicationPrivate::platformIntegration()) {
        delete integration->clipboard();
    }
}

}  // namespace qx
