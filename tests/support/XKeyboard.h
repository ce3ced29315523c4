#pragma once
// The test's own view of X's keyboard on the display of an X test
// (XvfbSession), on a connection of its own: where X sends the keys, the
// windows that bypass the window manager, a window standing in for another
// program the user works in, and the wait for the program and the window
// manager to have dealt with a modal window's close.

#include <QRect>
#include <QString>

#include <vector>

#include "ProgramOnX.h"  // last: Xlib's macros

namespace qxtest {

// The test's own view of X focus and popups, on a connection of its own.
class XKeyboard {
public:
    explicit XKeyboard(const QString& display) : display_(XOpenDisplay(display.toLatin1().constData())) {}
    ~XKeyboard()
    {
        if (display_ != nullptr) {
            XCloseDisplay(display_);
        }
    }
    XKeyboard(const XKeyboard&) = delete;
    XKeyboard& operator=(const XKeyboard&) = delete;

    bool isOpen() const { return display_ != nullptr; }

    // The window that X sends the keys to now (0 for none or the root).
    Window focus() const
    {
        Window window = 0;
        int revert = 0;
        XGetInputFocus(display_, &window, &revert);
        return window == PointerRoot ? 0 : window;
    }

    // What X sends the keys to, for a failure's message.
    QString focusText() const
    {
        Window window = 0;
        int revert = 0;
        XGetInputFocus(display_, &window, &revert);
        if (window == None) {
            return QStringLiteral("none");
        }
        if (window == PointerRoot) {
            return QStringLiteral("the window under the pointer");
        }
        char* name = nullptr;
        QString text = QStringLiteral("window 0x%1").arg(window, 0, 16);
        if (XFetchName(display_, window, &name) != 0 && name != nullptr) {
            text += QStringLiteral(" \"%1\"").arg(QString::fromLocal8Bit(name));
            XFree(name);
        }
        return text;
    }

