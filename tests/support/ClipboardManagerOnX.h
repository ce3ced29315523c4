#pragma once
// A clipboard manager on a test's X display, as a desktop runs one: a client
// of its own (its own connection, in a thread of its own) that owns the
// CLIPBOARD_MANAGER selection. Asked to save the clipboard (the SAVE_TARGETS
// conversion a program makes before it ends), it asks the clipboard's owner
// for its targets and its UTF-8 text, keeps the text and answers the request;
// once the program that asked is gone, it takes the clipboard itself and
// hands the kept text to whoever pastes. Made to go away instead, it ends
// its connection when asked to save, without an answer; made to stay silent,
// it holds the request unanswered until the test sends it away (goAway), as
// a manager that dies in the middle of the hand-over.
//
//   qxtest::ClipboardManagerOnX manager(x.displayName());
//   QVERIFY(manager.waitUntilManaging());
//   ... the program copies, quits and ends ...
//   QCOMPARE(manager.kept(), copied);

#include <QByteArray>
#include <QString>
#include <QtTest>

#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace qxtest {

class ClipboardManagerOnX {
public:
    enum class OnSave { Keeps, GoesAway, StaysSilent };

    explicit ClipboardManagerOnX(const QString& displayName, OnSave onSave = OnSave::Keeps)
        : onSave_(onSave), displayName_(displayName.toLatin1())
    {
        if (::pipe(stop_) != 0) {
            stop_[0] = stop_[1] = -1;
            return;
        }
        display_ = XOpenDisplay(displayName_.constData());
        opened_ = display_ != nullptr;
        if (!opened_) {
            return;
        }
        thread_ = std::thread([this] { run(); });
    }
    ~ClipboardManagerOnX()
    {
        if (thread_.joinable()) {
            const char stop = 's';
            (void)::write(stop_[1], &stop, 1);
            thread_.join();
        }
        if (display_ != nullptr) {
            XCloseDisplay(display_);
        }
        for (int end : stop_) {
            if (end >= 0) {
                ::close(end);
            }
        }
    }
    ClipboardManagerOnX(const ClipboardManagerOnX&) = delete;
    ClipboardManagerOnX& operator=(const ClipboardManagerOnX&) = delete;

    // Ends its connection now (its window and its selection go with it),
    // whatever it was doing, without answering a save it holds.
    void goAway()
    {
        if (thread_.joinable()) {
            const char go = 'g';
            (void)::write(stop_[1], &go, 1);
            thread_.join();
        }
    }

    // Whether the X server has taken its going in: nobody owns
    // CLIPBOARD_MANAGER (asked on a connection of its own).
    bool goneFromServer() const
    {
        Display* display = XOpenDisplay(displayName_.constData());
        if (display == nullptr) {
            return false;
        }
        const bool gone = XGetSelectionOwner(display, XInternAtom(display, "CLIPBOARD_MANAGER", False)) == None;
        XCloseDisplay(display);
        return gone;
    }

    // Waits until it owns CLIPBOARD_MANAGER (a guard against a hang only).
    bool waitUntilManaging(int guardMs = 20000) const
    {
        return opened_ && QTest::qWaitFor([this] { return managing_.load(); }, guardMs);
    }

    // The SAVE_TARGETS requests received, and answered, so far.
    int askedToSave() const { return asked_.load(); }
    int saved() const { return saved_.load(); }

    // The text kept from the last save (UTF-8 as it came).
    QByteArray kept() const
    {
        const std::lock_guard<std::mutex> lock(keptLock_);
        return kept_;
    }

    // Whether it holds the clipboard now, the program that asked being gone.
    bool holdsClipboard() const { return holding_.load(); }

private:
    enum class Step { Idle, AskedTargets, AskedText };

