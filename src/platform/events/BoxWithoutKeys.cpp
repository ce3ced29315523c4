// The box the program shows by itself while another program has the
// keys: shown without taking them, and its answering keys held until the
// user can have seen it.
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QWidget>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWindow>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformnativeinterface.h>

#include <xcb/xcb.h>

#include <optional>

#include "KeyboardReturn.h"
#include "XKeys.h"
#include "XWindowTree.h"

namespace qx {

namespace {

// Asks the window manager to mark the shown window modal
// (_NET_WM_STATE_MODAL), as Qt marks a window it maps as modal.
void markModal(xcb_connection_t* connection, xcb_window_t window)
{
    const xcb_atom_t modal = atomNamed(connection, QByteArrayLiteral("_NET_WM_STATE_MODAL"));
    if (modal == XCB_NONE) {
        return;
    }
    constexpr quint32 kAdd = 1;
    constexpr quint32 kFromApplication = 1;
    xtree::tellWindowManager(connection, window, QByteArrayLiteral("_NET_WM_STATE"),
                             {kAdd, modal, XCB_NONE, kFromApplication, 0});
}

// The keys that answer a box: its default button (Return, Enter), the
// button with the focus (Space) and its cancel button (Esc).
bool answersBox(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space || key == Qt::Key_Escape;
}

// How long a box that came while the user typed in another program keeps
// Return, Space and Esc from answering it, counted from when it was first
// drawn: a person needs about a quarter of a second to notice that
// something new stands on the screen at all, and as long again to see
// what it asks; a key typed sooner was typed for the other program (where
// the window manager gives a new window the keys at once), and a second is
// short enough that a key pressed after reading the box is seldom held.
constexpr qint32 kUnseenBoxMs = 1000;


// X's time now (a round trip to the server), as X stamps its events;
// nullopt off X.
std::optional<quint32> xTimeNow(QWindow* window)
{
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    if (xConnection() == nullptr || native == nullptr || window->screen() == nullptr) {
        return std::nullopt;
    }
    return quint32(reinterpret_cast<quintptr>(native->nativeResourceForScreen("gettimestamp", window->screen())));
}


// Holds the keys that answer a box shown while another program had the
// keyboard until the user can have seen it: typed less than kUnseenBoxMs
// after the box was first drawn (by X's stamp of the key, so a program
// slow to read its input holds no more than a quick one), or before it
// was drawn, they do nothing. A click into the box, or on a window of
// ours it blocks (which brings it forward), ends the hold. Lives as long
// as the box.
class UnseenBoxKeys : public QObject, public QAbstractNativeEventFilter {
public:
    explicit UnseenBoxKeys(QWidget& box) : QObject(&box), box_(box)
    {
        qApp->installEventFilter(this);
        qApp->installNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        seen_ = seen_ || buttonPressWindow(eventType, message).has_value();
        return false;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (seen_) {
            return false;
        }
        if (event->type() == QEvent::Expose && watched == box_.windowHandle() && !drawnAt_.has_value()
            && box_.windowHandle()->isExposed()) {
            drawnAt_ = xTimeNow(box_.windowHandle());
            return false;
        }
        if (!watched->isWidgetType() || static_cast<QWidget*>(watched)->window() != &box_) {
            return false;
        }
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease
            || event->type() == QEvent::ShortcutOverride) {
            const auto* key = static_cast<const QKeyEvent*>(event);
            if (!answersBox(key->key())) {
                return false;
            }
            if (!drawnAt_.has_value() && box_.windowHandle() != nullptr && box_.windowHandle()->isExposed()) {
                drawnAt_ = xTimeNow(box_.windowHandle());  // its first drawing went by unseen here
            }
            const bool unseen = !drawnAt_.has_value() || qint32(quint32(key->timestamp()) - *drawnAt_) < kUnseenBoxMs;
            if (event->type() == QEvent::KeyPress) {
                seen_ = !unseen;
            }
            return unseen;
        }
        return false;
    }

private:
    QWidget& box_;
    std::optional<quint32> drawnAt_;
    bool seen_ = false;
};

}  // namespace

bool keyboardWithAnotherProgram()
{
    xcb_connection_t* connection = xConnection();
    return connection != nullptr && xtree::anotherProgramHasKeyboard(connection, xtree::keyboardWindow(connection));
}

void showWithoutTakingKeyboard(QWidget& dialog)
{
    if (!keyboardWithAnotherProgram()) {
        return;
    }
    // Qt's X platform asks for the keyboard for a window that it maps as
    // the modal window (the window manager's _NET_ACTIVE_WINDOW, or X's
    // focus without one), as soon as X reports it mapped, whatever
    // Qt::WA_ShowWithoutActivating says. So the dialog is mapped as a
    // plain window (without the user time that lets a window manager
    // focus it) and made modal as soon as it stands, before any event is
    // handled, the way Qt enters a modal window whose platform shows it by
    // itself. What the modal show did unasked is kept: the dialog's
    // modality (ApplicationModal unless set), the program's other windows
    // blocked (and told so) for as long as it stands, its place in front
    // of them (it stays transient for them), the window manager's mark of
    // a modal window, and its leaving the list of modal windows when it
    // hides. A click into it, or on a window it blocks, asks for the
    // keyboard as for any modal window.
    const Qt::WindowModality modality =
        dialog.windowModality() == Qt::NonModal ? Qt::ApplicationModal : dialog.windowModality();
    new UnseenBoxKeys(dialog);
    dialog.setAttribute(Qt::WA_ShowWithoutActivating);
    dialog.setWindowModality(Qt::NonModal);
    dialog.show();
    dialog.setWindowModality(modality);
    QWindow* window = dialog.windowHandle();
    if (window != nullptr && dialog.isVisible()) {
        QGuiApplicationPrivate::showModalWindow(window);
        markModal(xConnection(), xcb_window_t(window->winId()));
    }
}

}  // namespace qx
