#pragma once
// A real X display for a test that drives the program as a person does: its
// own Xvfb on a free display number (-displayfd), openbox as window manager
// (or another one a test asks for: metacity, fluxbox),
// xdotool for real X input, and this test's own connection to the display as
// a second X client: it finds the program's windows by title, reads their
// places, grabs the pointer to see whether anyone holds it, reads pixels and
// reads what the program copies to the clipboard.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

#include "LoadProofWait.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <signal.h>
#include <sys/prctl.h>

#include <algorithm>
#include <csignal>
#include <vector>

namespace qxtest {

// A child that ends with the test, even when the test is killed (a time-out).
inline void endsWithTheTest(QProcess& child)
{
    child.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

class XvfbSession {
public:
    // The tools the session needs that are not on the PATH, by name.
    static QStringList missingTools()
    {
        QStringList missing;
        for (const char* tool : {"Xvfb", "openbox", "xdotool"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
                missing << QString::fromLatin1(tool);
            }
        }
        return missing;
    }

    // The longest wait for a process to start (a tool, the program under
    // test): it ends at once when the process stands or failed; the guard
    // against a hang is the test's deadline (LoadProofWait.h).
    static int startWaitMs() { return msToDeadline(); }
    // The longest wait for a tool to finish, and for the program's answer
    // (a copy on the clipboard): the test's deadline too.
    static int answerWaitMs() { return msToDeadline(); }

    XvfbSession() = default;
    XvfbSession(const XvfbSession&) = delete;
    XvfbSession& operator=(const XvfbSession&) = delete;
    ~XvfbSession() { stop(); }

    // Starts the server and the window manager on a fresh display, trying
    // again on another one while kStartMs lasts; false with what each try
    // saw. Called again, it ends the running session first and starts anew.
    bool start(QString* error)
    {
        QStringList tries;
        for (int attempt = 1; msToDeadline() > 0; ++attempt) {
            stop();
            QString seen;
            if (startOnce(&seen)) {
                if (!tries.isEmpty()) {
                    qInfo("XvfbSession: started on %s after %s", qPrintable(name_), qPrintable(tries.join(u"; ")));
                }
                return true;
            }
            tries << QStringLiteral("try %1: %2").arg(attempt).arg(seen);
        }
        stop();
        *error = tries.join(QStringLiteral("; "));
        return false;
    }

    // The processes of the display, the server and the window manager, for
    // the waits that look at how much they have run.
    QList<qint64> processes() const { return {server_.processId(), windowManager_.processId()}; }

    // Ends the window manager and the server; the session may be started again.
    void stop()
    {
        if (display_ != nullptr) {
            XCloseDisplay(display_);
            display_ = nullptr;
        }
        own_ = 0;
        resumeWindowManager();
        for (QProcess* process : {&windowManager_, &server_}) {
            if (process->state() != QProcess::NotRunning) {
                process->terminate();
                if (!process->waitForFinished(5000)) {
                    process->kill();
                    process->waitForFinished(5000);
                }
            }
        }
    }

    QString displayName() const { return name_; }

    // Holds the window manager still, as one slow to answer is: the X
    // server goes on, and what reaches the window manager meanwhile waits
    // until it is resumed. Only the session's own openbox is held.
    bool pauseWindowManager() const
    {
        return windowManager_.state() == QProcess::Running && ::kill(pid_t(windowManager_.processId()), SIGSTOP) == 0;
    }
    void resumeWindowManager() const
    {
        if (windowManager_.state() == QProcess::Running) {
            ::kill(pid_t(windowManager_.processId()), SIGCONT);
        }
    }

    bool windowManagerRunning() const { return windowManager_.state() == QProcess::Running; }
    // Ends the window manager: asked to end (it leaves the display as it
    // found it), or killed, as when it dies and leaves its names on the
    // root window behind. The program's windows stay, unmanaged.
    void endWindowManager(bool killed)
    {
        if (!windowManagerRunning()) {
            return;
        }
        resumeWindowManager();
        if (killed) {
            windowManager_.kill();
        } else {
            windowManager_.terminate();
        }
        windowManager_.waitForFinished(startWaitMs());
        XSync(display_, False);
    }
    // Whether the window manager is on the PATH.
    static bool hasWindowManager(const QString& program)
    {
        return !QStandardPaths::findExecutable(program).isEmpty();
    }

    // Runs the named window manager (openbox, metacity, fluxbox, icewm) from now
    // on: the one running is ended and the named one started in its
    // place; true when it runs. (Killed: fluxbox asked to end under CTest
    // stays for good.)
    bool useWindowManager(const QString& program)
    {
        if (program == windowManagerProgram_ && windowManagerRunning()) {
            return true;
        }
        endWindowManager(true);
        windowManagerProgram_ = program;
        return restartWindowManager();
    }
    QString windowManagerName() const { return windowManagerProgram_; }

    // Starts the window manager again after endWindowManager; true when it runs.
    bool restartWindowManager()
    {
        if (windowManagerRunning()) {
            return true;
        }
        // (A window manager killed left its check window named on the root.)
        XDeleteProperty(display_, root(), atom("_NET_SUPPORTING_WM_CHECK"));
        XSync(display_, False);
        QString seen;
        const bool started = startWindowManager(&seen);
        if (!started) {
            qWarning("%s did not start again: %s", qPrintable(windowManagerProgram_), qPrintable(seen));
        }
        return started;
    }

    // Ends the X server at once, as when it dies under its clients; this
    // test's own connection goes first (Xlib would end the test on it).
    void killServer()
    {
        if (display_ != nullptr) {
            XCloseDisplay(display_);
            display_ = nullptr;
        }
        server_.kill();
        server_.waitForFinished(startWaitMs());
    }

    // The system environment with this display and Qt's X11 plugin.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), name_);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        return env;
    }

    // Runs xdotool with these arguments on this display; true when it ended well.
    bool xdotool(const QStringList& arguments) const
    {
        QProcess tool;
        tool.setProcessEnvironment(environment());
        tool.start(QStringLiteral("xdotool"), arguments);
        const bool finished = tool.waitForFinished(answerWaitMs());
        if (!finished) {
            tool.kill();
            tool.waitForFinished(5000);
        }
        const bool done = finished && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
        if (!done) {
            qWarning("xdotool %s: %s", qPrintable(arguments.join(QLatin1Char(' '))),
                     finished ? qPrintable(QString::fromLocal8Bit(tool.readAllStandardError()).trimmed())
                              : "no answer");
        }
        return done;
    }

    // The mapped client windows with exactly this title, newest last.
    std::vector<Window> windowsTitled(const QString& title) const
    {
        std::vector<Window> found;
        for (Window window : clientWindows()) {
            XWindowAttributes attributes{};
            if (XGetWindowAttributes(display_, window, &attributes) != 0 && attributes.map_state == IsViewable
                && titleOf(window) == title) {
                found.push_back(window);
            }
        }
        return found;
    }

    // The titles of the mapped client windows, for a failure's message.
    QStringList titles() const
    {
        QStringList all;
        for (Window window : clientWindows()) {
            all << titleOf(window);
        }
        return all;
    }

    // The 32-bit values of a window's property (_MOTIF_WM_HINTS ...), empty
    // when it has none.
    std::vector<unsigned long> propertyValues(Window window, const char* property) const
    {
        return windowList(window, atom(property));
    }

    // Whether the window is a dialog (a message box) by its window type.
    bool isDialog(Window window) const
    {
        const Atom type = atom("_NET_WM_WINDOW_TYPE");
        const Atom dialog = atom("_NET_WM_WINDOW_TYPE_DIALOG");
        for (Window value : windowList(window, type, XA_ATOM)) {
            if (value == dialog) {
                return true;
            }
        }
        return false;
    }

    // Whether the window's state (_NET_WM_STATE) holds the named one.
    bool hasState(Window window, const char* state) const
    {
        const std::vector<Window> states = windowList(window, atom("_NET_WM_STATE"), XA_ATOM);
        return std::find(states.begin(), states.end(), Window(atom(state))) != states.end();
    }

    // The window's client area in screen coordinates.
    QRect clientRect(Window window) const
    {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display_, window, &attributes) == 0) {
            return {};
        }
        int x = 0;
        int y = 0;
        Window child = 0;
        XTranslateCoordinates(display_, window, root(), 0, 0, &x, &y, &child);
        return {x, y, attributes.width, attributes.height};
    }

    // A point on the title bar the window manager drew over the window:
    // the middle of the band between the top of its frame (the window's
    // ancestor that is a child of the root) and the top of the window, a
    // third of the way across. The window's own top-left when no frame
    // stands above it.
    QPoint titleBarPoint(Window window) const
    {
        const QRect client = clientRect(window);
        Window frame = window;
        for (int depth = 0; depth < 16; ++depth) {
            Window rootReturn = 0;
            Window parent = 0;
            Window* list = nullptr;
            unsigned int count = 0;
            if (XQueryTree(display_, frame, &rootReturn, &parent, &list, &count) == 0) {
                break;
            }
            if (list != nullptr) {
                XFree(list);
            }
            if (parent == 0 || parent == rootReturn) {
                break;
            }
            frame = parent;
        }
        const QRect framed = clientRect(frame);
        if (frame == window || framed.top() >= client.top()) {
            return client.topLeft();
        }
        return {client.left() + client.width() / 3, (framed.top() + client.top()) / 2};
    }

    // Asks the window manager to close the window, as its close button does
    // (openbox then sends the window WM_DELETE_WINDOW). Works while the
    // program holds the pointer, as in a drag, when no click could. With
    // no window manager, the window is sent WM_DELETE_WINDOW as one would.
    void closeByWindowManager(Window window) const
    {
        XEvent event{};
        if (!windowManagerRunning()) {
            event.xclient.type = ClientMessage;
            event.xclient.window = window;
            event.xclient.message_type = atom("WM_PROTOCOLS");
            event.xclient.format = 32;
            event.xclient.data.l[0] = long(atom("WM_DELETE_WINDOW"));
            event.xclient.data.l[1] = CurrentTime;
            XSendEvent(display_, window, False, NoEventMask, &event);
            XSync(display_, False);
            return;
        }
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = atom("_NET_CLOSE_WINDOW");
        event.xclient.format = 32;
        event.xclient.data.l[0] = CurrentTime;
        event.xclient.data.l[1] = 2;  // asked for by the user's own action
        XSendEvent(display_, root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
        XSync(display_, False);
    }

    // Whether another client may take the pointer now: nobody holds an
    // active grab (a drag that never ended holds one).
    bool pointerFree() const
    {
        const int answer = XGrabPointer(display_, root(), False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None,
                                        None, CurrentTime);
        if (answer == GrabSuccess) {
            XUngrabPointer(display_, CurrentTime);
        }
        XSync(display_, False);
        return answer != AlreadyGrabbed && answer == GrabSuccess;
    }

    // The screen's pixels in the rectangle.
    QImage pixels(const QRect& area) const
    {
        XImage* image = XGetImage(display_, root(), area.x(), area.y(), unsigned(area.width()),
                                  unsigned(area.height()), AllPlanes, ZPixmap);
        if (image == nullptr) {
            return {};
        }
        QImage copy(area.size(), QImage::Format_RGB32);
        for (int y = 0; y < area.height(); ++y) {
            for (int x = 0; x < area.width(); ++x) {
                copy.setPixel(x, y, QRgb(XGetPixel(image, x, y) | 0xFF000000u));
            }
        }
        XDestroyImage(image);
        return copy;
    }

    // Takes the clipboard, so that the next text on it is a new copy.
    void clearClipboard()
    {
        if (own_ == 0) {
            own_ = XCreateSimpleWindow(display_, root(), 0, 0, 1, 1, 0, 0, 0);
        }
        XSetSelectionOwner(display_, atom("CLIPBOARD"), own_, CurrentTime);
        XSync(display_, False);
    }

    // The text a program put on the clipboard since clearClipboard (UTF-8),
    // empty when none came in time.
    QString clipboardText(int waitMs = answerWaitMs()) const
    {
        return clipboardTextWaiting([waitMs](auto effect) { return QTest::qWaitFor(effect, waitMs); });
    }

    // The same, each step waited for by wait(effect), which answers whether
    // the effect came (ProgramOnX's wait on what the program does).
    template <typename Wait>
    QString clipboardTextWaiting(Wait wait) const
    {
        const Atom clipboard = atom("CLIPBOARD");
        if (!wait([this, clipboard] { return XGetSelectionOwner(display_, clipboard) != own_; })) {
            return {};
        }
        const Window requestor = XCreateSimpleWindow(display_, root(), 0, 0, 1, 1, 0, 0, 0);
        const Atom property = atom("QX_TEST_CLIPBOARD");
        XConvertSelection(display_, clipboard, atom("UTF8_STRING"), property, requestor, CurrentTime);
        XFlush(display_);
        QString text;
        XEvent event{};
        const bool answered = wait(
            [this, requestor, &event] { return XCheckTypedWindowEvent(display_, requestor, SelectionNotify, &event) != 0; });
        if (answered && event.xselection.property != None) {
            Atom type = 0;
            int format = 0;
            unsigned long count = 0;
            unsigned long left = 0;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(display_, requestor, property, 0, 1 << 20, True, AnyPropertyType, &type, &format,
                                   &count, &left, &data) == Success && data != nullptr) {
                text = QString::fromUtf8(reinterpret_cast<const char*>(data), int(count));
                XFree(data);
            }
        }
        XDestroyWindow(display_, requestor);
        XSync(display_, False);
        return text;
    }

    // Every top-level window of the display, for a failure's message: its
    // title (its client's, under a window manager's frame), whether it is
    // mapped and whether the window manager lists it as a client.
    QString windowsSeen() const
    {
        if (display_ == nullptr) {
            return QStringLiteral("no display");
        }
        const std::vector<Window> clients = windowList(root(), atom("_NET_CLIENT_LIST"));
        QStringList seen;
        for (Window top : children(root())) {
            XWindowAttributes attributes{};
            if (XGetWindowAttributes(display_, top, &attributes) == 0 || attributes.c_class == InputOnly) {
                continue;
            }
            Window named = top;
            if (titleOf(top).isEmpty()) {
                for (Window child : children(top)) {
                    if (!titleOf(child).isEmpty()) {
                        named = child;
                        break;
                    }
                }
            }
            const QString title = titleOf(named);
            if (title.isEmpty() && attributes.map_state != IsViewable) {
                continue;  // the server's and toolkits' own hidden windows
            }
            XWindowAttributes namedAttributes{};
            XGetWindowAttributes(display_, named, &namedAttributes);
            const char* state = namedAttributes.map_state == IsViewable     ? "mapped"
                                : namedAttributes.map_state == IsUnviewable ? "unviewable"
                                                                            : "unmapped";
            const bool listed = std::find(clients.begin(), clients.end(), named) != clients.end();
            seen << QStringLiteral("\"%1\" %2%3").arg(title, QLatin1String(state),
                                                    listed ? QStringLiteral(", managed") : QString());
        }
        return QStringLiteral("%1 windows on %2: %3")
            .arg(seen.size())
            .arg(name_, seen.join(QStringLiteral(", ")));
    }

