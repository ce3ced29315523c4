#include "Program.h"

#include <QApplication>

#include "AppClass.h"
#include "Sound.h"
#include "Subsystems.h"
#include "TrackingHooks.h"

int runProgram()
{
    registerSubsystems(AppHooks::hooks());
    int status = 0;
    {
        AppClass app;
        app.start();
        status = QApplication::exec();
    }
    // The settings and files are written by now: quitting writes them. The
    // tracking sockets go before the end, which may skip the application
    // object's cleanup that would otherwise remove their files.
    TrackingHooks::stopIPCSockets();
    qx::Sound::endOfProgram(status);
    return status;
}
