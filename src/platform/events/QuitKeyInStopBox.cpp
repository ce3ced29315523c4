#include "QuitKeyInStopBox.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

#include <optional>
#include <utility>

#include "EventLoopHelpers.h"
#include "Guard.h"
#include "XKeys.h"

QuitKeyInStopBox::QuitKeyInStopBox(std::function<void()> chosen) : chosen_(std::move(chosen))
{
    // Quit chosen by another watcher too (a key X sent a window that has
    // closed, see closeKeepingQuitKey) is told the box.
    if (QAction* quit = qx::quitItem()) {
        connect(quit, &QAction::triggered, this, [this] { quitChosen(); });
    }
    QCoreApplication::instance()->installEventFilter(this);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

QuitKeyInStopBox::~QuitKeyInStopBox()
{
    QCoreApplication::instance()->removeNativeEventFilter(this);
    QCoreApplication::instance()->removeEventFilter(this);
}

void QuitKeyInStopBox::choose()
{
    if (!taken_) {
        qx::chooseQuit();
    }
}

void QuitKeyInStopBox::quitChosen()
{
    if (!taken_) {
        taken_ = true;
        if (chosen_) {
            qx::guarded(chosen_);
        }
    }
}

bool QuitKeyInStopBox::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::KeyPress && type != QEvent::ShortcutOverride) || !watched->isWidgetType()) {
        return QObject::eventFilter(watched, event);
    }
    const QWidget* box = QApplication::activeModalWidget();
    if (box == nullptr || static_cast<QWidget*>(watched)->window() != box
        || !qx::isQuitKey(*static_cast<QKeyEvent*>(event))) {
        return QObject::eventFilter(watched, event);
    }
    // The key comes as an override and then as a press: Quit is chosen once.
    event->accept();
    choose();
    return true;
}

bool QuitKeyInStopBox::nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/)
{
    // Only a key that X sends to a window the box blocks: the box's own
    // keys reach eventFilter.
    const QWidget* box = QApplication::activeModalWidget();
    if (box == nullptr || !qx::isKeyForBlockedWindow(*box, eventType, message)) {
        return false;
    }
    const std::optional<QKeyCombination> keys = qx::xKeyPress(eventType, message);
    if (!keys.has_value() || !qx::isQuitKey(*keys)) {
        return false;
    }
    qx::guarded([this] { choose(); });
    return true;
}
