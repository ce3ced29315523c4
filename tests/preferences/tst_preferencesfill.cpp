// The Preferences dialog with a station list of several pieces: it shows at
// once and fills its call list afterwards, slice by slice, the program
// answering between the slices; Find, a chosen row, OK, Cancel, Esc, the
// window's close and a quit during the fill.
#include "PreferencesDriver.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QThread>

#include "AppClass.h"
#include "CountedQuit.h"
#include "Application.h"
#include "CallListFeed.h"
#include "CallListFiller.h"
#include "FillSlices.h"
#include "StationArrays.h"
#include "StationLookup.h"
#include "TestEnvironment.h"
#include "WaitFor.h"

using namespace prefstest;

namespace {

// A list of three pieces and a bit: long enough to be filled in slices,
// short enough to fill in a few seconds in the sanitizer build.
constexpr int kCalls = 3 * int(StationList::CallListFeed::kPiece) + 17;
// A guard against a hang only, far inside the test's time-out.
constexpr int kHangGuardMs = 60000;

QString callNumber(int number)
{
    return QStringLiteral("QA%1").arg(number, 6, 10, QLatin1Char('0'));
}

// A call near the end of the sorted list, with a station: the centre of
// FN42mm (a worked example of the locator conversion; longitudes are
// counted positive to the west in the station list).
constexpr int kLateNumber = kCalls - 3;
constexpr double kLateLatitudeDeg = 42.5;
constexpr double kLateLongitudeDeg = 71.0;
const char* const kLateLocator = "FN42mm";
const char* const kLateInfo = "late station";

// Entry i holds call number i * 7919 mod kCalls (7919 is a prime not
// dividing kCalls): every number once, far out of order, so sorted the
// call QAnnnnnn stands in row nnnnnn.
void setLongStationList()
{
    qxtest::resetStationArrays(kCalls);
    for (int i = 1; i <= kCalls; ++i) {
        const int number = int((qint64(i) * 7919) % kCalls);
        G::gcallsign[i] = callNumber(number);
        if (number == kLateNumber) {
            G::glatitude[i] = kLateLatitudeDeg;
            G::glongitude[i] = kLateLongitudeDeg;
            G::gStationInfo[i] = QString::fromLatin1(kLateInfo);
        }
    }
    G::stationListChanged();
}

QTimer* fillTimerOf(Preferences* dialog)
{
    return dialog->findChild<QTimer*>(QStringLiteral("CallListFill"), Qt::FindDirectChildrenOnly);
}

}  // namespace

class PreferencesFillTest : public QObject, private PreferencesDriver {
    Q_OBJECT

private slots:
    void init()
    {
        setUp();
        setLongStationList();
    }
    void cleanup() { tearDown(); }

    void showsBeforeTheListIsFullAndAnswersKeys();
    void sliceLeavesTheLoopFree();
    void findDuringTheFill();
    void chosenRowStaysWhileTheListFills();
    void endedDuringTheFill_data();
    void endedDuringTheFill();
    void quitKeyDuringFind();

private:
    // Opens the dialog as the driver does, with the fill's timer held from
    // before the show, so the test steps the fill however fast the machine;
    // then lets the fill run until `rows` rows are in (0: none) and holds it
    // again.
    Preferences* openHeld(int rows);
    // Lets the held fill run to the end.
    void release(Preferences* dialog);
};

Preferences* PreferencesFillTest::openHeld(int rows)
{
    Preferences* dialog = Preferences::instance();
    QTimer* fill = fillTimerOf(dialog);
    if (fill != nullptr) {
        fill->blockSignals(true);
    }
    dialog->open();
    if (!QTest::qWaitForWindowActive(dialog)) {
        qWarning("the dialog did not become active");
    }
    if (rows > 0 && fill != nullptr) {
        QListWidget* list = dialog->CallList();
        const QMetaObject::Connection held =
            connect(list->model(), &QAbstractItemModel::rowsInserted, fill, [=] {
                if (list->count() >= rows && !fill->signalsBlocked()) {
                    fill->blockSignals(true);
                    // The slice under way adds pieces until its time is up:
                    // used up here, it ends with this piece, however quick
                    // the pieces are on this machine.
                    QThread::msleep(StationList::CallListFiller::kSliceMs + 5);
                }
            });
        fill->blockSignals(false);
        if (!QTest::qWaitFor([&] { return list->count() >= rows; }, kHangGuardMs)) {
            qWarning("the fill did not start");
        }
        disconnect(held);
    }
    return dialog;
}

void PreferencesFillTest::release(Preferences* dialog)
{
    if (QTimer* fill = fillTimerOf(dialog)) {
        fill->blockSignals(false);
    }
}

