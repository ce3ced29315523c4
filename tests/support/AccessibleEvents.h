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

    AccessibleEvents()
    {
        inserts().clear();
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
        inserts().clear();
    }
    AccessibleEvents(const AccessibleEvents&) = delete;
    AccessibleEvents& operator=(const AccessibleEvents&) = delete;

    // Whether events now reach the test, as they reach a screen reader.
    static bool active() { return QAccessible::isActive(); }

    // The text-inserted events sent for one object so far, in order.
    static QVector<TextInsert> insertsInto(const QObject* object)
    {
        QVector<TextInsert> found;
        for (const TextInsert& insert : inserts()) {
            if (insert.object == object) {
                found.append(insert);
            }
        }
        return found;
    }
    static void clear() { inserts().clear(); }

private:
    static QPlatformAccessibility* platformAccessibility()
    {
        QPlatformIntegration* integration = QGuiApplicationPrivate::platformIntegration();
        return integration ? integration->accessibility() : nullptr;
    }
    static std::vector<TextInsert>& inserts()
    {
        static std::vector<TextInsert> list;
        return list;
    }
    static void record(QAccessibleEvent* event)
    {
        if (event->type() == QAccessible::TextInserted) {
            const auto* insert = static_cast<QAccessibleTextInsertEvent*>(event);
            inserts().push_back({insert->object(), insert->changePosition(), insert->textInserted()});
        }
    }
};

}  // namespace qxtest
