#pragma once
// Why a file could not be written, in the system's words. Qt's text for a
// failed write is often no more than "Unknown error" (a full disk among
// them); the error number the failing call left says more.
//     errno = 0;
//     if (file.write(bytes) != bytes.size()) {
//         const QString reason = qx::fileFailureReason(file, errno);

#include <QFileDevice>
#include <QString>

#include "ReplacementFile.h"

namespace qx {

// Qt's text for the file's error when it names one, else the C library's
// text for errorNumber (when not 0), else Qt's text as it is.
QString fileFailureReason(const QFileDevice& file, int errorNumber);
// The C library's text for errorNumber, for a write made without a QFile.
QString fileFailureReason(int errorNumber);
// Said after the failure of a file overwritten in place half-way
// (ReplacementFile::Commit::Damaged): the old file is no longer whole.
QString oldFileMayBeDamagedText();
// A failure's text with, when a print or export was refused for a cause of
// its own, a sentence more that names it: in a shared folder
// (ReplacementFile::sharedRefusal()) the link not followed or the file not
// written; an attribute of the old file that cannot be carried
// (ReplacementFile::notCarriedAttribute()); /proc not mounted
// (ReplacementFile::processFilesMissing()); a name typed with "/" at its
// end where no folder stands (what stands there). The text alone otherwise.
QString withRefusalCause(const QString& text, const ReplacementFile& file);

}  // namespace qx
