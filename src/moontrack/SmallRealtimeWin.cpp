/*
 * A single compact Moon Track window, kept in a guarded pointer and rebuilt on demand after each
 * close, since WA_DeleteOnClose deletes it. Construction lays out the content and builds the
 * controls from the layout table, plus the timer and the disclosure triangle; instance() then runs
 * Event_Open, which places the window and starts the 500 ms timer. Each tick reads the UTC clock,
 * computes the Moon record, shows the home Doppler, azimuth and elevation, feeds the tracking
 * output and finally runs the sequencer. Closing stops the timer and stores the position; the
 * triangle hands over to the large form through a stored opener.
 */
#include "SmallRealtimeWin.h"
#include "SmallRealtimeWinLayout.h"

#include <QAction>
#include <QCloseEvent>
#include <QDateTime>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <iterator>

#include "AppHooks.h"
#include "ControlLookup.h"
#include "DroppedCallsign.h"
#include "Fonts.h"
#include "Format.h"
#include "GlobalsModule.h"
#include "Guard.h"
#include "LabelText.h"
#include "Menu.h"
#include "MoonTrackForm.h"
#include "MoonTrackOutput.h"
#include "MoonTrackReadouts.h"
#include "ObjectPosition.h"
#include "PrefsModule.h"
#include "SequencerDisplay.h"
#include "TextColour.h"
#include "TrackingOutput.h"
#include "UtcClock.h"
#include "WindowControls.h"
#include "WindowGeometry.h"

using namespace SmallRealtimeWinLayout;

namespace {

// A QPointer becomes null once the window is deleted, which is how instance() knows to build a new
// one.
QPointer<SmallRealtimeWin> openWindow;
// Built on first use, so setLargeFormOpener works before any window exists; an empty function
// leaves the triangle disabled.
std::function<void()>& largeFormOpener()
{
    static std::function<void()> opener;
    return opener;
}

constexpr int kTickMilliseconds = 500;

// Name of the Window menu item whose check mark Open sets and Close clears.
const QString kWindowMoonTrack = QStringLiteral("WindowMoonTrack");

}  // namespace

// Event_Open runs only for a new window; an existing one is returned as it is, shown or hidden.
SmallRealtimeWin* SmallRealtimeWin::instance()
{
    if (openWindow.isNull()) {
        openWindow = new SmallRealtimeWin;
        openWindow->Event_Open();
    }
    return openWindow.data();
}

SmallRealtimeWin* SmallRealtimeWin::openInstance()
{
    return openWindow.data();
}

void SmallRealtimeWin::showWindow()
{
    SmallRealtimeWin* window = instance();
    window->show();
    window->raise();
    window->activateWindow();
}

// An open window's triangle is enabled or disabled at once; a window built later reads the opener
// in CreateControls.
void SmallRealtimeWin::setLargeFormOpener(std::function<void()> opener)
{
    largeFormOpener() = std::move(opener);
    if (!openWindow.isNull()) {
        openWindow->DisclosureTriangle1()->setEnabled(static_cast<bool>(largeFormOpener()));
    }
}

// Layout must come first: CreateControls builds every control inside content_.
SmallRealtimeWin::SmallRealtimeWin()
{
    setAttribute(Qt::WA_DeleteOnClose);
    Layout();
    CreateControls();
}

void SmallRealtimeWin::Layout()
{
    content_ = moontrack::layOutMoonTrackForm(this, kContentSize);
}

void SmallRealtimeWin::CreateControls()
{
    // Rows are built in table order, so a group box row must come before the labels that name it
    // as parent; an empty parent name means the content area.
    for (const qx::ControlRow& row : kControls) {
        QWidget* container = content_;
        if (row.parent[0] != '\0') {
            container = qx::controlNamed<QWidget>(content_, row.parent);
        }
        qx::buildControl(row, container, content_);
    }
    moontrack::styleLabels(this, kItalicLabels, kTextColours);
    moontrack::fitReadouts(this, kWidestReadouts);

    auto* timer = new QTimer(this);
    // Named so that the CalcTimer() accessor, which looks controls up by name, finds it.
    timer->setObjectName(QStringLiteral("CalcTimer"));
    timer->setInterval(kTickMilliseconds);
    timer->setSingleShot(false);

    auto* triangle = new QToolButton(content_);
    triangle->setObjectName(QStringLiteral("DisclosureTriangle1"));
    triangle->setArrowType(Qt::RightArrow);  // collapsed
    triangle->setAutoRaise(true);
    // kTriangleRow must index the DisclosureTriangle1 row, whose place and tip this hand-made
    // button takes.
    const qx::ControlRow& triangleRow = kControls[kTriangleRow];
    triangle->setGeometry(triangleRow.place());
    triangle->setToolTip(QString::fromUtf8(triangleRow.helpTag));
    triangle->setEnabled(static_cast<bool>(largeFormOpener()));

    // The default button: Return presses it (keyPressEvent), unless the
    // triangle has the focus.
    QPushButton* preferences = PushButton1();
    preferences->setDefault(true);
    moontrack::makeKeyboardButtons(preferences, triangle);
    // Run after the triangle exists, because its row carries a tab order too.
    qx::setKeyboardOrder(this, kControls);
    qx::nameControls(this, kControls);

    connect(timer, &QTimer::timeout, this, [this] { qx::guarded([this] { CalcTimer_Action(); }); });
    connect(preferences, &QPushButton::clicked, this, [this] { qx::guarded([this] { PushButton1_Action(); }); });
    connect(triangle, &QToolButton::clicked, this, [this] { qx::guarded([this] { DisclosureTriangle1_Action(); }); });
}

