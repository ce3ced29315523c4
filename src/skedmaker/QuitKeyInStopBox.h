#pragma once
// RAII, around the box that tells a user an export or a printout was stopped
// by the cancel key: the quit item's key pressed in the box (the user pressed
// the cancel key and then the quit key, and the box took the keyboard between
// the two) chooses Quit once, which takes effect after the box as it would
// have during the work, and then `chosen` runs (to say so in the box).
// Other keys stay the box's.

#include <QObject>

#include <functional>

class QuitKeyInStopBox : public QObject {
public:
    explicit QuitKeyInStopBox(std::function<void()> chosen);
    ~QuitKeyInStopBox() override;
    QuitKeyInStopBox(const QuitKeyInStopBox&) = delete;
    QuitKeyInStopBox& operator=(const QuitKeyInStopBox&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> chosen_;
    bool taken_ = false;
};
