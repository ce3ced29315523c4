// The Sked Maker's two station panels driven as a user drives them: the
// call lists, typed call signs, locators and positions, the sliders, the
// edited-since-focus rule, activation, drops and " Home".
#include <QtTest>

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStandardItemModel>

#include <memory>

#include "AccessibleInterfaces.h"
#include "AppHooks.h"
#include "ClippedTexts.h"
#include "Folders.h"
#include "Format.h"
#include "GlobalsModule.h"
#include "Guard.h"
#include "LabelText.h"
#include "LocatorUtil.h"
#include "Menu.h"
#include "MultiColumnCopyBox.h"
#include "ObjectPosition.h"
#include "PrefsModule.h"
#include "SkedMakerDriver.h"
#include "SkedMakerHooks.h"
#include "SkedMakerLayout.h"
#include "Sound.h"
#include "StationListFile.h"
#include "StationListParser.h"
#include "TestEnvironment.h"
#include "UtcClock.h"

using namespace skedtest;

// Each slot opens its window through the fixture and checks both the panel's widgets and the
// globals behind them. The comparisons of qx::Sound::beepCount() and calculations_ against 0, 1 or
// 2 take the fixture's setup to leave both at zero before every row.
class SkedMakerStationsTest : public QObject, protected Fixture {
    Q_OBJECT
private slots:
    // Runs before every data row, so each row builds its own fixture and window state instead of
    // inheriting the last row's picks and typed text.
    void init()
    {
        setUpFixture();
    }
    // Runs after every row and pairs with init(); the next row's openWindow() relies on the
    // teardown having run.
    void cleanup()
    {
        tearDownFixture();
    }

    // ---- station panels ---------------------------------------------------------

    void pickFromList_data()
    {
        // One row per panel; latitudeKeyByKey_data reuses these same two rows.
        QTest::addColumn<QString>("station");
        QTest::newRow("A") << QStringLiteral("A");
        QTest::newRow("B") << QStringLiteral("B");
    }
    void pickFromList()
    {
        // side() gathers one panel's list and fields together with pointers to its globals, so the
        // same body checks station A or B by the row's letter.
        QFETCH(QString, station);
        SkedMakerWin* w = openWindow();
        QVERIFY(w != nullptr);
        const Side s = side(w, station);
        // clickRow selects the row as a user's click does, which is what fills the panel and the
        // globals.
        clickRow(s.list, QStringLiteral("QY2CD"));
        // The expected coordinates are read from the loaded globals at this index rather than
        // written as literals, so they follow whatever the station list holds.
        const int i = stationIndex(QStringLiteral("QY2CD"));
        QCOMPARE(s.call->text(), QStringLiteral("QY2CD"));
        QCOMPARE(s.latitude->text(), qx::numberToText(G::glatitude[i]));
        QCOMPARE(s.longitude->text(), qx::numberToText(G::glongitude[i]));
        QCOMPARE(s.locator->text(), QStringLiteral("FN42mm"));  // the list's locator, centre of the subsquare
        QCOMPARE(s.info->text(), QStringLiteral("Station bravo"));
        // A pick writes the station's globals as well as the fields; each gX pointer is compared
        // to the same values the field shows.
        QCOMPARE(*s.gCall, QStringLiteral("QY2CD"));
        QCOMPARE(*s.gLatitude, G::glatitude[i]);
        QCOMPARE(*s.gLongitude, G::glongitude[i]);
        QCOMPARE(*s.gLocator, QStringLiteral("FN42mm"));
        QCOMPARE(*s.gInfo, QStringLiteral("Station bravo"));
        // The selection emptied (by no act of the user's): no choice of a
        // station, the panel and the station stay; no beep.
        s.list->clearSelection();
        // clearSelection() empties the selection with no user act; the panel, the globals and the
        // beep count must all be as the pick left them.
        QCOMPARE(s.call->text(), QStringLiteral("QY2CD"));
        QCOMPARE(s.latitude->text(), qx::numberToText(G::glatitude[i]));
        QCOMPARE(s.locator->text(), QStringLiteral("FN42mm"));
        QCOMPARE(*s.gCall, QStringLiteral("QY2CD"));
        QCOMPARE(*s.gInfo, QStringLiteral("Station bravo"));
        QCOMPARE(qx::Sound::beepCount(), 0);
    }

