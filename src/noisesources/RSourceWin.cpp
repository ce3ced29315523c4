/*
 * Runs the Noise Source Track window as one instance held in openWindow, with its controls built
 * from the ns::kControls table. On each CalcTimer tick it reads the checked radio button, computes
 * the source's azimuth and elevation, draws the beam circle on the sky map and writes as many
 * tracking lines as its TrackingSchedule answers. MapUpdateTimer rebuilds the map into SkyBuffer_,
 * and the tick draws onto that buffer, so Event_Open draws the map before it starts the timers.
 * The custom position lives in custom_ and the last accepted texts, restored from preferences on
 * open and stored on close.
 */
#include "RSourceWin.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>

#include "ControlLookup.h"
#include "EditedSinceFocus.h"
#include "Fonts.h"
#include "Format.h"
#include "GlobalsModule.h"
#include "Guard.h"
#include "LabelText.h"
#include "Menu.h"
#include "MyIPCSocket.h"
#include "PictureCanvas.h"
#include "PrefsModule.h"
#include "RSourceWinLayout.h"
#include "RadioSkyMap.h"
#include "Resources.h"
#include "Sound.h"
#include "TextColour.h"
#include "TrackingOutput.h"
#include "UtcClock.h"
#include "WindowControls.h"
#include "WindowGeometry.h"

namespace G = GlobalsModule;
namespace ns = noisesources;

namespace {

// A QPointer turns null by itself when the window, deleted on close, is destroyed; instance() then
// builds a new one.
QPointer<RSourceWin> openWindow;

const QString kWindowMenuItem = QStringLiteral("WindowNoiseSources");
const QString kRAKey = QStringLiteral("RAfield");
const QString kDECKey = QStringLiteral("DECfield");
const QString kDefaultCustomText = QStringLiteral("0");


QColor colourOf(const ns::Rgb& rgb)
{
    return QColor(rgb.red, rgb.green, rgb.blue);
}

}  // namespace

RSourceWin* RSourceWin::instance()
{
    if (openWindow.isNull()) {
        openWindow = new RSourceWin;
        // Event_Open runs only after the constructor, so the controls and edits_ already exist
        // when it fills them.
        openWindow->Event_Open();
    }
    return openWindow.data();
}

RSourceWin* RSourceWin::openInstance()
{
    // Unlike instance(), this never creates a window; it returns null while none is open.
    return openWindow.data();
}

void RSourceWin::showWindow()
{
    RSourceWin* window = instance();
    window->show();
    window->raise();
    window->activateWindow();
}

RSourceWin::RSourceWin()
{
    // With this attribute a closed window is destroyed rather than hidden, so every reopening goes
    // through the constructor and Event_Open again.
    setAttribute(Qt::WA_DeleteOnClose);
    Layout();
    // Layout must come first: CreateControls places every control on content_, which Layout
    // creates.
    CreateControls();
}

