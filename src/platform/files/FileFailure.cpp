/*
 * Turns failed file writes into text for the user. fileFailureReason keeps Qt's own error text
 * unless it says nothing, and otherwise uses the C library's text for the error number.
 * withRefusalCause adds at most one sentence naming why a ReplacementFile refused the job. It
 * tries the causes in a fixed order: a name ending in "/", then a missing /proc, then an attribute
 * that cannot be carried over, then a shared-folder refusal.
 */
#include "FileFailure.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace qx {

QString fileFailureReason(const QFileDevice& file, int errorNumber)
{
    const QString own = file.errorString();
    // Qt's text counts as silent when no error is recorded, when it is empty, or when it is the
    // literal "Unknown error". For example, a full disk reported as "Unknown error" with ENOSPC
    // gives the C library's text for ENOSPC.
    const bool ownSaysNothing = file.error() == QFileDevice::NoError || own.isEmpty()
                                || own == QLatin1String("Unknown error");
    // An error number of 0 keeps Qt's text as it is, even when that text is empty.
    if (ownSaysNothing && errorNumber != 0) {
        return fileFailureReason(errorNumber);
    }
    return own;
}

QString fileFailureReason(int errorNumber)
{
    return QString::fromLocal8Bit(std::strerror(errorNumber));
}

QString oldFileMayBeDamagedText()
{
    return QStringLiteral("The old file was being overwritten when this happened: it may now be damaged.");
}

namespace {

// A name typed with "/" at its end is a folder's, whatever stands there,
// and the system refuses it as "Is a directory": what does stand there, as
// a sentence more; empty where a folder stands or the path does not end so.
QString folderNameCause(const ReplacementFile& file)
{
    QByteArray bare = QFile::encodeName(file.target());
    // Only an "Is a directory" failure on a path that ends in "/" gets this sentence.
    if (file.errorNumber() != EISDIR || !bare.endsWith('/')) {
        return QString();
    }
    // Strips every trailing "/" but keeps one character, so "out.pdf//" becomes "out.pdf" and "/"
    // stays "/".
    while (bare.size() > 1 && bare.endsWith('/')) {
        bare.chop(1);
    }
    const QString shown = QDir::toNativeSeparators(QFile::decodeName(bare));
    struct stat standing {};
    // stat follows links, so a link to a file counts as a file. A stat that fails for any cause is
    // reported as nothing standing there.
    if (::stat(bare.constData(), &standing) != 0) {
        return QStringLiteral(" Nothing stands at \"%1\": a name ending in \"/\" is taken as a folder's.").arg(shown);
    }
    if (!S_ISDIR(standing.st_mode)) {
        return QStringLiteral(" \"%1\" is a file: a name ending in \"/\" is taken as a folder's.").arg(shown);
    }
    // A real folder stands there, so the caller goes on to its other causes.
    return QString();
}

}  // namespace

QString withRefusalCause(const QString& text, const ReplacementFile& file)
{
    // The trailing-"/" cause wins over every other, because it explains the EISDIR itself.
    const QString folderName = folderNameCause(file);
    if (!folderName.isEmpty()) {
        return text + folderName;
    }
    // Computed up front, though only the shared-folder sentences use it.
    const QString path = QDir::toNativeSeparators(file.sharedRefusalPath());
    if (file.processFilesMissing()) {
        return text + QStringLiteral(" Prints and exports need the system's /proc, which is not mounted here: nothing"
                                     " was written.");
    }
    if (!file.notCarriedAttribute().isEmpty()) {
        return text
               + QStringLiteral(" The file's attribute \"%1\" cannot be given to a new file, and the file may not be "
                                "written in place: it is not replaced.")
                     .arg(QString::fromLatin1(file.notCarriedAttribute()));
    }
    switch (file.sharedRefusal()) {
    case ReplacementFile::SharedRefusal::OthersLink:
        return text
               + QStringLiteral(" \"%1\" is another user's link in a shared folder: it is not followed.").arg(path);
    case ReplacementFile::SharedRefusal::OthersFile:
        return text
               + QStringLiteral(" \"%1\" is another user's file in a shared folder: it is not written.").arg(path);
    case ReplacementFile::SharedRefusal::FolderOwnersFile:
        return text
               + QStringLiteral(" \"%1\" is the shared folder's owner's file: only its owner may replace it.")
                     .arg(path);
    case ReplacementFile::SharedRefusal::None:
        break;
    }
    return text;
}

}  // namespace qx
