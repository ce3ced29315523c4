// The large Moon Track window driven as a user and a tracker see it: its
// layout, the state after Open, the tick's read-outs at a known instant with
// tracking lines read by a real local client, the Doppler and spreading, the
// polarisation advice, the switch to the compact form and back, the drop,
// its keys, the Spreading box, a sked calculation's pause, missing pictures
// and bad input.
#include <QtTest>

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocalSocket>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include <cmath>
#include <limits>
#include <memory>

#include "StationArrays.h"
#include "AppHooks.h"
#include "AstroInitialise.h"
#include "ClippedTexts.h"
#include "Folders.h"
#include "GlobalsModule.h"
#include "Menu.h"
#include "MoonTrackHooks.h"
#include "MyIPCSocket.h"
#include "ObjectPosition.h"
#include "OwnTimers.h"
#include "PictureCanvas.h"
#include "PrefsModule.h"
#include "ReadoutFit.h"
#include "RealtimeWin.h"
#include "RealtimeWinLayout.h"
#include "Resources.h"
#include "SmallRealtimeWin.h"
#include "Sound.h"
#include "StationListParser.h"
#include "TestEnvironment.h"
#include "TextColour.h"
#include "TrackerClient.h"
#include "TrackingHooks.h"
#include "UtcClock.h"
#include "pathlossbar.h"

namespace G = GlobalsModule;

namespace {

const QColor kNavy(0, 0, 128);
const QColor kGrey(128, 128, 128);
const QColor kRed(255, 0, 0);
const QString kSpreadHelp = QStringLiteral(
    "Maximum spectral broadening due to the total topocentric libration of the Moon for the Home and DX station.");

QDateTime utc(int year, int month, int day, int hour, int minute, int second)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::UTC);
}

// The instant of the end-to-end worked example.
const QDateTime kNoon = utc(2000, 1, 1, 12, 0, 0);

QAction& menuItem(const char* name)
{
    return Menu::instance().itemNamed(QString::fromLatin1(name));
}

// Each read-out's widest value, from the range of what it shows and the
// format the tick gives it.
constexpr readoutfit::WidestReadout kWidestReadouts[] = {
    {"GHAtext", "359.9°", "hour angle below 360, one decimal"},
    {"DecText", "-89.9°", "declination down to -90, signed, one decimal"},
    {"GHAtopotext", "359.99°", "hour angle below 360, two decimals"},
    {"DecTopoText", "-89.99°", "declination down to -90, signed, two decimals"},
    {"LHAtopotext", "359.99°", "hour angle below 360, two decimals"},
    {"RangeText", "406720 Km", "the Moon's greatest distance, six digits"},
    {"AzResult", "359.99°", "azimuth below 360"},
    {"ElResult", "-89.99°", "elevation down to -90"},
    {"UTCresult", "23:59:59", "the time"},
    {"AzDXtext", "359.99°", "DX azimuth below 360"},
    {"ELDXtext", "-89.99°", "DX elevation down to -90"},
    {"Agetext", "New Moon!", "the one text it shows"},
    {"per", "29", "whole days since perigee, 0 to 29"},
    {"Temp", "99999°K", "sky temperature, about 52000 K at 50 MHz"},
    {"dBLosstext", "(9.99dB)", "path-loss increase, about 2.3 dB at apogee"},
    {"DGRtext", "99.99dB", "degradation, near 16 dB at 50 MHz"},
    {"MNRdBtext", "25dB", "MNR, 0 to 25 dB"},
    {"TotalPoltext", "-90°", "polarisation offset, -90 to 90"},
    {"DopplerHometext", "-160000Hz", "echo Doppler at 47 GHz, about 1 km/s over c"},
    {"DopplerDX", "-160000Hz", "DX Doppler at 47 GHz"},
    {"SpreadingText", "9999.99 Hz", "spread, two decimals below 1296 MHz"},
    {"Homelattext", "-89.99", "latitude"},
    {"HomeLonText", "-179.99", "longitude"},
    {"DXLatText", "-89.99", "latitude"},
    {"DXLonText", "-179.99", "longitude"},
    {"TXPoltext", "-1179.999", "a sign, seven significant digits and a point, as numbers are written"},
    {"TX", "H", "H or V"},
    {"Bandtext", "47088MHz Doppler", "the highest band"},
    {"HomeLocator", "MM99WW", "a six-character locator of wide letters"},
    {"DXLocator", "MM99WW", "a six-character locator of wide letters"},
    {"DateText", "Wed, 28 Sep 2000", "a date of wide letters"},
    {"StatusField", "TX", "TX or RX"},
    {"Stationtext", "WEST", "EAST or WEST"},
    {"Periodtext", "2.5 Mins", "the longest period name"},
};

}  // namespace

class RealtimeWinTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> root_;
    std::unique_ptr<QTemporaryDir> sockets_;
    std::unique_ptr<TrackerClient> client_;
    QDateTime now_;
    int preferencesShown_ = 0;

    // Preferences in the temporary folder; pictures from the source tree
    // or, with shippedPictures false, from an empty program folder.
    void useFolders(bool shippedPictures)
    {
        Resources::resetForTesting();
        qx::Folders::setRootsForTesting(root_->path(), shippedPictures ? QStringLiteral(QX_SOURCE_DIR) : root_->path(),
                                        root_->path());
    }
    // Opened as Window > Moon Track does; its ticks come from the test only.
    RealtimeWin* open()
    {
        RealtimeWin::showWindow();
        RealtimeWin* w = RealtimeWin::openInstance();
        qxtest::holdOwnTimers(w);
        return w;
    }
    // A text dragged over target and dropped at a point of it; answers
    // whether the drag was taken.
    static bool dropTextOn(QWidget* target, const QString& text, QPoint at)
    {
        QMimeData mime;
        mime.setText(text);
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        QDropEvent dropped(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &dropped);
        return enter.isAccepted();
    }
    // One tick at that instant (the timer's handler, called directly).
    void tickAt(RealtimeWin* w, const QDateTime& at)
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
    QByteArray takeLine() { return client_->takeLine(); }
    int linesTillQuiet(int atLeast) { return client_->linesTillQuiet(atLeast); }
    QByteArray rest() { return client_->rest(); }
    static void closeAll()
    {
        if (RealtimeWin* w = RealtimeWin::openInstance()) {
            w->close();
        }
        if (SmallRealtimeWin* w = SmallRealtimeWin::openInstance()) {
            w->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private slots:
    void initTestCase() { AstroInitialise::initialise(); }

    void init()
    {
        root_ = std::make_unique<QTemporaryDir>();
        sockets_ = std::make_unique<QTemporaryDir>();
        useFolders(true);
        PrefsModule::resetForTesting();
        PrefsModule::SetName(QStringLiteral("Quorvane X Preferences"), QStringLiteral("????"));
        TrackingHooks::startIPCSockets(sockets_->path() + QStringLiteral("/s1"),
                                       sockets_->path() + QStringLiteral("/s2"));
        // Home 40 N 75 W, DX 52 N 5 E (longitudes West positive), 144 MHz,
        // beamwidth 16, lines every 15 s, 2-minute periods on the East side.
        G::gHomeLatitude = 40.0;
        G::gHomeLongitude = 75.0;
        G::gHomeLocator = QStringLiteral("FN20aa");
        G::gDXLatitude = 52.0;
        G::gDXLongitude = -5.0;
        G::gDXCallsign = QStringLiteral("QX9ZZ");
        G::gDxLocator = QStringLiteral("JO02mx");
        G::gDXinfo = QStringLiteral("Big dish");
        G::gDXState = QStringLiteral("Essex");
        G::gDXfirstname = QStringLiteral("Bob");
        G::gDXemail = QStringLiteral("bob@example.org");
        G::gDXEME = QStringLiteral("EME");
        G::gDXUpdate = QStringLiteral("2000");
        G::gBand = 144;
        G::gBeamwidth = 16.0;
        G::gTrackingInterval = 15;
        G::gPeriod = 2;
        G::gStation = QStringLiteral("EAST");
        G::gAudio = false;
        G::gTrackOnlyDuringTXPeriods = false;
        G::gAZELdat = false;
        G::gBigMoonTrackWin = false;
        G::gPauseRealtimeSpread = false;
        ObjectPosition::gLibCalc = false;
        menuItem("WindowNoiseSources").setChecked(false);
        menuItem("WindowMoonTrack").setChecked(false);
        now_ = kNoon;
        qx::UtcClock::setForTesting([this] { return now_; });
        qx::Sound::setSilentForTesting(true);
        qx::Sound::resetCounters();
        preferencesShown_ = 0;
        AppHooks::resetForTesting();
        registerMoonTrackHooks(AppHooks::hooks());
        AppHooks::hooks().showPreferencesModal = [this](bool) { ++preferencesShown_; };
    }
    void cleanup()
    {
        closeAll();
        client_.reset();
        TrackingHooks::stopIPCSockets();
        AppHooks::resetForTesting();
        SmallRealtimeWin::setLargeFormOpener(nullptr);
        qx::UtcClock::reset();
        PrefsModule::resetForTesting();
        Resources::resetForTesting();
        qx::Folders::resetForTesting();
        ObjectPosition::gLibCalc = false;
        G::gPauseRealtimeSpread = false;
        sockets_.reset();
        root_.reset();
    }

    // Every control of the layout: place, font, help tag, text after Open.
    void layout_data()
    {
        QTest::addColumn<int>("row");
        for (std::size_t i = 0; i < std::size(RealtimeWinLayout::kControls); ++i) {
            QTest::newRow(RealtimeWinLayout::kControls[i].name) << int(i);
        }
    }
    void layout()
    {
        QFETCH(int, row);
        const qx::ControlRow& r = RealtimeWinLayout::kControls[std::size_t(row)];
        RealtimeWin* w = RealtimeWin::instance();
        QObject* control = w->findChild<QObject*>(QString::fromLatin1(r.name));
        QVERIFY(control != nullptr);
        if (r.parent[0] != '\0') {
            QCOMPARE(control->parent()->objectName(), QString::fromLatin1(r.parent));
        }
        auto* widget = qobject_cast<QWidget*>(control);
        if (widget == nullptr) {
            return;  // the timer
        }
        QCOMPARE(QRect(widget->mapTo(w->centralWidget(), QPoint(0, 0)), widget->size()), r.place());
        QVERIFY(widget->isEnabled());
        QCOMPARE(widget->toolTip(), QString::fromUtf8(r.helpTag));
        if (auto* label = qobject_cast<QLabel*>(control)) {
            // A read-out may be smaller: fitted to its widest value (readoutsFit).
            if (readoutfit::isReadout(kWidestReadouts, r.name)) {
                QVERIFY(label->font().pixelSize() <= r.textSize);
            } else {
                // The table's size, or a smaller one where the caption would not fit.
                QVERIFY(qxtest::keepsOrFitsSize(label, QString::fromUtf8(r.text), r.textSize));
            }
            QCOMPARE(label->font().bold(), r.isBold);
            bool emptied = false;
            for (const char* name : RealtimeWinLayout::kEmptiedAtOpen) {
                emptied = emptied || QByteArray(name) == r.name;
            }
            // Emptied at Open, or as created until the first tick.
            QCOMPARE(label->text(), emptied ? QString() : QString::fromUtf8(r.text));
        }
    }

    // Every read-out shows its widest value whole in its label's place.
    void readoutsFit_data() { readoutfit::addRows(kWidestReadouts); }
    void readoutsFit() { readoutfit::verifyFits(RealtimeWin::instance()); }

    // At its size, every read-out at its widest value: every text of the
    // window reads whole, and each group box's read-outs share one size.
    void textsReadWhole()
    {
        RealtimeWin* w = RealtimeWin::instance();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        readoutfit::verifyWholeWindow(w, kWidestReadouts);
    }

    // The station's texts, however long, read whole or cut at their end in
    // their labels' places and fonts. Shown texts worked by hand: the
    // fixed-pitch face's letters are 0.6 em, 7.2 px at 12 px, and "…" is one
    // of them, so 49 px hold six (43.2 px; seven need 50.4), 85 px eleven.
    void stationTexts_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");  // empty: any start that fits
        const int bound = int(qx::stations::kMaxFieldBytes);
        const struct {
            const char* name;
            const char* label;
            QString text;
            QString shown;
        } cases[] = {
            {"state that fits", "DxState", QStringLiteral("Kent"), QStringLiteral("Kent")},
            {"state of six letters fills the place", "DxState", QStringLiteral("Sikkim"), QStringLiteral("Sikkim")},
            {"state one letter too long", "DxState", QStringLiteral("Karnataka"), QStringLiteral("Karna…")},
            {"state of three words", "DxState", QStringLiteral("Queen Maud Land"), QStringLiteral("Queen…")},
            {"state of two-byte letters to the bound", "DxState", qxtest::longText(QStringLiteral("Ålesund "), bound),
             QStringLiteral("Ålesu…")},
            {"state of letters with combining marks", "DxState",
             qxtest::longText(QStringLiteral("A\u030Alesund "), bound), QStringLiteral("A\u030Alesu…")},
            {"first name to the bound", "DXname", qxtest::longText(QStringLiteral("Maximilian "), bound),
             QStringLiteral("Maximilian…")},
            {"information to the bound", "DXStatinfotext",
             qxtest::longText(QStringLiteral("4 x 17 el yagis, élévation 1 kW, "), bound), QString()},
            {"call sign to the bound", "DXCallsign", qxtest::longText(QStringLiteral("QX9WWW/"), bound), QString()},
            {"home locator to the bound", "HomeLocator", qxtest::longText(QStringLiteral("MM99WW"), bound), QString()},
            {"DX locator to the bound", "DXLocator", qxtest::longText(QStringLiteral("MM99WW"), bound), QString()},
        };
        for (const auto& c : cases) {
            QTest::newRow(c.name) << QString::fromLatin1(c.label) << c.text << c.shown;
        }
    }
    void stationTexts()
    {
        QFETCH(QString, label);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        const std::map<QString, QString*> globals = {
            {QStringLiteral("DxState"), &G::gDXState},       {QStringLiteral("DXname"), &G::gDXfirstname},
            {QStringLiteral("DXStatinfotext"), &G::gDXinfo}, {QStringLiteral("DXCallsign"), &G::gDXCallsign},
            {QStringLiteral("HomeLocator"), &G::gHomeLocator}, {QStringLiteral("DXLocator"), &G::gDxLocator},
        };
        *globals.at(label) = text;
        RealtimeWin* w = open();
        tickAt(w, kNoon);
        auto* shownBy = w->findChild<QLabel*>(label);
        QVERIFY(shownBy != nullptr);
        if (!shown.isEmpty()) {
            QCOMPARE(shownBy->text(), shown);
        }
        QVERIFY2(qxtest::cutText(shownBy, text).isEmpty(), qPrintable(qxtest::cutText(shownBy, text)));
        const QStringList clipped = qxtest::clippedTexts(w);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1Char('\n'))));
    }

    // The DX station's details as the call's tool tip, with fields up to the
    // bound: the tip Qt shows stands within the screen and each of its lines
    // fits the tip in the tip's own font, broken at a blank or between two
    // letters, never through one; every letter of the details is there, in
    // order. At the desktop's 9 to 13 px a line of 255 bytes of "W" or "Å"
    // takes some 2,000 px or more, the offscreen screen 800.
    void dxDetailsToolTip_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::newRow("short fields, a line each") << QString();
        QTest::newRow("wide letters to the bound") << QStringLiteral("QX9WWW/");
        QTest::newRow("two-byte letters to the bound") << QStringLiteral("Ålesund");
        QTest::newRow("letters with combining marks to the bound") << QStringLiteral("A\u030AW");
        QTest::newRow("words to the bound") << QStringLiteral("4 x 17 el yagis, élévation 1 kW, ");
    }
    void dxDetailsToolTip()
    {
        QFETCH(QString, pattern);
        // The short fields are the fixture's.
        if (!pattern.isEmpty()) {
            const QString text = qxtest::longText(pattern, int(qx::stations::kMaxFieldBytes));
            for (QString* field : {&G::gDXinfo, &G::gDXState, &G::gDxLocator, &G::gDXfirstname, &G::gDXemail,
                                   &G::gDXUpdate}) {
                *field = text;
            }
        }
        const QString details = G::gDXinfo + QStringLiteral("\nState:") + G::gDXState
                                + QStringLiteral("\nLocator:") + G::gDxLocator + QStringLiteral("\nName:")
                                + G::gDXfirstname + QStringLiteral("\nEmail:") + G::gDXemail
                                + QStringLiteral("\nEME\nUpdated:") + G::gDXUpdate;
        RealtimeWin* w = open();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        tickAt(w, kNoon);
        const QString tip = w->DXCallsign()->toolTip();
        if (pattern.isEmpty()) {
            QCOMPARE(tip, details);
        }
        const auto letters = [](QString text) {
            text.remove(QLatin1Char('\n'));
            text.remove(QLatin1Char(' '));
            return text;
        };
        QCOMPARE(letters(tip), letters(details));
        for (const QString& line : tip.split(QLatin1Char('\n'))) {
            const bool cutLetter = !line.isEmpty()
                                   && (line.front().isMark() || line.front().isLowSurrogate());
            QVERIFY2(!cutLetter, qPrintable(QStringLiteral("a line starts inside a letter: ") + line));
        }

        QToolTip::showText(w->DXCallsign()->mapToGlobal(w->DXCallsign()->rect().center()), tip, w->DXCallsign());
        QLabel* shown = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->inherits("QTipLabel") && top->isVisible()) {
                shown = qobject_cast<QLabel*>(top);
            }
        }
        QVERIFY(shown != nullptr);
        QCOMPARE(shown->text(), tip);
        const QRect screen = shown->screen()->geometry();
        QVERIFY2(screen.contains(shown->geometry()),
                 qPrintable(QStringLiteral("tip %1,%2 %3x%4 on a screen %5 wide")
                                .arg(shown->x()).arg(shown->y()).arg(shown->width()).arg(shown->height())
                                .arg(screen.width())));
        const int room = shown->contentsRect().width() - 2 * shown->margin() - std::max(0, shown->indent());
        const QFontMetricsF metrics(shown->font());
        for (const QString& line : tip.split(QLatin1Char('\n'))) {
            const int advance = int(std::ceil(metrics.horizontalAdvance(line)));
            QVERIFY2(advance <= room,
                     qPrintable(QStringLiteral("\"%1\": %2 px in %3 px").arg(line).arg(advance).arg(room)));
        }
        QToolTip::hideText();
    }

    void openedWindow()
    {
        RealtimeWin* w = open();
        QCOMPARE(w->windowTitle(), QStringLiteral("Moon Track"));
        QCOMPARE(w->centralWidget()->size(), QSize(635, 425));
        QCOMPARE(w->minimumSize(), w->maximumSize());
        QVERIFY(!(w->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(w->windowFlags() & Qt::WindowMinimizeButtonHint);
        QCOMPARE(QByteArray(w->metaObject()->className()), QByteArray("RealtimeWin"));
        QCOMPARE(w->geometry().topLeft(), QPoint(10, 50));
        // The three keys are stored with their defaults.
        QCOMPARE(PrefsModule::GetIntegerValue(QStringLiteral("Realtimetop"), 0, false), 50);
        QCOMPARE(PrefsModule::GetIntegerValue(QStringLiteral("Realtimeleft"), 0, false), 10);
        QCOMPARE(PrefsModule::GetBooleanValue(QStringLiteral("SpreadCheck"), true, false), false);
        QVERIFY(!w->SpreadingCheckbox()->isChecked());
        QVERIFY(G::gRealTimeWinOpen && G::gBigMoonTrackWin);
        QVERIFY(menuItem("WindowMoonTrack").isChecked());
        QVERIFY(w->acceptDrops());
        QCOMPARE(w->CalcTimer()->interval(), 500);
        QVERIFY(w->CalcTimer()->isActive());
        QCOMPARE(RealtimeWin::instance(), w);  // one window at most
        // The first block as created.
        QVERIFY(w->HButton()->isChecked() && !w->VButton()->isChecked() && !w->EnterButton()->isChecked());
        QCOMPARE(w->RXPolfield()->text(), QString());
        QCOMPARE(w->RXPolfield()->maxLength(), 4);
        QCOMPARE(w->TX()->text(), QStringLiteral("TX"));
        QCOMPARE(w->AzResult()->text(), QString());
        QCOMPARE(qx::textColour(w->AzResult()), QColor(204, 204, 204));
        QCOMPARE(qx::textColour(w->ElResult()), QColor(204, 204, 204));
        QVERIFY(w->AzResult()->font().italic() && w->UTCresult()->font().italic());
        QCOMPARE(qx::textColour(w->UTCresult()), QColor(0, 0, 255));
        QCOMPARE(qx::textColour(w->DXCallsign()), QColor(24, 34, 205));
        QCOMPARE(qx::textColour(w->Agetext()), QColor(237, 24, 30));
        QCOMPARE(qx::textColour(w->Titletext()), QColor(51, 54, 255));
        QCOMPARE(qx::textColour(w->StaticText9()), QColor(0, 0, 0));
        QCOMPARE(w->DXCallsign()->toolTip(), QString());
        QCOMPARE(w->SpreadingCheckbox()->toolTip(), kSpreadHelp);
        QCOMPARE(w->SpreadingText()->toolTip(), kSpreadHelp);
        QCOMPARE(w->MNRdBtext()->toolTip(), QStringLiteral("Maximum Non Repriprocity in dB"));
        QCOMPARE(w->GroupBox11()->title(), QStringLiteral("Topocentric"));
        QCOMPARE(w->Lossometer()->size(), QSize(104, 12));
        QCOMPARE(w->Lossometer()->thevalue, 0);
        QCOMPARE(w->MoonPhase()->size(), QSize(44, 44));
        QVERIFY(w->MoonPhase()->picture().isNull());
        QCOMPARE(w->Separator1()->frameShape(), QFrame::HLine);
        QCOMPARE(w->DisclosureTriangle1()->arrowType(), Qt::DownArrow);
        QCOMPARE(w->PushButton1()->text(), QStringLiteral("Preferences"));
        QVERIFY(w->PushButton1()->isDefault());
        // The receive polarisation is one stop by Tab, the chosen button;
        // no button takes the focus by a click.
        QCOMPARE(w->HButton()->focusPolicy(), Qt::TabFocus);
        QCOMPARE(w->VButton()->focusPolicy(), Qt::NoFocus);
        QCOMPARE(w->EnterButton()->focusPolicy(), Qt::NoFocus);
        QVERIFY(w->RXPolfield()->focusPolicy() & Qt::TabFocus);
        QCOMPARE(w->gPhase, 0);
        QCOMPARE(w->oldvalue, 0.0);
        QVERIFY(!w->ChangingSize);
    }

    // 2000-01-01 12:00:00 UTC, home 40 N 75 W, DX 52 N 5 E, 144 MHz,
    // beamwidth 16, H, Spreading ticked, 2-minute periods, EAST.
    void endToEnd()
    {
        PrefsModule::SetBooleanValue(QStringLiteral("SpreadCheck"), true, false);
        connectClient();
        RealtimeWin* w = open();
        QVERIFY(w->SpreadingCheckbox()->isChecked());
        tickAt(w, kNoon);
        QCOMPARE(w->UTCresult()->text(), QStringLiteral("12:00:00"));
        QCOMPARE(w->AzResult()->text(), QStringLiteral("159.03°"));
        QCOMPARE(w->ElResult()->text(), QStringLiteral("+35.99°"));
        QCOMPARE(qx::textColour(w->AzResult()), kNavy);
        QCOMPARE(qx::textColour(w->ElResult()), kNavy);
        QCOMPARE(w->AzDXtext()->text(), QStringLiteral("241.89°"));
        QCOMPARE(w->ELDXtext()->text(), QStringLiteral("+6.30°"));
        QCOMPARE(w->GHAtext()->text(), QStringLiteral("58.0°"));
        QCOMPARE(w->DecText()->text(), QStringLiteral("-10.9°"));
        QCOMPARE(w->GHAtopotext()->text(), QStringLiteral("57.81°"));
        QCOMPARE(w->DecTopoText()->text(), QStringLiteral("-11.60°"));
        QCOMPARE(w->LHAtopotext()->text(), QStringLiteral("342.81°"));
        QCOMPARE(w->RangeText()->text(), QStringLiteral("402412 Km"));
        QCOMPARE(w->dBLosstext()->text(), QStringLiteral("(2.11dB)"));
        QCOMPARE(w->Lossometer()->thevalue, 94);
        QCOMPARE(pathLossBarColour(w->Lossometer()->thevalue), kRed);
        QCOMPARE(w->DGRtext()->text(), QStringLiteral("4.86dB"));
        QCOMPARE(w->Temp()->text(), QStringLiteral("381°K"));
        QCOMPARE(w->MNRdBtext()->text(), QStringLiteral("15dB"));
        QCOMPARE(qx::textColour(w->MNRdBtext()), kRed);
        QCOMPARE(w->TotalPoltext()->text(), QStringLiteral("-50°"));
        QCOMPARE(w->RXPolfield()->text(), QStringLiteral("0"));
        QVERIFY(!w->RXPolfield()->isEnabled());
        QCOMPARE(w->TXPoltext()->text(), QStringLiteral("-100"));
        QCOMPARE(w->TX()->text(), QStringLiteral("V"));
        QCOMPARE(w->per()->text(), QStringLiteral("10"));
        QCOMPARE(w->Agetext()->text(), QString());
        QCOMPARE(w->gPhase, 7);  // last quarter
        QCOMPARE(w->MoonPhase()->picture().size(), QSize(44, 44));
        const QImage* lastQuarter = Resources::lastquarter();
        QVERIFY(lastQuarter != nullptr);
        QCOMPARE(w->MoonPhase()->picture().pixelColor(22, 22), lastQuarter->pixelColor(22, 22));
        QCOMPARE(w->Homelattext()->text(), QStringLiteral("40"));
        QCOMPARE(w->HomeLonText()->text(), QStringLiteral("75"));
        QCOMPARE(w->DXLatText()->text(), QStringLiteral("52"));
        QCOMPARE(w->DXLonText()->text(), QStringLiteral("-5"));
        QCOMPARE(w->StatusField()->text(), QStringLiteral("TX"));
        QCOMPARE(qx::textColour(w->StatusField()), kRed);
        QCOMPARE(w->Stationtext()->text(), QStringLiteral("EAST"));
        QCOMPARE(w->Periodtext()->text(), QStringLiteral("2 Mins"));
        QCOMPARE(w->Bandtext()->text(), QStringLiteral("144MHz Doppler"));
        QCOMPARE(w->DateText()->text(), QStringLiteral("Sat, 1 Jan 2000"));
        QCOMPARE(w->DXCallsign()->text(), QStringLiteral("QX9ZZ"));
        QCOMPARE(w->DXLocator()->text(), QStringLiteral("JO02mx"));
        QCOMPARE(w->HomeLocator()->text(), QStringLiteral("FN20aa"));
        QCOMPARE(w->DxState()->text(), QStringLiteral("Essex"));
        QCOMPARE(w->DXname()->text(), QStringLiteral("Bob"));
        QCOMPARE(w->DXStatinfotext()->text(), QStringLiteral("Big dish"));
        QCOMPARE(w->DXCallsign()->toolTip(), QStringLiteral("Big dish\nState:Essex\nLocator:JO02mx\nName:Bob\n"
                                                            "Email:bob@example.org\nEME\nUpdated:2000"));
        QVERIFY(ObjectPosition::gLibCalc);
        // No Doppler and no spread from the first sample.
        QCOMPARE(w->DopplerHometext()->text(), QString());
        QCOMPARE(w->DopplerDX()->text(), QString());
        QCOMPARE(w->SpreadingText()->text(), QString());
        // The immediate line, then the scheduled one of second 0.
        QCOMPARE(take(60), QByteArray("12:00:00,159.03,35.99,Moon,*18" "12:00:00,159.03,35.99,Moon,*18"));

        tickAt(w, kNoon);  // the same second: no figures yet, one more line
        QCOMPARE(w->DopplerHometext()->text(), QString());
        QCOMPARE(w->SpreadingText()->text(), QString());
        QCOMPARE(take(30), QByteArray("12:00:00,159.03,35.99,Moon,*18"));

        tickAt(w, kNoon.addSecs(1));
        QCOMPARE(w->DopplerHometext()->text(), QStringLiteral("+62Hz"));
        QCOMPARE(w->DopplerDX()->text(), QStringLiteral("-103Hz"));
        QCOMPARE(w->SpreadingText()->text(), QStringLiteral("2.71 Hz"));
        QCOMPARE(rest(), QByteArray());

        w->close();
        QCOMPARE(take(31), QByteArray("Quorvane Tracking Window Closed"));
        QVERIFY(!menuItem("WindowMoonTrack").isChecked());
        QVERIFY(!G::gRealTimeWinOpen);
        QVERIFY(G::gBigMoonTrackWin);  // a close does not change the form
        QCOMPARE(PrefsModule::GetBooleanValue(QStringLiteral("SpreadCheck"), false, false), true);
    }

    // Band products in Double: 10368 MHz gives the figure of 144 MHz scaled,
    // whole hertz from 1296 MHz up, two decimals below.
    void spreadAtBands_data()
    {
        QTest::addColumn<int>("band");
        QTest::addColumn<QString>("pattern");
        QTest::newRow("10368 MHz") << 10368 << QStringLiteral("^195 Hz$");
        QTest::newRow("1296 MHz: whole hertz") << 1296 << QStringLiteral("^24 Hz$");
        QTest::newRow("1295 MHz: two decimals") << 1295 << QStringLiteral("^24\\.\\d\\d Hz$");
        QTest::newRow("largest band") << 2147483647 << QStringLiteral("^\\d+ Hz$");
    }
    void spreadAtBands()
    {
        QFETCH(int, band);
        QFETCH(QString, pattern);
        G::gBand = band;
        RealtimeWin* w = open();
        w->SpreadingCheckbox()->setChecked(true);
        tickAt(w, kNoon);
        tickAt(w, kNoon.addSecs(1));
        const QString shown = w->SpreadingText()->text();
        QVERIFY2(QRegularExpression(pattern).match(shown).hasMatch(), qPrintable(shown));
    }

    // Unticked: empty at every tick, libration switched off; ticked again:
    // the first tick only stores.
    void spreadingBox()
    {
        RealtimeWin* w = open();
        w->SpreadingCheckbox()->setChecked(true);
        tickAt(w, kNoon);
        tickAt(w, kNoon.addSecs(1));
        QVERIFY(!w->SpreadingText()->text().isEmpty());
        QTest::mouseClick(w->SpreadingCheckbox(), Qt::LeftButton);
        QVERIFY(!w->SpreadingCheckbox()->isChecked());
        QVERIFY(!ObjectPosition::gLibCalc);
        tickAt(w, kNoon.addSecs(2));
        QCOMPARE(w->SpreadingText()->text(), QString());
        QVERIFY(!ObjectPosition::gLibCalc);
        QTest::mouseClick(w->SpreadingCheckbox(), Qt::LeftButton);
        tickAt(w, kNoon.addSecs(3));
        QCOMPARE(w->SpreadingText()->text(), QString());  // stored only
        QVERIFY(ObjectPosition::gLibCalc);
        tickAt(w, kNoon.addSecs(4));
        QCOMPARE(w->SpreadingText()->text(), QStringLiteral("2.71 Hz"));
    }

    // A sked calculation owns the libration switch: the tick leaves it, the
    // label keeps its figure and the measurement starts over afterwards.
    void skedCalculationPause()
    {
        RealtimeWin* w = open();
        w->SpreadingCheckbox()->setChecked(true);
        tickAt(w, kNoon);
        tickAt(w, kNoon.addSecs(1));
        const QString figure = w->SpreadingText()->text();
        QCOMPARE(figure, QStringLiteral("2.71 Hz"));
        G::gPauseRealtimeSpread = true;
        ObjectPosition::gLibCalc = false;
        tickAt(w, kNoon.addSecs(2));
        QVERIFY(!ObjectPosition::gLibCalc);
        QCOMPARE(w->SpreadingText()->text(), figure);
        G::gPauseRealtimeSpread = false;
        tickAt(w, kNoon.addSecs(3));  // restarts: stores only
        QVERIFY(ObjectPosition::gLibCalc);
        QCOMPARE(w->SpreadingText()->text(), figure);
    }

    // The receive modes: H and V fill and lock the field, Degrees reads it.
    void polarisation_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("txAngle");
        QTest::addColumn<QString>("letter");
        QTest::newRow("45") << QStringLiteral("45") << QStringLiteral("-145") << QStringLiteral("H");
        QTest::newRow("-140") << QStringLiteral("-140") << QStringLiteral("40") << QStringLiteral("H");
        QTest::newRow("-150") << QStringLiteral("-150") << QStringLiteral("50") << QStringLiteral("V");
        QTest::newRow("empty") << QString() << QStringLiteral("-100") << QStringLiteral("V");
        QTest::newRow("abc") << QStringLiteral("abc") << QStringLiteral("-100") << QStringLiteral("V");
        QTest::newRow("minus only") << QStringLiteral("-") << QStringLiteral("-100") << QStringLiteral("V");
        QTest::newRow("9999") << QStringLiteral("9999") << QStringLiteral("-10099") << QStringLiteral("H");
    }
    void polarisation()
    {
        QFETCH(QString, typed);
        QFETCH(QString, txAngle);
        QFETCH(QString, letter);
        RealtimeWin* w = open();
        w->VButton()->setChecked(true);
        tickAt(w, kNoon);
        QCOMPARE(w->RXPolfield()->text(), QStringLiteral("90"));
        QCOMPARE(w->TXPoltext()->text(), QStringLiteral("-190"));
        QCOMPARE(w->TX()->text(), QStringLiteral("H"));
        QVERIFY(!w->RXPolfield()->isEnabled());
        // Degrees: enabled, the field keeps "90" until the user types.
        QTest::mouseClick(w->EnterButton(), Qt::LeftButton);
        tickAt(w, kNoon);
        QVERIFY(w->RXPolfield()->isEnabled());
        QCOMPARE(w->TXPoltext()->text(), QStringLiteral("-190"));
        w->RXPolfield()->selectAll();
        QTest::keyClick(w->RXPolfield(), Qt::Key_Delete);
        QTest::keyClicks(w->RXPolfield(), typed + QStringLiteral("99999"));
        QCOMPARE(w->RXPolfield()->text().size(), std::min<qsizetype>(4, typed.size() + 5));
        w->RXPolfield()->setText(typed);
        tickAt(w, kNoon);
        QCOMPARE(w->TXPoltext()->text(), txAngle);
        QCOMPARE(w->TX()->text(), letter);
        QCOMPARE(w->RXPolfield()->text(), typed);
        // Back to H: "0" at the next tick, locked again.
        QTest::mouseClick(w->HButton(), Qt::LeftButton);
        tickAt(w, kNoon);
        QCOMPARE(w->RXPolfield()->text(), QStringLiteral("0"));
        QVERIFY(!w->RXPolfield()->isEnabled());
        QCOMPARE(w->TXPoltext()->text(), QStringLiteral("-100"));
    }

    // Labels change only when their text does, letter case ignored; a
    // home latitude shows in the default number form of two decimals.
    void labelRule()
    {
        G::gHomeLatitude = 55.8634;
        RealtimeWin* w = open();
        tickAt(w, kNoon);
        QCOMPARE(w->Homelattext()->text(), QStringLiteral("55.86"));
        w->DXCallsign()->setText(QStringLiteral("qx9zz"));
        w->DXLocator()->setText(QStringLiteral("jo02MX"));
        tickAt(w, kNoon);
        QCOMPARE(w->DXCallsign()->text(), QStringLiteral("qx9zz"));
        QCOMPARE(w->DXLocator()->text(), QStringLiteral("jo02MX"));
        // The every-tick read-outs are written anyway.
        w->UTCresult()->setText(QStringLiteral("x"));
        tickAt(w, kNoon);
        QCOMPARE(w->UTCresult()->text(), QStringLiteral("12:00:00"));
    }

    // A beamwidth of 360 or more always finds the Sun in the beam.
    void newMoonWarning()
    {
        G::gBeamwidth = 360.0;
        RealtimeWin* w = open();
        tickAt(w, kNoon);
        QCOMPARE(w->Agetext()->text(), QStringLiteral("New Moon!"));
        QCOMPARE(w->gPhase, 1);
        G::gBeamwidth = 16.0;
        tickAt(w, kNoon.addSecs(1));
        QCOMPARE(w->Agetext()->text(), QString());
        QCOMPARE(w->gPhase, 7);
    }

    // Missing pictures leave the canvas empty and the phase unchanged, and
    // the rest of the tick runs; the picture comes once the files are there.
    void missingPhasePictures()
    {
        useFolders(false);
        connectClient();
        RealtimeWin* w = open();
        tickAt(w, kNoon);
        QCOMPARE(w->gPhase, 0);
        QVERIFY(w->MoonPhase()->picture().isNull());
        QCOMPARE(w->StatusField()->text(), QStringLiteral("TX"));
        QCOMPARE(w->AzResult()->text(), QStringLiteral("159.03°"));
        QCOMPARE(linesTillQuiet(2), 2);
        useFolders(true);
        tickAt(w, kNoon.addSecs(1));
        QCOMPARE(w->gPhase, 7);
        QVERIFY(!w->MoonPhase()->picture().isNull());
    }

    // Engine values that are not numbers: the labels show what the masks
    // make of them, the phase stays, nothing fails.
    void notNumbers()
    {
        RealtimeWin* w = open();
        tickAt(w, kNoon);
        QCOMPARE(w->gPhase, 7);
        const double nan = std::numeric_limits<double>::quiet_NaN();
        G::gHomeLatitude = nan;
        G::gHomeLongitude = nan;
        G::gDXLatitude = nan;
        G::gDXLongitude = nan;
        tickAt(w, kNoon.addSecs(1));
        tickAt(w, kNoon.addSecs(2));
        QCOMPARE(w->Homelattext()->text(), QStringLiteral("NaN"));
        QCOMPARE(w->gPhase, 7);
        QCOMPARE(w->UTCresult()->text(), QStringLiteral("12:00:02"));
        QVERIFY(!w->AzResult()->text().isEmpty());
        QVERIFY(w->StatusField()->text() == QLatin1String("TX"));
        G::gBand = -144;
        G::gHomeLatitude = 1e308;
        tickAt(w, kNoon.addSecs(3));
        QCOMPARE(w->Bandtext()->text(), QStringLiteral("-144MHz Doppler"));
    }

    // Large to compact and back: the check mark stays, the flags and the
    // stored form follow, the tracker hears the notice and then lines again.
    void switchForms()
    {
        connectClient();
        RealtimeWin* large = open();
        tickAt(large, kNoon);
        QCOMPARE(linesTillQuiet(2), 2);
        large->setGeometry(200, 120, large->width(), large->height());
        QTest::mouseClick(large->DisclosureTriangle1(), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(RealtimeWin::openInstance(), nullptr);
        SmallRealtimeWin* small = SmallRealtimeWin::openInstance();
        QVERIFY(small != nullptr && small->isVisible());
        qxtest::holdOwnTimers(small);
        QVERIFY(menuItem("WindowMoonTrack").isChecked());
        QVERIFY(!G::gRealTimeWinOpen && G::gSmallRealtimeWinOpen && !G::gBigMoonTrackWin);
        // The compact form ticks before the tracker reads: its immediate line
        // stands right behind the notice in the stream.
        now_ = kNoon.addSecs(1);
        small->CalcTimer_Action();
        QCOMPARE(take(31), QByteArray("Quorvane Tracking Window Closed"));
        QCOMPARE(linesTillQuiet(1), 1);
        // The compact form opened where the keys stood before the large one saved.
        QCOMPARE(small->geometry().topLeft(), QPoint(10, 50));
        QCOMPARE(PrefsModule::GetIntegerValue(QStringLiteral("Realtimetop"), 0, false), 120);
        // And back.
        QVERIFY(small->DisclosureTriangle1()->isEnabled());
        QTest::mouseClick(small->DisclosureTriangle1(), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(SmallRealtimeWin::openInstance(), nullptr);
        RealtimeWin* again = RealtimeWin::openInstance();
        QVERIFY(again != nullptr && again->isVisible());
        qxtest::holdOwnTimers(again);
        QCOMPARE(again->gPhase, 0);  // a fresh window
        again->CalcTimer_Action();  // before the tracker reads the notice, as a busy machine has it
        QCOMPARE(again->geometry().topLeft(), QPoint(200, 120));
        QVERIFY(menuItem("WindowMoonTrack").isChecked());
        QVERIFY(G::gRealTimeWinOpen && !G::gSmallRealtimeWinOpen && G::gBigMoonTrackWin);
        QCOMPARE(take(31), QByteArray("Quorvane Tracking Window Closed"));
        QVERIFY2(takeLine().startsWith("12:00:01,"), "the fresh window's immediate line follows the notice");
        QCOMPARE(rest(), QByteArray());
        // Closed by its close box: the check mark goes.
        again->close();
        QVERIFY(!menuItem("WindowMoonTrack").isChecked());
    }

    // The top at 0 or above the screen: the position stays as stored, the
    // Spreading box is saved all the same.
    void closeAtTheTopEdge()
    {
        RealtimeWin* w = open();
        w->SpreadingCheckbox()->setChecked(true);
        w->setGeometry(300, 0, w->width(), w->height());
        w->close();
        QCOMPARE(PrefsModule::GetIntegerValue(QStringLiteral("Realtimetop"), 0, false), 50);
        QCOMPARE(PrefsModule::GetIntegerValue(QStringLiteral("Realtimeleft"), 0, false), 10);
        QCOMPARE(PrefsModule::GetBooleanValue(QStringLiteral("SpreadCheck"), false, false), true);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        w = open();
        QVERIFY(w->SpreadingCheckbox()->isChecked());
    }

    void activation()
    {
        RealtimeWin* w = open();
        w->CalcTimer()->stop();
        G::gDXinfo = QStringLiteral("New dish");
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(w, &activate);
        QVERIFY(w->CalcTimer()->isActive());
        QVERIFY(w->DXCallsign()->toolTip().startsWith(QStringLiteral("New dish\nState:")));
    }

    void preferencesButtonAndReturn()
    {
        RealtimeWin* w = open();
        QTest::mouseClick(w->PushButton1(), Qt::LeftButton);
        QCOMPARE(preferencesShown_, 1);
        QTest::keyClick(w, Qt::Key_Return);
        QCOMPARE(preferencesShown_, 2);
        // Also while the receive angle has the focus.
        QTest::mouseClick(w->EnterButton(), Qt::LeftButton);
        tickAt(w, kNoon);
        w->RXPolfield()->setFocus();
        QTest::keyClick(w->RXPolfield(), Qt::Key_Return);
        QCOMPARE(preferencesShown_, 3);
    }

    // Tab from the receive angle reaches the "Preferences" button, then the
    // triangle; Space or Return presses the one with the focus.
    void keysReachTheButtons_data()
    {
        QTest::addColumn<QString>("stop");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("preferences");  // times the Preferences dialog was asked for
        QTest::addColumn<bool>("switched");    // the compact form replaced this one
        const struct {
            const char* name;
            const char* stop;
            Qt::Key key;
            int preferences;
            bool switched;
        } cases[] = {
            {"Space on Preferences", "PushButton1", Qt::Key_Space, 1, false},
            {"Space on the triangle", "DisclosureTriangle1", Qt::Key_Space, 0, true},
            {"Return on the triangle", "DisclosureTriangle1", Qt::Key_Return, 0, true},
        };
        for (const auto& c : cases) {
            QTest::newRow(c.name) << QString::fromLatin1(c.stop) << int(c.key) << c.preferences << c.switched;
        }
    }
    void keysReachTheButtons()
    {
        QFETCH(QString, stop);
        QFETCH(int, key);
        QFETCH(int, preferences);
        QFETCH(bool, switched);
        RealtimeWin* w = open();
        QVERIFY(QTest::qWaitForWindowActive(w));
        w->RXPolfield()->setFocus(Qt::TabFocusReason);
        auto* target = w->findChild<QWidget*>(stop);
        QVERIFY(target != nullptr);
        for (int i = 0; i < 3 && QApplication::focusWidget() != target; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(QApplication::focusWidget(), target);
        QTest::keyClick(target, Qt::Key(key));
        QCOMPARE(preferencesShown_, preferences);
        QCOMPARE(G::gSmallRealtimeWinOpen, switched);
        QCOMPARE(G::gRealTimeWinOpen, !switched);
    }

    // The receive polarisation by keys: Tab reaches the chosen button (one
    // stop for the three), its arrow keys choose another as auto-exclusive
    // radio buttons do (the nearest button that way: H left of V, Degrees
    // under both, nearer to V's centre), the field comes next while Degrees
    // is chosen.
    void polarisationByKeys_data()
    {
        QTest::addColumn<QString>("chosen");  // the button on before the keys
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("chosenAfter");
        QTest::addColumn<QString>("field");   // the receive angle at the next tick
        QTest::addColumn<QString>("afterTab");  // the focus after a Tab from there
        const struct {
            const char* name;
            const char* chosen;
            Qt::Key key;
            const char* chosenAfter;
            const char* field;
            const char* afterTab;
        } cases[] = {
            {"Right from H chooses V", "HButton", Qt::Key_Right, "VButton", "90", "PushButton1"},
            {"Down from H chooses Degrees", "HButton", Qt::Key_Down, "EnterButton", "0", "RXPolfield"},
            {"Left from V chooses H", "VButton", Qt::Key_Left, "HButton", "0", "PushButton1"},
            {"Down from V chooses Degrees", "VButton", Qt::Key_Down, "EnterButton", "90", "RXPolfield"},
            {"Up from Degrees chooses V", "EnterButton", Qt::Key_Up, "VButton", "90", "PushButton1"},
            {"Right from Degrees chooses V", "EnterButton", Qt::Key_Right, "VButton", "90", "PushButton1"},
            {"Left from H keeps H", "HButton", Qt::Key_Left, "HButton", "0", "PushButton1"},
            {"Up from H keeps H", "HButton", Qt::Key_Up, "HButton", "0", "PushButton1"},
        };
        for (const auto& c : cases) {
            QTest::newRow(c.name) << QString::fromLatin1(c.chosen) << int(c.key) << QString::fromLatin1(c.chosenAfter)
                                  << QString::fromLatin1(c.field) << QString::fromLatin1(c.afterTab);
        }
    }
    void polarisationByKeys()
    {
        QFETCH(QString, chosen);
        QFETCH(int, key);
        QFETCH(QString, chosenAfter);
        QFETCH(QString, field);
        QFETCH(QString, afterTab);
        RealtimeWin* w = open();
        QVERIFY(QTest::qWaitForWindowActive(w));
        const QList<QRadioButton*> buttons = {w->HButton(), w->VButton(), w->EnterButton()};
        auto* start = w->findChild<QRadioButton*>(chosen);
        QVERIFY(start != nullptr);
        start->setChecked(true);
        tickAt(w, kNoon);
        // Shift+Tab from "Preferences" comes back to the chosen button: the
        // field before it is locked unless Degrees is chosen.
        w->PushButton1()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w->PushButton1(), Qt::Key_Tab, Qt::ShiftModifier);
        if (start == w->EnterButton()) {
            QCOMPARE(QApplication::focusWidget(), w->RXPolfield());
            QTest::keyClick(w->RXPolfield(), Qt::Key_Tab, Qt::ShiftModifier);
        }
        QCOMPARE(QApplication::focusWidget(), start);
        QTest::keyClick(start, Qt::Key(key));
        auto* after = w->findChild<QRadioButton*>(chosenAfter);
        QCOMPARE(QApplication::focusWidget(), after);
        for (QRadioButton* button : buttons) {
            QCOMPARE(button->isChecked(), button == after);
            // The chosen button alone is the group's stop.
            QCOMPARE(bool(button->focusPolicy() & Qt::TabFocus), button == after);
        }
        // The field is open to the keys as soon as Degrees is chosen, not
        // only from the next tick: a Tab pressed at once reaches it.
        QCOMPARE(w->RXPolfield()->isEnabled(), after == w->EnterButton());
        tickAt(w, kNoon);
        QCOMPARE(w->RXPolfield()->text(), field);
        QTest::keyClick(after, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), afterTab);
    }

    // Tab round the whole window meets the polarisation group once.
    void polarisationIsOneStop_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QStringList>("stops");  // from "Preferences" round to it
        QTest::newRow("H") << QStringLiteral("HButton")
                           << QStringList{"DisclosureTriangle1", "SpreadingCheckbox", "HButton", "PushButton1"};
        QTest::newRow("V") << QStringLiteral("VButton")
                           << QStringList{"DisclosureTriangle1", "SpreadingCheckbox", "VButton", "PushButton1"};
        QTest::newRow("Degrees") << QStringLiteral("EnterButton")
                                 << QStringList{"DisclosureTriangle1", "SpreadingCheckbox", "EnterButton",
                                                "RXPolfield", "PushButton1"};
    }
    void polarisationIsOneStop()
    {
        QFETCH(QString, chosen);
        QFETCH(QStringList, stops);
        RealtimeWin* w = open();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QTest::mouseClick(w->findChild<QRadioButton*>(chosen), Qt::LeftButton);
        tickAt(w, kNoon);
        w->PushButton1()->setFocus(Qt::TabFocusReason);
        QStringList seen;
        for (int i = 0; i < 10 && (seen.isEmpty() || seen.last() != QStringLiteral("PushButton1")); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            seen << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(seen, stops);
    }

    // A drop sets all ten DX fields; the labels and the help tag follow at
    // the next tick.
    void drop()
    {
        qxtest::resetStationArrays(5);
        G::gcallsign[2] = QStringLiteral("QX1AB");
        G::glatitude[2] = 51.5;
        G::glongitude[2] = -1.0;
        G::gEMEflag[2] = false;
        G::gFirstName[2] = QStringLiteral("Ann");
        G::gState[2] = QStringLiteral("Kent");
        G::gEmail[2] = QStringLiteral("ann@example.org");
        G::gStationInfo[2] = QStringLiteral("Four yagis");
        G::gUpdate[2] = QStringLiteral("2001");
        RealtimeWin* w = open();
        tickAt(w, kNoon);
        const QPoint at(300, 200);
        QVERIFY(dropTextOn(w, QStringLiteral("qx1ab \t"), at));
        QCOMPARE(G::gDXCallsign, QStringLiteral("QX1AB"));
        QCOMPARE(G::gDXLatitude, 51.5);
        QCOMPARE(G::gDXLongitude, -1.0);
        QCOMPARE(G::gDxLocator, QStringLiteral("JO01mm"));  // from the listed position
        QCOMPARE(G::gDXinfo, QStringLiteral("Four yagis"));
        QCOMPARE(G::gDXEME, QString());
        QCOMPARE(G::gDXState, QStringLiteral("Kent"));
        QCOMPARE(G::gDXfirstname, QStringLiteral("Ann"));
        QCOMPARE(G::gDXUpdate, QStringLiteral("2001"));
        QCOMPARE(G::gDXemail, QStringLiteral("ann@example.org"));
        QCOMPARE(qx::Sound::beepCount(), 0);
        tickAt(w, kNoon.addSecs(1));
        QCOMPARE(w->DXCallsign()->text(), QStringLiteral("QX1AB"));
        QCOMPARE(w->DXLatText()->text(), QStringLiteral("51.5"));
        QCOMPARE(w->DXCallsign()->toolTip(),
                 QStringLiteral("Four yagis\nState:Kent\nLocator:JO01mm\nName:Ann\nEmail:ann@example.org\n\nUpdated:2001"));
        // A call sign not in the list beeps and changes nothing.
        dropTextOn(w, QStringLiteral(" QX1AB"), at);
        QCOMPARE(qx::Sound::beepCount(), 1);
        QCOMPARE(G::gDXCallsign, QStringLiteral("QX1AB"));
    }

    // Dropped on the polarisation field, a call sign makes the DX station as
    // a drop on the window does; the field keeps its own text. A call of
    // four letters fits the field, which would otherwise take it.
    void dropOnTheField()
    {
        qxtest::resetStationArrays(5);
        G::gcallsign[2] = QStringLiteral("W5UN");
        G::glatitude[2] = 51.5;
        G::glongitude[2] = -1.0;
        RealtimeWin* w = open();
        QTest::mouseClick(w->EnterButton(), Qt::LeftButton);  // the field takes typed degrees
        tickAt(w, kNoon);
        QLineEdit* field = w->RXPolfield();
        QVERIFY(field->isEnabled());
        field->clear();  // room for the four letters
        const QString before = field->text();
        QVERIFY(dropTextOn(field, QStringLiteral("W5UN"), field->rect().center()));
        QCOMPARE(G::gDXCallsign, QStringLiteral("W5UN"));
        QCOMPARE(G::gDxLocator, QStringLiteral("JO01mm"));
        QCOMPARE(field->text(), before);
        QCOMPARE(qx::Sound::beepCount(), 0);
    }

    // Window > Moon Track opens the large form; the reset finds it by class.
    void openersFromHooks()
    {
        AppHooks::Hooks hooks;
        registerMoonTrackHooks(hooks);
        hooks.showMoonTrackLarge();
        QVERIFY(RealtimeWin::openInstance() != nullptr);
        QVERIFY(RealtimeWin::openInstance()->isVisible());
        QCOMPARE(SmallRealtimeWin::openInstance(), nullptr);
        QVERIFY(G::gRealTimeWinOpen);
    }
};

QXTEST_ISOLATED_MAIN(RealtimeWinTest)
#include "tst_realtimewin.moc"