    // The mapped windows that bypass the window manager (popup menus, tool tips).
    std::vector<Window> unmanagedWindows() const
    {
        std::vector<Window> found;
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count) != 0) {
            for (unsigned int i = 0; i < count; ++i) {
                XWindowAttributes attributes{};
                if (XGetWindowAttributes(display_, children[i], &attributes) != 0
                    && attributes.map_state == IsViewable && attributes.override_redirect != False) {
                    found.push_back(children[i]);
                }
            }
            XFree(children);
        }
        return found;
    }

    // A plain window of the test's own, standing in for another program
    // the user works in: mapped at the place given, taking the keyboard
    // when the window manager offers it. With `number` given, the window
    // gets that number, when it is the next one this connection's range
    // hands out (windows made meanwhile are destroyed); 0 when it is not.
    Window openOtherProgram(const QRect& place, Window number = 0)
    {
        closeOtherProgram();
        const Window root = DefaultRootWindow(display_);
        const auto create = [&] {
            return XCreateSimpleWindow(display_, root, place.x(), place.y(), unsigned(place.width()),
                                       unsigned(place.height()), 0, 0, 0x3060a0);
        };
        other_ = create();
        for (int made = 0; number != 0 && other_ < number && made < 4096; ++made) {
            XDestroyWindow(display_, other_);
            other_ = create();
        }
        if (number != 0 && other_ != number) {
            XDestroyWindow(display_, other_);
            XSync(display_, False);
            other_ = 0;
            return 0;
        }
        XStoreName(display_, other_, "Another program");
        XWMHints hints{};
        hints.flags = InputHint;
        hints.input = True;
        XSetWMHints(display_, other_, &hints);
        XSizeHints size{};
        size.flags = USPosition | PPosition;
        XSetWMNormalHints(display_, other_, &size);
        XSelectInput(display_, other_, KeyPressMask);
        XMapWindow(display_, other_);
        XSync(display_, False);
        return other_;
    }
    // A window of the other program that bypasses the window manager (a
    // popup of its own) and takes the keyboard itself, at the place given.
    Window openOtherProgramPopup(const QRect& place)
    {
        closeOtherProgram();
        XSetWindowAttributes attributes{};
        attributes.override_redirect = True;
        attributes.background_pixel = 0xa06030;
        other_ = XCreateWindow(display_, DefaultRootWindow(display_), place.x(), place.y(), unsigned(place.width()),
                               unsigned(place.height()), 0, CopyFromParent, InputOutput, CopyFromParent,
                               CWOverrideRedirect | CWBackPixel, &attributes);
        XMapRaised(display_, other_);
        XSync(display_, False);
        return other_;
    }
    void closeOtherProgram()
    {
        if (other_ != 0) {
            XDestroyWindow(display_, other_);
            XSync(display_, False);
            other_ = 0;
        }
    }

    // Whether a key press has reached the other program's window since the
    // last look.
    bool otherProgramGotKey()
    {
        XEvent seen{};
        bool got = false;
        while (other_ != 0 && XCheckTypedWindowEvent(display_, other_, KeyPress, &seen) != 0) {
            got = true;
        }
        return got;
    }

    // Whether X still knows the window.
    bool exists(Window window) const
    {
        XWindowAttributes attributes{};
        return XGetWindowAttributes(display_, window, &attributes) != 0;
    }

    bool isViewable(Window window) const
    {
        XWindowAttributes attributes{};
        return XGetWindowAttributes(display_, window, &attributes) != 0 && attributes.map_state == IsViewable;
    }

    // Sends the keys to the window, as a program or a window manager does.
    void giveKeyboardTo(Window window) const
    {
        XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
        XSync(display_, False);
    }

    // The window the window manager parks the keys on when it focuses no
    // window (its check window, off the screen), 0 when it names none.
    Window windowManagerOwn() const
    {
        const Atom check = XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", False);
        Atom type = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long left = 0;
        unsigned char* data = nullptr;
        Window found = 0;
        if (XGetWindowProperty(display_, DefaultRootWindow(display_), check, 0, 1, False, XA_WINDOW, &type, &format,
                               &count, &left, &data) == Success && data != nullptr) {
            if (count == 1 && format == 32) {
                found = *reinterpret_cast<const Window*>(data);
            }
            XFree(data);
        }
        return found;
    }

    // Whether the test sees the requests to activate a window that
    // clients send the window manager (on the root window).
    void watchActivationRequests(bool watch)
    {
        XSelectInput(display_, DefaultRootWindow(display_), watch ? StructureNotifyMask : NoEventMask);
        XSync(display_, True);
    }
    // Whether a request to activate the window has come since the last look.
    bool activationRequested(Window window)
    {
        const Atom active = XInternAtom(display_, "_NET_ACTIVE_WINDOW", False);
        XEvent seen{};
        while (XCheckTypedEvent(display_, ClientMessage, &seen) != 0) {
            if (seen.xclient.message_type == active && seen.xclient.window == window) {
                return true;
            }
        }
        return false;
    }

    // Waits until the program and the window manager have dealt with all
    // the program did when its modal window closed (0: with what it did
    // last), so that what the test
    // sees next is their last word: the program destroys the window after
    // it has dealt with its closing (such as asking the window manager to
    // activate another window); then the window manager answers a request
    // for a window's frame sizes after every request that reached it before.
    bool settle(Window closed, const ProgramOnX& program)
    {
        const Window root = DefaultRootWindow(display_);
        const Atom extents = XInternAtom(display_, "_NET_FRAME_EXTENTS", False);
        // (Both end once the program, the server and the window manager
        // have settled without it: nothing is left that could bring it.)
        const bool destroyed = closed == 0 || program.waitFor(
            [&] {
                XWindowAttributes attributes{};
                return XGetWindowAttributes(display_, closed, &attributes) == 0;
            }, Retry::IfSettled);
        if (!destroyed) {
            return false;
        }
        const Window probe = XCreateSimpleWindow(display_, root, 0, 0, 10, 10, 0, 0, 0);
        XSelectInput(display_, probe, PropertyChangeMask);
        XEvent request{};
        request.xclient.type = ClientMessage;
        request.xclient.window = probe;
        request.xclient.message_type = XInternAtom(display_, "_NET_REQUEST_FRAME_EXTENTS", False);
        request.xclient.format = 32;
        XSendEvent(display_, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
        XFlush(display_);
        const bool answered = program.waitFor(
            [&] {
                XEvent seen{};
                while (XCheckTypedWindowEvent(display_, probe, PropertyNotify, &seen) != 0) {
                    if (seen.xproperty.atom == extents) {
                        return true;
                    }
                }
                return false;
            }, Retry::IfSettled);
        XDestroyWindow(display_, probe);
        XSync(display_, True);
        return answered;
    }

private:
    Display* display_;
    Window other_ = 0;
};

}  // namespace qxtest
