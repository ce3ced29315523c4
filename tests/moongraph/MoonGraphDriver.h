#pragma once
// Drives the Moon Graph window in its tests: opened through its opener and
// active, its own timers held, closed and deleted; the program's folders
// and preference store in a fresh temporary folder; the clock at
// Saturday 15 March 2025, noon UTC, on 144 MHz.

#include <QtTest>

#include <QApplication>
#include <QTemporaryDir>

#include <memory>

#include "Folders.h"
#include "GlobalsModule.h"
#include "MoonGraph.h"
#include "OwnTimers.h"
#include "PrefsModule.h"
#include "Resources.h"
#include "UtcClock.h"

namespace moongraphtest {

// Saturday 15 March 2025, noon UTC.
inline const QDateTime kToday(QDate(2025, 3, 15), QTime(12, 0, 0), Qt::UTC);

inline QWidget* content(MoonGraph* w)
{
    return w->findChild<QWidget*>(QStringLiteral("content"));
}

// A control's rectangle in the content area's coordinates.
inline QRect placeOf(MoonGraph* w, const char* name)
{
    auto* widget = w->findChild<QWidget*>(QString::fromLatin1(name));
    return QRect(widget->mapTo(content(w), QPoint(0, 0)), widget->size());
}

inline MoonGraph* openGraph()
{
    MoonGraph::showWindow();
    MoonGraph* w = MoonGraph::openInstance();
    qxtest::holdOwnTimers(w);  // whatever it redraws comes from the test
    QApplication::setActiveWindow(w);
    if (!QTest::qWaitForWindowActive(w)) {
        qWarning("the Moon Graph window did not become active");
    }
    return w;
}

inline void closeGraph()
{
    if (MoonGraph* w = MoonGraph::openInstance()) {
        w->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

inline void resizeContent(MoonGraph* w, QSize size)
{
    w->resize(size.width(), size.height() + (w->height() - content(w)->height()));
    QCoreApplication::processEvents();
}

class Fixture {
protected:
    void setUpFixture()
    {
        namespace G = GlobalsModule;
        root_ = std::make_unique<QTemporaryDir>();
        // The program's own folder stays: its resources hold the Sun picture.
        qx::Folders::setRootsForTesting(root_->path(), QString(), root_->path());
        PrefsModule::resetForTesting();
        PrefsModule::SetName(QStringLiteral("Quorvane X Preferences"), QStringLiteral("????"));
        G::gBand = 144;
        G::gBeamwidth = 16.0;
        G::gPrinterSettings.reset();
        qx::UtcClock::setForTesting([] { return kToday; });
    }
    void tearDownFixture()
    {
        closeGraph();
        qx::UtcClock::reset();
        PrefsModule::resetForTesting();
        qx::Folders::resetForTesting();
        Resources::resetForTesting();
        root_.reset();
    }

    std::unique_ptr<QTemporaryDir> root_;
};

}  // namespace moongraphtest
