// The Call Finder window driven as a user drives it: typing, Check, Clear,
// Return and Esc, clicks and Ctrl+C in its boxes, opening and closing.
#include <QtTest>

#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QAction>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "AccessibleEvents.h"
#include "AccessibleInterfaces.h"
#include "StationArrays.h"
#include "ClippedTexts.h"
#include "CallFinderWin.h"
#include "ControlLookup.h"
#include "Folders.h"
#include "GlobalsModule.h"
#include "LocatorCore.h"
#include "LongTextArea.h"
#include "Menu.h"
#include "PrefsModule.h"
#include "StationLookup.h"
#include "TestEnvironment.h"
#include "UtcClock.h"
#include "WaitFor.h"

namespace G = GlobalsModule;

namespace {

// Full Moon of 2024-01-25 at 17:54 UTC (USNO Moon phases): the Moon stands
// near the antisolar point, close to the zenith at 20.5 N, 93 E (square
// NL60) and about 50 degrees below the horizon at 20.5 N, 87 W (EL60).
const QDateTime kFullMoon(QDate(2024, 1, 25), QTime(17, 54, 0), Qt::UTC);

struct Station {
    const char* call;
    const char* locator;
};

// Index = line of the list; line 7 is a skipped line.
constexpr Station kStations[] = {
    {"", ""}, {"QA1UP", "NL60"}, {"QA1DN", "EL60"}, {"QB4A", "JO01"}, {"QAA4X", "FN42"},
    {"QX1AB", "NL60"}, {"QX1AB", "NL60"}, {"", ""}, {"QZ9Z", "JO01"},
};

const QString kNotChecked = QStringLiteral("Not Checked");

}  // namespace

class CallFinderWinTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> root_;

    static CallFinderWin& openFinder()
    {
        CallFinderWin::showWindow();
        return *CallFinderWin::instance();
    }
    static void closeFinder()
    {
        if (CallFinderWin* w = CallFinderWin::openInstance()) {
            w->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static void type(CallFinderWin& w, const QString& text)
    {
        w.PartialField()->setFocus();
        QTest::keyClicks(w.PartialField(), text);
    }

private slots:
    // Screen readers read the boxes through our interfaces, as in the program.
    void initTestCase() { qx::installAccessibleInterfaces(); }

    void init()
    {
        root_ = std::make_unique<QTemporaryDir>();
        qx::Folders::setRootsForTesting(root_->path(), root_->path(), root_->path());
        PrefsModule::resetForTesting();
        PrefsModule::SetName(QStringLiteral("Quorvane X Preferences"), QStringLiteral("????"));
        const int upperBound = int(std::size(kStations));
        qxtest::resetStationArrays(upperBound);
        for (int i = 0; i < upperBound; ++i) {
            G::gcallsign[i] = QString::fromLatin1(kStations[i].call);
            const auto p = LocatorUtil::locatorPosition(kStations[i].locator);
            G::glatitude[i] = p.latitudeDeg;
            G::glongitude[i] = p.longitudeDeg;
        }
        qx::UtcClock::setForTesting([] { return kFullMoon; });
    }
    void cleanup()
    {
        closeFinder();
        qx::UtcClock::reset();
        PrefsModule::resetForTesting();
        qx::Folders::resetForTesting();
        root_.reset();
    }

    void search_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("matches");
        QTest::addColumn<QString>("found");
        // Source: worked examples of the Call Finder's containment test
        // (characters in any order, each typed character needs its own
        // occurrence, case ignored, duplicates listed twice).
        const struct {
            const char* name;
            const char* typed;
            const char* matches;
            const char* found;
        } cases[] = {
            {"one character", "Q", "Not Checked", "0"},
            {"4A", "4A", "QB4A  QAA4X  ", "2"},
            {"A4 finds the same", "A4", "QB4A  QAA4X  ", "2"},
            {"AA needs two A", "AA", "QAA4X  ", "1"},
            {"small letters", "x1", "QX1AB  QX1AB  ", "2"},
            {"longer than every call", "QX1ABQX1AB", "", "0"},
            {"no match", "YY", "", "0"},
        };
        for (const auto& c : cases) {
            QTest::newRow(c.name) << QString::fromLatin1(c.typed) << QString::fromLatin1(c.matches)
                                  << QString::fromLatin1(c.found);
        }
    }
    void search()
    {
        QFETCH(QString, typed);
        QFETCH(QString, matches);
        QFETCH(QString, found);
        CallFinderWin& w = openFinder();
        type(w, typed);
        QCOMPARE(w.ResultField()->toPlainText(), matches);
        QCOMPARE(w.FoundNumber()->text(), found);
        QCOMPARE(w.HasMoon()->toPlainText(), kNotChecked);
        QCOMPARE(w.WithMoonNumber()->text(), QStringLiteral("0"));
        // What a screen reader reads: the matches and the count.
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(w.ResultField());
        QVERIFY(list != nullptr && list->textInterface() != nullptr);
        QCOMPARE(list->text(QAccessible::Value), matches);
        QCOMPARE(list->textInterface()->text(0, list->textInterface()->characterCount()), matches);
        QCOMPARE(QAccessible::queryAccessibleInterface(w.FoundNumber())->text(QAccessible::Name), found);
    }

    // Return in the partial call presses Check: the stations that see the
    // Moon, all for the one instant taken when the check starts.
    void moonCheckFromReturn()
    {
        int clockReads = 0;
        qx::UtcClock::setForTesting([&clockReads] { return kFullMoon.addSecs(12 * 3600 * clockReads++); });
        CallFinderWin& w = openFinder();
        type(w, QStringLiteral("A1"));
        QCOMPARE(w.ResultField()->toPlainText(), QStringLiteral("QA1UP  QA1DN  QX1AB  QX1AB  "));
        QTest::keyClick(w.PartialField(), Qt::Key_Return);
        QCOMPARE(clockReads, 1);
        QCOMPARE(w.HasMoon()->toPlainText(), QStringLiteral("QA1UP  QX1AB  QX1AB  "));
        QCOMPARE(w.WithMoonNumber()->text(), QStringLiteral("3"));
        QCOMPARE(w.FoundNumber()->text(), QStringLiteral("4"));  // unchanged by the check
    }

    // The calls are taken when the check starts; a change of the match list
    // while the check yields does not change what is checked.
    void moonCheckTakesItsCallsAtTheStart()
    {
        CallFinderWin& w = openFinder();
        type(w, QStringLiteral("A1"));
        QTimer meddler;
        meddler.setInterval(0);
        connect(&meddler, &QTimer::timeout, &w, [&w] { w.ResultField()->setPlainText(QStringLiteral("QA1DN  ")); });
        meddler.start();
        QTest::mouseClick(w.PushButton2(), Qt::LeftButton);
        meddler.stop();
        QCOMPARE(w.HasMoon()->toPlainText(), QStringLiteral("QA1UP  QX1AB  QX1AB  "));
        QCOMPARE(w.WithMoonNumber()->text(), QStringLiteral("3"));
    }

    // A call that left the station list after the search (the list was
    // reloaded) is judged at latitude 0, longitude 0. At
    // 2024-01-25 21:30 UTC the Moon stands 41 degrees up at 0, 0 and 26
    // degrees below the horizon at QA1DN's EL60, 44 degrees up at NL60
    // (python3-ephem, geometric altitudes).
    void moonCheckJudgesACallGoneFromTheListAtZeroZero()
    {
        qx::UtcClock::setForTesting([] { return QDateTime(QDate(2024, 1, 25), QTime(21, 30, 0), Qt::UTC); });
        CallFinderWin& w = openFinder();
        type(w, QStringLiteral("A1"));
        QCOMPARE(w.ResultField()->toPlainText(), QStringLiteral("QA1UP  QA1DN  QX1AB  QX1AB  "));
        QTest::mouseClick(w.PushButton2(), Qt::LeftButton);
        QCOMPARE(w.HasMoon()->toPlainText(), QStringLiteral("QA1UP  QX1AB  QX1AB  "));  // QA1DN at EL60: down

        // The list reloaded without QA1DN after the search.
        {
            qxtest::resetStationArrays(int(std::size(kStations)) - 1);
            int line = 0;
            for (const Station& station : kStations) {
                if (QByteArray(station.call) == "QA1DN") {
                    continue;
                }
                G::gcallsign[line] = QString::fromLatin1(station.call);
                const auto p = LocatorUtil::locatorPosition(station.locator);
                G::glatitude[line] = p.latitudeDeg;
                G::glongitude[line] = p.longitudeDeg;
                ++line;
            }
        }
        QTest::mouseClick(w.PushButton2(), Qt::LeftButton);
        QCOMPARE(G::FindCallsign(QStringLiteral("QA1DN")), 0);
        QCOMPARE(w.HasMoon()->toPlainText(), QStringLiteral("QA1UP  QA1DN  QX1AB  QX1AB  "));
        QCOMPARE(w.WithMoonNumber()->text(), QStringLiteral("4"));
    }

    void checkWithoutMatches_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("Not Checked") << QStringLiteral("Q");
        QTest::newRow("no match") << QStringLiteral("YY");
    }
    void checkWithoutMatches()
    {
        QFETCH(QString, typed);
        CallFinderWin& w = openFinder();
        type(w, typed);
        QTest::mouseClick(w.PushButton2(), Qt::LeftButton);
        QCOMPARE(w.HasMoon()->toPlainText(), QString());
        QCOMPARE(w.WithMoonNumber()->text(), QStringLiteral("0"));
    }

    void clearKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Esc") << int(Qt::Key_Escape) << int(Qt::NoModifier);
        QTest::newRow("Ctrl+.") << int(Qt::Key_Period) << int(Qt::ControlModifier);
        QTest::newRow("Clear button") << 0 << 0;
    }
    void clearKeys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        CallFinderWin& w = openFinder();
        type(w, QStringLiteral("A1"));
        QTest::mouseClick(w.PushButton2(), Qt::LeftButton);
        if (key == 0) {
            QTest::mouseClick(w.ClearBtn(), Qt::LeftButton);
        } else {
            QTest::keyClick(w.PartialField(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        }
        QCOMPARE(w.PartialField()->text(), QString());
        QCOMPARE(w.ResultField()->toPlainText(), QString());
        QCOMPARE(w.HasMoon()->toPlainText(), QString());
        QCOMPARE(w.FoundNumber()->text(), QStringLiteral("0"));
        QCOMPARE(w.WithMoonNumber()->text(), QStringLiteral("0"));
    }

    // The ten controls at the window's layout size (211 x 506): place, text,
    // font size, alignment and colour.
    void controlsAsLaidOut_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QRect>("place");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<int>("alignment");  // labels only; 0 for other kinds
        QTest::addColumn<QColor>("colour");  // text colour
        // Source: the Call Finder's control table (positions, captions,
        // "System" 12 points with the two counters at 10, label colours).
        const QColor black(0, 0, 0);
        const QColor moonLabel(24, 34, 205);
        const struct {
            const char* name;
            QRect place;
            const char* text;
            int pixelSize;
            int alignment;
            QColor colour;
        } cases[] = {
            {"PartialField", {5, 20, 137, 20}, "", 12, 0, black},
            {"ResultField", {5, 102, 203, 167}, "", 12, 0, black},
            {"StaticText1", {5, 2, 75, 16}, "Partial Call", 12, Qt::AlignLeft, black},
            {"ClearBtn", {7, 52, 60, 20}, "Clear", 12, 0, black},
            {"FoundNumber", {147, 83, 51, 16}, "0", 10, Qt::AlignRight, black},
            {"PushButton2", {86, 52, 58, 20}, "Check", 12, 0, black},
            {"HasMoon", {5, 295, 203, 190}, "", 12, 0, QColor(0, 0, 255)},
            {"WithMoonNumber", {147, 276, 51, 16}, "0", 10, Qt::AlignRight, moonLabel},
            {"StaticText2", {5, 275, 75, 17}, "Moon now", 12, Qt::AlignLeft, moonLabel},
            {"StaticText3", {5, 82, 60, 16}, "Stations", 12, Qt::AlignLeft, black},
        };
        for (const auto& c : cases) {
            QTest::newRow(c.name) << QString::fromLatin1(c.name) << c.place << QString::fromLatin1(c.text)
                                  << c.pixelSize << c.alignment << c.colour;
        }
    }
    void controlsAsLaidOut()
    {
        QFETCH(QString, control);
        QFETCH(QRect, place);
        QFETCH(QString, text);
        QFETCH(int, pixelSize);
        QFETCH(int, alignment);
        QFETCH(QColor, colour);
        PrefsModule::SetIntegerValue(QStringLiteral("Callfinderwidth"), 211, false);
        PrefsModule::SetIntegerValue(QStringLiteral("Callfinderheight"), 506, false);
        CallFinderWin& w = openFinder();
        QCOMPARE(w.centralWidget()->size(), QSize(211, 506));
        auto* widget = w.findChild<QWidget*>(control);
        QVERIFY(widget != nullptr);
        QCOMPARE(widget->geometry(), place);
        QCOMPARE(widget->font().pixelSize(), pixelSize);
        QString shown;
        QPalette::ColorRole role = QPalette::Text;
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            shown = label->text();
            role = QPalette::WindowText;
            QCOMPARE(int(label->alignment() & Qt::AlignHorizontal_Mask), alignment);
        } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
            shown = button->text();
            role = QPalette::ButtonText;
        } else if (auto* field = qobject_cast<QLineEdit*>(widget)) {
            shown = field->text();
        } else if (auto* area = qobject_cast<qx::LongTextArea*>(widget)) {
            shown = area->toPlainText();
            QCOMPARE(area->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        }
        QCOMPARE(shown, text);
        QCOMPARE(widget->palette().color(role), colour);
    }

    // The window itself: title, limits of its size, title-bar buttons, the
    // default and cancel buttons, and the tab order (creation order).
    void windowAsLaidOut()
    {
        CallFinderWin& w = openFinder();
        QCOMPARE(w.windowTitle(), QStringLiteral("Call Finder"));
        QCOMPARE(w.centralWidget()->minimumSize(), QSize(150, 200));
        QCOMPARE(w.centralWidget()->maximumSize(), QSize(800, 600));
        QVERIFY(w.windowFlags() & Qt::WindowCloseButtonHint);
        QVERIFY(w.windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(!(w.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(w.PushButton2()->isDefault());
        QVERIFY(!w.ClearBtn()->isDefault());
        const QStringList creationOrder{"PartialField", "ResultField", "StaticText1", "ClearBtn",  "FoundNumber",
                                        "PushButton2",  "HasMoon",     "WithMoonNumber", "StaticText2", "StaticText3"};
        QList<int> tabOrder;
        QWidget* next = w.PartialField();
        do {
            const int at = creationOrder.indexOf(next->objectName());
            if (at >= 0 && (next->focusPolicy() & Qt::TabFocus)) {
                tabOrder << at;
            }
            next = next->nextInFocusChain();
        } while (next != w.PartialField());
        QVERIFY(tabOrder.size() >= 3);
        QVERIFY(std::is_sorted(tabOrder.cbegin(), tabOrder.cend()));
    }

    void openingAndClosing()
    {
        QAction& item = Menu::instance().itemNamed(QStringLiteral("WindowCallFinder"));
        CallFinderWin& w = openFinder();
        QVERIFY(G::gCallFinderWinOpen);
        QVERIFY(item.isChecked());
        QCOMPARE(CallFinderWin::instance(), &w);  // one window at most
        QCOMPARE(w.windowTitle(), QStringLiteral("Call Finder"));
        QCOMPARE(w.ResultField()->toPlainText(), QString());
        QCOMPARE(w.FoundNumber()->text(), QStringLiteral("0"));
        QCOMPARE(w.HasMoon()->palette().color(QPalette::Text), QColor(0, 0, 255));
        QCOMPARE(w.WithMoonNumber()->palette().color(QPalette::WindowText), QColor(24, 34, 205));
        closeFinder();
        QVERIFY(!G::gCallFinderWinOpen);
        QVERIFY(!item.isChecked());
        QVERIFY(CallFinderWin::openInstance() == nullptr);
    }

    // Geometry from the preference store: defaults, the minimum size, and
    // no save while the top is not below the screen's top edge.
    void geometry_data()
    {
        QTest::addColumn<QList<int>>("stored");  // top, left, height, width; -1 = no key
        QTest::addColumn<QRect>("expected");     // left, top, content width, content height
        // Source: worked examples of the Call Finder (first opening at 50,
        // 10, 200 x 500; a stored 100 x 100 opens at 150 x 200).
        QTest::newRow("no stored keys") << QList<int>{-1, -1, -1, -1} << QRect(10, 50, 200, 500);
        QTest::newRow("below the minimum") << QList<int>{80, 30, 100, 100} << QRect(30, 80, 150, 200);
        QTest::newRow("stored size") << QList<int>{120, 40, 420, 300} << QRect(40, 120, 300, 420);
        // A size stored above the maximum of 800 x 600 opens at the maximum.
        QTest::newRow("above the maximum") << QList<int>{60, 20, 900, 1200} << QRect(20, 60, 800, 600);
        QTest::newRow("wider than the maximum") << QList<int>{60, 20, 420, 801} << QRect(20, 60, 800, 420);
    }
    void geometry()
    {
        QFETCH(QList<int>, stored);
        QFETCH(QRect, expected);
        const QStringList keys{"Callfindertop", "Callfinderleft", "Callfinderheight", "Callfinderwidth"};
        for (int k = 0; k < 4; ++k) {
            if (stored[k] >= 0) {
                PrefsModule::SetIntegerValue(keys[k], stored[k], false);
            }
        }
        CallFinderWin& w = openFinder();
        QCOMPARE(w.geometry().topLeft(), expected.topLeft());
        QCOMPARE(w.centralWidget()->size(), expected.size());
        // Locked edges: the match list widens with the window, the Moon list
        // grows both ways, the counters keep their distance to the right.
        QCOMPARE(w.ResultField()->width(), 203 + expected.width() - 211);
        QCOMPARE(w.HasMoon()->height(), std::max(0, 190 + expected.height() - 506));
        QCOMPARE(w.FoundNumber()->x(), 147 + expected.width() - 211);
        QCOMPARE(w.PartialField()->geometry(), QRect(5, 20, 137, 20));
        closeFinder();
        QCOMPARE(PrefsModule::GetIntegerValue(keys[0], -1, false), expected.top());
        QCOMPARE(PrefsModule::GetIntegerValue(keys[1], -1, false), expected.left());
        QCOMPARE(PrefsModule::GetIntegerValue(keys[2], -1, false), expected.height());
        QCOMPARE(PrefsModule::GetIntegerValue(keys[3], -1, false), expected.width());
    }

    // The window itself cannot be made larger than its content's maximum:
    // a resize to 1200 x 900 leaves it at 800 x 600 plus its menu bar, the
    // content filling it and the Moon list reaching the bottom.
    void windowBoundedByTheMaximum()
    {
        CallFinderWin& w = openFinder();
        const int menuBar = w.geometry().height() - w.centralWidget()->height();
        QCOMPARE(w.maximumSize(), QSize(800, 600 + menuBar));
        w.resize(1200, 900);
        QTRY_COMPARE(w.centralWidget()->size(), QSize(800, 600));
        QCOMPARE(w.size(), QSize(800, 600 + menuBar));
        QCOMPARE(w.HasMoon()->geometry().bottom(), 295 + 190 + 600 - 506 - 1);
        QCOMPARE(w.ResultField()->geometry().right(), 5 + 203 + 800 - 211 - 1);
        closeFinder();
        QCOMPARE(PrefsModule::GetIntegerValue(QStringLiteral("Callfinderwidth"), -1, false), 800);
        QCOMPARE(PrefsModule::GetIntegerValue(QStringLiteral("Callfinderheight"), -1, false), 600);
    }

    void closedAtTheTopSavesNothing()
    {
        PrefsModule::SetIntegerValue(QStringLiteral("Callfindertop"), 77, false);
        PrefsModule::SetIntegerValue(QStringLiteral("Callfinderwidth"), 250, false);
        CallFinderWin& w = openFinder();
        w.setGeometry(QRect(QPoint(10, 0), w.geometry().size() + QSize(40, 0)));
        closeFinder();
        QCOMPARE(PrefsModule::GetIntegerValue(QStringLiteral("Callfindertop"), -1, false), 77);
        QCOMPARE(PrefsModule::GetIntegerValue(QStringLiteral("Callfinderwidth"), -1, false), 250);
    }

    // A call in the Stations or Moon now box double-clicked (its word
    // selected) or triple-clicked (the press that continues the double-click
    // selects the whole line), then Ctrl+C: the clipboard holds what was
    // selected. The boxes' calls are those of moonCheckFromReturn.
    void clicksThenCopy_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("triple");
        QTest::addColumn<QString>("copied");
        struct Case {
            const char* name;
            const char* box;
            bool triple;
            const char* copied;
        };
        const Case cases[] = {
            {"Stations, double-click: the call", "ResultField", false, "QA1DN"},
            {"Stations, triple click: the block", "ResultField", true, "QA1UP  QA1DN  QX1AB  QX1AB  "},
            {"Moon now, double-click: the call", "HasMoon", false, "QX1AB"},
            {"Moon now, triple click: the block", "HasMoon", true, "QA1UP  QX1AB  QX1AB  "},
        };
        for (const Case& c : cases) {
            QTest::newRow(c.name) << QString::fromLatin1(c.box) << c.triple << QString::fromLatin1(c.copied);
        }
    }
    void clicksThenCopy()
    {
        QFETCH(QString, box);
        QFETCH(bool, triple);
        QFETCH(QString, copied);
        CallFinderWin& w = openFinder();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        type(w, QStringLiteral("A1"));
        QTest::keyClick(w.PartialField(), Qt::Key_Return);
        QGuiApplication::clipboard()->clear();
        auto* area = qx::controlNamed<qx::LongTextArea>(&w, qPrintable(box));
        QVERIFY(area != nullptr);
        // The second call of the box: characters 7 to 11.
        const QPoint onCall = area->cursorRect(9).center();
        QWidget* view = area->viewport();
        QTest::mouseClick(view, Qt::LeftButton, {}, onCall);
        QTest::mouseDClick(view, Qt::LeftButton, {}, onCall);
        QTest::mouseRelease(view, Qt::LeftButton, {}, onCall);
        if (triple) {
            QTest::mouseClick(view, Qt::LeftButton, {}, onCall);
        }
        QTest::keyClick(area, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), copied);
    }

    // A station list long enough that its match list takes the search many
    // steps: while the list fills, the event loop runs (a timer of the
    // test's own fires before the list is whole), and the box ends with every
    // match in list order, each followed by two spaces, and the full count.
    // Calls "QA<n>" hold Q and A; every fourth line is a "QB<n>", which does
    // not; index 0 stays empty.
    void longListFillsWhileTheProgramRuns()
    {
        constexpr int kLines = 60000;
        qxtest::resetStationArrays(kLines);
        QString expected;
        int matches = 0;
        for (int i = 1; i <= kLines; ++i) {
            G::gcallsign[i] = QStringLiteral("%1%2").arg(i % 4 == 0 ? "QB" : "QA").arg(i);
            if (i % 4 != 0) {
                expected += G::gcallsign[i] + QStringLiteral("  ");
                ++matches;
            }
        }
        CallFinderWin& w = openFinder();
        type(w, QStringLiteral("aq"));
        int ticksWhileFilling = 0;
        QTimer ticker;
        ticker.setInterval(0);
        connect(&ticker, &QTimer::timeout, &w, [&] {
            if (w.ResultField()->toPlainText().size() < expected.size()) {
                ++ticksWhileFilling;
            }
        });
        ticker.start();
        QX_TRY_COMPARE(w.FoundNumber()->text(), QString::number(matches), 60000);
        ticker.stop();
        QVERIFY2(ticksWhileFilling > 0, "the event loop never ran while the match list filled");
        QCOMPARE(w.ResultField()->toPlainText(), expected);
        QCOMPARE(w.HasMoon()->toPlainText(), kNotChecked);
    }

    // What happens while a long list fills: a new letter supersedes the
    // search, "Check" checks every match of the whole list, closing the
    // window ends the search. The list: 60000 lines "QA<n>", then the
    // stations of kStations from line 60001 on (so their matches come only
    // after the first steps).
    void duringALongSearch_data()
    {
        QTest::addColumn<QString>("then");  // "letter", "check" or "close"
        QTest::newRow("a new letter supersedes it") << QStringLiteral("letter");
        QTest::newRow("Check waits for every match") << QStringLiteral("check");
        QTest::newRow("closing the window ends it") << QStringLiteral("close");
    }
    void duringALongSearch()
    {
        QFETCH(QString, then);
        constexpr int kFiller = 60000;
        const int stations = int(std::size(kStations));
        qxtest::resetStationArrays(kFiller + stations);
        for (int i = 1; i <= kFiller; ++i) {
            G::gcallsign[i] = QStringLiteral("QA%1").arg(i);
        }
        for (int k = 0; k < stations; ++k) {
            G::gcallsign[kFiller + 1 + k] = QString::fromLatin1(kStations[k].call);
            const auto p = LocatorUtil::locatorPosition(kStations[k].locator);
            G::glatitude[kFiller + 1 + k] = p.latitudeDeg;
            G::glongitude[kFiller + 1 + k] = p.longitudeDeg;
        }
        CallFinderWin& w = openFinder();
        if (then == QLatin1String("close")) {
            type(w, QStringLiteral("QA"));
            QVERIFY(w.searching());
            closeFinder();
            QTest::qWait(50);  // the search's timer would have run on
            QVERIFY(CallFinderWin::openInstance() == nullptr);
            return;
        }
        // "QX" matches QAA4X and QX1AB twice, "QX1" and "X1" QX1AB twice, all
        // at the end of the list.
        if (then == QLatin1String("letter")) {
            type(w, QStringLiteral("QX"));
            QVERIFY(w.searching());
            type(w, QStringLiteral("1"));
            QX_TRY_VERIFY(!w.searching(), 60000);
            QCOMPARE(w.ResultField()->toPlainText(), QStringLiteral("QX1AB  QX1AB  "));
            QCOMPARE(w.FoundNumber()->text(), QStringLiteral("2"));
        } else {
            type(w, QStringLiteral("X1"));
            QVERIFY(w.searching());
            QTest::keyClick(w.PartialField(), Qt::Key_Return);
            QVERIFY(w.checking());
            QX_TRY_VERIFY(!w.checking(), 60000);
            QVERIFY(!w.searching());
            QCOMPARE(w.FoundNumber()->text(), QStringLiteral("2"));
            QCOMPARE(w.HasMoon()->toPlainText(), QStringLiteral("QX1AB  QX1AB  "));  // NL60: the Moon up
            QCOMPARE(w.WithMoonNumber()->text(), QStringLiteral("2"));
        }
    }

    // Every entry is searched once and every match checked once, wherever
    // the steps end: lists whose every call holds Q and A, of short calls
    // (steps end on their count of entries), of long calls (steps end on
    // their characters) and of both by turns; all at NL60, where the full
    // Moon stands near the zenith, so the Moon list is the match list.
    void everyEntryOnceAcrossSteps_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("shortLength");
        QTest::addColumn<int>("longLength");
        const struct {
            const char* name;
            int lines;
            int shortLength;
            int longLength;
        } cases[] = {
            {"short calls", 40000, 8, 8},
            {"long calls", 4000, 255, 255},
            {"short and long by turns", 6000, 5, 300},
        };
        for (const auto& c : cases) {
            QTest::newRow(c.name) << c.lines << c.shortLength << c.longLength;
        }
    }
    void everyEntryOnceAcrossSteps()
    {
        QFETCH(int, lines);
        QFETCH(int, shortLength);
        QFETCH(int, longLength);
        qxtest::resetStationArrays(lines + 1);  // the upper-bound entry empty, as after a load
        const auto nl60 = LocatorUtil::locatorPosition("NL60");
        QString expected;
        for (int i = 1; i <= lines; ++i) {
            const int length = i % 2 == 0 ? longLength : shortLength;
            G::gcallsign[i] = QStringLiteral("QA%1").arg(i).leftJustified(length, QLatin1Char('Z'));
            G::glatitude[i] = nl60.latitudeDeg;
            G::glongitude[i] = nl60.longitudeDeg;
            expected += G::gcallsign[i] + QStringLiteral("  ");
        }
        CallFinderWin& w = openFinder();
        type(w, QStringLiteral("qa"));
        QX_TRY_VERIFY(!w.searching(), 60000);
        QCOMPARE(w.FoundNumber()->text(), QString::number(lines));
        QVERIFY(w.ResultField()->toPlainText() == expected);
        QTest::mouseClick(w.PushButton2(), Qt::LeftButton);
        QX_TRY_VERIFY(!w.checking(), 60000);
        QCOMPARE(w.WithMoonNumber()->text(), QString::number(lines));
        QVERIFY(w.HasMoon()->toPlainText() == expected);
    }

    // A screen reader hears of the matches and of the Moon list once a
    // step, not once a call: on a list of 40,000 matches each box sends a
    // few text-inserted events (the steps), which, applied one after the
    // other with the removals of the old text to what it held before,
    // spell out its whole text. Clear tells the removal of all of it.
    void screenReaderToldOnceAStep()
    {
        qxtest::AccessibleEvents reader;
        QVERIFY(reader.active());
        constexpr int kLines = 40000;
        qxtest::resetStationArrays(kLines + 1);
        const auto nl60 = LocatorUtil::locatorPosition("NL60");
        for (int i = 1; i <= kLines; ++i) {
            G::gcallsign[i] = QStringLiteral("QA%1").arg(i);
            G::glatitude[i] = nl60.latitudeDeg;
            G::glongitude[i] = nl60.longitudeDeg;
        }
        // What a reader that knew the box's text `from` heard since: an
        // empty answer when it heard the box's text now, in steps.
        const auto heard = [](const qx::LongTextArea* box, QString from, bool inSteps) -> QString {
            int inserts = 0;
            for (const auto& event : qxtest::AccessibleEvents::textEventsOf(box)) {
                if (from.mid(event.position, event.removed.size()) != event.removed) {
                    return QStringLiteral("a removal at %1 of text that is not there").arg(event.position);
                }
                from.remove(event.position, event.removed.size());
                from.insert(event.position, event.inserted);
                inserts += event.inserted.isEmpty() ? 0 : 1;
            }
            if (inSteps && (inserts < 2 || inserts > kLines / 1000)) {
                return QStringLiteral("%1 insertions for %2 calls").arg(inserts).arg(kLines);
            }
            return from == box->toPlainText() ? QString() : QStringLiteral("the events spell another text");
        };
        CallFinderWin& w = openFinder();
        QString matches = w.ResultField()->toPlainText();
        QString withMoon = w.HasMoon()->toPlainText();
        qxtest::AccessibleEvents::clear();
        type(w, QStringLiteral("qa"));
        QX_TRY_VERIFY(!w.searching(), 60000);
        QCOMPARE(w.FoundNumber()->text(), QString::number(kLines));
        QCOMPARE(heard(w.ResultField(), matches, true), QString());
        withMoon = w.HasMoon()->toPlainText();
        qxtest::AccessibleEvents::clear();
        QTest::mouseClick(w.PushButton2(), Qt::LeftButton);
        QX_TRY_VERIFY(!w.checking(), 60000);
        QCOMPARE(w.WithMoonNumber()->text(), QString::number(kLines));
        QCOMPARE(heard(w.HasMoon(), withMoon, true), QString());
        matches = w.ResultField()->toPlainText();
        withMoon = w.HasMoon()->toPlainText();
        qxtest::AccessibleEvents::clear();
        QTest::mouseClick(w.ClearBtn(), Qt::LeftButton);
        QVERIFY(w.ResultField()->toPlainText().isEmpty());
        QCOMPARE(heard(w.ResultField(), matches, false), QString());
        QCOMPARE(heard(w.HasMoon(), withMoon, false), QString());
    }

    // The search or the check of a long list stopped part way: by a new
    // letter, Backspace, Clear, Esc, Ctrl+. or the window's close. What it
    // leaves stays: no later step adds to it; a closed window has nothing
    // left to run. The list: 60000 calls
    // "QA<n>" at NL60 (the Moon up at the test's instant).
    void stoppingTheWork_data()
    {
        QTest::addColumn<bool>("check");  // the check stopped, else the search
        QTest::addColumn<QString>("stopper");
        QTest::addColumn<QString>("matches");  // "*": the calls of "QA1"
        QTest::addColumn<QString>("withMoon");
        const char* const stoppers[] = {"letter", "Backspace", "Clear", "Esc", "Ctrl+.", "close"};
        for (const bool check : {false, true}) {
            for (const char* stopper : stoppers) {
                const QString name = QStringLiteral("%1 stopped by %2").arg(check ? "check" : "search", stopper);
                QString matches;
                QString withMoon;
                const QByteArray s(stopper);
                if (s == "letter") {
                    matches = QStringLiteral("*");
                    withMoon = kNotChecked;
                } else if (s == "Backspace") {
                    matches = kNotChecked;
                    withMoon = kNotChecked;
                }
                QTest::newRow(qPrintable(name)) << check << QString::fromLatin1(stopper) << matches << withMoon;
            }
        }
    }
    void stoppingTheWork()
    {
        QFETCH(bool, check);
        QFETCH(QString, stopper);
        QFETCH(QString, matches);
        QFETCH(QString, withMoon);
        constexpr int kLines = 60000;
        // Made once for all rows; each row puts a shared copy in place.
        static const struct List {
            QVector<QString> calls;
            QVector<double> latitudes;
            QVector<double> longitudes;
            QString callsOfQA1;  // "QA<n>" holds Q, A and 1 when n holds a 1
        } list = [] {
            qxtest::resetStationArrays(kLines + 1);
            const auto nl60 = LocatorUtil::locatorPosition("NL60");
            List made;
            for (int i = 1; i <= kLines; ++i) {
                G::gcallsign[i] = QStringLiteral("QA%1").arg(i);
                G::glatitude[i] = nl60.latitudeDeg;
                G::glongitude[i] = nl60.longitudeDeg;
                if (QString::number(i).contains(QLatin1Char('1'))) {
                    made.callsOfQA1 += G::gcallsign[i] + QStringLiteral("  ");
                }
            }
            made.calls = G::gcallsign;
            made.latitudes = G::glatitude;
            made.longitudes = G::glongitude;
            return made;
        }();
        qxtest::resetStationArrays(kLines + 1);
        G::gcallsign = list.calls;
        G::glatitude = list.latitudes;
        G::glongitude = list.longitudes;
        G::stationListChanged();
        const QString& callsOfQA1 = list.callsOfQA1;
        QPointer<CallFinderWin> w = &openFinder();
        type(*w, QStringLiteral("QA"));
        QVERIFY(w->searching());
        if (check) {
            QX_TRY_VERIFY(!w->searching(), 60000);
            QTest::mouseClick(w->PushButton2(), Qt::LeftButton);
            QVERIFY(w->checking());
        }
        if (stopper == QLatin1String("letter")) {
            type(*w, QStringLiteral("1"));
        } else if (stopper == QLatin1String("Backspace")) {
            QTest::keyClick(w->PartialField(), Qt::Key_Backspace);
        } else if (stopper == QLatin1String("Clear")) {
            QTest::mouseClick(w->ClearBtn(), Qt::LeftButton);
        } else if (stopper == QLatin1String("Esc")) {
            QTest::keyClick(w->PartialField(), Qt::Key_Escape);
        } else if (stopper == QLatin1String("Ctrl+.")) {
            QTest::keyClick(w->PartialField(), Qt::Key_Period, Qt::ControlModifier);
        } else {
            // The window is deleted later, and the quit runs on after its
            // close: nothing of the work may be left to run meanwhile.
            w->close();
            QVERIFY(!w.isNull());
            QVERIFY(!w->findChild<QTimer*>(QStringLiteral("StepTimer"))->isActive());
            QVERIFY(!w->searching());
            QVERIFY(!w->checking());
            return;
        }
        if (stopper == QLatin1String("letter")) {
            QX_TRY_VERIFY(!w->searching(), 60000);
            matches = callsOfQA1;
        }
        // Events run as they would after the stop; the step timer, had it
        // been left running, would add to the boxes here.
        for (int k = 0; k < 40; ++k) {
            QCoreApplication::processEvents();
        }
        QVERIFY(!w->searching());
        QVERIFY(!w->checking());
        QVERIFY(w->ResultField()->toPlainText() == matches);
        QCOMPARE(w->HasMoon()->toPlainText(), withMoon);
        QCOMPARE(w->WithMoonNumber()->text(), QStringLiteral("0"));
    }

    // At its opening size, with a search shown, every text reads whole.
    void textsReadWhole()
    {
        CallFinderWin& w = openFinder();
        type(w, QStringLiteral("QA"));
        const QStringList clipped = qxtest::clippedTexts(&w);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1Char('\n'))));
    }
};

QXTEST_ISOLATED_MAIN(CallFinderWinTest)
#include "tst_callfinderwin.moc"
