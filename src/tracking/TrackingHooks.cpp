/*
 * Connects the tracking output to the program. At start-up the registered hook builds the two
 * socket paths in socketFolder(), and startIPCSockets creates Sock1 and Sock2, gathering the
 * reason for each socket that could not listen into one message box. TrackFileWrite hands each
 * tracking line to one shared TrackingOutput, together with the current sockets, the azeldat flag
 * and the program folder. SendClosingNotice passes both sockets on for the closing line.
 * stopIPCSockets deletes the sockets and clears both globals.
 */
#include "TrackingHooks.h"

#include "Dialogs.h"
#include "Folders.h"
#include "GlobalsModule.h"
#include "MyIPCSocket.h"
#include "TrackingOutput.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>

namespace {

MyIPCSocket* makeListeningSocket(const QString& path, QStringList& unavailable)
{
    // The socket is parented to the application and returned even when it is not listening, so
    // Sock1 and Sock2 are set even for a channel that stays off.
    auto* socket = new MyIPCSocket(QCoreApplication::instance());
    socket->setPath(path);
    socket->Listen();
    if (!socket->isListening())
        unavailable << socket->unavailableReason();
    return socket;
}

TrackingOutput& programOutput()
{
    // Built on first use and shared by every later call. Its failures are reported to
    // ExceptionHandler under TrackFileWrite and ObjectPosition.
    static TrackingOutput output([](const std::exception& failure) {
        GlobalsModule::ExceptionHandler(failure, QStringLiteral("TrackFileWrite"),
                                        QStringLiteral("ObjectPosition"), QStringLiteral("-"));
    });
    return output;
}

QString& chosenSocketFolder()
{
    static QString folder;
    return folder;
}

}  // namespace

QString TrackingHooks::socketFolder()
{
    // An empty choice means no test set a folder, so the default folder is used.
    return chosenSocketFolder().isEmpty() ? kDefaultSocketFolder : chosenSocketFolder();
}

void TrackingHooks::setSocketFolderForTesting(const QString& folder)
{
    chosenSocketFolder() = folder;
}

void TrackingHooks::startIPCSockets(const QString& sock1Path, const QString& sock2Path)
{
    QStringList unavailable;
    GlobalsModule::Sock1 = makeListeningSocket(sock1Path, unavailable);
    GlobalsModule::Sock2 = makeListeningSocket(sock2Path, unavailable);
    if (!unavailable.isEmpty()) {
        // One box covers both sockets. With one reason it says "this socket"; with two it says
        // "these sockets" and joins them with "; ".
        qx::showMessageBox(QStringLiteral("Tracking output runs without %1: %2.")
                               .arg(unavailable.size() == 1 ? QStringLiteral("this socket")
                                                            : QStringLiteral("these sockets"),
                                    unavailable.join(QStringLiteral("; "))));
    }
}

void TrackingHooks::stopIPCSockets()
{
    // Afterwards the globals are cleared, so later tracking calls hand null sockets to
    // TrackingOutput.
    delete GlobalsModule::Sock1;
    delete GlobalsModule::Sock2;
    GlobalsModule::Sock1 = nullptr;
    GlobalsModule::Sock2 = nullptr;
}

void registerTrackingHooks(AppHooks::Hooks& hooks)
{
    hooks.startIPCSockets = [] {
        const QDir folder(TrackingHooks::socketFolder());
        TrackingHooks::startIPCSockets(folder.filePath(TrackingHooks::kSock1Name),
                                       folder.filePath(TrackingHooks::kSock2Name));
    };
}

void ObjectPosition::TrackFileWrite(const QString& time, const QString& azimuth,
                                    const QString& elevation, const QString& name)
{
    // The channels are read from the globals on every call, so sockets created or cleared since
    // the last call are picked up.
    TrackingOutput::Channels channels;
    channels.sock1 = GlobalsModule::Sock1;
    channels.sock2 = GlobalsModule::Sock2;
    channels.azelDat = GlobalsModule::gAZELdat;
    channels.azelFolder = qx::Folders::program();
    programOutput().write(channels, time, azimuth, elevation, name);
}

void ObjectPosition::SendClosingNotice()
{
    TrackingOutput::sendClosingNotice(GlobalsModule::Sock1, GlobalsModule::Sock2);
}
