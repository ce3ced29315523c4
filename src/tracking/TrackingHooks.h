#pragma once
// The tracking output wired to the program: Sock1 and Sock2 of GlobalsModule
// created and listening at start-up. ObjectPosition::TrackFileWrite and
// SendClosingNotice (TrackingOutput.h) use them.

#include "AppHooks.h"

#include <QString>

namespace TrackingHooks {

// Where trackers connect: these two names in the socket folder.
inline const QString kSock1Name = QStringLiteral("QuorvaneSock1");
inline const QString kSock2Name = QStringLiteral("QuorvaneSock2");
inline const QString kDefaultSocketFolder = QStringLiteral("/tmp");

// The folder the program's sockets are made in: /tmp, unless a test chose
// another (an empty folder goes back to /tmp).
QString socketFolder();
void setSocketFolderForTesting(const QString& folder);

// Creates GlobalsModule::Sock1 and Sock2 at the two paths and sets them
// listening. A path that cannot be ours is reported in one message box and
// that channel stays off (its socket exists but never connects).
void startIPCSockets(const QString& sock1Path, const QString& sock2Path);

// Deletes the two sockets, which removes their files: at the end of the
// program (before Sound::endOfProgram, whose hard end would leave them on
// disk) and in tests.
void stopIPCSockets();

}  // namespace TrackingHooks

// Fills the start-up step AppClass::StartIPCSockets calls: the two names in
// TrackingHooks::socketFolder().
void registerTrackingHooks(AppHooks::Hooks& hooks);
