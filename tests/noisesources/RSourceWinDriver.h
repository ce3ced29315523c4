#pragma once
// What the Noise Source Track window's tests share: a temporary folder for
// the store and the program, an injected clock, the home station 40 N 75 W,
// and opening and closing the window as the Window menu and its close box do.

#include <QCoreApplication>
#include <QDateTime>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

#include "Folders.h"
#include "OwnTimers.h"
#include "GlobalsModule.h"
#include "PictureCanvas.h"
#include "PrefsModule.h"
#include "RSourceWin.h"
#include "UtcClock.h"

namespace rsourcetest {

class Fixture {
public:
    // Folders, store, clock and the global state every test starts from.
    void setUp(const QDateTime& instant)
    {
        root_ = std::make_unique<QTemporaryDir>();
        qx::Folders::setRootsForTesting(root_->path(), root_->path(), root_->path());
        reloadStore();
        now = instant;
        qx::UtcClock::setForTesting([this] { return now; });
        namespace G = GlobalsModule;
        G::gHomeLatitude = 40.0;
        G::gHomeLongitude = 75.0;
        G::gHomeLocator = QStringLiteral("FN20ma");
        G::gBeamwidth = 16.0;
        G::gTrackingInterval = 15;
        G::gAZELdat = false;
    }
    // Closes the window and puts everything back.
    void tearDown()
    {
        closeWindow();
        qx::UtcClock::reset();
        PrefsModule::resetForTesting();
        qx::Folders::resetForTesting();
        root_.reset();
    }

    QString path() const { return root_->path(); }

    // The store as the file holds it now.
    static void reloadStore()
    {
        PrefsModule::resetForTesting();
        PrefsModule::SetName(QStringLiteral("Quorvane X Preferences"), QStringLiteral("????"));
    }
    // Opens the window as Window > Noise Sources does. Its timers run, but
    // their ticks reach nothing: the tests call the handlers themselves.
    static RSourceWin* openWindow()
    {
        RSourceWin::showWindow();
        RSourceWin* w = RSourceWin::openInstance();
        qxtest::holdOwnTimers(w);
        if (w != nullptr && !QTest::qWaitForWindowExposed(w)) {
            qWarning("window not shown");
        }
        return w;
    }
    static void closeWindow()
    {
        if (RSourceWin* w = RSourceWin::openInstance()) {
            w->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QDateTime now;  // what the clock answers

private:
    std::unique_ptr<QTemporaryDir> root_;
};

}  // namespace rsourcetest
