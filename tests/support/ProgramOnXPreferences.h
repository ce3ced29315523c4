#pragma once
// The preferences a program started on its own X display reads: a home
// station, the station list at `list`, the Sked Maker opened at start at a
// known place and size, no update check. Written through the program's own
// store into the test's home, then the store is reset for the test.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>

#include "PrefsModule.h"
#include "SkedMakerLayout.h"
#include "StationListFile.h"

namespace qxtest {

inline void writeProgramPreferences(const QString& list)
{
    PrefsModule::resetForTesting();
    PrefsModule::SetName(QStringLiteral("Quorvane X Preferences"), QStringLiteral("????"));
    {
        PrefsModule::OneRewrite together;
        PrefsModule::SetStringValue(QStringLiteral("HomeLocator"), QStringLiteral("JO65MR"), false);
        PrefsModule::SetStringValue(QStringLiteral("HomeCallsign"), QStringLiteral("OZ1TE"), false);
        PrefsModule::SetStringValue(StationList::kLocationKey, list, false);
        PrefsModule::SetBooleanValue(QStringLiteral("OpenSkedMaker"), true, false);
        PrefsModule::SetBooleanValue(QStringLiteral("autoupdate"), false, false);
        PrefsModule::SetIntegerValue(QStringLiteral("SkedMakertop"), 60, false);
        PrefsModule::SetIntegerValue(QStringLiteral("SkedMakerleft"), 200, false);
        PrefsModule::SetIntegerValue(QStringLiteral("SkedMakerwidth"), skedmaker::kLayoutSize.width(), false);
        PrefsModule::SetIntegerValue(QStringLiteral("SkedMakerheight"), skedmaker::kLayoutSize.height(), false);
    }
    PrefsModule::resetForTesting();
}

// The station list beside the test's executable copied into the test's
// home, and the preferences above pointing at it; false when the copy failed.
inline bool writeProgramPreferencesWithListInHome()
{
    const QString list = QDir::home().filePath(StationList::kFileName);
    QFile::remove(list);
    if (!QFile::copy(QDir(QCoreApplication::applicationDirPath()).filePath(StationList::kFileName), list)) {
        return false;
    }
    writeProgramPreferences(list);
    return true;
}

}  // namespace qxtest