    // Builds every pairing of the two panels with the ten acts, each row named "station act", for
    // example "B Home".
    void chosenCallKept_data()
    {
        QTest::addColumn<QString>("station");
        QTest::addColumn<QString>("act");
        QTest::addColumn<QString>("call");  // the call chosen and the station after the act
        // The acts start from QY2CD in a list sorted QA0HOME, QX1AB, QX1AB, QY2CD, QZ3EF: Down
        // lands on QZ3EF, Up on a QX1AB row, Home on QA0HOME, End on QZ3EF; type-ahead "QZ"
        // reaches QZ3EF and "qa" QA0HOME, so letter case is ignored.
        for (const char* station : {"A", "B"}) {
            const struct {
                const char* act;
                const char* call;
            } cases[] = {
                {"Ctrl+click on the chosen call", "QY2CD"},
                {"a reader's unselect", "QY2CD"},
                {"Ctrl+PageDown", "QY2CD"},
                {"turns of the event loop", "QY2CD"},
                {"Down", "QZ3EF"},
                {"Up", "QX1AB"},
                {"Home", "QA0HOME"},
                {"End", "QZ3EF"},
                {"type-ahead QZ", "QZ3EF"},
                {"type-ahead qa", "QA0HOME"},
            };
            // The station letter comes first in the row name so rows for A and B stay apart.
            for (const auto& c : cases) {
                QTest::addRow("%s %s", station, c.act)
                    << QString::fromLatin1(station) << QString::fromLatin1(c.act) << QString::fromLatin1(c.call);
            }
        }
    }
    // A call chosen in a list stays chosen, its station in the panel and
    // the globals, through every act that chooses no other: Ctrl+click,
    // a reader's unselect, Ctrl+PageDown, time passing; the keys and
    // type-ahead choose another call and its station.
    void chosenCallKept()
    {
        // call is both the row text the list must select afterwards and the call the panel and
        // globals must show.
        QFETCH(QString, station);
        QFETCH(QString, act);
        QFETCH(QString, call);
        SkedMakerWin* w = openWindow();
        QVERIFY(w != nullptr);
        const Side s = side(w, station);
        // Every act starts from the same chosen row, QY2CD, so the expected calls in the data are
        // worked from there.
        clickRow(s.list, QStringLiteral("QY2CD"));
        // Ctrl+click on the row already chosen is the usual way to clear a single selection in a
        // Qt view; here the expected call stays QY2CD.
        if (act.startsWith(QLatin1String("Ctrl+click"))) {
            clickRow(s.list, QStringLiteral("QY2CD"), Qt::ControlModifier);
        } else if (act == QLatin1String("a reader's unselect")) {
            // Installs the program's own accessible interfaces, so the query below returns the
            // list's table interface as a screen reader would reach it.
            qx::installAccessibleInterfaces();  // the list's as the program has it
            QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(s.list);
            QVERIFY(reader != nullptr && reader->tableInterface() != nullptr);
            // The unselect request must be refused (false) and change nothing.
            QVERIFY(!reader->tableInterface()->unselectRow(s.list->selectedRow()));
        } else if (act == QLatin1String("Ctrl+PageDown")) {
            // Ctrl+PageDown chooses no other row here; the expected call is still QY2CD.
            QTest::keyClick(s.list, Qt::Key_PageDown, Qt::ControlModifier);
        } else if (act == QLatin1String("turns of the event loop")) {
            // Twenty turns give any posted or queued events time to alter the choice before the
            // checks run.
            for (int turn = 0; turn < 20; ++turn) {
                QCoreApplication::processEvents();
            }
        } else if (act.startsWith(QLatin1String("type-ahead "))) {
            // mid(11) drops the 11 characters of "type-ahead ", leaving the keys typed, "QZ" or
            // "qa".
            QTest::keyClicks(s.list, act.mid(11));
        } else {
            // The four key acts map to their keys; any other name not caught above falls to End.
            const Qt::Key key = act == QLatin1String("Down") ? Qt::Key_Down
                : act == QLatin1String("Up")                 ? Qt::Key_Up
                : act == QLatin1String("Home")               ? Qt::Key_Home
                                                             : Qt::Key_End;
            QTest::keyClick(s.list, key);
        }
        // The selected row must read the expected call, and the current row must be that same row.
        QCOMPARE(s.list->rowText(s.list->selectedRow()), call);
        QCOMPARE(s.list->currentRow(), s.list->selectedRow());
        QCOMPARE(s.call->text(), call);
        QCOMPARE(*s.gCall, call);
        // The info global follows the new station by index; value() yields an empty text if the
        // index is out of range.
        QCOMPARE(*s.gInfo, G::gStationInfo.value(stationIndex(call)));
        // Only field and global must agree; the locator's exact text depends on the station
        // chosen.
        QCOMPARE(s.locator->text(), *s.gLocator);
        QCOMPARE(*s.gLatitude, G::glatitude.value(stationIndex(call)));
        QCOMPARE(qx::Sound::beepCount(), 0);
    }