// Accessors look the control up by name on each call; no pointers are cached.
QGroupBox* SmallRealtimeWin::GroupBox4() const { return qx::controlNamed<QGroupBox>(this, "GroupBox4"); }
QLabel* SmallRealtimeWin::AzResult() const { return qx::controlNamed<QLabel>(this, "AzResult"); }
QGroupBox* SmallRealtimeWin::GroupBox5() const { return qx::controlNamed<QGroupBox>(this, "GroupBox5"); }
QLabel* SmallRealtimeWin::ElResult() const { return qx::controlNamed<QLabel>(this, "ElResult"); }
QGroupBox* SmallRealtimeWin::GroupBox9() const { return qx::controlNamed<QGroupBox>(this, "GroupBox9"); }
QLabel* SmallRealtimeWin::UTCresult() const { return qx::controlNamed<QLabel>(this, "UTCresult"); }
QLabel* SmallRealtimeWin::DopplerHometext() const { return qx::controlNamed<QLabel>(this, "DopplerHometext"); }
QTimer* SmallRealtimeWin::CalcTimer() const { return qx::controlNamed<QTimer>(this, "CalcTimer"); }
QLabel* SmallRealtimeWin::titletext() const { return qx::controlNamed<QLabel>(this, "titletext"); }
QLabel* SmallRealtimeWin::Bandtext() const { return qx::controlNamed<QLabel>(this, "Bandtext"); }
QPushButton* SmallRealtimeWin::PushButton1() const { return qx::controlNamed<QPushButton>(this, "PushButton1"); }
QLabel* SmallRealtimeWin::StatusField() const { return qx::controlNamed<QLabel>(this, "StatusField"); }
QLabel* SmallRealtimeWin::Stationtext() const { return qx::controlNamed<QLabel>(this, "Stationtext"); }
QLabel* SmallRealtimeWin::Periodtext() const { return qx::controlNamed<QLabel>(this, "Periodtext"); }
QToolButton* SmallRealtimeWin::DisclosureTriangle1() const
{
    return qx::controlNamed<QToolButton>(this, "DisclosureTriangle1");
}
QLabel* SmallRealtimeWin::StaticText1() const { return qx::controlNamed<QLabel>(this, "StaticText1"); }

void SmallRealtimeWin::Event_Open()
{
    // Only the top-left is restored; the size stays what Layout gave the window.
    setGeometry(QRect(WindowGeometry::storedTopLeft(WindowGeometry::kRealtime), size()));
    GlobalsModule::gBigMoonTrackWin = false;
    GlobalsModule::gSmallRealtimeWinOpen = true;
    setAcceptDrops(true);
    CalcTimer()->start();
    schedule_.oweImmediateLine();
    Menu::instance().itemNamed(kWindowMoonTrack).setChecked(true);
    // Clearing these wipes the layout's placeholder texts, such as "RX" in StatusField, which the
    // first tick would otherwise pass to the tracking output.
    Bandtext()->setText(QString());
    StatusField()->setText(QString());
    DopplerHometext()->setText(QString());
}

// Runs on every WindowActivate, restarting a timer that has been stopped.
void SmallRealtimeWin::Event_Activate()
{
    if (!CalcTimer()->isActive()) {
        CalcTimer()->start();
    }
}

