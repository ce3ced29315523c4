#include "FileFailure.h"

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

}  // namespace qx
