/*
 * Sets up the application object: at construction it ignores SIGXFSZ and installs two
 * application-wide filters, and its notify passes any exception escaping event delivery to the
 * guard.
 */
#include "Application.h"

#include <signal.h>

#include <exception>

#include "DragStart.h"
#include "Guard.h"
#include "KeyboardReturn.h"

namespace qx {

QuorvaneApplication::QuorvaneApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    ::signal(SIGXFSZ, SIG_IGN);
    returnKeyboardAfterModalWindows();
    dragsLeaveHiddenWindows();
}

bool QuorvaneApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        // No exception leaves notify; the event then counts as unhandled.
        handleUnhandledException(std::current_exception());
        return false;
    }
}

}  // namespace qx
