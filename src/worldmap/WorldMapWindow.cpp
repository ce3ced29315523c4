/*
 * Builds and refreshes the window shared by both map sizes. Layout installs the menu and an empty
 * central content widget, and CreateControls must follow it: it places the picture canvas in that
 * widget and starts a repeating five-second timer. Every refresh ends in CalcPlot, whether from
 * the timer, from window activation or from a click on the canvas. CalcPlot reads the clock and
 * the home and DX station globals once and computes the Moon and Sun positions. It then renders
 * the footprint picture with the subclass's style and base map, and hands it to the canvas at the
 * size the subclass reports through drawnSize. Position is stored and restored under the shared
 * world-window keys, and the window deletes itself once a close is accepted.
 */
#include "WorldMapWindow.h"

#include <QCloseEvent>
#include <QCursor>
#include <QMenuBar>
#include <QTimer>

#include <iterator>

#include "ControlLookup.h"
#include "GlobalsModule.h"
#include "Guard.h"
#include "Menu.h"
#include "MenuBarHeight.h"
#include "ObjectPosition.h"
#include "PictureCanvas.h"
#include "PrefsModule.h"
#include "Resources.h"
#include "UtcClock.h"
#include "WindowControls.h"
#include "WindowGeometry.h"

namespace G = GlobalsModule;

namespace {

// The canvas as laid out; CalcPlot gives it the rendered picture's size.
constexpr qx::ControlRow kControls[] = {
    qx::control(qx::ControlKind::Custom, "Canvas1").at(0, 0, 360, 180),
};
// CreateControls builds the canvas from kControls[0] alone, so a second row would never be built;
// the assertion keeps the table at one row.
static_assert(std::size(kControls) == 1, "the map windows have one control besides their timer");

constexpr int kTimerPeriodMs = 5000;
// The map always shows the footprint for this band, whatever gBand holds.
constexpr std::int32_t kFootprintBandMHz = 144;

// The Window-menu item whose check mark setWindowMenuCheck sets.
const QString kWindowMenuItem = QStringLiteral("WindowWorldMap");

// Gathers the eight moon-phase icons and the home and DX markers; CalcPlot calls it on every
// render, so the icons are fetched anew each time.
FootprintMap::Icons iconsFromResources()
{
    FootprintMap::Icons icons;
    icons.phases = {Resources::p6000(), Resources::p6001(), Resources::p6002(), Resources::p6003(),
                    Resources::p6004(), Resources::p6005(), Resources::p6006(), Resources::p6007()};
    icons.home = Resources::home();
    icons.dx = Resources::dx();
    return icons;
}

}  // namespace

// baseMap is a function rather than an image: CalcPlot calls it on each render to get the base
// picture. WA_DeleteOnClose makes the window delete itself once a close is accepted, so no pointer
// to it may be used after the close.
WorldMapWindow::WorldMapWindow(const FootprintMap::MapStyle& style, const QImage* (*baseMap)())
    : style_(style), baseMap_(baseMap)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

void WorldMapWindow::Layout(Qt::WindowFlags extraFlags)
{
    Menu::instance().installOn(this);
    setWindowTitle(QStringLiteral("World Map - Moon Footprint"));
    // setWindowFlags replaces the whole flag set, so extraFlags is the only way a subclass adds
    // hints beyond these.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::WindowMinimizeButtonHint | extraFlags);
    content_ = new QWidget(this);
    content_->setObjectName(QStringLiteral("content"));
    setCentralWidget(content_);
}

void WorldMapWindow::CreateControls()
{
    const qx::ControlRow& row = kControls[0];
    // The canvas is parented to content_, which only Layout creates, so Layout must have run
    // before this.
    auto* canvas = new PictureCanvas(content_);
    canvas->setObjectName(QString::fromLatin1(row.name));
    canvas->setGeometry(row.place());
    connect(canvas, &PictureCanvas::mouseReleased, this, [this] { qx::guarded([this] { Canvas1_MouseUp(); }); });
    connect(canvas, &PictureCanvas::mouseEntered, this, [this] { qx::guarded([this] { Canvas1_MouseEnter(); }); });
    connect(canvas, &PictureCanvas::mouseLeft, this, [this] { qx::guarded([this] { Canvas1_MouseExit(); }); });

    // Repeats from the window's creation, in the background too, until the
    // window ends.
    auto* timer = new QTimer(this);
    timer->setObjectName(QStringLiteral("Timer1"));
    timer->setInterval(kTimerPeriodMs);
    connect(timer, &QTimer::timeout, this, [this] { qx::guarded([this] { Timer1_Action(); }); });
    timer->start();
}