void RSourceWin::Layout()
{
    Menu::instance().installOn(this);
    setWindowTitle(QStringLiteral("Noise Source Track"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::WindowMinimizeButtonHint);
    content_ = new QWidget(this);
    content_->setObjectName(QStringLiteral("content"));
    content_->setFixedSize(ns::kContentWidth, ns::kContentHeight);
    setCentralWidget(content_);
    adjustSize();
    // The size is fixed at what adjustSize gives for the menu bar and the fixed-size content, so
    // the window cannot be resized.
    setFixedSize(size());
}

void RSourceWin::CreateControls()
{
    for (const qx::ControlRow& row : ns::kControls) {
        const QString name = QString::fromLatin1(row.name);
        // Timer rows get no geometry or parent widget; they are found later by object name through
        // CalcTimer() and MapUpdateTimer().
        if (row.kind == qx::ControlKind::Timer) {
            const auto timer = std::find_if(std::begin(ns::kTimers), std::end(ns::kTimers),
                                            [&](const ns::TimerRow& t) { return name == QLatin1String(t.name); });
            auto* t = new QTimer(this);
            t->setObjectName(name);
            t->setInterval(timer->periodMs);  // every timer row has one (static_assert)
            t->setSingleShot(false);
            continue;
        }
        if (row.kind == qx::ControlKind::Line) {
            auto* line = new QWidget(content_);
            line->setObjectName(name);
            line->setGeometry(row.place());
            line->setAutoFillBackground(true);
            QPalette palette = line->palette();
            palette.setColor(QPalette::Window,
                             QColor(ns::kLineColour.red, ns::kLineColour.green, ns::kLineColour.blue));
            line->setPalette(palette);
            continue;
        }
        // An empty parent name puts the control on content_. Otherwise the parent is looked up by
        // name among controls already built, so kControls must list a container before its
        // children.
        QWidget* container = row.parent[0] == '\0' ? content_
                                                   : qx::controlNamed<QWidget>(content_, row.parent);
        if (row.kind == qx::ControlKind::Picture) {
            // The map: the shared picture canvas.
            auto* canvas = new PictureCanvas(container);
            canvas->setObjectName(name);
            canvas->setGeometry(row.place());
            continue;
        }
        QWidget* widget = qx::buildControl(row, container, content_);
        // Only labels get the background and colour treatment; other widgets keep what
        // buildControl gave them.
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            // Labels are not transparent: each shows its container's background,
            // so the ones in the group box take the group box's own shade.
            label->setAutoFillBackground(container == content_);
            qx::setTextColour(label, Qt::black);
        }
    }
    for (const char* name : ns::kItalicLabels) {
        auto* label = qx::controlNamed<QLabel>(content_, name);
        QFont font = label->font();
        font.setItalic(true);
        label->setFont(font);
    }
    for (const ns::LabelColour& colour : ns::kLabelColours) {
        qx::setTextColour(qx::controlNamed<QWidget>(content_, colour.name), QColor(colour.red, colour.green, colour.blue));
    }
    // The fonts are set by now; fitSourceTitle measures names in the title's final font, so it
    // must follow the italic step.
    fitSourceTitle();
    qx::setKeyboardOrder(this, ns::kControls);
    qx::nameControls(this, ns::kControls);

    QTimer* calc = CalcTimer();
    // Timers and canvas signals are connected once here, after the controls exist, because the
    // lookups find them by name.
    connect(calc, &QTimer::timeout, this, [this] { qx::guarded([this] { CalcTimer_Action(); }); });
    PictureCanvas* canvas = RadioSkyCanvas();
    connect(canvas, &PictureCanvas::mouseEntered, this, [this] { qx::guarded([this] { RadioSkyCanvas_MouseEnter(); }); });
    connect(canvas, &PictureCanvas::mouseLeft, this, [this] { qx::guarded([this] { RadioSkyCanvas_MouseExit(); }); });
    connect(canvas, &PictureCanvas::mouseReleased, this,
            [this](QPoint at) { qx::guarded([this, at] { RadioSkyCanvas_MouseUp(at.x(), at.y()); }); });
    QTimer* map = MapUpdateTimer();
    connect(map, &QTimer::timeout, this, [this] { qx::guarded([this] { MapUpdateTimer_Action(); }); });

    // The custom position is taken on Return, or on leaving a field edited
    // since it got the focus.
    edits_ = new qx::EditedSinceFocus(this);
    // Return and focus-leave both end in acceptField, which checks the text and either takes it or
    // restores the last accepted one.
    QLineEdit* ra = RAField();
    QLineEdit* dec = DECField();
    edits_->watch(ra, [this] { acceptRAField(); });
    edits_->watch(dec, [this] { acceptDECField(); });
    connect(ra, &QLineEdit::returnPressed, this, [this] { qx::guarded([this] { acceptRAField(); }); });
    connect(dec, &QLineEdit::returnPressed, this, [this] { qx::guarded([this] { acceptDECField(); }); });
}

