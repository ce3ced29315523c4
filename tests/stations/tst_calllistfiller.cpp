// Two call lists filling at once (Preferences opened while the Sked Maker
// fills): the event loop's free time after a slice is shared, so a slice of
// one fill never follows a slice of the other without a break. A list under
// another window's modal dialog (the print dialog) waits until it closes.
#include <QtTest>

#include <QDialog>
#include <QElapsedTimer>
#include <QListWidget>
#include <QTimer>
#include <QWidget>

#include <array>

#include "CallListFeed.h"
#include "CallListFiller.h"
#include "TestEnvironment.h"
#include "WaitFor.h"

using StationList::CallListFeed;
using StationList::CallListFiller;

namespace {

// Three pieces and a bit: filled in several slices.
constexpr int kCalls = 3 * int(CallListFeed::kPiece) + 17;
constexpr int kHangGuardMs = 60000;

QStringList calls()
{
    QStringList out;
    for (int i = 0; i < kCalls; ++i) {
        out << QStringLiteral("Q%1").arg((qint64(i) * 7919) % kCalls, 7, 10, QLatin1Char('0'));
    }
    return out;
}

// A window with a call list, its fill started.
struct FillingWindow {
    QWidget widget;
    QListWidget* list = new QListWidget(&widget);
    CallListFiller filler{&widget};
    QTimer* timer = nullptr;

    bool start()
    {
        filler.start({list}, calls());
        timer = widget.findChild<QTimer*>(QStringLiteral("CallListFill"), Qt::FindDirectChildrenOnly);
        return timer != nullptr;
    }
};

}  // namespace

class CallListFillerTest : public QObject {
    Q_OBJECT
private slots:
    void twoFillsShareTheFreeTime();
    void waitsUnderAnotherWindowsDialog();
    void firstSliceLeavesTheOpeningToAReader();
};

void CallListFillerTest::twoFillsShareTheFreeTime()
{
    struct Window {
        QWidget widget;
        QListWidget* list = new QListWidget(&widget);
        CallListFiller filler{&widget};
        QTimer* timer = nullptr;
        int rows = 0;
        // Set when the other fill's slice has just ended and this one's
        // timer was due at once then.
        bool dueAtOnce = false;
        QElapsedTimer sinceOtherSlice;
    };
    std::array<Window, 2> windows;
    for (Window& w : windows) {
        w.filler.start({w.list}, calls());
        w.timer = w.widget.findChild<QTimer*>(QStringLiteral("CallListFill"), Qt::FindDirectChildrenOnly);
        QVERIFY(w.timer != nullptr);
    }
    QStringList faults;
    int looked = 0;
    for (int i = 0; i < 2; ++i) {
        Window& self = windows[i];
        Window& other = windows[1 - i];
        // Connected after the filler's own handler: runs once it is done.
        connect(self.timer, &QTimer::timeout, this, [&faults, &looked, s = &self, o = &other] {
            const int added = s->list->count() - s->rows;
            s->rows = s->list->count();
            // Only a handler that ran straight after the other's slice is
            // judged; one delayed as long as a slice may rightly fill.
            if (s->dueAtOnce && s->sinceOtherSlice.elapsed() < CallListFiller::kSliceMs) {
                ++looked;
                if (added > 0) {
                    faults << QStringLiteral("a slice adding %1 calls at once after the other fill's").arg(added);
                }
            }
            s->dueAtOnce = false;
            if (added > 0 && o->timer->isActive() && o->timer->remainingTime() == 0) {
                o->dueAtOnce = true;
                o->sinceOtherSlice.start();
            }
        });
    }
    QX_TRY_VERIFY(windows[0].list->count() == kCalls && windows[1].list->count() == kCalls, kHangGuardMs);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    QVERIFY2(looked > 0, "no slice of one fill was followed at once by the other's timer");
}

void CallListFillerTest::waitsUnderAnotherWindowsDialog()
{
    FillingWindow w;
    QVERIFY(w.start());
    QListWidget* list = w.list;
    CallListFiller& filler = w.filler;
    QTimer* timer = w.timer;
    QDialog printDialog;  // another window's modal dialog
    printDialog.setModal(true);
    printDialog.show();
    QCOMPARE(QApplication::activeModalWidget(), &printDialog);
    int looks = 0;
    connect(timer, &QTimer::timeout, this, [&looks] { ++looks; });
    // A slice works one piece at least, and the sorted runs (one a piece)
    // are given out after them: more looks than pieces, and nothing added.
    constexpr int kPieces = kCalls / int(CallListFeed::kPiece) + 1;
    QX_TRY_VERIFY(looks >= 2 * kPieces + 1 || !filler.filling(), kHangGuardMs);
    QCOMPARE(list->count(), 0);
    QVERIFY(filler.filling());

    printDialog.close();
    QX_TRY_VERIFY(list->count() == kCalls, kHangGuardMs);
    QVERIFY(!filler.filling());

    // The window's own modal dialog (Preferences fills its own list) does
    // not hold the fill.
    QDialog own;
    QListWidget* ownList = new QListWidget(&own);
    CallListFiller ownFiller(&own);
    own.setModal(true);
    own.show();
    ownFiller.start({ownList}, calls());
    QX_TRY_VERIFY(ownList->count() == kCalls, kHangGuardMs);
}

// A window opening is taken in by a screen reader with a few hundred
// questions: the long list's first slice is not due at once, and a short
// list is whole before the window shows.
void CallListFillerTest::firstSliceLeavesTheOpeningToAReader()
{
    FillingWindow w;
    QVERIFY(w.start());
    QVERIFY(w.timer->isActive());
    QVERIFY2(w.timer->remainingTime() > 0, qPrintable(QString::number(w.timer->remainingTime())));
    QCOMPARE(w.list->count(), 0);

    QListWidget* shortList = new QListWidget(&w.widget);
    CallListFiller shortFiller(&w.widget);
    shortFiller.start({shortList}, calls().mid(0, int(CallListFeed::kPiece)));
    QCOMPARE(shortList->count(), int(CallListFeed::kPiece));
    QVERIFY(!shortFiller.filling());
}

QXTEST_ISOLATED_MAIN(CallListFillerTest)
#include "tst_calllistfiller.moc"
