#include "Program.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

#include "AccessibleInterfaces.h"
#include "ReaderEvents.h"
#include "AppClass.h"
#include "ClipboardHandOver.h"
#include "Sound.h"
#include "Subsystems.h"
#include "TrackingHooks.h"

namespace {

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
    qx::installReaderEvents();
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
                endOfRun(0);
                qx::handClipboardToManager();  // last: the clipboard is gone after it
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
