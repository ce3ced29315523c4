#pragma once
// What every test of the Sked Maker's results starts from: the program's
// folders in a fresh temporary folder (the sound a run's end plays copied
// into its resources), a fresh preference store, the home station K2XX at
// 40 N 75 W on 144 MHz, the dialogs answered by a test double (or the real
// ones, for a test that types into them), a silent sound seam and an empty
// clipboard; and where it ends: the window closed and deleted, every seam
// reset.

#include <QtTest>

#include <QClipboard>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <memory>

#include "StationArrays.h"
#include "AppHooks.h"
#include "AstroDate.h"
#include "AstroInitialise.h"
#include "Dialogs.h"
#include "Folders.h"
#include "GlobalsModule.h"
#include "PrefsModule.h"
#include "Resources.h"
#include "SkedMakerHooks.h"
#include "SkedMakerWin.h"
#include "Sound.h"
#include "UtcClock.h"

namespace skedtest {

class SkedWindowFixture {
public:
    static void initTestCase()
    {
        AstroInitialise::initialise();
        AstroDate::AstroDate();
        qx::Sound::setSilentForTesting(true);
    }

    void init()
    {
        namespace G = GlobalsModule;
        root_ = std::make_unique<QTemporaryDir>();
        dialogs_ = std::make_unique<qx::DialogTestDouble>();
        qx::Folders::setRootsForTesting(root_->path(), root_->path(), root_->path());
        QDir(root_->path()).mkpath(QStringLiteral("resources"));
        QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/resources/OpenDone"),
                    qx::Folders::resources() + QStringLiteral("/OpenDone"));
        Resources::resetForTesting();
        PrefsModule::resetForTesting();
        PrefsModule::SetName(QStringLiteral("Quorvane X Preferences"), QStringLiteral("????"));
        qxtest::resetStationArrays(G::kInitialStationUpperBound);
        qx::UtcClock::setForTesting([] { return QDateTime(QDate(2000, 1, 1), QTime(11, 59, 50), Qt::UTC); });
        G::gBand = 144;
        G::gBeamwidth = 16.0;
        G::gHomeCallsign = QStringLiteral("K2XX");
        G::gHomeLatitude = 40.0;
        G::gHomeLongitude = 75.0;
        G::gHomeLocator = QStringLiteral("FN20aa");
        AppHooks::resetForTesting();
        registerSkedMakerHooks(AppHooks::hooks());
        qx::Sound::resetCounters();
        QGuiApplication::clipboard()->clear();
    }

    void cleanup()
    {
        if (SkedMakerWin* window = SkedMakerWin::openInstance()) {
            window->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AppHooks::resetForTesting();
        qx::UtcClock::reset();
        PrefsModule::resetForTesting();
        qx::Folders::resetForTesting();
        dialogs_.reset();
        root_.reset();
    }

    qx::DialogTestDouble& dialogs() { return *dialogs_; }
    // From here on the real dialogs open (dialogs() may no longer be used).
    void openRealDialogs() { dialogs_.reset(); }
    QString filePath(const QString& name) const { return root_->filePath(name); }
    QString path() const { return root_->path(); }

private:
    std::unique_ptr<QTemporaryDir> root_;
    std::unique_ptr<qx::DialogTestDouble> dialogs_;
};

}  // namespace skedtest
