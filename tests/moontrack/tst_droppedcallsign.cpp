// A call sign dropped on a Moon Track window: found, it makes all ten DX
// fields; not found, one beep and nothing changes.
#include <QtTest>

#include "StationArrays.h"
#include "DroppedCallsign.h"
#include "GlobalsModule.h"
#include "LocatorUtil.h"
#include "Sound.h"
#include "TestEnvironment.h"

namespace {

// The DX fields, to compare before and after.
struct DxStation {
    // Copies of the ten DX fields. The == below compares every field, doubles included, so any
    // change a failed drop makes to any of them shows.
    QString callsign, locator, info, eme, state, firstname, update, email;
    double latitude, longitude;
    bool operator==(const DxStation& o) const
    {
        return callsign == o.callsign && locator == o.locator && info == o.info && eme == o.eme
               && state == o.state && firstname == o.firstname && update == o.update && email == o.email
               && latitude == o.latitude && longitude == o.longitude;
    }
};

// Takes the DX globals in the member order of DxStation, so brace initialisation puts each global
// in its own field. A change in either order would pair the fields wrongly.
DxStation dxNow()
{
    using namespace GlobalsModule;
    return {gDXCallsign, gDxLocator, gDXinfo, gDXEME, gDXState, gDXfirstname, gDXUpdate, gDXemail,
            gDXLatitude, gDXLongitude};
}

}  // namespace

class DroppedCallsignTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void found_data();
    void found();
    void notFound_data();
    void notFound();
};

void DroppedCallsignTest::init()
{
    using namespace GlobalsModule;
    // Runs before every row, so each row starts silent, with the beep counter at zero and the same
    // station table; the exact beep counts in found and notFound rely on this.
    qx::Sound::setSilentForTesting(true);
    qx::Sound::resetCounters();
    qxtest::resetStationArrays(10);
    gcallsign[3] = QStringLiteral("QX1AB");
    glatitude[3] = 51.5;
    glongitude[3] = -1.0;
    gEMEflag[3] = true;
    gState[3] = QStringLiteral("Region");
    gFirstName[3] = QStringLiteral("Ann");
    gEmail[3] = QStringLiteral("ann@example.org");
    gStationInfo[3] = QStringLiteral("4 x 12el");
    gUpdate[3] = QStringLiteral("2026-05-17");
    // Entry 5 gets only a call sign and a position. Its other fields stay as resetStationArrays
    // left them, which the last found row compares against.
    gcallsign[5] = QStringLiteral("QX2CD");
    glatitude[5] = -33.25;
    glongitude[5] = -151.0;
    // The DX station before the drop: every field set, EME on.
    gDXCallsign = QStringLiteral("QX9ZZ");
    gDxLocator = QStringLiteral("FN20xr");
    gDXinfo = QStringLiteral("old info");
    gDXEME = QStringLiteral("EME");
    gDXState = QStringLiteral("Old state");
    gDXfirstname = QStringLiteral("Bob");
    gDXUpdate = QStringLiteral("2001-01-01");
    gDXemail = QStringLiteral("bob@example.org");
    gDXLatitude = 40.0;
    gDXLongitude = 75.0;
}

void DroppedCallsignTest::found_data()
{
    QTest::addColumn<QString>("dropped");
    QTest::addColumn<int>("index");
    // The index is the table entry the dropped text must match: letter case and trailing blanks,
    // tabs and line ends do not prevent the match.
    QTest::newRow("lower case with trailing blanks") << QStringLiteral("qx1ab   ") << 3;
    QTest::newRow("trailing tab and line end") << QStringLiteral("QX1AB\t\r\n") << 3;
    QTest::newRow("a station without EME and empty texts") << QStringLiteral("Qx2cd") << 5;
}

void DroppedCallsignTest::found()
{
    QFETCH(QString, dropped);
    QFETCH(int, index);
    using namespace GlobalsModule;
    QVERIFY(moontrack::takeDroppedCallsign(dropped));
    QCOMPARE(qx::Sound::beepCount(), 0);
    QCOMPARE(gDXCallsign, gcallsign[index]);
    QCOMPARE(gDXLatitude, glatitude[index]);
    QCOMPARE(gDXLongitude, glongitude[index]);
    // The locator is not taken from the table but worked out from the entry's latitude and
    // longitude, and must be six characters long.
    QCOMPARE(gDxLocator, LocatorUtil::WWLocator(glatitude[index], glongitude[index]));
    QCOMPARE(gDxLocator.size(), 6);
    QCOMPARE(gDXinfo, gStationInfo[index]);
    // The entry's boolean EME flag becomes the text "EME" when set, an empty string otherwise.
    QCOMPARE(gDXEME, gEMEflag[index] ? QStringLiteral("EME") : QString());
    QCOMPARE(gDXState, gState[index]);
    QCOMPARE(gDXfirstname, gFirstName[index]);
    QCOMPARE(gDXUpdate, gUpdate[index]);
    QCOMPARE(gDXemail, gEmail[index]);
}

void DroppedCallsignTest::notFound_data()
{
    QTest::addColumn<QString>("dropped");
    QTest::newRow("empty") << QString();
    QTest::newRow("blanks only") << QStringLiteral("   ");
    // Only trailing white space is passed over; a leading blank makes the drop fail.
    QTest::newRow("leading blank") << QStringLiteral(" QX1AB");
    QTest::newRow("not in the list") << QStringLiteral("QX7XX");
    QTest::newRow("two call signs") << QStringLiteral("QX1AB QX2CD");
    QTest::newRow("a file dropped as its address") << QStringLiteral("file:///tmp/QX1AB");
    // A run of 1 << 20 (1,048,576) letters Q, which must fail like the others.
    QTest::newRow("a megabyte of text") << QString(1 << 20, QLatin1Char('Q'));
}

void DroppedCallsignTest::notFound()
{
    QFETCH(QString, dropped);
    // Taken after init, so a failed drop must leave all ten fields as init set them.
    const DxStation before = dxNow();
    QVERIFY(!moontrack::takeDroppedCallsign(dropped));
    QCOMPARE(qx::Sound::beepCount(), 1);
    QVERIFY(dxNow() == before);
}

QXTEST_ISOLATED_MAIN(DroppedCallsignTest)
#include "tst_droppedcallsign.moc"
