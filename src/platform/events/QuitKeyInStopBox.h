#pragma once
// RAII, around a box that follows long work stopped by the cancel key (an
// export's or a printout's stop message, start-up's note that no station
// list is loaded): the quit item's key pressed after the cancel key, once
// the work has let go of the keys, or in the box, chooses Quit once, which
// takes effect as it would have during the work (after the box, or at once
// where `chosen` closes it), and then `chosen` runs (to say so in the box,
// or to close it). Quit chosen otherwise while the box stands (by a key X
// sent a window that has just closed) runs `chosen` too. Other keys stay
// the box's.
//
// The quit key is taken in the box, and also on its way to a window the
// box blocks: under X the keys go on to the window that had them until the
// window manager gives the box the keyboard, and Qt drops a key for a
// blocked window before any event filter sees it, so it is read from X's
// own event.

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <functional>

class QuitKeyInStopBox : public QObject, public QAbstractNativeEventFilter {
public:
    explicit QuitKeyInStopBox(std::function<void()> chosen);
    ~QuitKeyInStopBox() override;
    QuitKeyInStopBox(const QuitKeyInStopBox&) = delete;
    QuitKeyInStopBox& operator=(const QuitKeyInStopBox&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void choose();
    void quitChosen();

    std::function<void()> chosen_;
    bool taken_ = false;
};
