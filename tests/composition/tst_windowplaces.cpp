// Every window of the program opens at its stored place through the program's
// own openers, whatever the settings file holds: a damaged file with a
// position far off any screen opens the window at the farthest place Qt's
// geometry sums take, with no overflow (the sanitizers stop the test on one).
// Closing stores the place by one rule for all; "Reset Quorvane..." chosen
// during a sked run leaves the defaults once the run has ended.
#include <QtTest>

#include <QMainWindow>
#include <QPushButton>
#include <QTemporaryDir>

#include <climits>
#include <functional>
#include <memory>

#include "StationArrays.h"
#include "AppClass.h"
#include "AppHooks.h"
#include "Dialogs.h"
#include "Folders.h"
#include "GlobalsModule.h"
#include "Menu.h"
#include "PrefsModule.h"
#include "ProgramWindows.h"
#include "../skedmaker/SkedMakerDriver.h"
#include "Subsystems.h"
#include "TestEnvironment.h"
#include "UtcClock.h"
#include "WindowGeometry.h"

namespace G = GlobalsModule;

namespace {

// A window as the Window menu opens it.
struct WindowCase {
    const char* name;
    const char* windowClass;
    const WindowGeometry::Keys* keys;
    std::function<void()> AppHooks::Hooks::*opener;
    bool storesAtAnyTop = false;  // the Sked Maker keeps its place wherever its top stands
};

const WindowCase kWindows[] = {
    {"Moon Track, large", "RealtimeWin", &WindowGeometry::kRealtime, &AppHooks::Hooks::showMoonTrackLarge},
    {"Moon Track, compact", "SmallRealtimeWin", &WindowGeometry::kRealtime, &AppHooks::Hooks::showMoonTrackCompact},
    {"Noise Sources", "RSourceWin", &WindowGeometry::kNoise, &AppHooks::Hooks::showNoiseSources},
    {"World Map, large", "WorldBig", &WindowGeometry::kWorld, &AppHooks::Hooks::showWorldMapLarge},
    {"World Map, small", "World", &WindowGeometry::kWorld, &AppHooks::Hooks::showWorldMapSmall},
    {"Call Finder", "CallFinderWin", &WindowGeometry::kCallFinder, &AppHooks::Hooks::showCallFinder},
    {"Moon Graph", "MoonGraph", &WindowGeometry::kMoonGraph, &AppHooks::Hooks::showMoonGraph},
    {"Sked Maker", "SkedMakerWin", &WindowGeometry::kSkedMaker, &AppHooks::Hooks::showSkedMaker, true},
};

// A stored place and where the window then stands.
struct PlaceCase {
    const char* name;
    int storedLeft;
    int storedTop;
    int left;
    int top;
};

constexpr int kFar = WindowGeometry::kFarthestPosition;
const PlaceCase kPlaces[] = {
    {"an ordinary place", 200, 120, 200, 120},
    {"on a second screen to the left", -1500, 80, -1500, 80},
    {"the largest Int32 both ways", INT_MAX, INT_MAX, kFar, kFar},
    {"the smallest Int32 both ways", INT_MIN, INT_MIN, -kFar, -kFar},
    {"just beyond the farthest place", kFar + 1, -kFar - 1, kFar, -kFar},
};

using qxtest::ProgramWindows;

}  // namespace

class WindowPlacesTest : public QObject {
    Q_OBJECT
private slots:
    void init() { windows_.setUp(); }
    void cleanup() { windows_.tearDown(); }