void SmallRealtimeWin::Event_Close()
{
    PrefsModule::OneRewrite closingSettings;  // what the close stores reaches the file in one rewrite
    // changingsize is set only by DisclosureTriangle1_Action, so the check mark survives the
    // switch to the large form.
    if (!changingsize) {
        Menu::instance().itemNamed(kWindowMoonTrack).setChecked(false);
    }
    // Stopped before the closing notice, so no tick can send a tracking line after it.
    CalcTimer()->stop();
    ObjectPosition::SendClosingNotice();
    WindowGeometry::storeTopLeft(WindowGeometry::kRealtime, geometry());
    GlobalsModule::gSmallRealtimeWinOpen = false;
}

void SmallRealtimeWin::CalcTimer_Action()
{
    tickGuard_.run([this] { tick(); });
}

// The compact tick: no DX read-outs, phase or spreading, and only the home Doppler.
void SmallRealtimeWin::tick()
{
    using namespace GlobalsModule;
    const std::int32_t band = gBand;
    Bandtext()->setText(qx::numberToText(band) + QStringLiteral("MHz Doppler"));

    const QDateTime now = qx::UtcClock::now();
    const std::int64_t utcSecond = now.toSecsSinceEpoch();
    const QDate date = now.date();
    const QTime clock = now.time();
    const int minute = clock.minute();
    const int second = clock.second();
    const QString time = moontrack::timeText(clock);

    MoonClass moon = ObjectPosition::MoonCalc(date.day(), date.month(), date.year(), clock.hour(), minute, second,
                                              gHomeLatitude, gHomeLongitude, gDXLatitude, gDXLongitude, band);

    const moontrack::EchoSample sample =
        moontrack::echoSample(moon, utcSecond, gHomeLatitude, gHomeLongitude, gDXLatitude, gDXLongitude);
    // The DX Doppler that the meter returns is not shown in this window; without a home value the
    // label keeps its old text.
    const moontrack::EchoMeter::Doppler doppler = echoMeter_.measureDoppler(sample, band);
    if (doppler.homeHz) {
        DopplerHometext()->setText(moontrack::dopplerText(*doppler.homeHz));
    }

    const moontrack::AzElReadout shown = moontrack::azElReadout(moon.AzHome, moon.ElHome);
    const QString& az = shown.azimuthText;
    const QString& el = shown.elevationText;
    UTCresult()->setText(time);
    qx::showText(AzResult(), az, shown.colour());
    qx::showText(ElResult(), el, shown.colour());

    // Tracking output, gated by the status the previous tick left and by the
    // Noise Source Track window, which then sends the lines itself.
    if (!moontrack::sendMoonTrackingLines(schedule_, utcSecond, StatusField()->text(), time, az, el, this)) {
        return;  // closed under a failure report
    }

    // Runs after the tracking output, so the next tick's tracking sees the status written here.
    Sequence(minute, second);
}

void SmallRealtimeWin::Sequence(int minute, int second)
{
    moontrack::showSequence(Periodtext(), Stationtext(), StatusField(), minute, second);
}

void SmallRealtimeWin::PushButton1_Action()
{
    if (AppHooks::hooks().showPreferencesModal) {
        AppHooks::hooks().showPreferencesModal(true);
    }
}

// The large form is opened before this one closes, and changingsize is set before close() so that
// Event_Close leaves the menu check alone. Without an opener nothing happens.
void SmallRealtimeWin::DisclosureTriangle1_Action()
{
    if (!largeFormOpener()) {
        return;
    }
    largeFormOpener()();
    changingsize = true;
    close();
}

void SmallRealtimeWin::Event_DropObject(const QString& text)
{
    moontrack::takeDroppedCallsign(text);
}

void SmallRealtimeWin::closeEvent(QCloseEvent* event)
{
    qx::guarded([this] { Event_Close(); });
    event->accept();
}

bool SmallRealtimeWin::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate) {
        qx::guarded([this] { Event_Activate(); });
    }
    return QMainWindow::event(event);
}

void SmallRealtimeWin::keyPressEvent(QKeyEvent* event)
{
    // buttonForReturn chooses between the Preferences button and the triangle; other keys go to
    // QMainWindow.
    if (moontrack::isReturnKey(event)) {
        qx::guarded([this] { moontrack::buttonForReturn(PushButton1(), DisclosureTriangle1())->click(); });
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void SmallRealtimeWin::dragEnterEvent(QDragEnterEvent* event)
{
    moontrack::acceptTextDrag(event);  // only text drops: a file without text is refused
}

void SmallRealtimeWin::dropEvent(QDropEvent* event)
{
    qx::guarded([this, event] {
        if (const std::optional<QString> text = moontrack::droppedText(event)) {
            Event_DropObject(*text);
        }
    });
}
