#pragma once
// Notes how many steps the sked runs had made when a key press reached the
// program. Made while a run goes, it sees the key ahead of the run's own
// cancel key watcher (the filter installed last sees events first).

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <cstdint>

#include "SkedRun.h"

namespace skedtest {

class StepsAtKey : public QObject {
public:
    StepsAtKey() { QCoreApplication::instance()->installEventFilter(this); }
    ~StepsAtKey() override { QCoreApplication::instance()->removeEventFilter(this); }
    StepsAtKey(const StepsAtKey&) = delete;
    StepsAtKey& operator=(const StepsAtKey&) = delete;

    bool seen() const { return steps_ >= 0; }
    // Steps made since the key came (0 before it came).
    std::int64_t stepsSince() const { return seen() ? skedcalc::SkedRun::stepsMade() - steps_ : 0; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (!seen() && (type == QEvent::KeyPress || type == QEvent::ShortcutOverride)) {
            steps_ = skedcalc::SkedRun::stepsMade();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::int64_t steps_ = -1;
};

}  // namespace skedtest