QGroupBox* RSourceWin::GroupBox1() const { return qx::controlNamed<QGroupBox>(this, "GroupBox1"); }
QRadioButton* RSourceWin::CassButton() const { return qx::controlNamed<QRadioButton>(this, "CassButton"); }
QRadioButton* RSourceWin::CygButton() const { return qx::controlNamed<QRadioButton>(this, "CygButton"); }
QRadioButton* RSourceWin::ColdNButton() const { return qx::controlNamed<QRadioButton>(this, "ColdNButton"); }
QRadioButton* RSourceWin::ColdSButton() const { return qx::controlNamed<QRadioButton>(this, "ColdSButton"); }
QRadioButton* RSourceWin::TauButton() const { return qx::controlNamed<QRadioButton>(this, "TauButton"); }
QRadioButton* RSourceWin::SagButton() const { return qx::controlNamed<QRadioButton>(this, "SagButton"); }
QRadioButton* RSourceWin::SunButton() const { return qx::controlNamed<QRadioButton>(this, "SunButton"); }
QRadioButton* RSourceWin::CustomButton() const { return qx::controlNamed<QRadioButton>(this, "CustomButton"); }
QLineEdit* RSourceWin::RAField() const { return qx::controlNamed<QLineEdit>(this, "RAField"); }
QLineEdit* RSourceWin::DECField() const { return qx::controlNamed<QLineEdit>(this, "DECField"); }
QRadioButton* RSourceWin::MoonButton() const { return qx::controlNamed<QRadioButton>(this, "MoonButton"); }
QTimer* RSourceWin::CalcTimer() const { return qx::controlNamed<QTimer>(this, "CalcTimer"); }
QLabel* RSourceWin::sourcetext() const { return qx::controlNamed<QLabel>(this, "sourcetext"); }
QLabel* RSourceWin::HomeLocator() const { return qx::controlNamed<QLabel>(this, "HomeLocator"); }
PictureCanvas* RSourceWin::RadioSkyCanvas() const { return qx::controlNamed<PictureCanvas>(this, "RadioSkyCanvas"); }
QTimer* RSourceWin::MapUpdateTimer() const { return qx::controlNamed<QTimer>(this, "MapUpdateTimer"); }
QLabel* RSourceWin::UTCresult() const { return qx::controlNamed<QLabel>(this, "UTCresult"); }
QLabel* RSourceWin::AzResult() const { return qx::controlNamed<QLabel>(this, "AzResult"); }
QLabel* RSourceWin::ElResult() const { return qx::controlNamed<QLabel>(this, "ElResult"); }
QLabel* RSourceWin::beamtext() const { return qx::controlNamed<QLabel>(this, "beamtext"); }

// ---- Open, close, activate ---------------------------------------------------

void RSourceWin::Event_Open()
{
    // The Moon Track forms test this flag as a gate, so while it is true this window is the only
    // sender of tracking lines.
    G::gRSourceWinOpen = true;
    beamtext()->setText(qx::numberToText(G::gBeamwidth));

    const WindowGeometry::Keys& keys = WindowGeometry::kNoise;
    // Only the top-left corner is stored; the size stays the fixed one set in Layout.
    setGeometry(QRect(WindowGeometry::storedTopLeft(keys), size()));

    // The stored custom position, when it is one; "0" otherwise.
    const QString storedRA = PrefsModule::GetStringValue(kRAKey, kDefaultCustomText, false);
    const QString storedDec = PrefsModule::GetStringValue(kDECKey, kDefaultCustomText, false);
    // Stored text is checked by the same rules as typed text, so a bad preference falls back to
    // "0" in both the field and custom_.
    const std::optional<double> ra = ns::acceptedRightAscension(storedRA);
    const std::optional<double> dec = ns::acceptedDeclination(storedDec);
    acceptedRAText_ = ra ? storedRA : kDefaultCustomText;
    acceptedDecText_ = dec ? storedDec : kDefaultCustomText;
    custom_.raHours = ra.value_or(0.0);
    custom_.decDegrees = dec.value_or(0.0);
    RAField()->setText(acceptedRAText_);
    DECField()->setText(acceptedDecText_);
    edits_->markApplied(RAField());
    edits_->markApplied(DECField());

    sourcetext()->setText(QString());
    // The map must be drawn before the timers start, because tick() throws while SkyBuffer_ is
    // still null and there is a marker to draw.
    RadioSkyMapDraw();
    startTimers();
    // An immediate line is owed on opening; it goes out on the first tick whose interval is not 0.
    schedule_.oweImmediateLine();
    Menu::instance().itemNamed(kWindowMenuItem).setChecked(true);
}

void RSourceWin::Event_Close()
{
    PrefsModule::OneRewrite closingSettings;  // what the close stores reaches the file in one rewrite
    edits_->setSuspended(true);  // the closing moves no accepted value
    Menu::instance().itemNamed(kWindowMenuItem).setChecked(false);
    MapUpdateTimer()->stop();
    CalcTimer()->stop();
    ObjectPosition::SendClosingNotice();
    // The last accepted texts are stored, not the field contents, so a field edited but not yet
    // accepted is not saved.
    PrefsModule::SetStringValue(kRAKey, acceptedRAText_, false);
    PrefsModule::SetStringValue(kDECKey, acceptedDecText_, false);
    WindowGeometry::storeTopLeft(WindowGeometry::kNoise, geometry());
    // This is cleared last, so the Moon Track forms stay gated until the closing notice and
    // settings are written.
    G::gRSourceWinOpen = false;
}

