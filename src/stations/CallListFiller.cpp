#include "CallListFiller.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QTimer>

#include <algorithm>
#include <chrono>

#include "EventLoopHelpers.h"
#include "Guard.h"

namespace StationList {

namespace {

// The free time between slices is shared by every fill: with two windows
// filling (Preferences opened while the Sked Maker fills), each timer due
// as soon as the other's slice ended kept the program busy without a break.
struct Pacing {
    QElapsedTimer sinceLastSlice;  // the last slice of any fill
    qint64 lastSliceMs = 0;
};

Pacing& pacing()
{
    static Pacing shared;
    return shared;
}

}  // namespace

CallListFiller::CallListFiller(QWidget* window) : window_(window) {}

CallListFiller::~CallListFiller()
{
    stop();
    delete timer_.data();  // still a child of the window here: nothing fires on a filler that is gone
}

void CallListFiller::start(const QList<QListWidget*>& lists, QStringList calls)
{
    stop();
    lists_.clear();
    for (QListWidget* list : lists) {
        lists_.append(list);
    }
    const bool atOnce = calls.size() <= CallListFeed::kPiece;
    feed_ = std::make_unique<CallListFeed>(std::move(calls));
    if (atOnce) {
        while (feed_) {
            addPiece();
        }
        return;
    }
    if (timer_.isNull()) {
        timer_ = new QTimer(window_);
        timer_->setObjectName(QStringLiteral("CallListFill"));
        QObject::connect(timer_.data(), &QTimer::timeout, timer_.data(), [this] { qx::guarded([this] { slice(); }); });
    }
    // The window first, the long work a moment later: a screen reader takes
    // in a window as it opens with a few hundred questions, each of which
    // would otherwise wait for the slice under way.
    timer_->start(std::chrono::milliseconds(kFirstSliceAfterMs));
}

bool CallListFiller::filling() const
{
    return feed_ != nullptr;
}

void CallListFiller::slice()
{
    // Pieces for a slice of time, then the event loop free for as long
    // again. A screen reader asks one thing at a time and waits for each
    // answer (Orca, taking in a window that opens, asks thousands): with the
    // slices back to back each answer waited for a slice, and every key
    // pressed while the lists filled was spoken only once they were full.
    // While a modal dialog of another window stands (the print dialog over
    // the Sked Maker, Preferences opened over it), the lists under it are
    // out of reach: the fill waits for it to close, and the dialog, which a
    // reader takes in as it opens, has the program to itself.
    const QWidget* modal = QApplication::activeModalWidget();
    if (modal != nullptr && modal != window_->window()) {
        timer_->start(std::chrono::milliseconds(kCoveredLookMs));
        return;
    }
    Pacing& shared = pacing();
    if (shared.sinceLastSlice.isValid()) {
        const qint64 freeLeftMs = shared.lastSliceMs - shared.sinceLastSlice.elapsed();
        if (freeLeftMs > 0) {
            timer_->start(std::chrono::milliseconds(freeLeftMs));  // another fill's slice just ended
            return;
        }
    }
    QElapsedTimer elapsed;
    elapsed.start();
    while (feed_ && elapsed.elapsed() < kSliceMs) {
        addPiece();
    }
    shared.lastSliceMs = std::max<qint64>(elapsed.elapsed(), 1);
    shared.sinceLastSlice.start();
    if (feed_) {
        timer_->start(std::chrono::milliseconds(shared.lastSliceMs));  // from now
    }
}

bool CallListFiller::finishNow()
{
    if (!feed_) {
        return true;
    }
    const bool timerWasDue = timer_ && timer_->isActive();
    if (timer_) {
        timer_->stop();  // no slice runs inside this fill's yields
    }
    bool whole = false;
    {
        const qx::LongWorkScope longWork;
        const qx::CancelKeyWatcher quitKey;
        while (feed_ && !qx::longWorkStopAsked()) {
            addPiece();
            qx::yieldToFramework();
        }
        whole = !feed_;
    }  // a quit asked meanwhile goes on here, and may close the window
    if (feed_ && timerWasDue && timer_) {
        timer_->start(0);  // the rest as before, until the window closes
    }
    return whole;
}

void CallListFiller::stop()
{
    if (timer_) {
        timer_->stop();
    }
    feed_.reset();
}

void CallListFiller::addPiece()
{
    const QStringList calls = feed_->nextPiece();
    if (!calls.isEmpty()) {
        for (QListWidget* list : std::as_const(lists_)) {
            if (list != nullptr) {
                list->addItems(calls);
            }
        }
    }
    if (feed_->done()) {
        stop();
    }
}

}  // namespace StationList
