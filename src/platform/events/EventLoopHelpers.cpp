#include "EventLoopHelpers.h"

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>

#include <optional>
#include <utility>

#include "Guard.h"
#include "XKeys.h"

namespace qx {

namespace {

int activeWatchers = 0;
int longWorkDepth = 0;
bool stopAsked = false;
std::function<void()> afterLongWork;
QPointer<QAction> theQuitItem;

bool isCancelKey(const QKeyEvent* key)
{
    return qx::isCancelKey(QKeyCombination(key->modifiers(), Qt::Key(key->key())));
}

bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
        return true;
    default:
        return false;
    }
}

// The drag events whose answer says whether a drop is taken; Qt sends
// them as its own, not as spontaneous input.
bool isDragOrDrop(QEvent::Type type)
{
    return type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop;
}

// After Esc stopped long work, the key's repeat while it is still held is
// no new press: a box that follows the work (its note of what was stopped)
// would take it for its cancel key and go unseen. X repeats a held key as
// presses alone, or as a release and a press with the same time stamp
// (which Qt marks as a repeat only when both have come in): an Esc press
// counts again only after a release of an earlier time, as a box shown
// without the keys ignores the keys typed before the user can have seen
// it. Another key pressed ends the hold too (Esc let go where another
// program had the keys leaves the program no word of it).
class EscapeRepeatHold : public QObject {
public:
    using QObject::QObject;

    static void start()
    {
        static QPointer<EscapeRepeatHold> held;
        if (held.isNull() && QCoreApplication::instance() != nullptr) {
            held = new EscapeRepeatHold(QCoreApplication::instance());
            QCoreApplication::instance()->installEventFilter(held);
        }
    }

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride) {
            return false;
        }
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (key->key() != Qt::Key_Escape) {
            if (type == QEvent::KeyPress) {
                end();
            }
            return false;
        }
        if (type == QEvent::KeyRelease) {
            releasedAt_ = key->timestamp();
            return false;
        }
        if (releasedAt_.has_value() && key->timestamp() != *releasedAt_) {
            end();  // let go in between: a press anew
            return false;
        }
        return true;
    }

private:
    void end()
    {
        QCoreApplication::instance()->removeEventFilter(this);
        deleteLater();
    }

    std::optional<quint64> releasedAt_;
};

}  // namespace

LongWorkScope::LongWorkScope()
{
    ++longWorkDepth;
}

LongWorkScope::~LongWorkScope()
{
    --longWorkDepth;
    if (longWorkDepth == 0 && stopAsked) {
        stopAsked = false;
        const std::function<void()> then = std::exchange(afterLongWork, {});
        if (then) {
            guarded(then);
        }
    }
}

void stopLongWorkThen(std::function<void()> then)
{
    if (longWorkDepth == 0) {
        if (then) {
            then();
        }
        return;
    }
    stopAsked = true;
    afterLongWork = std::move(then);
}

bool longWorkStopAsked()
{
    return stopAsked;
}

void setQuitItem(QAction* quit)
{
    theQuitItem = quit;
}

QAction* quitItem()
{
    return theQuitItem.data();
}

void chooseQuit()
{
    if (!theQuitItem.isNull() && !stopAsked) {
        theQuitItem->trigger();
    }
}

bool isCancelKey(QKeyCombination keys)
{
    if (keys.key() == Qt::Key_Escape) {
        return true;
    }
    return keys.key() == Qt::Key_Period && keys.keyboardModifiers().testFlag(Qt::ControlModifier);
}

bool isQuitKey(const QKeyEvent& key)
{
    return !theQuitItem.isNull() && theQuitItem->shortcuts().contains(pressedKeys(key));
}

bool isQuitKey(QKeyCombination keys)
{
    return !theQuitItem.isNull()
           && theQuitItem->shortcuts().contains(
               QKeySequence(QKeyCombination(keys.keyboardModifiers() & ~Qt::KeypadModifier, keys.key())));
}

QKeySequence pressedKeys(const QKeyEvent& key)
{
    return QKeySequence(QKeyCombination(key.modifiers() & ~Qt::KeypadModifier, Qt::Key(key.key())));
}

void yieldToFramework()
{
    // With a watcher alive user input must reach its filter; the filter lets
    // none of it through to the windows.
    QCoreApplication::processEvents(CancelKeyWatcher::anyActive() ? QEventLoop::AllEvents
                                                                  : QEventLoop::ExcludeUserInputEvents);
}

CancelKeyWatcher::CancelKeyWatcher() : modalAtStart_(QApplication::activeModalWidget())
{
    ++activeWatchers;
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->installEventFilter(this);
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
}

CancelKeyWatcher::~CancelKeyWatcher()
{
    --activeWatchers;
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
        QCoreApplication::instance()->removeEventFilter(this);
    }
}

bool CancelKeyWatcher::nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/)
{
    // Only a key that X sends to a window the work's own modal window
    // blocks (whatever Qt's focus window says meanwhile): Qt drops it
    // before any event filter sees it. The modal window's own keys reach
    // eventFilter.
    const QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || modal != modalAtStart_ || !isKeyForBlockedWindow(*modal, eventType, message)) {
        return false;
    }
    const std::optional<QKeyCombination> keys = xKeyPress(eventType, message);
    if (!keys.has_value()) {
        return false;
    }
    if (isCancelKey(*keys)) {
        cancelled_ = true;
        if (keys->key() == Qt::Key_Escape) {
            EscapeRepeatHold::start();
        }
        return true;
    }
    if (isQuitKey(*keys)) {
        guarded([] { chooseQuit(); });
        return true;
    }
    return false;
}

bool CancelKeyWatcher::cancelled() const
{
    return cancelled_ || stopAsked;
}

bool CancelKeyWatcher::anyActive()
{
    return activeWatchers > 0;
}

bool CancelKeyWatcher::eventFilter(QObject* watched, QEvent* event)
{
    // A modal dialog opened during the loop answers its own keys and clicks.
    const QWidget* modal = QApplication::activeModalWidget();
    if (modal != nullptr && modal != modalAtStart_) {
        return QObject::eventFilter(watched, event);
    }
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (isCancelKey(key)) {
            cancelled_ = true;
            if (key->key() == Qt::Key_Escape) {
                EscapeRepeatHold::start();
            }
            event->accept();
            return true;
        }
        // The quit key chooses Quit, which stops the work as the cancel key
        // does and quits after it. The key comes as an override and then as
        // a press, and may be pressed again: Quit is chosen until it has
        // asked the work to stop, and no more.
        if (isQuitKey(*key)) {
            event->accept();
            chooseQuit();
            return true;
        }
    }
    // No shortcut fires while the loop runs, whoever sends it (the shortcut
    // map sends it as the program's own event): the key taken as an
    // override goes on as a key press, held below.
    if (type == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    if (type == QEvent::Shortcut) {
        return true;
    }
    // Input the user gave the program while the loop runs is dropped: a
    // click or key reaching a window now would run a handler inside the loop.
    if (event->spontaneous() && isUserInput(type)) {
        return true;
    }
    // A drag from another program (or a drop) is refused until the loop has
    // ended: the drag shows it is not taken, and a drop changes nothing.
    if (isDragOrDrop(type)) {
        auto* drag = static_cast<QDropEvent*>(event);
        drag->setDropAction(Qt::IgnoreAction);
        drag->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace qx
