#pragma once
// Drives the Sked Maker as a user does: a small station list loaded from a
// VIZA3.TXT in a temporary folder, the window opened through its opener
// hook, typing into fields and leaving them with Tab, clicks and drops.

#include <QtTest>

#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QRadioButton>
#include <QSlider>
#include <QTemporaryDir>

#include <functional>
#include <memory>

#include "AppHooks.h"
#include "Dialogs.h"
#include "Folders.h"
#include "GlobalsModule.h"
#include "MultiColumnCopyBox.h"
#include "OwnTimers.h"
#include "PrefsModule.h"
#include "SkedMakerHooks.h"
#include "SkedMakerWin.h"
#include "SkedResultModel.h"
#include "Sound.h"
#include "StationListFile.h"
#include "UpDownArrows.h"
#include "UtcClock.h"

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
    qxtest::holdOwnTimers(window);  // whatever it shows comes from the test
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

namespace G = GlobalsModule;

// A Thursday evening, an hour before the year's end, in UTC.
inline const QDateTime kNow(QDate(2009, 12, 31), QTime(23, 0), Qt::UTC);

// The home station as Preferences left it.
inline const QString kHomeCall = QStringLiteral("QA0HOME");
inline constexpr double kHomeLatitude = 51.520833333333336;  // IO91wm
inline constexpr double kHomeLongitude = 0.125;

inline QStringList listTexts(const qx::LongList* list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row) {
        texts << list->rowText(row);
    }
    return texts;
}

inline QStringList dateTexts(SkedMakerWin* w)
{
    return {w->StartYear()->text(), w->StartMonth()->text(), w->StartDay()->text(),
            w->finishYear()->text(), w->finishMonth()->text(), w->finishDay()->text()};
}

inline void setDates(SkedMakerWin* w, const QStringList& texts)
{
    QLineEdit* fields[] = {w->StartYear(), w->StartMonth(), w->StartDay(),
                           w->finishYear(), w->finishMonth(), w->finishDay()};
    for (int i = 0; i < 6; ++i) {
        fields[i]->setText(texts.value(i));
    }
}

inline void setDates(SkedMakerWin* w, QDate start, QDate finish)
{
    setDates(w, {QString::number(start.year()), QString::number(start.month()), QString::number(start.day()),
                 QString::number(finish.year()), QString::number(finish.month()), QString::number(finish.day())});
}

// The worked example: A 40 N 75 W, B 52 N 5 E, 2000-01-01 to 2000-01-02
// at 30 mins, limits 0 to 90.
inline void enterExample(SkedMakerWin* w)
{
    w->HomeCallsign()->setText(QStringLiteral("K2XX"));
    w->HomeLatitude()->setText(QStringLiteral("40"));
    w->HomeLongitude()->setText(QStringLiteral("75"));
    w->DxCallsign()->setText(QStringLiteral("G4YY"));
    w->DXLatitude()->setText(QStringLiteral("52"));
    w->DXLongitude()->setText(QStringLiteral("-5"));
    setDates(w, QDate(2000, 1, 1), QDate(2000, 1, 2));
    w->halfHourButton()->setChecked(true);
    w->HomeSliderMin()->setValue(0);
    w->HomeSlider()->setValue(90);
    w->DXSliderMin()->setValue(0);
    w->DXSlider()->setValue(90);
}

// Calls act, once, at the first yield of the run at which rows have been
// made: the run is then busy whatever the machine's speed.
inline void atFirstRows(SkedMakerWin* w, std::function<void()> act)
{
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = QObject::connect(w->ResultList()->rows(), &QAbstractItemModel::rowsInserted, w, [once, act] {
        QObject::disconnect(*once);
        act();
    });
}

inline int storedInteger(const char* key, int fallback)
{
    return PrefsModule::GetIntegerValue(QString::fromLatin1(key), fallback, false);
}