    void opensAtTheStoredPlace_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<int>("place");
        for (int w = 0; w < int(std::size(kWindows)); ++w) {
            for (int p = 0; p < int(std::size(kPlaces)); ++p) {
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QString::fromLatin1(kWindows[w].name),
                                                                      QString::fromLatin1(kPlaces[p].name))))
                    << w << p;
            }
        }
    }
    void opensAtTheStoredPlace()
    {
        QFETCH(int, window);
        QFETCH(int, place);
        const WindowCase& w = kWindows[window];
        const PlaceCase& p = kPlaces[place];
        PrefsModule::SetIntegerValue(QString::fromLatin1(w.keys->topKey), p.storedTop, false);
        PrefsModule::SetIntegerValue(QString::fromLatin1(w.keys->leftKey), p.storedLeft, false);

        const std::function<void()>& opener = AppHooks::hooks().*(w.opener);
        QVERIFY(opener);
        opener();
        QMainWindow* shown = ProgramWindows::shownWindowOfClass(w.windowClass);
        QVERIFY(shown != nullptr);
        QCOMPARE(shown->geometry().topLeft(), QPoint(p.left, p.top));
    }

    // Closing stores the place, unless the window was pushed up to the top
    // edge or above it: then the last place stays (but for the Sked Maker,
    // which stores it wherever it stands).
    void closingStoresThePlace_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<QPoint>("movedTo");
        QTest::addColumn<QPoint>("stored");
        for (int w = 0; w < int(std::size(kWindows)); ++w) {
            const QString name = QString::fromLatin1(kWindows[w].name);
            const bool anyTop = kWindows[w].storesAtAnyTop;
            QTest::newRow(qPrintable(name + ", moved")) << w << QPoint(300, 40) << QPoint(300, 40);
            QTest::newRow(qPrintable(name + ", top 1")) << w << QPoint(-20, 1) << QPoint(-20, 1);
            QTest::newRow(qPrintable(name + ", at the top edge"))
                << w << QPoint(300, 0) << (anyTop ? QPoint(300, 0) : QPoint(200, 120));
            QTest::newRow(qPrintable(name + ", above the screen"))
                << w << QPoint(300, -50) << (anyTop ? QPoint(300, -50) : QPoint(200, 120));
        }
    }
    void closingStoresThePlace()
    {
        QFETCH(int, window);
        QFETCH(QPoint, movedTo);
        QFETCH(QPoint, stored);
        const WindowCase& w = kWindows[window];
        const QString topKey = QString::fromLatin1(w.keys->topKey);
        const QString leftKey = QString::fromLatin1(w.keys->leftKey);
        PrefsModule::SetIntegerValue(topKey, 120, false);
        PrefsModule::SetIntegerValue(leftKey, 200, false);

        (AppHooks::hooks().*(w.opener))();
        QMainWindow* shown = ProgramWindows::shownWindowOfClass(w.windowClass);
        QVERIFY(shown != nullptr);
        shown->setGeometry(QRect(movedTo, shown->geometry().size()));
        shown->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(QPoint(PrefsModule::GetIntegerValue(leftKey, -1, false), PrefsModule::GetIntegerValue(topKey, -1, false)),
                 stored);
    }

    // Whatever a window stores at its close reaches the file in one
    // replacement, so a kill between two settings cannot leave half of them.
    void closingRewritesTheFileOnce_data()
    {
        QTest::addColumn<int>("window");
        for (int w = 0; w < int(std::size(kWindows)); ++w) {
            QTest::newRow(kWindows[w].name) << w;
        }
    }
    void closingRewritesTheFileOnce()
    {
        QFETCH(int, window);
        const WindowCase& w = kWindows[window];
        (AppHooks::hooks().*(w.opener))();
        QMainWindow* shown = ProgramWindows::shownWindowOfClass(w.windowClass);
        QVERIFY(shown != nullptr);
        shown->setGeometry(QRect(QPoint(321, 87), shown->geometry().size()));
        const int rewritesBefore = PrefsModule::rewriteCount();
        shown->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(PrefsModule::rewriteCount() - rewritesBefore, 1);
        // The file on disk holds the new place.
        PrefsModule::resetForTesting();
        PrefsModule::SetName(QStringLiteral("Quorvane X Preferences"), QStringLiteral("????"));
        QCOMPARE(PrefsModule::GetIntegerValue(QString::fromLatin1(w.keys->topKey), -1, false), 87);
        QCOMPARE(PrefsModule::GetIntegerValue(QString::fromLatin1(w.keys->leftKey), -1, false), 321);
    }

    // "Reset Quorvane..." chosen while the Sked Maker calculates: the Sked
    // Maker's close waits for the run, and once the run has ended the file
    // holds the default geometry and the Sked Maker stands at its default
    // place, as after a Reset made with no run.
    void resetDuringASkedRun()
    {
        qx::DialogTestDouble dialogs;
        dialogs.queueDialogAnswer(qx::DialogButton::Action);
        AppHooks::Hooks& hooks = AppHooks::hooks();
        hooks.getcallfile = nullptr;
        hooks.startIPCSockets = nullptr;
        hooks.showUpdateWindowModal = nullptr;
        // Start-up with no home station: Preferences (answered here), then the Sked Maker.
        G::gHomeLocator.clear();
        hooks.showPreferencesModal = [](bool) { G::gHomeLocator = QStringLiteral("FN20"); };
        PrefsModule::SetIntegerValue(QStringLiteral("SkedMakertop"), 120, false);
        PrefsModule::SetIntegerValue(QStringLiteral("SkedMakerleft"), 200, false);
        AppClass app;
        app.start();
        QTRY_VERIFY(SkedMakerWin::openInstance() != nullptr);
        SkedMakerWin* w = SkedMakerWin::openInstance();
        QCOMPARE(w->geometry().topLeft(), QPoint(200, 120));
        w->setGeometry(QRect(QPoint(300, 40), QSize(700, 450)));

        // The worked example over a year at 1-minute steps: a long run.
        skedtest::enterExample(w);
        skedtest::setDates(w, QDate(2000, 1, 1), QDate(2001, 1, 1));
        w->OneMinuteButton()->setChecked(true);
        // The Reset closes the window and asks for it again: the closing
        // window stays hidden while its close waits for the run, and goes
        // once the run ends; a fresh one takes its place.
        QPointer<SkedMakerWin> closing(w);
        bool resetDuringRun = false;
        bool hiddenAfterReset = false;
        skedtest::atFirstRows(w, [w, &resetDuringRun, &hiddenAfterReset] {
            QTimer::singleShot(0, w, [w, &resetDuringRun, &hiddenAfterReset] {
                resetDuringRun = w->isCalculating();
                Menu::instance().doCommand(QStringLiteral("HelpResetWindowDefaults"), nullptr);
                hiddenAfterReset = !w->isVisible() && SkedMakerWin::openInstance() == w;
            });
        });
        QTest::mouseClick(w->Calculate(), Qt::LeftButton);
        QVERIFY(resetDuringRun);
        QVERIFY(hiddenAfterReset);
        QCOMPARE(dialogs.dialogs().size(), 1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(closing.isNull());

        // The defaults, read back from the file.
        PrefsModule::resetForTesting();
        PrefsModule::SetName(QStringLiteral("Quorvane X Preferences"), QStringLiteral("????"));
        const int top = PrefsModule::GetIntegerValue(QStringLiteral("SkedMakertop"), -1, false);
        const int left = PrefsModule::GetIntegerValue(QStringLiteral("SkedMakerleft"), -1, false);
        const int width = PrefsModule::GetIntegerValue(QStringLiteral("SkedMakerwidth"), -1, false);
        const int height = PrefsModule::GetIntegerValue(QStringLiteral("SkedMakerheight"), -1, false);
        QCOMPARE(QRect(left, top, width, height), QRect(10, 50, 630, 400));
        QMainWindow* shown = ProgramWindows::shownWindowOfClass("SkedMakerWin");
        QVERIFY(shown != nullptr);
        QCOMPARE(shown->geometry().topLeft(), QPoint(10, 50));
        shown->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private:
    ProgramWindows windows_;
};

QXTEST_ISOLATED_MAIN(WindowPlacesTest)
#include "tst_windowplaces.moc"
