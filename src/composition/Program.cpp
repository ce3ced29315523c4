#include "Program.h"

#include <QApplication>

#include "AppClass.h"
#include "Sound.h"
#include "Subsystems.h"

int runProgram()
{
    registerSubsystems(AppHooks::hooks());
    int status = 0;
    {
        AppClass app;
        app.start();
        status = QApplication::exec();
    }
    // The settings and files are written by now: quitting writes them.
    qx::Sound::endOfProgram(status);
    return status;
}