void RSourceWin::Event_Activate()
{
    Menu::instance().itemNamed(kWindowMenuItem).setChecked(true);
    startTimers();
}

void RSourceWin::startTimers()
{
    // A running timer keeps its rhythm.
    for (QTimer* timer : {MapUpdateTimer(), CalcTimer()}) {
        // Restarting an active QTimer would restart its period, so a timer that is already running
        // is skipped.
        if (!timer->isActive()) {
            timer->start();
        }
    }
}

void RSourceWin::closeEvent(QCloseEvent* event)
{
    qx::guarded([this] { Event_Close(); });
    // The event is accepted whatever Event_Close did, so the window always closes.
    event->accept();
    // The check keeps the close of a window that is no longer the registered one from clearing the
    // pointer to another.
    if (openWindow == this) {
        openWindow.clear();  // discarded: the next use builds a fresh window
    }
}

void RSourceWin::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // ActivationChange arrives on losing the focus as well, so only becoming the active window
    // counts.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        qx::guarded([this] { Event_Activate(); });
    }
}

// ---- The custom position -----------------------------------------------------

void RSourceWin::acceptRAField()
{
    acceptField(RAField(), ns::acceptedRightAscension, custom_.raHours, acceptedRAText_);
}

void RSourceWin::acceptDECField()
{
    acceptField(DECField(), ns::acceptedDeclination, custom_.decDegrees, acceptedDecText_);
}

void RSourceWin::acceptField(QLineEdit* field, std::optional<double> (*accepted)(const QString&), double& value,
                             QString& acceptedText)
{
    if (const std::optional<double> typed = accepted(field->text())) {
        // The value and its text change together, so custom_ always matches acceptedRAText_ and
        // acceptedDecText_.
        value = *typed;
        acceptedText = field->text();
    } else {
        qx::Sound::beep();
        // A rejected entry beeps and shows the last accepted text again; custom_ keeps its
        // previous value.
        field->setText(acceptedText);  // back to the last accepted text
    }
    edits_->markApplied(field);
}

// ---- The tick ----------------------------------------------------------------

const ns::NoiseSource& RSourceWin::chosenSource() const
{
    // The buttons are scanned in kSources order, so if two were ever checked the earlier one would
    // win.
    for (const ns::NoiseSource& source : ns::kSources) {
        if (qx::controlNamed<QRadioButton>(this, source.button)->isChecked()) {
            return source;
        }
    }
    // The group is exclusive and starts with the Moon on; should every
    // button be off all the same, the Moon is followed.
    return ns::kSources[std::size(ns::kSources) - 1];
}

void RSourceWin::fitSourceTitle()
{
    // The title shows until "Antenna Beamwidth", which lies over its right
    // end; it takes the largest size at which the longest name stands
    // whole in that room, a gap before the label.
    constexpr int kGapBeforeBeamwidth = 4;
    QLabel* title = sourcetext();
    // The room is the smaller of the label's own caption room and the space up to StaticText17.
    const int room = std::min(qx::captionRoom(title),
                              qx::controlNamed<QLabel>(content_, "StaticText17")->x() - title->x() - kGapBeforeBeamwidth);
    QString longest;
    for (const ns::NoiseSource& source : ns::kSources) {
        const QString name = QString::fromLatin1(source.label);
        // Names are compared by drawn width in the title's font, not by character count; on a tie
        // the earlier name is kept, and the empty start measures 0.
        if (qx::textWidth(title->font(), name) > qx::textWidth(title->font(), longest)) {
            longest = name;
        }
    }
    qx::fitCaption(title, longest, room);
}

void RSourceWin::nameSource(const ns::NoiseSource& source)
{
    QLabel* label = sourcetext();
    // A true result from qx::showText is taken as a change of source. Only then is an immediate
    // line owed and the label recoloured, so ticks on the same source do neither.
    if (qx::showText(label, QString::fromLatin1(source.label))) {
        schedule_.oweImmediateLine();
        qx::setTextColour(label, colourOf(source.colour));
    }
}

void RSourceWin::showReading(const ns::SourceReading& reading)
{
    qx::showText(AzResult(), reading.azimuthText, reading.colour());
    qx::showText(ElResult(), reading.elevationText, reading.colour());
}

void RSourceWin::CalcTimer_Action()
{
    tickGuard_.run([this] { tick(); });
}