// Both accessors find the controls by the object names set in CreateControls, so renaming either
// there breaks these lookups.
PictureCanvas* WorldMapWindow::Canvas1() const { return qx::controlNamed<PictureCanvas>(this, "Canvas1"); }
QTimer* WorldMapWindow::Timer1() const { return qx::controlNamed<QTimer>(this, "Timer1"); }

QSize WorldMapWindow::windowSizeFor(QSize contentSize) const
{
    // Adds the menu bar's height so the content area keeps contentSize; for example, a 720 x 360
    // map under a 22-pixel bar gives a 720 x 382 window.
    return {contentSize.width(), contentSize.height() + qx::menuBarHeight(this)};
}

void WorldMapWindow::CalcPlot()
{
    // One instant for the Moon and the Sun, and one reading of the stations.
    const QDateTime utc = qx::UtcClock::now();
    const QDate d = utc.date();
    const QTime t = utc.time();
    // The globals are copied into locals once, so MoonCalc and the Inputs passed to the renderer
    // get identical station positions.
    const double homeLatitude = G::gHomeLatitude;
    const double homeLongitude = G::gHomeLongitude;
    const double dxLatitude = G::gDXLatitude;
    const double dxLongitude = G::gDXLongitude;
    const MoonClass moon = ObjectPosition::MoonCalc(d.day(), d.month(), d.year(), t.hour(), t.minute(), t.second(),
                                                    homeLatitude, homeLongitude, dxLatitude, dxLongitude,
                                                    kFootprintBandMHz);
    const SunClass sun = ObjectPosition::SunRADEC(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second());

    FootprintMap::Inputs inputs;
    inputs.moonGHADeg = moon.GHA;
    inputs.moonDecDeg = moon.MoonDecDegrees;
    inputs.moonRangeKm = moon.Range;
    inputs.moonAgeDays = moon.MoonAge;
    inputs.sunDecDeg = sun.SunDecDegrees;
    inputs.sunGHAHours = sun.SunGHAHours;
    inputs.homeLatitude = homeLatitude;
    inputs.homeLongitude = homeLongitude;
    inputs.dxLatitude = dxLatitude;
    inputs.dxLongitude = dxLongitude;
    picture_ = FootprintMap::PlotMapandDetails(inputs, style_, baseMap_(), iconsFromResources(), plotall_,
                                               G::glatitude, G::glongitude);

    PictureCanvas* canvas = Canvas1();
    // The canvas takes the rendered picture's own size, while drawnSize gives the size it is
    // painted at, which a subclass may scale.
    canvas->resize(picture_.size());
    canvas->setPicture(picture_, drawnSize());
}

void WorldMapWindow::Canvas1_MouseUp()
{
    // Each click flips the station dots and re-renders at once rather than waiting up to five
    // seconds for the timer.
    plotall_ = !plotall_;
    CalcPlot();
}

void WorldMapWindow::Canvas1_MouseEnter()
{
    // When the finger cursor resource is absent, the canvas keeps the cursor it already had.
    if (const QCursor* finger = Resources::FingerCURS()) {
        Canvas1()->setCursor(*finger);
    }
}

void WorldMapWindow::Canvas1_MouseExit()
{
    // Restores the plain arrow, undoing Canvas1_MouseEnter.
    Canvas1()->setCursor(Qt::ArrowCursor);
}

void WorldMapWindow::Timer1_Action()
{
    CalcPlot();
}

// Activation re-renders, so a window brought to the front shows the present moment and not a
// picture up to five seconds old.
void WorldMapWindow::Event_Activate()
{
    CalcPlot();
}

void WorldMapWindow::restoreGeometry(QSize contentSize)
{
    // Both map windows read and write the same kWorld position, so a position stored by either one
    // is where the next map opens.
    const QPoint topLeft = WindowGeometry::storedTopLeft(WindowGeometry::kWorld);
    setGeometry(QRect(topLeft, windowSizeFor(contentSize)));
}

void WorldMapWindow::storePosition()
{
    WindowGeometry::storeTopLeft(WindowGeometry::kWorld, geometry());
}

void WorldMapWindow::setWindowMenuCheck(bool on)
{
    Menu::instance().itemNamed(kWindowMenuItem).setChecked(on);
}

bool WorldMapWindow::event(QEvent* event)
{
    // Activation is handled here, and the base handler still runs afterwards, so the event keeps
    // its normal effect.
    if (event->type() == QEvent::WindowActivate) {
        qx::guarded([this] { Event_Activate(); });
    }
    return QMainWindow::event(event);
}

void WorldMapWindow::closeEvent(QCloseEvent* event)
{
    // Event_Close runs before the event is accepted; accepting it lets WA_DeleteOnClose delete the
    // window.
    qx::guarded([this] { Event_Close(); });
    event->accept();
}