// The dialog is on the screen with part of the list; a key typed into the
// DX call field then is answered before the list is full.
void PreferencesFillTest::showsBeforeTheListIsFullAndAnswersKeys()
{
    Preferences* dialog = openHeld(0);
    QListWidget* list = dialog->CallList();
    QVERIFY(dialog->isVisible());
    QVERIFY2(list->count() < kCalls, qPrintable(QStringLiteral("%1 calls at show").arg(list->count())));
    QCOMPARE(focusName(), QStringLiteral("DXCallsign"));

    QStringList seen;  // the effects, in the order they came
    connect(dialog->DXCallsign(), &QLineEdit::textEdited, this,
            [&] { seen << QStringLiteral("key answered at %1 calls").arg(list->count()); });
    connect(list->model(), &QAbstractItemModel::rowsInserted, this, [&] {
        if (list->count() == kCalls) {
            seen << QStringLiteral("list full");
        }
    });
    // Queued as a key from the screen is: answered when the event loop has its turn.
    QCoreApplication::postEvent(dialog->DXCallsign(),
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, QStringLiteral("z")));
    QCoreApplication::postEvent(dialog->DXCallsign(),
                                new QKeyEvent(QEvent::KeyRelease, Qt::Key_Z, Qt::NoModifier, QStringLiteral("z")));
    release(dialog);
    QX_TRY_COMPARE(list->count(), kCalls, kHangGuardMs);
    QCOMPARE(seen.size(), 2);
    QVERIFY2(seen.first().startsWith(QLatin1String("key answered")), qPrintable(seen.join(QLatin1String("; "))));
    QCOMPARE(seen.last(), QStringLiteral("list full"));
    QCOMPARE(dialog->DXCallsign()->text(), QStringLiteral("z"));  // typed over the selected call
    QVERIFY(list->selectedItems().isEmpty());
    QCOMPARE(list->currentRow(), -1);
}

// Between two slices of the fill the event loop is free for a while: a
// screen reader, which asks one thing at a time and waits for each answer,
// is answered at once then, not after the next slice.
void PreferencesFillTest::sliceLeavesTheLoopFree()
{
    Preferences* dialog = openDialog();
    QTimer* fill = fillTimerOf(dialog);
    QVERIFY(fill != nullptr);
    const qxtest::FillSlices slices(fill, [dialog] { return dialog->CallList()->count(); }, kCalls);
    QX_TRY_COMPARE(dialog->CallList()->count(), kCalls, kHangGuardMs);
    QVERIFY2(slices.count() > 1, "the list filled in one slice");
    QVERIFY2(slices.faults().isEmpty(), qPrintable(slices.faults()));
}

// Find while the list fills answers as with the whole list: the row of a
// call that sorts near the end is chosen and its station loaded.
void PreferencesFillTest::findDuringTheFill()
{
    Preferences* dialog = openHeld(1);
    QListWidget* list = dialog->CallList();
    QVERIFY(list->count() > 0 && list->count() < kLateNumber);
    release(dialog);
    dialog->DXCallsign()->selectAll();
    type(callNumber(kLateNumber).toLower());
    clickOn(dialog->PushButton1());
    QCOMPARE(list->count(), kCalls);
    QCOMPARE(list->currentRow(), kLateNumber);
    QCOMPARE(list->selectedItems().size(), 1);
    QCOMPARE(list->selectedItems().first()->text(), callNumber(kLateNumber));
    QCOMPARE(dialog->DXCallsign()->text(), callNumber(kLateNumber));
    QCOMPARE(dialog->DXLocator()->text(), QLatin1String(kLateLocator));
    QCOMPARE(dialog->Info()->text(), QLatin1String(kLateInfo));
    QCOMPARE(G::gDXLatitude, kLateLatitudeDeg);
    QCOMPARE(G::gDXinfo, QLatin1String(kLateInfo));
    QCOMPARE(qx::Sound::beepCount(), 0);
    QVERIFY(!fillTimerOf(dialog)->isActive());
}

// A row clicked while the list fills loads its station as a click does and
// stays chosen while rows are added behind it.
void PreferencesFillTest::chosenRowStaysWhileTheListFills()
{
    Preferences* dialog = openHeld(4);
    QListWidget* list = dialog->CallList();
    QVERIFY(list->count() > 3 && list->count() < kCalls);
    // The list lays its rows out when its event loop turn comes.
    const QPoint fourthRow = list->visualItemRect(list->item(3)).center();
    QX_TRY_VERIFY(list->indexAt(fourthRow).row() == 3, kHangGuardMs);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, fourthRow);
    QCOMPARE(dialog->DXCallsign()->text(), callNumber(3));
    release(dialog);
    QX_TRY_COMPARE(list->count(), kCalls, kHangGuardMs);
    QCOMPARE(list->currentRow(), 3);
    QCOMPARE(list->selectedItems().size(), 1);
    QCOMPARE(list->selectedItems().first()->text(), callNumber(3));
    QCOMPARE(dialog->DXCallsign()->text(), callNumber(3));
}

