// Quorvane X: EME (Earth-Moon-Earth) planning and tracking.
#include "Application.h"
#include "Program.h"

#include "QuorvaneVersion.h"

int main(int argc, char* argv[])
{
    qx::QuorvaneApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvane X"));
    QApplication::setApplicationVersion(QString::fromLatin1(qx::build::kVersionText));
    // Everything after construction runs inside runProgram: hooks, start, event loop and end. Its
    // status is the exit code.
    return runProgram();
}