// One station panel's controls and globals.
struct Side {
    qx::LongList* list;
    QLineEdit* call;
    QLineEdit* latitude;
    QLineEdit* longitude;
    QLineEdit* locator;
    QLabel* info;
    QString* gCall;
    double* gLatitude;
    double* gLongitude;
    QString* gLocator;
    QString* gInfo;
    QString locatorOnlyCall;
};

inline Side side(SkedMakerWin* w, const QString& station)
{
    if (station == QLatin1String("A")) {
        return {w->HomeCallList(), w->HomeCallsign(), w->HomeLatitude(), w->HomeLongitude(), w->HomeLocator(),
                w->HomeInfo(), &G::gACallsign, &G::gAlatitude, &G::gAlongitude, &G::gAlocator, &G::gAinfo,
                QStringLiteral("Homestation")};
    }
    return {w->DXCallList(), w->DxCallsign(), w->DXLatitude(), w->DXLongitude(), w->DXLocator(), w->DXInfo(),
            &G::gBCallsign, &G::gBLatitude, &G::gBLongitude, &G::gBlocator, &G::gBInfo, QStringLiteral("DXstation")};
}

inline int stationIndex(const QString& call)
{
    return G::gcallsign.indexOf(call);
}

// Selects the list row holding that call sign, as a click on it does.
inline void clickRow(qx::LongList* list, const QString& call, Qt::KeyboardModifiers modifiers = {})
{
    const int row = listTexts(list).indexOf(call);
    QVERIFY(row >= 0);
    const QModelIndex index = list->model()->index(row, 0);
    list->scrollTo(index);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, list->visualRect(index).center());
    QCOMPARE(list->currentRow(), row);
}

// What every Sked Maker test starts from: its own folders and preference
// file, the small station list loaded, the clock at kNow, the home station
// set and both stations at home as start-up leaves them, the window's hooks
// registered, beeps and calculations counted.
class Fixture {
protected:
    void setUpFixture()
    {
        root_ = std::make_unique<QTemporaryDir>();
        dialogs_ = std::make_unique<qx::DialogTestDouble>();
        qx::Folders::setRootsForTesting(root_->path(), root_->path(), root_->path());
        PrefsModule::resetForTesting();
        PrefsModule::SetName(QStringLiteral("Quorvane X Preferences"), QStringLiteral("????"));
        const QString file = root_->filePath(QStringLiteral("VIZA3.TXT"));
        writeFile(file, QByteArray(kStationList));
        StationList::loadcall3(file);
        qx::UtcClock::setForTesting([] { return kNow; });
        G::gBand = 1296;
        G::gHomeCallsign = kHomeCall;
        G::gHomeLatitude = kHomeLatitude;
        G::gHomeLongitude = kHomeLongitude;
        G::gHomeLocator = QStringLiteral("IO91wm");
        G::gBCallsign = kHomeCall;
        G::gBLatitude = kHomeLatitude;
        G::gBLongitude = kHomeLongitude;
        G::gBlocator = G::gHomeLocator;
        G::gBInfo.clear();
        G::gAlatitude = kHomeLatitude;
        G::gAlongitude = kHomeLongitude;
        G::gAlocator = G::gHomeLocator;
        G::gACallsign = kHomeCall;
        G::gAinfo.clear();
        AppHooks::resetForTesting();
        registerSkedMakerHooks(AppHooks::hooks());
        calculations_ = 0;
        SkedMakerWin::setCalculationObserverForTesting([this] { ++calculations_; });
        qx::Sound::setSilentForTesting(true);
        qx::Sound::resetCounters();
    }

    void tearDownFixture()
    {
        closeWindow();
        SkedMakerWin::setCalculationObserverForTesting({});
        AppHooks::resetForTesting();
        qx::UtcClock::reset();
        PrefsModule::resetForTesting();
        qx::Folders::resetForTesting();
        root_.reset();
        dialogs_.reset();
    }

    std::unique_ptr<QTemporaryDir> root_;
    // Calculate runs the real sked: a refused run's message box answers here.
    std::unique_ptr<qx::DialogTestDouble> dialogs_;
    int calculations_ = 0;
};

}  // namespace skedtest