    // Five typed-call cases for each panel; "selected" is the list row chosen afterwards and
    // "beeps" how many beeps the entry gives.
    void typedCallsign_data()
    {
        QTest::addColumn<QString>("station");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("call");      // the call field afterwards
        QTest::addColumn<QString>("locator");
        QTest::addColumn<QString>("info");
        QTest::addColumn<QString>("selected");  // the list's selected row afterwards
        QTest::addColumn<int>("beeps");
        // Source: the typed-call rules: found (letter case ignored, the
        // row's text taken), not found (a beep, 0, 0, JJ00aa), untrimmed.
        const struct {
            const char* name;
            const char* typed;
            const char* call;
            const char* locator;
            const char* info;
            const char* selected;
            int beeps;
        } cases[] = {
            {"in upper case", "QZ3EF", "QZ3EF", "JJ00aa", "Station charlie", "QZ3EF", 0},
            {"in lower case", "qy2cd", "QY2CD", "FN42mm", "Station bravo", "QY2CD", 0},
            {"a duplicate takes the first", "qx1ab", "QX1AB", "JO01mm", "Station alpha", "QX1AB", 0},
            {"unknown", "QQ9QQ", "QQ9QQ", "JJ00aa", "", "QA0HOME", 1},
            {"trailing blank", "QY2CD ", "QY2CD ", "JJ00aa", "", "QA0HOME", 1},
        };
        for (const char* station : {"A", "B"}) {
            for (const auto& c : cases) {
                QTest::addRow("%s %s", station, c.name)
                    << QString::fromLatin1(station) << QString::fromLatin1(c.typed) << QString::fromLatin1(c.call)
                    << QString::fromLatin1(c.locator) << QString::fromLatin1(c.info)
                    << QString::fromLatin1(c.selected) << c.beeps;
            }
        }
    }
    // Each row starts from the home call chosen in the list, then types into the call field.
    void typedCallsign()
    {
        QFETCH(QString, station);
        QFETCH(QString, typed);
        QFETCH(QString, call);
        QFETCH(QString, locator);
        QFETCH(QString, info);
        QFETCH(QString, selected);
        QFETCH(int, beeps);
        SkedMakerWin* w = openWindow();
        QVERIFY(w != nullptr);
        const Side s = side(w, station);
        // Choosing the home row first is why misses expect QA0HOME as the selected row: a call
        // that is not found leaves the list where it was.
        clickRow(s.list, kHomeCall);
        // enter() types the text and has it taken, which runs the typed-call rule; the checks
        // below read the result.
        enter(s.call, typed);
        // The "trailing blank" row shows the typed text is not trimmed: "QY2CD " finds no station
        // and beeps once, just as an unknown call does.
        QCOMPARE(qx::Sound::beepCount(), beeps);
        // On a match the field shows the list's own text, so "qy2cd" reads back as "QY2CD"; on a
        // miss it keeps what was typed.
        QCOMPARE(s.call->text(), call);
        QCOMPARE(s.locator->text(), locator);
        QCOMPARE(s.info->text(), info);
        // For the duplicate QX1AB the first matching row is chosen, and its information is
        // "Station alpha".
        QCOMPARE(s.list->rowText(s.list->currentRow()), selected);
        QCOMPARE(s.list->selectedRow(), s.list->currentRow());
        QCOMPARE(*s.gCall, call);
        QCOMPARE(*s.gLocator, locator);
        QCOMPARE(*s.gInfo, info);
        QCOMPARE(s.latitude->text(), qx::numberToText(*s.gLatitude));  // the global keeps the full Double
        // A miss also sets the position to 0, 0, which the data's locator JJ00aa matches.
        if (beeps > 0) {
            QCOMPARE(s.latitude->text(), QStringLiteral("0"));
            QCOMPARE(s.longitude->text(), QStringLiteral("0"));
        }
    }