void PreferencesFillTest::endedDuringTheFill_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("settingsWritten");
    QTest::newRow("Cancel") << QStringLiteral("Cancel") << true << false;
    QTest::newRow("OK") << QStringLiteral("OK") << true << true;
    // The dialog ends only through OK or Cancel: these leave it open, filling.
    QTest::newRow("Esc") << QStringLiteral("Esc") << false << false;
    QTest::newRow("window close") << QStringLiteral("close") << false << false;
}

// OK, Cancel, Esc or the window's close during the fill: OK and Cancel end
// the dialog as at any time, and nothing is filled after (the fill's timer
// stops with the dialog and goes with it; the sanitizers stop the test on a
// use after free); Esc and the close leave it open and filling.
void PreferencesFillTest::endedDuringTheFill()
{
    QFETCH(QString, how);
    QFETCH(bool, closes);
    QFETCH(bool, settingsWritten);
    const QString before = globalsSnapshot();
    QPointer<Preferences> dialog = openHeld(1);
    QPointer<QTimer> fill = fillTimerOf(dialog);
    QVERIFY(fill != nullptr);
    QVERIFY(dialog->CallList()->count() > 0 && dialog->CallList()->count() < kCalls);
    release(dialog);
    QFile::remove(preferenceFile());  // OK writes it anew
    int addedAfter = 0;
    bool ended = false;
    connect(dialog->CallList()->model(), &QAbstractItemModel::rowsInserted, this, [&] { addedAfter += ended; });

    if (how == QLatin1String("Cancel")) {
        clickOn(dialog->Cancel());
    } else if (how == QLatin1String("OK")) {
        clickOn(dialog->OK());
    } else if (how == QLatin1String("Esc")) {
        QTest::keyClick(dialog, Qt::Key_Escape);
    } else {
        dialog->close();
    }
    ended = true;

    if (closes) {
        QVERIFY(Preferences::openInstance() == nullptr);
        QVERIFY(!dialog->isVisible());
        QVERIFY2(!fill->isActive(), "the fill runs on in a dialog that has ended");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(dialog.isNull());
        QVERIFY(fill.isNull());
        QCOMPARE(addedAfter, 0);
    } else {
        QVERIFY(Preferences::openInstance() == dialog);
        QVERIFY(dialog->isVisible());
        QX_TRY_COMPARE(dialog->CallList()->count(), kCalls, kHangGuardMs);
    }
    QCOMPARE(globalsSnapshot(), before);
    QCOMPARE(QFile::exists(preferenceFile()), settingsWritten);
}

// The quit key while Find adds the rest of the list (the one time the
// fill holds the program): the fill stops there, Find chooses and loads
// nothing, and the quit goes on: the dialog ends as Cancel ends it.
void PreferencesFillTest::quitKeyDuringFind()
{
    AppClass app;
    int quits = 0;
    qxtest::countQuits(quits);
    Preferences* dialog = openHeld(1);
    QListWidget* list = dialog->CallList();
    dialog->DXCallsign()->selectAll();
    type(callNumber(kLateNumber));
    const QString before = globalsSnapshot();
    int callsAtKey = -1;
    QTimer press;  // runs in the first turn Find gives the event loop
    press.setSingleShot(true);
    connect(&press, &QTimer::timeout, this, [&] {
        callsAtKey = list->count();
        QTest::keyClick(dialog->DXCallsign(), Qt::Key_Q, Qt::ControlModifier);
    });
    press.start(0);
    clickOn(dialog->PushButton1());
    QVERIFY2(callsAtKey > 0 && callsAtKey < kCalls, qPrintable(QString::number(callsAtKey)));
    QCOMPARE(quits, 1);
    QVERIFY2(list->count() < kCalls, "the fill went on after the quit key");
    QVERIFY(list->selectedItems().isEmpty());
    QCOMPARE(dialog->Info()->text(), QStringLiteral("4 yagis"));
    QVERIFY2(Preferences::openInstance() == nullptr, "the dialog stood in the quit's way");
    QVERIFY(!dialog->isVisible());
    QCOMPARE(globalsSnapshot(), before);
}

int main(int argc, char* argv[])
{
    qxtest::TestEnvironment environment;
    qx::QuorvaneApplication application(argc, argv);
    PreferencesFillTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_preferencesfill.moc"
