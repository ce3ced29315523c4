#pragma once
// Assistive technology as a test meets it: Qt's accessibility switched on,
// as it is once a screen reader runs, and every event the program sends
// kept for the test to read. Without a screen reader Qt stays inactive and
// drops the events before any handler sees them, so the switch goes
// through Qt's platform layer. One object at a time; the events stop and
// accessibility goes off again when it ends.
#include <QAccessible>
#include <QGuiApplication>
#include <QPointer>
#include <QString>
#include <QVector>

#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <vector>

namespace qxtest {

class AccessibleEvents {
public:
    struct TextInsert {
        QPointer<QObject> object;
        int position = 0;
        QString text;
    };
    // A text event: an insertion, a removal, an update (a removal and an
    // insertion at one position), a caret move or a selection change.
    struct TextEvent {
        QPointer<QObject> object;
        QAccessible::Event type = QAccessible::TextUpdated;
        int position = 0;  // where the text changed, or the insertion point
        int selectionStart = -1;  // a selection change's
        int selectionEnd = -1;
        QString removed;
        QString inserted;
    };

    // Any other event (a focus, a selection ...): what it names as a
    // reader gets it, the interface's role and name as it was sent.
    struct Told {
        QAccessible::Event type = QAccessible::Focus;
        QAccessible::Role role = QAccessible::NoRole;
        QString name;
    };

    AccessibleEvents()
    {
        clear();
        if (QPlatformAccessibility* platform = platformAccessibility()) {
            platform->setActive(true);
        }
        QAccessible::installUpdateHandler(&record);
    }
    ~AccessibleEvents()
    {
        QAccessible::installUpdateHandler(nullptr);
        if (QPlatformAccessibility* platform = platformAccessibility()) {
            platform->setActive(false);
        }
        clear();
    }
    AccessibleEvents(const AccessibleEvents&) = delete;
    AccessibleEvents& operator=(const AccessibleEvents&) = delete;

    // Whether events now reach the test, as they reach a screen reader.
    static bool active() { return QAccessible::isActive(); }

    // Every text event sent for one object so far, in order.
    static QVector<TextEvent> textEventsOf(const QObject* object)
    {
        QVector<TextEvent> found;
        for (const TextEvent& event : events()) {
            if (event.object == object) {
                found.append(event);
            }
        }
        return found;
    }
    // The text-inserted events sent for one object so far, in order.
    static QVector<TextInsert> insertsInto(const QObject* object)
    {
        QVector<TextInsert> found;
        for (const TextEvent& event : textEventsOf(object)) {
            if (event.type == QAccessible::TextInserted) {
                found.append({event.object, event.position, event.inserted});
            }
        }
        return found;
    }
    // The other events of that type sent so far, in order.
    static QVector<Told> toldOfType(QAccessible::Event type)
    {
        QVector<Told> found;
        for (const Told& event : others()) {
            if (event.type == type) {
                found.append(event);
            }
        }
        return found;
    }
    // Every focus, caret and selection event sent so far, in order: what a
    // reader hears as the user moves from control to control.
    struct Move {
        QPointer<QObject> object;
        QAccessible::Event type = QAccessible::Focus;
    };
    static QVector<Move> moves() { return QVector<Move>(movesList().begin(), movesList().end()); }
    static void clear()
    {
        events().clear();
        others().clear();
        movesList().clear();
    }

private:
    static QPlatformAccessibility* platformAccessibility()
    {
        QPlatformIntegration* integration = QGuiApplicationPrivate::platformIntegration();
        return integration ? integration->accessibility() : nullptr;
    }
    static std::vector<TextEvent>& events()
    {
        static std::vector<TextEvent> list;
        return list;
    }
    static std::vector<Told>& others()
    {
        static std::vector<Told> list;
        return list;
    }
    static std::vector<Move>& movesList()
    {
        static std::vector<Move> list;
        return list;
    }
    static void record(QAccessibleEvent* event)
    {
        if (event->type() == QAccessible::Focus || event->type() == QAccessible::TextCaretMoved
            || event->type() == QAccessible::TextSelectionChanged) {
            movesList().push_back({event->object(), event->type()});
        }
        TextEvent told;
        told.object = event->object();
        told.type = event->type();
        switch (event->type()) {
        case QAccessible::TextInserted: {
            const auto* insert = static_cast<QAccessibleTextInsertEvent*>(event);
            told.position = insert->changePosition();
            told.inserted = insert->textInserted();
            break;
        }
        case QAccessible::TextRemoved: {
            const auto* remove = static_cast<QAccessibleTextRemoveEvent*>(event);
            told.position = remove->changePosition();
            told.removed = remove->textRemoved();
            break;
        }
        case QAccessible::TextUpdated: {
            const auto* update = static_cast<QAccessibleTextUpdateEvent*>(event);
            told.position = update->changePosition();
            told.removed = update->textRemoved();
            told.inserted = update->textInserted();
            break;
        }
        case QAccessible::TextCaretMoved:
            told.position = static_cast<QAccessibleTextCursorEvent*>(event)->cursorPosition();
            break;
        case QAccessible::TextSelectionChanged: {
            const auto* selection = static_cast<QAccessibleTextSelectionEvent*>(event);
            told.position = selection->cursorPosition();
            told.selectionStart = selection->selectionStart();
            told.selectionEnd = selection->selectionEnd();
            break;
        }
        case QAccessible::Focus:
        case QAccessible::Selection:
        case QAccessible::SelectionAdd:
        case QAccessible::SelectionRemove: {
            Told other;
            other.type = event->type();
            if (QAccessibleInterface* named = event->accessibleInterface()) {
                other.role = named->role();
                other.name = named->text(QAccessible::Name);
            }
            others().push_back(other);
            return;
        }
        default:
            return;
        }
        events().push_back(told);
    }
};

}  // namespace qxtest
