// The compact Moon Track window driven as a user and a tracker see it: its
// layout, the tick's read-outs and tracking lines read by a real local
// client, the TX-only and Noise Sources gates, the sequencer's beeps, keys,
// the check mark, drops, damaged settings and clock steps.
#include <QtTest>

#include <QAction>
#include <QDeadlineTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLocalSocket>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <cmath>
#include <limits>
#include <memory>

#include "StationArrays.h"
#include "AppHooks.h"
#include "Dialogs.h"
#include "Folders.h"
#include "GlobalsModule.h"
#include "Menu.h"
#include "MoonTrackHooks.h"
#include "MyIPCSocket.h"
#include "OwnTimers.h"
#include "PrefsModule.h"
#include "ReadoutFit.h"
#include "SmallRealtimeWin.h"
#include "SmallRealtimeWinLayout.h"
#include "Sound.h"
#include "TestEnvironment.h"
#include "TextColour.h"
#include "TrackerClient.h"
#include "TrackingHooks.h"
#include "UtcClock.h"
#include "WaitFor.h"

namespace G = GlobalsModule;

namespace {

using sockettest::kPeerTimeoutMs;
const QByteArray kClosingNotice("Quorvane Tracking Window Closed");
const QColor kNavy(0, 0, 128);
const QColor kGrey(128, 128, 128);
const QColor kRed(255, 0, 0);
const QColor kGreen(0, 255, 0);

QDateTime utc(int year, int month, int day, int hour, int minute, int second)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::UTC);
}

// The instant of the end-to-end worked example.
const QDateTime kNoon = utc(2000, 1, 1, 12, 0, 0);

// Each read-out's widest value, from the range of what it shows.
constexpr readoutfit::WidestReadout kWidestReadouts[] = {
    {"AzResult", "359.99°", "azimuth below 360"},
    {"ElResult", "-89.99°", "elevation down to -90"},
    {"UTCresult", "23:59:59", "the time"},
    {"DopplerHometext", "-160000Hz", "echo Doppler at 47 GHz, about 1 km/s over c"},
    {"Bandtext", "47088MHz Doppler", "the highest band"},
    {"StatusField", "TX", "TX or RX"},
    {"Stationtext", "WEST", "EAST or WEST"},
    {"Periodtext", "2.5 Mins", "the longest period name"},
};

}  // namespace

class SmallRealtimeWinTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> root_;
    std::unique_ptr<QTemporaryDir> sockets_;
    std::unique_ptr<TrackerClient> client_;
    QDateTime now_;
    int clockReads_ = 0;
    int preferencesShown_ = 0;
    bool preferencesCancelEnabled_ = false;

    // Opened as Window > Moon Track does; its ticks come from the test only.
    SmallRealtimeWin* open()
    {
        SmallRealtimeWin::showWindow();
        SmallRealtimeWin* w = SmallRealtimeWin::openInstance();
        qxtest::holdOwnTimers(w);
        return w;
    }
    // One tick at that instant (the timer's handler, called directly).
    void tickAt(SmallRealtimeWin* w, const QDateTime& at)
    {
        now_ = at;
        w->CalcTimer_Action();
    }
    void connectClient()
    {
        client_ = std::make_unique<TrackerClient>();
        client_->connectTo(G::Sock1);
    }
    // What the tracker reads, taken off the front of its stream.
    QByteArray take(qsizetype count) { return client_->take(count); }
    int linesTillQuiet(int atLeast) { return client_->linesTillQuiet(atLeast); }
    QByteArray rest() { return client_->rest(); }

