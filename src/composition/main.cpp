// Quorvane X: EME (Earth-Moon-Earth) planning and tracking.
#include "AppClass.h"
#include "Guard.h"
#include "Subsystems.h"

#include "QuorvaneVersion.h"

int main(int argc, char* argv[])
{
    qx::QuorvaneApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvane X"));
    QApplication::setApplicationVersion(QString::fromLatin1(qx::build::kVersionText));

    registerSubsystems(AppHooks::hooks());
    AppClass app;
    app.start();
    return QApplication::exec();
}
