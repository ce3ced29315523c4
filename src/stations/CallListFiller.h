#pragma once
// Fills a window's call lists with every call of the station list, sorted
// (CallListFeed): a list of at most one piece at once, a longer one after
// the window shows, in slices of time from a timer, the event loop left free
// for as long again after each slice, and no slice while another window's
// modal dialog stands over the lists. Rows are only ever appended at the
// end, so rows already shown (and a row the user chose) never move.

#include <QList>
#include <QPointer>
#include <QStringList>

#include <memory>

#include "CallListFeed.h"

class QListWidget;
class QTimer;
class QWidget;

namespace StationList {

class CallListFiller {
public:
    // How long the lists fill before the event loop has its turn.
    static constexpr qint64 kSliceMs = 20;
    // How long after the fill is started its first slice comes.
    static constexpr qint64 kFirstSliceAfterMs = 1000;
    // How often a fill waiting under another window's modal dialog looks
    // whether the dialog has closed.
    static constexpr qint64 kCoveredLookMs = 100;

    // The timer ("CallListFill") is a child of `window`, made at the first
    // fill that needs it.
    explicit CallListFiller(QWidget* window);
    ~CallListFiller();
    CallListFiller(const CallListFiller&) = delete;
    CallListFiller& operator=(const CallListFiller&) = delete;

    // Adds `calls`, sorted, to each of `lists`: at once when they make one
    // piece at most, else slice by slice from the timer.
    void start(const QList<QListWidget*>& lists, QStringList calls);
    // True while calls are still to be added.
    bool filling() const;
    // Adds what is left now, as long work: the event loop has its turn after
    // each piece, user input held back but for the cancel and quit keys; the
    // quit key stops it. True once the lists are whole; false when a quit
    // stopped it (the lists stay as they are; the quit goes on before this
    // returns, and a fill it leaves goes on from the timer until stop()).
    bool finishNow();
    // Nothing more is added (the window closes).
    void stop();

private:
    void addPiece();
    void slice();

    QWidget* window_;
    QList<QPointer<QListWidget>> lists_;
    std::unique_ptr<CallListFeed> feed_;
    QPointer<QTimer> timer_;
};

}  // namespace StationList