void RSourceWin::tick()
{
    // The beam is read from beamtext, which Event_Open filled from G::gBeamwidth.
    const ns::Beam beam = ns::beamFromText(beamtext()->text());
    const QDateTime utc = qx::UtcClock::now();

    qx::showElidedText(HomeLocator(), G::gHomeLocator);
    const QString time = ns::timeText(utc);
    UTCresult()->setText(time);

    const ns::NoiseSource& source = chosenSource();
    const bool custom = source.kind == ns::SourceKind::Custom;
    // The fields take input only while Custom is chosen.
    RAField()->setEnabled(custom);
    DECField()->setEnabled(custom);
    nameSource(source);

    const ns::SourceReading reading = ns::readSource(source, utc, G::gHomeLatitude, G::gHomeLongitude, custom_);
    if (reading.marker) {
        const ns::MapPixel marker = *reading.marker;
        if (custom) {
            // prevH and prevV hold the custom marker's last pixel. A move to another pixel owes an
            // immediate line, while a new typed value that lands on the same pixel does not.
            if (marker.x != prevH || marker.y != prevV) {
                schedule_.oweImmediateLine();
            }
            prevH = marker.x;
            prevV = marker.y;
        }
        // SkyBuffer_ is set only by RadioSkyMapDraw. The throw ends this tick before the reading
        // is shown or any line is sent.
        if (SkyBuffer_.isNull()) {
            throw qx::NilObjectException("no map picture");
        }
        // The circle is drawn with SkyBuffer_ before the canvas is given the buffer, so it appears
        // on the latest map MapUpdateTimer built.
        ns::drawBeamCircle(SkyBuffer_, marker, beam, colourOf(source.colour));
        RadioSkyCanvas()->setPicture(SkyBuffer_);
    }
    showReading(reading);
    // The lines carry the same time, azimuth and elevation texts this tick shows.
    sendTrackingLines(utc, time, reading.azimuthText, reading.elevationText);
}

void RSourceWin::sendTrackingLines(const QDateTime& utc, const QString& time, const QString& azimuth,
                                   const QString& elevation)
{
    // No gate: while this window is open it is the one sender of tracking lines.
    bool* sock1Connected = G::Sock1 != nullptr ? &G::Sock1->gSendIPCDataNow : nullptr;
    bool* sock2Connected = G::Sock2 != nullptr ? &G::Sock2->gSendIPCDataNow : nullptr;
    const moontrack::TrackingSchedule::Lines lines =
        schedule_.tick(utc.toSecsSinceEpoch(), G::gTrackingInterval, false, sock1Connected, sock2Connected);
    for (int line = 0; line < lines.count(); ++line) {
        // Every line in a tick is identical. The source name comes from the label, which
        // nameSource has already updated.
        ObjectPosition::TrackFileWrite(time, azimuth, elevation, sourcetext()->text());
    }
}

// ---- The map -----------------------------------------------------------------

void RSourceWin::RadioSkyMapDraw()
{
    const QDateTime utc = qx::UtcClock::now();
    const ns::Beam beam = ns::beamFromText(beamtext()->text());
    PictureCanvas* canvas = RadioSkyCanvas();
    // A new buffer built from the resource picture and this instant's sky objects replaces
    // SkyBuffer_, so beam circles from earlier ticks disappear.
    SkyBuffer_ = ns::drawRadioSkyMap(canvas->size(), Resources::RadioSky(), ns::skyObjectsAt(utc), beam);
    canvas->setPicture(SkyBuffer_);
}

void RSourceWin::MapUpdateTimer_Action()
{
    RadioSkyMapDraw();
}

void RSourceWin::RadioSkyCanvas_MouseEnter()
{
    // Without a cross-cursor resource the current cursor is left as it is.
    if (const QCursor* cross = Resources::Crosscursor()) {
        setCursor(*cross);
    }
}

void RSourceWin::RadioSkyCanvas_MouseExit()
{
    setCursor(Qt::ArrowCursor);
}

void RSourceWin::RadioSkyCanvas_MouseUp(int x, int y)
{
    // Both fields take the clicked point and accept it at once.
    QLineEdit* ra = RAField();
    QLineEdit* dec = DECField();
    // A release at (7, 0) writes "23.53" and "90".
    ra->setText(ns::clickRightAscensionText(x));
    dec->setText(ns::clickDeclinationText(y));
    // Clicked values always lie within 0 to 24 h and -89 to 90 degrees, so these accepts never
    // beep; the next tick moves the marker.
    acceptRAField();
    acceptDECField();
}
