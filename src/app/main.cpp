// Quorvane X: EME (Earth-Moon-Earth) planning and tracking.
#include <QApplication>
#include <QMainWindow>

#include "QuorvaneVersion.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvane X"));
    QApplication::setApplicationVersion(QString::fromLatin1(qx::build::kVersionText));

    // This small titled window is the only one created here; app.exec then runs the event loop,
    // and its return value becomes the exit code.
    QMainWindow menuBarWindow;
    menuBarWindow.setWindowTitle(QStringLiteral("Quorvane X"));
    menuBarWindow.resize(480, 30);
    menuBarWindow.show();
    return app.exec();
}