    void run()
    {
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });  // a window gone while asked is no error
        window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
        XSetSelectionOwner(display_, atom("CLIPBOARD_MANAGER"), window_, CurrentTime);
        managing_ = XGetSelectionOwner(display_, atom("CLIPBOARD_MANAGER")) == window_;
        XFlush(display_);
        for (;;) {
            while (XPending(display_) > 0) {
                XEvent event{};
                XNextEvent(display_, &event);
                handle(event);
                if (gone_) {
                    end();
                    return;
                }
            }
            pollfd ends[2] = {{ConnectionNumber(display_), POLLIN, 0}, {stop_[0], POLLIN, 0}};
            if (::poll(ends, 2, -1) < 0) {
                return;
            }
            char told = 0;
            if ((ends[1].revents & POLLIN) != 0 && ::read(stop_[0], &told, 1) == 1) {
                if (told == 'g') {
                    end();
                }
                return;
            }
        }
    }

    void end()
    {
        XCloseDisplay(display_);  // its window and its selection go with it
        display_ = nullptr;
    }

    void handle(const XEvent& event)
    {
        switch (event.type) {
        case SelectionRequest:
            answer(event.xselectionrequest);
            break;
        case SelectionNotify:
            if (event.xselection.requestor == window_) {
                received(event.xselection);
            }
            break;
        case DestroyNotify:
            if (event.xdestroywindow.window == asker_ && !kept().isEmpty()) {
                // The program has ended: the clipboard is the manager's now.
                XSetSelectionOwner(display_, atom("CLIPBOARD"), window_, CurrentTime);
                holding_ = XGetSelectionOwner(display_, atom("CLIPBOARD")) == window_;
            }
            break;
        case SelectionClear:
            if (event.xselectionclear.selection == atom("CLIPBOARD")) {
                holding_ = false;
            }
            break;
        default:
            break;
        }
    }

    // A request to the manager (save, or its targets), or for the clipboard it holds.
    void answer(const XSelectionRequestEvent& request)
    {
        Atom property = request.property == None ? request.target : request.property;
        const Atom targets = atom("TARGETS");
        if (request.selection == atom("CLIPBOARD_MANAGER") && request.target == atom("SAVE_TARGETS")
            && step_ == Step::Idle) {
            ++asked_;
            if (onSave_ == OnSave::GoesAway) {
                gone_ = true;
                return;
            }
            if (onSave_ == OnSave::StaysSilent) {
                return;
            }
            // Answered once the text is kept: the asker waits for it.
            pending_ = request;
            asker_ = request.requestor;
            XSelectInput(display_, asker_, StructureNotifyMask);
            step_ = Step::AskedTargets;
            XConvertSelection(display_, atom("CLIPBOARD"), targets, atom("QX_MANAGER_TARGETS"), window_,
                              request.time);
            XFlush(display_);
            return;
        }
        if (request.target == targets) {
            const bool clipboard = request.selection == atom("CLIPBOARD");
            std::vector<Atom> offered{targets};
            offered.push_back(clipboard ? atom("UTF8_STRING") : atom("SAVE_TARGETS"));
            XChangeProperty(display_, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(offered.data()), int(offered.size()));
        } else if (request.selection == atom("CLIPBOARD") && request.target == atom("UTF8_STRING")) {
            const QByteArray text = kept();
            XChangeProperty(display_, request.requestor, property, request.target, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(text.constData()), int(text.size()));
        } else {
            property = None;
        }
        notify(request, property);
    }

    // The owner's answer to one of the manager's own conversions.
    void received(const XSelectionEvent& answer)
    {
        if (step_ == Step::AskedTargets) {
            bool text = false;
            for (unsigned long value : readProperty(answer.property, nullptr)) {
                text = text || Atom(value) == atom("UTF8_STRING");
            }
            if (text) {
                step_ = Step::AskedText;
                XConvertSelection(display_, atom("CLIPBOARD"), atom("UTF8_STRING"), atom("QX_MANAGER_TEXT"),
                                  window_, pending_.time);
                XFlush(display_);
                return;
            }
        } else if (step_ == Step::AskedText) {
            QByteArray text;
            readProperty(answer.property, &text);
            const std::lock_guard<std::mutex> lock(keptLock_);
            kept_ = text;
        }
        // Saved: the empty NULL-typed property says so.
        XChangeProperty(display_, pending_.requestor, pending_.property, atom("NULL"), 32, PropModeReplace, nullptr,
                        0);
        notify(pending_, pending_.property);
        step_ = Step::Idle;
        ++saved_;
    }

    // The values of a property on the manager's window (format 32), or its bytes.
    std::vector<unsigned long> readProperty(Atom property, QByteArray* bytes)
    {
        std::vector<unsigned long> values;
        if (property == None) {
            return values;
        }
        Atom type = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long left = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display_, window_, property, 0, 1 << 24, True, AnyPropertyType, &type, &format, &count,
                               &left, &data) == Success && data != nullptr) {
            if (bytes != nullptr && format == 8) {
                *bytes = QByteArray(reinterpret_cast<const char*>(data), int(count));
            } else if (format == 32) {
                const auto* items = reinterpret_cast<const unsigned long*>(data);
                values.assign(items, items + count);
            }
            XFree(data);
        }
        return values;
    }

    void notify(const XSelectionRequestEvent& request, Atom property)
    {
        XEvent reply{};
        reply.xselection.type = SelectionNotify;
        reply.xselection.requestor = request.requestor;
        reply.xselection.selection = request.selection;
        reply.xselection.target = request.target;
        reply.xselection.property = property;
        reply.xselection.time = request.time;
        XSendEvent(display_, request.requestor, False, NoEventMask, &reply);
        XFlush(display_);
    }

    Atom atom(const char* name) const { return XInternAtom(display_, name, False); }

    const OnSave onSave_;
    const QByteArray displayName_;
    bool opened_ = false;
    Display* display_ = nullptr;
    Window window_ = 0;
    bool gone_ = false;
    std::thread thread_;
    int stop_[2] = {-1, -1};
    std::atomic<bool> managing_{false};
    std::atomic<bool> holding_{false};
    std::atomic<int> asked_{0};
    std::atomic<int> saved_{0};
    mutable std::mutex keptLock_;
    QByteArray kept_;
    // The save being made, and the window of the program that asked for it.
    Step step_ = Step::Idle;
    XSelectionRequestEvent pending_{};
    Window asker_ = 0;
};

}  // namespace qxtest