private slots:
    void init()
    {
        root_ = std::make_unique<QTemporaryDir>();
        sockets_ = std::make_unique<QTemporaryDir>();
        qx::Folders::setRootsForTesting(root_->path(), root_->path(), root_->path());
        PrefsModule::resetForTesting();
        PrefsModule::SetName(QStringLiteral("Quorvane X Preferences"), QStringLiteral("????"));
        TrackingHooks::startIPCSockets(sockets_->path() + QStringLiteral("/s1"),
                                       sockets_->path() + QStringLiteral("/s2"));
        // Home 40 N 75 W, DX 52 N 5 E (longitudes West positive), 144 MHz,
        // lines every 15 s, 2-minute periods on the East side.
        G::gHomeLatitude = 40.0;
        G::gHomeLongitude = 75.0;
        G::gDXLatitude = 52.0;
        G::gDXLongitude = -5.0;
        G::gBand = 144;
        G::gTrackingInterval = 15;
        G::gPeriod = 2;
        G::gStation = QStringLiteral("EAST");
        G::gAudio = false;
        G::gTrackOnlyDuringTXPeriods = false;
        G::gAZELdat = false;
        G::gBigMoonTrackWin = true;
        Menu::instance().itemNamed(QStringLiteral("WindowNoiseSources")).setChecked(false);
        now_ = kNoon;
        clockReads_ = 0;
        qx::UtcClock::setForTesting([this] {
            ++clockReads_;
            return now_;
        });
        qx::Sound::setSilentForTesting(true);
        qx::Sound::resetCounters();
        preferencesShown_ = 0;
        AppHooks::resetForTesting();
        AppHooks::hooks().showPreferencesModal = [this](bool cancelEnabled) {
            ++preferencesShown_;
            preferencesCancelEnabled_ = cancelEnabled;
        };
    }
    void cleanup()
    {
        if (SmallRealtimeWin* w = SmallRealtimeWin::openInstance()) {
            w->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        client_.reset();
        TrackingHooks::stopIPCSockets();
        AppHooks::resetForTesting();
        qx::UtcClock::reset();
        PrefsModule::resetForTesting();
        qx::Folders::resetForTesting();
        sockets_.reset();
        root_.reset();
    }

    void layout_data()
    {
        QTest::addColumn<int>("row");
        for (std::size_t i = 0; i < std::size(SmallRealtimeWinLayout::kControls); ++i) {
            QTest::newRow(SmallRealtimeWinLayout::kControls[i].name) << int(i);
        }
    }
    void layout()
    {
        QFETCH(int, row);
        const qx::ControlRow& r = SmallRealtimeWinLayout::kControls[std::size_t(row)];
        SmallRealtimeWin* w = SmallRealtimeWin::instance();
        QObject* control = w->findChild<QObject*>(QString::fromLatin1(r.name));
        QVERIFY(control != nullptr);
        if (auto* widget = qobject_cast<QWidget*>(control)) {
            QWidget* content = w->centralWidget();
            QCOMPARE(QRect(widget->mapTo(content, QPoint(0, 0)), widget->size()), r.place());
            QVERIFY(widget->isEnabled() || QByteArray(r.name) == "DisclosureTriangle1");
        }
        if (auto* label = qobject_cast<QLabel*>(control)) {
            // A read-out may be smaller: fitted to its widest value (readoutsFit).
            if (readoutfit::isReadout(kWidestReadouts, r.name)) {
                QVERIFY(label->font().pixelSize() <= r.textSize);
            } else {
                QCOMPARE(label->font().pixelSize(), r.textSize);
            }
            QCOMPARE(label->font().bold(), r.isBold);
        }
    }

    // Every read-out shows its widest value whole in its label's place.
    void readoutsFit_data() { readoutfit::addRows(kWidestReadouts); }
    void readoutsFit() { readoutfit::verifyFits(SmallRealtimeWin::instance()); }

    // At its size, every read-out at its widest value: every text of the
    // window reads whole, and each group box's read-outs share one size.
    void textsReadWhole()
    {
        SmallRealtimeWin* w = SmallRealtimeWin::instance();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        readoutfit::verifyWholeWindow(w, kWidestReadouts);
    }

    // The window as laid out, before its first tick.
    void openedWindow()
    {
        SmallRealtimeWin* w = SmallRealtimeWin::instance();
        QCOMPARE(w->windowTitle(), QStringLiteral("Moon Track"));
        QCOMPARE(w->centralWidget()->size(), QSize(478, 211));
        QCOMPARE(w->minimumSize(), w->maximumSize());
        QVERIFY(!(w->windowFlags() & Qt::WindowMaximizeButtonHint));
        QCOMPARE(QByteArray(w->metaObject()->className()), QByteArray("SmallRealtimeWin"));
        QCOMPARE(w->geometry().topLeft(), QPoint(10, 50));
        QCOMPARE(PrefsModule::GetIntegerValue(QStringLiteral("Realtimetop"), 0, false), 50);
        QCOMPARE(PrefsModule::GetIntegerValue(QStringLiteral("Realtimeleft"), 0, false), 10);
        QCOMPARE(w->Bandtext()->text(), QString());
        QCOMPARE(w->StatusField()->text(), QString());
        QCOMPARE(w->DopplerHometext()->text(), QString());
        QCOMPARE(w->Stationtext()->text(), QStringLiteral("WEST"));
        QCOMPARE(w->Periodtext()->text(), QStringLiteral("2 Mins"));
        QCOMPARE(w->titletext()->text(), QStringLiteral("Quorvane X"));
        QCOMPARE(qx::textColour(w->titletext()), QColor(51, 54, 255));
        QCOMPARE(qx::textColour(w->UTCresult()), QColor(0, 0, 255));
        QCOMPARE(qx::textColour(w->AzResult()), QColor(204, 204, 204));
        QVERIFY(w->AzResult()->font().italic() && w->AzResult()->font().bold());
        QCOMPARE(w->DopplerHometext()->toolTip(), QStringLiteral("Doppler Shift of your Moon Echo"));
        QCOMPARE(w->DisclosureTriangle1()->toolTip(), QStringLiteral("Expand Window to show full details"));
        QVERIFY(!w->DisclosureTriangle1()->isEnabled());  // until the large form is there
        QCOMPARE(w->GroupBox4()->title(), QStringLiteral("Azimuth"));
        QCOMPARE(w->GroupBox5()->title(), QStringLiteral("Elevation"));
        QCOMPARE(w->GroupBox9()->title(), QStringLiteral("UTC"));
        QCOMPARE(w->StaticText1()->text(), QStringLiteral("More Detail"));
        QCOMPARE(w->PushButton1()->text(), QStringLiteral("Preferences"));
        QCOMPARE(w->CalcTimer()->interval(), 500);
        QVERIFY(w->CalcTimer()->isActive());
    }

    // 2000-01-01 12:00:00 UTC, home 40 N 75 W, DX 52 N 5 E, 144 MHz, interval
    // 15, 2-minute periods, EAST: the values of the end-to-end worked example.
    void endToEnd()
    {
        connectClient();
        SmallRealtimeWin* w = open();
        tickAt(w, kNoon);
        QCOMPARE(w->UTCresult()->text(), QStringLiteral("12:00:00"));
        QCOMPARE(w->AzResult()->text(), QStringLiteral("159.03°"));
        QCOMPARE(w->ElResult()->text(), QStringLiteral("+35.99°"));
        QCOMPARE(qx::textColour(w->AzResult()), kNavy);
        QCOMPARE(qx::textColour(w->ElResult()), kNavy);
        QCOMPARE(w->Bandtext()->text(), QStringLiteral("144MHz Doppler"));
        QCOMPARE(w->Stationtext()->text(), QStringLiteral("EAST"));
        QCOMPARE(w->Periodtext()->text(), QStringLiteral("2 Mins"));
        QCOMPARE(w->StatusField()->text(), QStringLiteral("TX"));
        QCOMPARE(qx::textColour(w->StatusField()), kRed);
        QCOMPARE(w->DopplerHometext()->text(), QString());
        // The immediate line, then the scheduled one of second 0.
        const QByteArray noonLine("12:00:00,159.03,35.99,Moon,*18");
        QCOMPARE(take(2 * noonLine.size()), noonLine + noonLine);

        // The second tick of that second: the second scheduled line, no Doppler yet.
        tickAt(w, kNoon);
        QCOMPARE(take(noonLine.size()), noonLine);
        QCOMPARE(w->DopplerHometext()->text(), QString());

        // From the unrounded elevations; the rounded ones would give -31 Hz.
        tickAt(w, kNoon.addSecs(1));
        QCOMPARE(w->DopplerHometext()->text(), QStringLiteral("+62Hz"));
        QCOMPARE(rest(), QByteArray());

        tickAt(w, kNoon.addSecs(15));
        const QByteArray quarterLine("12:00:15,159.11,36.01,Moon,*1D");
        QCOMPARE(take(quarterLine.size()), quarterLine);

        // Closing: the notice, the check mark gone, the flags.
        w->close();
        QVERIFY(!w->CalcTimer()->isActive());
        QCOMPARE(take(kClosingNotice.size()), kClosingNotice);
        QVERIFY(!Menu::instance().itemNamed(QStringLiteral("WindowMoonTrack")).isChecked());
        QVERIFY(!G::gSmallRealtimeWinOpen);
        QVERIFY(!G::gBigMoonTrackWin);
    }

    void checkMarkAndFlags()
    {
        SmallRealtimeWin* w = open();
        QVERIFY(Menu::instance().itemNamed(QStringLiteral("WindowMoonTrack")).isChecked());
        QVERIFY(G::gSmallRealtimeWinOpen);
        QVERIFY(!G::gBigMoonTrackWin);
        QCOMPARE(SmallRealtimeWin::instance(), w);  // one window at most
        // A window moved to the top edge keeps the stored position.
        w->setGeometry(300, 0, w->width(), w->height());
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(SmallRealtimeWin::openInstance(), nullptr);
        QCOMPARE(PrefsModule::GetIntegerValue(QStringLiteral("Realtimetop"), 0, false), 50);
        QCOMPARE(PrefsModule::GetIntegerValue(QStringLiteral("Realtimeleft"), 0, false), 10);
        // Opened again where it was stored; moved, then closed: stored.
        w = open();
        QCOMPARE(w->geometry().topLeft(), QPoint(10, 50));
        w->setGeometry(120, 80, w->width(), w->height());
        w->close();
        QCOMPARE(PrefsModule::GetIntegerValue(QStringLiteral("Realtimetop"), 0, false), 80);
        QCOMPARE(PrefsModule::GetIntegerValue(QStringLiteral("Realtimeleft"), 0, false), 120);
    }

    void activationRestartsTimer()
    {
        SmallRealtimeWin* w = open();
        w->CalcTimer()->stop();
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(w, &activate);
        QVERIFY(w->CalcTimer()->isActive());
    }

    void preferencesButtonAndReturn()
    {
        SmallRealtimeWin* w = open();
        QTest::mouseClick(w->PushButton1(), Qt::LeftButton);
        QCOMPARE(preferencesShown_, 1);
        QVERIFY(preferencesCancelEnabled_);
        QTest::keyClick(w, Qt::Key_Return);
        QCOMPARE(preferencesShown_, 2);
        QTest::keyClick(w, Qt::Key_Enter);
        QCOMPARE(preferencesShown_, 3);
        QTest::keyClick(w, Qt::Key_Space);
        QCOMPARE(preferencesShown_, 3);
        QCOMPARE(w->PushButton1()->focusPolicy(), Qt::TabFocus);  // a tab stop a click does not focus
    }

    // Tab and Shift+Tab reach the "Preferences" button and the triangle in
    // turn; Space presses the focused one, and so does Return (the triangle
    // takes it from the default button while it has the focus).
    void keysReachTheButtons_data()
    {
        QTest::addColumn<QString>("stop");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("backwards");
        QTest::addColumn<int>("preferences");  // times the Preferences dialog was asked for
        QTest::addColumn<int>("switches");     // times the large form was opened
        const struct {
            const char* name;
            const char* stop;
            Qt::Key key;
            bool backwards;
            int preferences;
            int switches;
        } cases[] = {
            {"Space on Preferences", "PushButton1", Qt::Key_Space, false, 1, 0},
            {"Return on Preferences", "PushButton1", Qt::Key_Return, false, 1, 0},
            {"Space on the triangle", "DisclosureTriangle1", Qt::Key_Space, false, 0, 1},
            {"Return on the triangle", "DisclosureTriangle1", Qt::Key_Return, false, 0, 1},
            {"Enter on the triangle", "DisclosureTriangle1", Qt::Key_Enter, false, 0, 1},
            {"Space on the triangle by Shift+Tab", "DisclosureTriangle1", Qt::Key_Space, true, 0, 1},
            {"Return on Preferences by Shift+Tab", "PushButton1", Qt::Key_Return, true, 1, 0},
        };
        for (const auto& c : cases) {
            QTest::newRow(c.name) << QString::fromLatin1(c.stop) << int(c.key) << c.backwards << c.preferences
                                  << c.switches;
        }
    }
    void keysReachTheButtons()
    {
        QFETCH(QString, stop);
        QFETCH(int, key);
        QFETCH(bool, backwards);
        QFETCH(int, preferences);
        QFETCH(int, switches);
        int opened = 0;
        SmallRealtimeWin::setLargeFormOpener([&opened] { ++opened; });
        SmallRealtimeWin* w = open();
        QVERIFY(QTest::qWaitForWindowActive(w));
        auto* target = w->findChild<QWidget*>(stop);
        QVERIFY(target != nullptr);
        // Round the stops until the one asked for has the focus, by keys only.
        for (int i = 0; i < 3 && QApplication::focusWidget() != target; ++i) {
            QWidget* at = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : w;
            QTest::keyClick(at, Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
        }
        QCOMPARE(QApplication::focusWidget(), target);
        QTest::keyClick(target, Qt::Key(key));
        SmallRealtimeWin::setLargeFormOpener(nullptr);
        QCOMPARE(preferencesShown_, preferences);
        QCOMPARE(opened, switches);
        QCOMPARE(G::gSmallRealtimeWinOpen, switches == 0);  // the triangle closes its own form
        Menu::instance().itemNamed(QStringLiteral("WindowMoonTrack")).setChecked(false);
    }

    void drop_data()
    {
        QTest::addColumn<QString>("text");  // dropped text
        QTest::addColumn<bool>("file");     // a file named text: its address is its text
        QTest::addColumn<bool>("found");
        QTest::newRow("a listed call, lower case, trailing blanks") << QStringLiteral("qx1ab  ") << false << true;
        QTest::newRow("a call not in the list") << QStringLiteral("QX7XX") << false << false;
        QTest::newRow("leading blank") << QStringLiteral(" QX1AB") << false << false;
        QTest::newRow("empty text") << QString() << false << false;
        QTest::newRow("a file named like a listed call") << QStringLiteral("QX1AB") << true << false;
    }
    void drop()
    {
        QFETCH(QString, text);
        QFETCH(bool, file);
        QFETCH(bool, found);
        qxtest::resetStationArrays(5);
        G::gcallsign[2] = QStringLiteral("QX1AB");
        G::glatitude[2] = 51.5;
        G::glongitude[2] = -1.0;
        G::gEMEflag[2] = true;
        G::gFirstName[2] = QStringLiteral("Ann");
        G::gDXCallsign = QStringLiteral("QX9ZZ");
        G::gDXfirstname = QStringLiteral("Bob");
        G::gDXEME = QString();
        SmallRealtimeWin* w = open();
        QVERIFY(w->acceptDrops());
        QMimeData mime;
        if (file) {
            mime.setUrls({QUrl::fromLocalFile(root_->path() + QLatin1Char('/') + text)});
        } else {
            mime.setText(text);
        }
        const QPoint at(200, 100);
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &drop);
        if (found) {
            QCOMPARE(G::gDXCallsign, QStringLiteral("QX1AB"));
            QCOMPARE(G::gDXLatitude, 51.5);
            QCOMPARE(G::gDXfirstname, QStringLiteral("Ann"));
            QCOMPARE(G::gDXEME, QStringLiteral("EME"));
            QCOMPARE(qx::Sound::beepCount(), 0);
        } else {
            QCOMPARE(G::gDXCallsign, QStringLiteral("QX9ZZ"));
            QCOMPARE(G::gDXfirstname, QStringLiteral("Bob"));
            QCOMPARE(qx::Sound::beepCount(), 1);
        }
    }

    // TX-only with 1-minute periods, interval 60, EAST: the first tick at
    // second 0 of an odd minute still sees TX and sends; the second does not;
    // the first tick of the next TX period still sees RX.
    void txOnlyGate()
    {
        G::gPeriod = 1;
        G::gTrackingInterval = 60;
        G::gTrackOnlyDuringTXPeriods = true;
        connectClient();
        SmallRealtimeWin* w = open();
        tickAt(w, utc(2000, 1, 1, 12, 0, 59));  // the status was emptied at opening: immediate line
        QCOMPARE(linesTillQuiet(1), 1);
        QCOMPARE(w->StatusField()->text(), QStringLiteral("TX"));
        tickAt(w, utc(2000, 1, 1, 12, 1, 0));
        QCOMPARE(linesTillQuiet(1), 1);
        QCOMPARE(w->StatusField()->text(), QStringLiteral("RX"));
        QCOMPARE(qx::textColour(w->StatusField()), kGreen);
        tickAt(w, utc(2000, 1, 1, 12, 1, 0));
        QCOMPARE(linesTillQuiet(0), 0);
        // A client connecting (on the other socket) in RX waits for TX.
        QLocalSocket second;
        second.connectToServer(G::Sock2->path());
        QVERIFY(second.waitForConnected(kPeerTimeoutMs));
        QX_TRY_VERIFY(G::Sock2->gSendIPCDataNow, kPeerTimeoutMs);
        tickAt(w, utc(2000, 1, 1, 12, 1, 30));
        QCOMPARE(linesTillQuiet(0), 0);
        QVERIFY(G::Sock2->gSendIPCDataNow);
        tickAt(w, utc(2000, 1, 1, 12, 2, 0));  // first tick of TX still sees RX
        QCOMPARE(linesTillQuiet(0), 0);
        tickAt(w, utc(2000, 1, 1, 12, 2, 0));  // owed immediate line, then second 0's
        QCOMPARE(linesTillQuiet(2), 2);
        QVERIFY(!G::Sock2->gSendIPCDataNow);
    }

    void noiseSourcesGate()
    {
        connectClient();
        SmallRealtimeWin* w = open();
        QAction& noise = Menu::instance().itemNamed(QStringLiteral("WindowNoiseSources"));
        noise.setChecked(true);
        tickAt(w, kNoon);
        tickAt(w, kNoon.addSecs(15));
        QCOMPARE(linesTillQuiet(0), 0);
        QVERIFY(G::Sock1->gSendIPCDataNow);  // left for the Noise Source Track window
        noise.setChecked(false);
        tickAt(w, kNoon.addSecs(16));  // immediate only: second 15 was seen, gated
        QCOMPARE(linesTillQuiet(1), 1);
    }

    void sequencerBeeps()
    {
        G::gAudio = true;
        G::gPeriod = 25;
        SmallRealtimeWin* w = open();
        tickAt(w, utc(2000, 1, 1, 12, 9, 59));  // first tick: RX, one beep
        QCOMPARE(qx::Sound::beepCount(), 1);
        tickAt(w, utc(2000, 1, 1, 12, 9, 59));
        tickAt(w, utc(2000, 1, 1, 12, 10, 0));  // still RX
        QCOMPARE(qx::Sound::beepCount(), 1);
        tickAt(w, utc(2000, 1, 1, 12, 12, 30));  // TX: two beeps
        QCOMPARE(qx::Sound::beepCount(), 3);
        QCOMPARE(w->Periodtext()->text(), QStringLiteral("2.5 Mins"));
        G::gAudio = false;
        tickAt(w, utc(2000, 1, 1, 12, 15, 0));  // RX, silently
        QCOMPARE(qx::Sound::beepCount(), 3);
        QCOMPARE(w->StatusField()->text(), QStringLiteral("RX"));
    }

    // Grey below the horizon; the Doppler keeps its figure over clock steps
    // and takes the rate per second again one second after a new baseline.
    void clockStepsAndHorizon()
    {
        SmallRealtimeWin* w = open();
        tickAt(w, utc(1999, 12, 31, 23, 59, 59));
        tickAt(w, utc(2000, 1, 1, 0, 0, 0));
        QCOMPARE(w->UTCresult()->text(), QStringLiteral("00:00:00"));
        const QString figure = w->DopplerHometext()->text();
        QVERIFY(figure.endsWith(QStringLiteral("Hz")));
        // At midnight the Moon (near last quarter) is below the horizon at 40 N 75 W.
        QVERIFY(w->ElResult()->text().startsWith(QLatin1Char('-')));
        QCOMPARE(qx::textColour(w->ElResult()), kGrey);
        QCOMPARE(qx::textColour(w->AzResult()), kGrey);
        tickAt(w, utc(1999, 12, 31, 23, 0, 0));  // step back an hour
        QCOMPARE(w->DopplerHometext()->text(), figure);
        tickAt(w, utc(2000, 1, 1, 23, 0, 0));  // jump of a day
        QCOMPARE(w->DopplerHometext()->text(), figure);
        tickAt(w, utc(2000, 1, 1, 23, 0, 3));  // three seconds on: the rate per second
        const QString later = w->DopplerHometext()->text();
        QVERIFY(later != figure);
        tickAt(w, utc(2000, 1, 1, 23, 0, 4));
        const int perSecond = w->DopplerHometext()->text().chopped(2).toInt();
        QVERIFY2(std::abs(later.chopped(2).toInt() - perSecond) <= 2, qPrintable(later));
    }

    // Settings a damaged file can hold: figures, no undefined behaviour.
    void damagedSettings_data()
    {
        QTest::addColumn<int>("band");
        QTest::addColumn<int>("interval");
        QTest::addColumn<int>("period");
        QTest::addColumn<QString>("station");
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        QTest::addColumn<QString>("bandText");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double huge = std::numeric_limits<double>::max();
        QTest::newRow("band 0") << 0 << 15 << 2 << QStringLiteral("EAST") << 40.0 << 75.0 << QStringLiteral("0MHz Doppler");
        QTest::newRow("band -144") << -144 << 15 << 2 << QStringLiteral("EAST") << 40.0 << 75.0 << QStringLiteral("-144MHz Doppler");
        QTest::newRow("largest band") << 2147483647 << 15 << 2 << QStringLiteral("EAST") << 40.0 << 75.0
                                      << QStringLiteral("2147483647MHz Doppler");
        QTest::newRow("interval 7, period 3, station empty") << 144 << 7 << 3 << QStringLiteral("") << 40.0 << 75.0
                                                             << QStringLiteral("144MHz Doppler");
        QTest::newRow("interval -15, station east") << 144 << -15 << 25 << QStringLiteral("east") << 40.0 << 75.0
                                                    << QStringLiteral("144MHz Doppler");
        QTest::newRow("latitude 200") << 144 << 15 << 2 << QStringLiteral("EAST") << 200.0 << 75.0 << QStringLiteral("144MHz Doppler");
        QTest::newRow("longitude the largest Double") << 144 << 15 << 2 << QStringLiteral("EAST") << 40.0 << huge
                                                      << QStringLiteral("144MHz Doppler");
        QTest::newRow("position not a number") << 144 << 15 << 2 << QStringLiteral("EAST") << nan << nan << QStringLiteral("144MHz Doppler");
    }
    void damagedSettings()
    {
        QFETCH(int, band);
        QFETCH(int, interval);
        QFETCH(int, period);
        QFETCH(QString, station);
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        QFETCH(QString, bandText);
        G::gBand = band;
        G::gTrackingInterval = interval;
        G::gPeriod = period;
        G::gStation = station;
        G::gHomeLatitude = latitude;
        G::gHomeLongitude = longitude;
        G::gDXLatitude = latitude;
        G::gDXLongitude = longitude;
        connectClient();
        SmallRealtimeWin* w = open();
        tickAt(w, kNoon);
        tickAt(w, kNoon.addSecs(1));
        QCOMPARE(w->Bandtext()->text(), bandText);
        QCOMPARE(w->UTCresult()->text(), QStringLiteral("12:00:01"));
        QVERIFY(!w->AzResult()->text().isEmpty());
        QVERIFY(!w->ElResult()->text().isEmpty());
        QVERIFY(w->StatusField()->text() == QLatin1String("TX") || w->StatusField()->text() == QLatin1String("RX"));
        QVERIFY(linesTillQuiet(1) >= 1);  // the immediate line whatever the interval
    }

    // A tick that starts while another runs (for example from inside the
    // message box of a failing AZEL.DAT write) returns at once.
    void ticksNeverOverlap()
    {
        SmallRealtimeWin* w = open();
        bool nested = false;
        qx::UtcClock::setForTesting([&] {
            ++clockReads_;
            if (!nested) {
                nested = true;
                w->CalcTimer_Action();
            }
            return now_;
        });
        connectClient();
        clockReads_ = 0;
        tickAt(w, kNoon);
        QCOMPARE(clockReads_, 1);
        QCOMPARE(linesTillQuiet(2), 2);
    }

    // The triangle switches to the large form once one is there: the opener
    // runs, the window closes with its notice and leaves the check mark.
    void switchToLargeForm()
    {
        int opened = 0;
        SmallRealtimeWin::setLargeFormOpener([&opened] { ++opened; });
        connectClient();
        SmallRealtimeWin* w = open();
        QVERIFY(w->DisclosureTriangle1()->isEnabled());
        QCOMPARE(w->DisclosureTriangle1()->focusPolicy(), Qt::TabFocus);  // a click does not focus it
        w->setGeometry(40, 70, w->width(), w->height());
        QTest::mouseClick(w->DisclosureTriangle1(), Qt::LeftButton);
        SmallRealtimeWin::setLargeFormOpener(nullptr);
        QCOMPARE(opened, 1);
        QVERIFY(!G::gSmallRealtimeWinOpen);
        QVERIFY(Menu::instance().itemNamed(QStringLiteral("WindowMoonTrack")).isChecked());
        QCOMPARE(take(kClosingNotice.size()), kClosingNotice);
        QCOMPARE(PrefsModule::GetIntegerValue(QStringLiteral("Realtimetop"), 0, false), 70);
        QCOMPARE(PrefsModule::GetIntegerValue(QStringLiteral("Realtimeleft"), 0, false), 40);
        QCOMPARE(SmallRealtimeWin::openInstance(), nullptr);
        Menu::instance().itemNamed(QStringLiteral("WindowMoonTrack")).setChecked(false);
    }

    // Window > Moon Track opens the compact form while it is the stored one;
    // the hooks also give its triangle the large form.
    void openersFromHooks()
    {
        AppHooks::Hooks hooks;
        registerMoonTrackHooks(hooks);
        QVERIFY(hooks.showMoonTrackCompact && hooks.showMoonTrackLarge);
        hooks.showMoonTrackCompact();
        QVERIFY(SmallRealtimeWin::openInstance()->DisclosureTriangle1()->isEnabled());
        SmallRealtimeWin::setLargeFormOpener(nullptr);
        QVERIFY(SmallRealtimeWin::openInstance() != nullptr);
        QVERIFY(SmallRealtimeWin::openInstance()->isVisible());
    }
};

QXTEST_ISOLATED_MAIN(SmallRealtimeWinTest)
#include "tst_smallrealtimewin.moc"