private:
    // One try at the server and the window manager. Now and then, on a
    // machine busy with other displays, a fresh server never got going: a
    // try is given up once the server (or the window manager) has ended, or
    // has used a step's processor time without going on, and the next runs
    // on a fresh display. (The server waits for the keyboard compiler it
    // starts: its settling says nothing.)
    bool startOnce(QString* seen)
    {
        endsWithTheTest(server_);
        endsWithTheTest(windowManager_);
        // Xvfb writes the display number it chose to the given descriptor
        // (here its standard output) once it accepts clients. Its smart
        // scheduler, whose 20 ms timer is what wakes Xvfb when no client
        // asks anything, is off: beside sixteen busy loops Xvfb was seen
        // to run on for 90 s with every client asleep and nothing read from
        // any, and a display that never sleeps never settles.
        server_.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                               QStringLiteral("-screen"), QStringLiteral("0"),
                                               QStringLiteral("1280x900x24"), QStringLiteral("-nolisten"),
                                               QStringLiteral("tcp"), QStringLiteral("-dumbSched")});
        QByteArray number;
        server_.waitForStarted(startWaitMs());
        waitOnProgram(server_.processId(), {},
                      [&] {
                          server_.waitForReadyRead(20);
                          number += server_.readAllStandardOutput();
                          return number.contains('\n') || server_.state() == QProcess::NotRunning;
                      });
        if (!number.contains('\n')) {
            *seen = QStringLiteral("Xvfb gave no display number (%1): %2")
                        .arg(server_.state() == QProcess::NotRunning ? QStringLiteral("it ended")
                                                                     : QStringLiteral("still running"))
                        .arg(QString::fromLocal8Bit(server_.readAllStandardError()).trimmed());
            return false;
        }
        name_ = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
        display_ = XOpenDisplay(name_.toLatin1().constData());
        // A window that goes away while it is looked at is no error here.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        if (display_ == nullptr) {
            *seen = QStringLiteral("cannot open display ") + name_;
            return false;
        }
        return startWindowManager(seen);
    }

    // Starts the window manager and waits until it has taken over the
    // display; false with what was seen when it did not.
    bool startWindowManager(QString* seen)
    {
        endsWithTheTest(windowManager_);
        // The window managers find their themes in the system's data
        // folders, which a test's own XDG folders hide.
        QProcessEnvironment managerEnvironment = environment();
        managerEnvironment.insert(QStringLiteral("XDG_DATA_DIRS"), QStringLiteral("/usr/local/share:/usr/share"));
        managerEnvironment.insert(QStringLiteral("XDG_CONFIG_DIRS"), QStringLiteral("/etc/xdg"));
        // fluxbox sets its style's wallpaper through fbsetbg, which takes
        // whatever image viewer it finds (ImageMagick's display among
        // them) and, where that fails, puts up an xmessage over the
        // test's windows: here the wallpaper is left alone.
        if (windowManagerProgram_ == QLatin1String("fluxbox") && !managerFiles_.path().isEmpty()) {
            QFile setter(QDir(managerFiles_.path()).filePath(QStringLiteral("fbsetbg")));
            if (setter.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                setter.write("#!/bin/sh\nexit 0\n");
                setter.close();
                setter.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            }
            managerEnvironment.insert(QStringLiteral("PATH"), managerFiles_.path() + QLatin1Char(':')
                                                                  + managerEnvironment.value(QStringLiteral("PATH")));
        }
        // icewm's task bar wakes it some sixty times a second (its window
        // buttons) and redraws its clock and meters every second: the
        // display never settles while it stands, and each wait for a
        // settled display would run to the test's deadline. icewm runs
        // without it; how it hands the keys on is its own either way.
        if (windowManagerProgram_ == QLatin1String("icewm") && !managerFiles_.path().isEmpty()) {
            QFile settings(QDir(managerFiles_.path()).filePath(QStringLiteral("preferences")));
            if (settings.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                settings.write("ShowTaskBar=0\n");
            }
            managerEnvironment.insert(QStringLiteral("ICEWM_PRIVCFG"), managerFiles_.path());
        }
        windowManager_.setProcessEnvironment(managerEnvironment);
        // metacity without a session manager (none runs here).
        const QStringList arguments = windowManagerProgram_ == QLatin1String("metacity")
                                          ? QStringList{QStringLiteral("--sm-disable")}
                                          : QStringList{};
        windowManager_.start(windowManagerProgram_, arguments);
        windowManager_.waitForStarted(startWaitMs());
        // The window manager has taken over once it names itself on the root window.
        const Atom check = atom("_NET_SUPPORTING_WM_CHECK");
        const bool managed = waitOnProgram(
            windowManager_.processId(), {server_.processId()},
            [this, check] {
                return windowManager_.state() == QProcess::NotRunning || windowProperty(root(), check) != 0;
            });
        if (!managed || windowManager_.state() == QProcess::NotRunning) {
            *seen = QStringLiteral("%1 did not take over %2 (%3): %4")
                        .arg(windowManagerProgram_, name_)
                        .arg(windowManager_.state() == QProcess::NotRunning ? QStringLiteral("it ended")
                                                                            : QStringLiteral("still running"))
                        .arg(QString::fromLocal8Bit(windowManager_.readAllStandardError()).trimmed());
            return false;
        }
        return true;
    }

    std::vector<Window> children(Window parent) const
    {
        Window rootReturn = 0;
        Window parentReturn = 0;
        Window* list = nullptr;
        unsigned int count = 0;
        std::vector<Window> found;
        if (XQueryTree(display_, parent, &rootReturn, &parentReturn, &list, &count) != 0 && list != nullptr) {
            found.assign(list, list + count);
            XFree(list);
        }
        return found;
    }

    Window root() const { return DefaultRootWindow(display_); }

    // The clients' top-level windows: the window manager's list, or with
    // none running, the root's children (bottom to top).
    std::vector<Window> clientWindows() const
    {
        return windowManagerRunning() ? windowList(root(), atom("_NET_CLIENT_LIST")) : children(root());
    }
    Atom atom(const char* name) const { return XInternAtom(display_, name, False); }

    // The window-sized values of a property (a list of windows or atoms).
    std::vector<Window> windowList(Window window, Atom property, Atom type = AnyPropertyType) const
    {
        std::vector<Window> values;
        Atom actual = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long left = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display_, window, property, 0, 4096, False, type, &actual, &format, &count, &left,
                               &data) == Success && data != nullptr) {
            if (format == 32) {
                const auto* items = reinterpret_cast<const unsigned long*>(data);
                values.assign(items, items + count);
            }
            XFree(data);
        }
        return values;
    }
    Window windowProperty(Window window, Atom property) const
    {
        const std::vector<Window> values = windowList(window, property);
        return values.empty() ? 0 : values.front();
    }
    QString titleOf(Window window) const
    {
        Atom actual = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long left = 0;
        unsigned char* data = nullptr;
        QString title;
        if (XGetWindowProperty(display_, window, atom("_NET_WM_NAME"), 0, 1024, False, atom("UTF8_STRING"), &actual,
                               &format, &count, &left, &data) == Success && data != nullptr) {
            title = QString::fromUtf8(reinterpret_cast<const char*>(data), int(count));
            XFree(data);
        }
        return title;
    }

    QProcess server_;
    QProcess windowManager_;
    // fluxbox's quiet wallpaper setter and icewm's settings
    QTemporaryDir managerFiles_;
    QString windowManagerProgram_ = QStringLiteral("openbox");
    QString name_;
    Display* display_ = nullptr;
    Window own_ = 0;  // holds the clipboard while the test waits for a copy
};

// Why a test on its own X display cannot run here (the tools it needs that
// are not on the PATH), empty when it can.
inline QString missingToolsText()
{
    const QStringList missing = XvfbSession::missingTools();
    return missing.isEmpty() ? QString()
                             : QStringLiteral("needs %1 on the PATH (scripts/install-deps.sh installs them)")
                                   .arg(missing.join(QStringLiteral(", ")));
}

}  // namespace qxtest

// Skips the test function that calls it, saying why, where the tools of a
// session are missing.
#define QXTEST_SKIP_WITHOUT_X_TOOLS()                            \
    do {                                                         \
        const QString missingTools = qxtest::missingToolsText(); \
        if (!missingTools.isEmpty()) {                           \
            QSKIP(qPrintable(missingTools));                     \
        }                                                        \
    } while (false)
