#include "FileFailure.h"

#include <QDir>

#include <cstring>

namespace qx {

QString fileFailureReason(const QFileDevice& file, int errorNumber)
{
    const QString own = file.errorString();
    const bool ownSaysNothing = file.error() == QFileDevice::NoError || own.isEmpty()
                                || own == QLatin1String("Unknown error");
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

QString withSharedFolderRefusal(const QString& text, const ReplacementFile& file)
{
    const QString path = QDir::toNativeSeparators(file.sharedRefusalPath());
    if (file.processFilesMissing()) {
        return text + QStringLiteral(" Prints and exports need the system's /proc, which is not mounted here: nothing"
                                     " was written.");
    }
    switch (file.sharedRefusal()) {
    case ReplacementFile::SharedRefusal::OthersLink:
        return text
               + QStringLiteral(" \"%1\" is another user's link in a shared folder: it is not followed.").arg(path);
    case ReplacementFile::SharedRefusal::OthersFile:
        return text
               + QStringLiteral(" \"%1\" is another user's file in a shared folder: it is not written.").arg(path);
    case ReplacementFile::SharedRefusal::None:
        break;
    }
    return text;
}

}  // namespace qx