    // Each locator case records the latitude, longitude and locator texts expected after entry and
    // whether the entry is taken.
    void typedLocator_data()
    {
        QTest::addColumn<QString>("station");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("latitude");
        QTest::addColumn<QString>("longitude");
        QTest::addColumn<QString>("locator");
        QTest::addColumn<bool>("taken");
        // Source: the locator worked example (jo01: 51.5 N, 1 E); a locator
        // that cannot be read beeps and leaves the three fields as they were.
        const struct {
            const char* name;
            const char* typed;
            const char* latitude;
            const char* longitude;
            const char* locator;
            bool taken;
        } cases[] = {
            {"square in small letters", "jo01", "51.5", "-1", "JO01mm", true},
            {"field only", "FN", "45.5", "69", "FN55lm", true},
            {"bad length", "IO9", "", "", "", false},
            {"a pole", "N POLE", "", "", "", false},
            {"a letter out of the alphabet", "ZZ00", "", "", "", false},
        };
        for (const char* station : {"A", "B"}) {
            for (const auto& c : cases) {
                QTest::addRow("%s %s", station, c.name)
                    << QString::fromLatin1(station) << QString::fromLatin1(c.typed)
                    << QString::fromLatin1(c.latitude) << QString::fromLatin1(c.longitude)
                    << QString::fromLatin1(c.locator) << c.taken;
            }
        }
    }
    // Starts from the chosen station QY2CD, so both outcomes can be compared with a full panel.
    void typedLocator()
    {
        QFETCH(QString, station);
        QFETCH(QString, typed);
        QFETCH(QString, latitude);
        QFETCH(QString, longitude);
        QFETCH(QString, locator);
        QFETCH(bool, taken);
        SkedMakerWin* w = openWindow();
        QVERIFY(w != nullptr);
        const Side s = side(w, station);
        clickRow(s.list, QStringLiteral("QY2CD"));
        // A snapshot of all five fields, so a refused locator can be shown to change none of them.
        const QStringList before = {s.call->text(), s.latitude->text(), s.longitude->text(), s.locator->text(),
                                    s.info->text()};
        // The call and latitude globals are kept apart from the fields, to show below that a typed
        // locator leaves them alone.
        const QString globalCall = *s.gCall;
        const double globalLatitude = *s.gLatitude;
        enter(s.locator, typed);
        if (taken) {
            QCOMPARE(qx::Sound::beepCount(), 0);
            QCOMPARE(s.latitude->text(), latitude);
            QCOMPARE(s.longitude->text(), longitude);
            QCOMPARE(s.locator->text(), locator);
            // A taken locator replaces the call with the panel's locatorOnlyCall text and clears
            // the information, since the position no longer belongs to a listed station.
            QCOMPARE(s.call->text(), s.locatorOnlyCall);
            QCOMPARE(s.info->text(), QString());
        } else {
            // A refusal gives exactly one beep and leaves all five fields as they were.
            QCOMPARE(qx::Sound::beepCount(), 1);
            QCOMPARE((QStringList{s.call->text(), s.latitude->text(), s.longitude->text(), s.locator->text(),
                                  s.info->text()}),
                     before);
        }
        // A typed position lives in the fields only.
        QCOMPARE(*s.gCall, globalCall);
        QCOMPARE(*s.gLatitude, globalLatitude);
        // The list keeps QY2CD as its current row even when the panel shows a typed position.
        QCOMPARE(s.list->rowText(s.list->currentRow()), QStringLiteral("QY2CD"));
    }

    // An empty locator is accepted as empty: no beep, and the latitude and the home call in the
    // same panel stay as they were.
    void emptyLocatorChangesNothing()
    {
        SkedMakerWin* w = openWindow();
        QVERIFY(w != nullptr);
        const QString latitude = w->HomeLatitude()->text();
        enter(w->HomeLocator(), QString());
        QCOMPARE(w->HomeLocator()->text(), QString());
        QCOMPARE(w->HomeLatitude()->text(), latitude);
        QCOMPARE(w->HomeCallsign()->text(), kHomeCall);
        QCOMPARE(qx::Sound::beepCount(), 0);
    }

    // A list holding one 60 MB line (a call sign and an information of 30
    // million letters each): what the call lists and the info label draw
    // stays within a line of the window, so no paint lays out millions of
    // letters.
    void sixtyMegabyteLineDrawsShort()
    {
        // 30 million one-byte letters, used for both the call sign and the information of a single
        // line.
        const QByteArray huge(30 * 1000 * 1000, 'Q');
        const QString file = root_->filePath(QStringLiteral("VIZA3.TXT"));
        // The extra station is added to the fixture's station list text, with the huge text as its
        // call sign and as its information field.
        writeFile(file, QByteArray(kStationList) + huge + ",FN42mm,,MA,Long,," + huge + ",2026-01-06\n");
        // The load must raise no dialog for the long line.
        StationList::loadcall3(file);
        QCOMPARE(dialogs_->messages(), QStringList());
        const QString cut(255, u'Q');  // the field bound, 255 letters of one byte
        SkedMakerWin* w = openWindow();
        QVERIFY(w != nullptr);
        const Side s = side(w, QStringLiteral("B"));
        // The list holds the call cut to 255 letters, so the row is found by the cut text.
        clickRow(s.list, cut);
        QCOMPARE(s.call->text(), cut);
        // The label's whole text is also the 255-letter cut, not the 30-million-letter original.
        QCOMPARE(qx::wholeText(s.info), cut);
        // cutText returns whatever of the expected text the label fails to show, so an empty
        // result means the 255 letters are drawn without being clipped.
        QVERIFY2(qxtest::cutText(s.info, cut).isEmpty(), qPrintable(qxtest::cutText(s.info, cut)));
        // Every row of both call lists stays within the 255-letter bound, so no paint of the lists
        // meets the long text.
        for (qx::LongList* list : {w->HomeCallList(), w->DXCallList()}) {
            for (int row = 0; row < list->count(); ++row) {
                QVERIFY(list->rowText(row).size() <= cut.size());
            }
        }
    }

