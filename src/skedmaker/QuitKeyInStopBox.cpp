/*
 * An application-wide event filter that lives for one scope: the constructor installs it and the
 * destructor removes it. While it is installed, the quit key reaching a widget of the active modal
 * window triggers the quit item once and then runs chosen. Every other event passes on unchanged.
 */
#include "QuitKeyInStopBox.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

#include <utility>

#include "EventLoopHelpers.h"
#include "Guard.h"

QuitKeyInStopBox::QuitKeyInStopBox(std::function<void()> chosen) : chosen_(std::move(chosen))
{
    QCoreApplication::instance()->installEventFilter(this);
}

QuitKeyInStopBox::~QuitKeyInStopBox()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

bool QuitKeyInStopBox::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // Only key presses and shortcut overrides sent to widgets are examined.
    if ((type != QEvent::KeyPress && type != QEvent::ShortcutOverride) || !watched->isWidgetType()) {
        return QObject::eventFilter(watched, event);
    }
    const QWidget* box = QApplication::activeModalWidget();
    // The key must reach the active modal window itself; a key in any other window, or any other
    // key, goes on as usual.
    if (box == nullptr || static_cast<QWidget*>(watched)->window() != box
        || !qx::isQuitKey(*static_cast<QKeyEvent*>(event))) {
        return QObject::eventFilter(watched, event);
    }
    // The key comes as an override and then as a press: Quit is chosen once.
    event->accept();
    // Both the override and the press are consumed, but taken_ lets only the first of them trigger
    // Quit.
    if (!taken_) {
        taken_ = true;
        qx::quitItem()->trigger();
        if (chosen_) {
            qx::guarded(chosen_);
        }
    }
    return true;
}
