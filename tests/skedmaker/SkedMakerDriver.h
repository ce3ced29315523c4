#pragma once
// Drives the Sked Maker as a user does: a small station list loaded from a
// VIZA3.TXT in a temporary folder, the window opened through its opener
// hook, typing into fields and leaving them with Tab, clicks and drops.

#include <QtTest>

#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QTemporaryDir>

#include "AppHooks.h"
#include "SkedMakerWin.h"
#include "UpDownArrows.h"

namespace skedtest {

// Line k of the file is station k; line 1 is a comment, line 4 is empty.
inline constexpr char kStationList[] =
    "// Sked Maker test list\n"
    "QX1AB,JO01mm,,England,Ann,ann@example.org,Station alpha,2026-01-01\n"
    "QY2CD,FN42mm,EME,MA,Bob,,Station bravo,2026-01-02\n"
    "\n"
    "QZ3EF,JJ00aa,,Nowhere,Cy,,Station charlie,2026-01-03\n"
    "QX1AB,JO01mm,,England,Ann,,Station alpha again,2026-01-04\n"
    "QA0HOME,IO91wm,,England,Hal,,Home station,2026-01-05\n";

inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Opens the window as Window > Sked Maker does and waits until it is active.
inline SkedMakerWin* openWindow()
{
    AppHooks::call(AppHooks::hooks().showSkedMaker);
    SkedMakerWin* window = SkedMakerWin::openInstance();
    if (window != nullptr && !QTest::qWaitForWindowActive(window)) {
        return nullptr;
    }
    return window;
}

inline void closeWindow()
{
    if (SkedMakerWin* window = SkedMakerWin::openInstance()) {
        window->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Tabs into the field (its text selected), types over it, stays there.
inline void typeInto(QLineEdit* field, const QString& text)
{
    field->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(field->hasFocus());
    field->selectAll();
    if (text.isEmpty()) {
        QTest::keyClick(field, Qt::Key_Delete);
    } else {
        QTest::keyClicks(field, text);
    }
}

// Types into the field and leaves it with Tab.
inline void enter(QLineEdit* field, const QString& text)
{
    typeInto(field, text);
    QTest::keyClick(field, Qt::Key_Tab);
}

// A click on the upper or the lower arrow.
inline void clickArrow(UpDownArrows* arrows, bool up)
{
    const QPoint where(arrows->width() / 2, up ? arrows->height() / 4 : arrows->height() * 3 / 4);
    QTest::mouseClick(arrows, Qt::LeftButton, {}, where);
}

// A text dragged in from another program and dropped on the window.
inline void dropText(QWidget* window, const QString& text)
{
    QMimeData data;
    data.setText(text);
    const QPointF where(window->width() / 2.0, 20.0);
    QDragEnterEvent enterEvent(where.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &enterEvent);
    QVERIFY(enterEvent.isAccepted());
    QDropEvent dropEvent(where, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &dropEvent);
}

}  // namespace skedtest