    // An information text as long as a list's field holds, in letters of
    // one to three bytes, reaches either panel by every path: its label
    // reads its start and "…", and a calculation takes the whole text.
    void longInformation_data()
    {
        // Each row names the panel and one path by which the station reaches it: pick, type, drop,
        // home or open.
        QTest::addColumn<QString>("station");
        QTest::addColumn<QString>("path");
        const struct {
            const char* name;
            const char* station;
            const char* path;
        } cases[] = {
            {"A picked from its list", "A", "pick"}, {"B picked from its list", "B", "pick"},
            {"A typed", "A", "type"},                {"B dropped", "B", "drop"},
            {"A by Home", "A", "home"},              {"B by Home", "B", "home"},
            {"A at opening", "A", "open"},
        };
        // The rows are listed by hand instead of crossed, since drop reaches only B and opening
        // fills only A.
        for (const auto& c : cases) {
            QTest::newRow(c.name) << QString::fromLatin1(c.station) << QString::fromLatin1(c.path);
        }
    }
    void longInformation()
    {
        QFETCH(QString, station);
        QFETCH(QString, path);
        // The information is built from a pattern whose letters take one to three bytes in UTF-8,
        // sized by the field's byte limit, so the field's bound meets multi-byte letters.
        const QString info = qxtest::longText(QStringLiteral("Ørsted 4×17 el ½ kW — "), int(qx::stations::kMaxFieldBytes));
        const QString file = root_->filePath(QStringLiteral("VIZA3.TXT"));
        // QL5LONG is appended to the fixture list with this information; it is written as UTF-8 so
        // the byte limit applies to the encoded text.
        writeFile(file, QByteArray(kStationList) + "QL5LONG,JO65ha,,Sjælland,Kai,," + info.toUtf8() + ",2026-01-07\n");
        StationList::loadcall3(file);
        // Set before the window opens, so the Home button and station A at opening both resolve to
        // QL5LONG.
        G::gHomeCallsign = QStringLiteral("QL5LONG");
        if (path == QLatin1String("open")) {
            G::gACallsign = G::gHomeCallsign;  // as start-up leaves it
        }
        SkedMakerWin* w = openWindow();
        QVERIFY(w != nullptr);
        const Side s = side(w, station);
        // The "open" path takes no action here: station A was filled when the window opened.
        if (path == QLatin1String("pick")) {
            clickRow(s.list, QStringLiteral("QL5LONG"));
        } else if (path == QLatin1String("type")) {
            enter(s.call, QStringLiteral("QL5LONG"));
        } else if (path == QLatin1String("drop")) {
            dropText(w, QStringLiteral("QL5LONG"));
        } else if (path == QLatin1String("home")) {
            QTest::mouseClick(w->HomeBevelBtn(), Qt::LeftButton);
        }
        // The global keeps the whole text, not the shortened text the label draws.
        QCOMPARE(*s.gInfo, info);
        // The info label shows the start of the text without clipping it.
        QVERIFY2(qxtest::cutText(s.info, info).isEmpty(), qPrintable(qxtest::cutText(s.info, info)));
        // No label anywhere in the window may be clipped by the long text.
        const QStringList clipped = qxtest::clippedTexts(w);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1Char('\n'))));
        // A minimal run: a one-day range and the half-hour interval, then Calculate; exactly one
        // calculation must follow.
        setDates(w, QDate(2000, 1, 1), QDate(2000, 1, 1));
        w->halfHourButton()->setChecked(true);
        QTest::mouseClick(w->Calculate(), Qt::LeftButton);
        QCOMPARE(calculations_, 1);
        // The calculation must leave the information global whole.
        QCOMPARE(*s.gInfo, info);
    }

    // The same two rows as pickFromList, one per panel.
    void latitudeKeyByKey_data()
    {
        pickFromList_data();
    }
    void latitudeKeyByKey()
    {
        QFETCH(QString, station);
        SkedMakerWin* w = openWindow();
        QVERIFY(w != nullptr);
        const Side s = side(w, station);
        clickRow(s.list, QStringLiteral("QY2CD"));
        // -1 is 1 E in this field's sign convention, so the following latitude keys give the
        // worked locators.
        s.longitude->setText(QStringLiteral("-1"));
        // typeInto leaves the field unfinished, yet the locator follows each key: "5" alone gives
        // JJ05ma.
        typeInto(s.latitude, QStringLiteral("5"));
        QCOMPARE(s.locator->text(), QStringLiteral("JJ05ma"));  // 5 N, 1 E (worked by hand)
        // The appended keys make the field read "51.5", and the locator follows to JO01mm.
        QTest::keyClicks(s.latitude, QStringLiteral("1.5"));
        QCOMPARE(s.locator->text(), QStringLiteral("JO01mm"));  // 51.5 N, 1 E
        // Typing a latitude touches only the position fields: call, information, list row and the
        // locator global stay as the pick left them.
        QCOMPARE(s.call->text(), QStringLiteral("QY2CD"));
        QCOMPARE(s.info->text(), QStringLiteral("Station bravo"));
        QCOMPARE(s.list->rowText(s.list->currentRow()), QStringLiteral("QY2CD"));
        QCOMPARE(*s.gLocator, QStringLiteral("FN42mm"));
        // Beyond any locator: whatever the locator formula makes, no failure.
        typeInto(s.latitude, QStringLiteral("999"));
        QCOMPARE(s.locator->text(), LocatorUtil::WWLocator(999.0, -1.0));
    }

    // Arrow keys move a slider by its single step of 1, PageUp by its page step of 20, and the
    // label follows each step: 0, then 1°, then 21°.
    void sliders()
    {
        SkedMakerWin* w = openWindow();
        QVERIFY(w != nullptr);
        // Focus is set and waited for, so the keys below reach the slider.
        w->HomeSliderMin()->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(w->HomeSliderMin()->hasFocus());
        QTest::keyClick(w->HomeSliderMin(), Qt::Key_Right);
        QCOMPARE(w->HomeMinEltext()->text(), QStringLiteral("1°"));
        QTest::keyClick(w->HomeSliderMin(), Qt::Key_PageUp);
        QCOMPARE(w->HomeMinEltext()->text(), QStringLiteral("21°"));
        // A minimum of 60 over a maximum of 30 is kept as set: neither slider pushes the other.
        w->DXSlider()->setValue(30);
        w->DXSliderMin()->setValue(60);  // above the maximum: both kept
        QCOMPARE(w->DXMaxEltext()->text(), QStringLiteral("30°"));
        QCOMPARE(w->DXMinEltext()->text(), QStringLiteral("60°"));
        QCOMPARE(w->DXSlider()->value(), 30);
    }

    // Leaving a field that was not edited does nothing, also when it holds a
    // text the station list lacks; a window switch is no leaving.
    void onlyEditedFieldsAct()
    {
        // Enters jo01 into A's locator first, so A holds a typed position whose call field reads
        // the placeholder "Homestation".
        SkedMakerWin* w = openWindow();
        QVERIFY(w != nullptr);
        enter(w->HomeLocator(), QStringLiteral("jo01"));
        QCOMPARE(w->HomeCallsign()->text(), QStringLiteral("Homestation"));
        QCOMPARE(w->HomeLatitude()->text(), QStringLiteral("51.5"));
        // Tabbing out of the call field without editing it gives no beep, though "Homestation" is
        // not in the station list, and the typed latitude stays.
        w->HomeCallsign()->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(w->HomeCallsign()->hasFocus());
        QTest::keyClick(w->HomeCallsign(), Qt::Key_Tab);
        QCOMPARE(qx::Sound::beepCount(), 0);
        QCOMPARE(w->HomeLatitude()->text(), QStringLiteral("51.5"));

        // Typing, then switching to another window and back: nothing yet.
        typeInto(w->DXLocator(), QStringLiteral("FN42"));
        // A second top-level window takes activation away from the Sked Maker and gives it back,
        // without leaving the locator field.
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        // After the switch B's call still shows the home call: only leaving an edited field takes
        // it.
        QCOMPARE(w->DxCallsign()->text(), kHomeCall);
        QCOMPARE(w->DXLocator()->text(), QStringLiteral("FN42"));
        // Leaving it now takes it.
        QTest::keyClick(w->DXLocator(), Qt::Key_Tab);
        QCOMPARE(w->DxCallsign()->text(), QStringLiteral("DXstation"));
        QCOMPARE(w->DXLatitude()->text(), QStringLiteral("42.5"));
        // The typed position survived the switch: the panel was not refilled.
        QCOMPARE(w->HomeLatitude()->text(), QStringLiteral("51.5"));
    }

    // ---- activation ----------------------------------------------------------------

    void activationRefillsChangedStationsOnly()
    {
        // Types positions into both panels, then changes only station B's globals while another
        // window is active.
        SkedMakerWin* w = openWindow();
        QVERIFY(w != nullptr);
        enter(w->HomeLocator(), QStringLiteral("jo01"));
        enter(w->DXLocator(), QStringLiteral("FN42"));
        // The other window gets activation so that reactivating the Sked Maker below is a real
        // activation.
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        // Meanwhile station B changes in the global state (as a calculation
        // or another window would set it).
        G::gBCallsign = QStringLiteral("QZ3EF");
        // B's globals change together; gBlocator is set to a locator that differs from the one
        // worked from 10, 20.
        G::gBLatitude = 10.0;
        G::gBLongitude = 20.0;
        G::gBlocator = QStringLiteral("IK80aa");
        // On reactivation A keeps its typed 51.5, since its globals did not change, while B is
        // refilled from its globals.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QCOMPARE(w->HomeLatitude()->text(), QStringLiteral("51.5"));  // untouched
        QCOMPARE(w->HomeCallsign()->text(), QStringLiteral("Homestation"));
        QCOMPARE(w->DxCallsign()->text(), QStringLiteral("QZ3EF"));
        QCOMPARE(w->DXLatitude()->text(), QStringLiteral("10"));
        QCOMPARE(w->DXLongitude()->text(), QStringLiteral("20"));
        // The locator shown is worked from the latitude and longitude, not copied from the
        // gBlocator just set.
        QCOMPARE(w->DXLocator()->text(), LocatorUtil::WWLocator(10.0, 20.0));
        // The information is looked up again by the call QZ3EF, and the result is written to
        // gBInfo as well.
        QCOMPARE(w->DXInfo()->text(), QStringLiteral("Station charlie"));
        QCOMPARE(G::gBInfo, QStringLiteral("Station charlie"));
        // The band label follows the global state at every activation.
        G::gBand = 432;
        // A second round of deactivation and activation is needed to apply the changed band.
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QCOMPARE(w->BandText()->text(), QStringLiteral("432 MHz"));
    }

    // At opening both panels show the home call; A also shows the home locator and information.
    void openerRefillsStationA()
    {
        SkedMakerWin* w = openWindow();
        QVERIFY(w != nullptr);
        QCOMPARE(w->HomeCallsign()->text(), kHomeCall);
        QCOMPARE(w->HomeLocator()->text(), QStringLiteral("IO91wm"));
        QCOMPARE(w->HomeInfo()->text(), QStringLiteral("Home station"));
        QCOMPARE(w->DxCallsign()->text(), kHomeCall);
        // Both panels get typed positions, so the reopening below can show which panel is
        // refilled.
        enter(w->HomeLocator(), QStringLiteral("jo01"));
        enter(w->DXLocator(), QStringLiteral("FN42"));
        // Window > Sked Maker again: station A is the home station again,
        // station B keeps what was typed.
        AppHooks::call(AppHooks::hooks().showSkedMaker);
        // Calling the show hook again reuses the open window rather than making a new one.
        QCOMPARE(SkedMakerWin::openInstance(), w);
        QCOMPARE(w->HomeCallsign()->text(), kHomeCall);
        // A returns to the home station's position, while B keeps the position typed from FN42 and
        // its placeholder call.
        QCOMPARE(w->HomeLatitude()->text(), qx::numberToText(kHomeLatitude));
        QCOMPARE(w->DXLatitude()->text(), QStringLiteral("42.5"));
        QCOMPARE(w->DxCallsign()->text(), QStringLiteral("DXstation"));
    }

    // ---- drops ------------------------------------------------------------------------

    void drops_data()
    {
        // An empty "call" means the drop is refused: one beep, B unchanged.
        QTest::addColumn<QString>("dropped");
        QTest::addColumn<QString>("call");  // station B afterwards; empty: unchanged and a beep
        const struct {
            const char* name;
            const char* dropped;
            const char* call;
        } cases[] = {
            {"known call", "QY2CD", "QY2CD"},
            {"trailing blanks and a line end", "QY2CD  \n", "QY2CD"},
            {"lower case", "qy2cd", "QY2CD"},
            {"leading blanks", "  QY2CD", ""},
            {"unknown", "QQ9QQ", ""},
            {"empty", "", ""},
        };
        for (const auto& c : cases) {
            QTest::newRow(c.name) << QString::fromLatin1(c.dropped) << QString::fromLatin1(c.call);
        }
        // A 10,000-letter call is added outside the table, since it is built at run time rather
        // than written as a literal.
        QTest::newRow("10,000 characters") << QString(10000, QLatin1Char('Q')) << QString();
    }
    // Each drop lands on the window itself; station A must never change, whatever is dropped.
    void drops()
    {
        QFETCH(QString, dropped);
        QFETCH(QString, call);
        SkedMakerWin* w = openWindow();
        QVERIFY(w != nullptr);
        // Snapshots taken before the drop, since a refused drop must leave both call fields
        // exactly as they were.
        const QString homeBefore = w->HomeCallsign()->text();
        const QString dxBefore = w->DxCallsign()->text();
        dropText(w, dropped);
        QCOMPARE(w->HomeCallsign()->text(), homeBefore);
        if (call.isEmpty()) {
            QCOMPARE(qx::Sound::beepCount(), 1);
            QCOMPARE(w->DxCallsign()->text(), dxBefore);
            // B's call global stays the home call it was given at opening.
            QCOMPARE(G::gBCallsign, kHomeCall);
            return;
        }
        QCOMPARE(qx::Sound::beepCount(), 0);
        const int i = stationIndex(call);
        QCOMPARE(w->DxCallsign()->text(), call);
        // A taken drop also moves B's list to the dropped call, with current row and selected row
        // the same.
        QCOMPARE(w->DXCallList()->rowText(w->DXCallList()->currentRow()), call);
        QCOMPARE(w->DXCallList()->selectedRow(), w->DXCallList()->currentRow());
        QCOMPARE(w->DXLatitude()->text(), qx::numberToText(G::glatitude[i]));
        QCOMPARE(w->DXLocator()->text(), QStringLiteral("FN42mm"));
        QCOMPARE(w->DXInfo()->text(), QStringLiteral("Station bravo"));
        QCOMPARE(G::gBCallsign, call);
        QCOMPARE(G::gBLatitude, G::glatitude[i]);
        QCOMPARE(G::gBLongitude, G::glongitude[i]);
        QCOMPARE(G::gBlocator, QStringLiteral("FN42mm"));
        QCOMPARE(G::gBInfo, QStringLiteral("Station bravo"));
        // A drop fills station B but starts no calculation.
        QCOMPARE(calculations_, 0);
    }

    // A call sign dropped on a text field makes station B as a drop on the
    // window does; the field it landed on keeps its text.
    void dropOnAField_data()
    {
        // Six line edits across both panels and both date rows; each is found by object name.
        QTest::addColumn<QString>("field");
        const char* const fields[] = {"HomeCallsign", "HomeLatitude", "HomeLocator", "DXLongitude", "StartYear",
                                      "finishDay"};
        for (const char* field : fields) {
            QTest::newRow(field) << QString::fromLatin1(field);
        }
    }
    void dropOnAField()
    {
        QFETCH(QString, field);
        SkedMakerWin* w = openWindow();
        QVERIFY(w != nullptr);
        // findChild with the row's name; a rename in the window makes the QVERIFY below fail at
        // once.
        auto* target = w->findChild<QLineEdit*>(field);
        QVERIFY(target != nullptr);
        const QString before = target->text();
        // The text is dropped on the field itself, not on the window.
        dropText(target, QStringLiteral("QY2CD"));
        QCOMPARE(qx::Sound::beepCount(), 0);
        QCOMPARE(G::gBCallsign, QStringLiteral("QY2CD"));
        QCOMPARE(w->DxCallsign()->text(), QStringLiteral("QY2CD"));
        QCOMPARE(w->DXLocator()->text(), QStringLiteral("FN42mm"));
        // DXLongitude is left out of the unchanged check because filling station B rewrites that
        // field.
        if (field != QLatin1String("DXLongitude")) {
            QCOMPARE(target->text(), before);
        }
        // A drop never fills station A, even when it lands on A's own fields.
        QCOMPARE(w->HomeCallsign()->text(), kHomeCall);
    }

    // ---- Home -----------------------------------------------------------------------------

    void homeButton_data()
    {
        // The expected latitude is text worked by numberToText, so the comparison matches how the
        // field formats a double.
        QTest::addColumn<QString>("homeCall");
        QTest::addColumn<QString>("latitude");
        QTest::addColumn<QString>("locator");
        QTest::addColumn<QString>("info");
        // In the list: that station; not in it, or no call: the home position.
        QTest::newRow("in the list") << QStringLiteral("QZ3EF") << qx::numberToText(0.020833333333333332)
                                     << QStringLiteral("JJ00aa") << QStringLiteral("Station charlie");
        QTest::newRow("not in the list") << QStringLiteral("QQ9QQ") << qx::numberToText(kHomeLatitude)
                                         << QStringLiteral("IO91wm") << QString();
        QTest::newRow("no home call") << QString() << qx::numberToText(kHomeLatitude) << QStringLiteral("IO91wm")
                                      << QString();
    }
    // Home is pressed after B's list is moved and the dates are set, to show it fills both panels
    // and changes nothing else.
    void homeButton()
    {
        QFETCH(QString, homeCall);
        QFETCH(QString, latitude);
        QFETCH(QString, locator);
        QFETCH(QString, info);
        SkedMakerWin* w = openWindow();
        QVERIFY(w != nullptr);
        // B's list is moved to QY2CD first; after Home it must still be there.
        clickRow(w->DXCallList(), QStringLiteral("QY2CD"));
        // Set after opening, so it is the press of Home that reads it.
        G::gHomeCallsign = homeCall;
        setDates(w, {"2024", "6", "3", "2024", "6", "10"});
        QTest::mouseClick(w->HomeBevelBtn(), Qt::LeftButton);
        for (const QString& station : {QStringLiteral("A"), QStringLiteral("B")}) {
            const Side s = side(w, station);
            // Both panels show the home call as given, even the unlisted QQ9QQ or an empty one.
            QCOMPARE(s.call->text(), homeCall);
            QCOMPARE(s.latitude->text(), latitude);
            QCOMPARE(s.locator->text(), locator);
            QCOMPARE(s.info->text(), info);
            QCOMPARE(*s.gCall, homeCall);
            QCOMPARE(*s.gLocator, locator);
            QCOMPARE(*s.gInfo, info);
            // The global is compared through numberToText, which avoids comparing doubles for
            // exact equality.
            QCOMPARE(qx::numberToText(*s.gLatitude), latitude);
        }
        QCOMPARE(qx::Sound::beepCount(), 0);
        QCOMPARE(calculations_, 0);  // Home starts no calculation
        // Home leaves the six date fields exactly as set.
        QCOMPARE(dateTexts(w), (QStringList{"2024", "6", "3", "2024", "6", "10"}));
        QCOMPARE(w->DXCallList()->rowText(w->DXCallList()->currentRow()), QStringLiteral("QY2CD"));  // the lists stay
    }
};

QXTEST_ISOLATED_MAIN(SkedMakerStationsTest)
#include "tst_skedmakerstations.moc"
