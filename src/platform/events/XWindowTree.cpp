#include "XWindowTree.h"

#include <QGuiApplication>
#include <QWindow>

#include <cstddef>
#include <cstdlib>

#include "XKeys.h"

namespace qx::xtree {

namespace {

// The window itself and its ancestors below the root: a top-level window
// of a client and, under a window manager, the frame around it.
QVector<xcb_window_t> lineageOf(xcb_connection_t* connection, xcb_window_t window, xcb_window_t* root)
{
    QVector<xcb_window_t> lineage;
    for (xcb_window_t step = window; step != XCB_NONE && lineage.size() < 64;
         step = parentOf(connection, step, root)) {
        lineage.append(step);
    }
    return lineage;
}

// The window the window manager names as its own on the root window
// (_NET_SUPPORTING_WM_CHECK, which names itself again), or XCB_NONE when no
// window manager runs.
xcb_window_t windowManagerCheck(xcb_connection_t* connection, xcb_window_t root)
{
    const xcb_atom_t check = atomNamed(connection, QByteArrayLiteral("_NET_SUPPORTING_WM_CHECK"));
    if (check == XCB_NONE) {
        return XCB_NONE;
    }
    const auto named = [connection, check](xcb_window_t on) {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, on, check, XCB_ATOM_WINDOW, 0, 1), nullptr);
        xcb_window_t window = XCB_NONE;
        if (reply != nullptr && reply->format == 32 && xcb_get_property_value_length(reply) == 4) {
            window = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
        }
        std::free(reply);
        return window;
    };
    const xcb_window_t window = named(root);
    return window != XCB_NONE && named(window) == window ? window : xcb_window_t(XCB_NONE);
}

// Whether the two windows were made by the same X client: X hands each
// client a range of its own for the numbers of what it makes.
bool sameClient(xcb_connection_t* connection, xcb_window_t a, xcb_window_t b)
{
    const quint32 idMask = xcb_get_setup(connection)->resource_id_mask;
    return (a & ~idMask) == (b & ~idMask);
}

// Whether a window of another client than the one that made `top` stands
// inside `window`, a few levels down (a window manager's frame around a
// program's window).
bool holdsAnotherClient(xcb_connection_t* connection, xcb_window_t top, xcb_window_t window, int depth)
{
    xcb_query_tree_reply_t* reply = xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr);
    if (reply == nullptr) {
        return false;
    }
    bool found = false;
    const xcb_window_t* children = xcb_query_tree_children(reply);
    for (int i = 0; i < xcb_query_tree_children_length(reply) && !found; ++i) {
        found = !sameClient(connection, top, children[i])
                || (depth > 1 && holdsAnotherClient(connection, top, children[i], depth - 1));
    }
    std::free(reply);
    return found;
}

// Whether the window at the top of the tree is the window manager's own:
// its check window, on which it parks the keys when it focuses no window,
// or another window its client made that holds no program's window (its
// menus, its task switcher; not a frame around another program's window).
bool isWindowManagers(xcb_connection_t* connection, xcb_window_t root, xcb_window_t top)
{
    constexpr int kFrameDepth = 3;
    const xcb_window_t check = windowManagerCheck(connection, root);
    if (check == XCB_NONE) {
        return false;
    }
    return top == check
           || (sameClient(connection, top, check) && !holdsAnotherClient(connection, top, top, kFrameDepth));
}

}  // namespace

xcb_window_t keyboardWindow(xcb_connection_t* connection)
{
    xcb_get_input_focus_reply_t* reply =
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
    const xcb_window_t window = reply != nullptr ? reply->focus : xcb_window_t(XCB_NONE);
    std::free(reply);
    return window;
}

xcb_window_t parentOf(xcb_connection_t* connection, xcb_window_t window, xcb_window_t* root)
{
    xcb_query_tree_reply_t* reply = xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr);
    xcb_window_t parent = XCB_NONE;
    if (reply != nullptr) {
        *root = reply->root;
        parent = reply->parent == reply->root ? xcb_window_t(XCB_NONE) : reply->parent;
    }
    std::free(reply);
    return parent;
}

bool windowManagerAlive(xcb_connection_t* connection)
{
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
    return screens.rem > 0 && windowManagerCheck(connection, screens.data->root) != XCB_NONE;
}

bool anotherProgramHasKeyboard(xcb_connection_t* connection, xcb_window_t focus)
{
    if (focus == XCB_NONE || focus == XCB_INPUT_FOCUS_POINTER_ROOT) {
        return false;
    }
    xcb_window_t root = XCB_NONE;
    const QVector<xcb_window_t> focusLineage = lineageOf(connection, focus, &root);
    if (focusLineage.isEmpty() || focus == root) {
        return false;
    }
    for (const QWindow* own : QGuiApplication::allWindows()) {
        if (!own->isTopLevel() || own->handle() == nullptr) {
            continue;
        }
        const auto ownWindow = xcb_window_t(own->winId());
        // The keys go to our window or a child of it ...
        if (focusLineage.contains(ownWindow)) {
            return false;
        }
        // ... or to the frame the window manager put around it.
        if (own->isVisible() && lineageOf(connection, ownWindow, &root).contains(focusLineage.last())) {
            return false;
        }
    }
    return !isWindowManagers(connection, root, focusLineage.last());
}

void tellWindowManager(xcb_connection_t* connection, xcb_window_t window, const QByteArray& type,
                       const std::array<std::uint32_t, 5>& data)
{
    const xcb_atom_t atom = atomNamed(connection, type);
    xcb_window_t root = XCB_NONE;
    parentOf(connection, window, &root);
    if (atom == XCB_NONE || root == XCB_NONE) {
        return;
    }
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom;
    for (std::size_t i = 0; i < data.size(); ++i) {
        event.data.data32[i] = data[i];
    }
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(connection);
}

}  // namespace qx::xtree
