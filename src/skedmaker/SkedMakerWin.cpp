/*
 * Builds the single Sked Maker main window from a control table, restores and stores its settings,
 * and handles its own window-level events. The constructor runs Layout, CreateControls and
 * AddMenuHandlers in that order, and instance() then runs Event_Open, which loads stored
 * preferences into the controls just built. A file-scope guarded pointer holds the one open
 * window, and finishClose clears it so that the next instance() builds a fresh one. On activation,
 * each station panel's globals are compared with what the panel last showed, and only a changed
 * panel is refilled. A close during a calculation stores the settings at once, hides the window
 * and stops it from being deleted, leaving the rest of the close for after the run.
 */
#include "SkedMakerWin.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include <algorithm>
#include <cmath>

#include "ControlLookup.h"
#include "EditedSinceFocus.h"
#include "FieldDrops.h"
#include "Fonts.h"
#include "Format.h"
#include "GlobalsModule.h"
#include "Guard.h"
#include "Menu.h"
#include "MenuBarHeight.h"
#include "MultiColumnCopyBox.h"
#include "PrefsModule.h"
#include "Resources.h"
#include "SkedMakerLayout.h"
#include "Sound.h"
#include "StationLookup.h"
#include "UpDownArrows.h"
#include "UtcClock.h"
#include "WindowGeometry.h"

namespace G = GlobalsModule;
using namespace skedmaker;

namespace {

// A QPointer becomes null when its window is deleted, so isNull() covers a window deleted on close
// as well as one cleared by finishClose.
QPointer<SkedMakerWin> openSkedMaker;

// The Window menu item that is checked while this window is open: set on open and on each
// activation, cleared on close.
const QString kWindowMenuItem = QStringLiteral("WindowSkedMaker");

// The window's own settings besides its geometry: key, default.
struct SliderSetting {
    // Preferences key under which the slider's value is stored.
    const char* key;
    // Value used when the key has no stored value.
    int defaultValue;
    // Accessor of the slider, called through the pointer, so the same table drives both loading
    // (Event_Open) and storing (storeSettings).
    QSlider* (SkedMakerWin::*slider)() const;
};
// Maxima default to the top of the 0..90 range and minima to its bottom.
constexpr SliderSetting kSliderSettings[] = {
    {"HomeSlider", 90, &SkedMakerWin::HomeSlider},
    {"HomeSliderMin", 0, &SkedMakerWin::HomeSliderMin},
    {"DXSlider", 90, &SkedMakerWin::DXSlider},
    {"DXSliderMin", 0, &SkedMakerWin::DXSliderMin},
};
// Preferences key of the libration checkbox, unchecked when nothing is stored.
const QString kLibCheckKey = QStringLiteral("LibCheck");
constexpr bool kLibCheckDefault = false;

// Every elevation slider runs from 0 to this value, and both maxima start here.
constexpr int kSliderMaximum = 90;
constexpr int kSliderPageStep = 20;

// NaN never equals itself, so a plain == would make a snapshot holding a NaN coordinate differ
// from itself, and the panel would be refilled at every activation. sameNumber(NaN, NaN) is true,
// and so is sameNumber(0.0, -0.0), because == holds for that pair.
bool sameNumber(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

// The container of a row: the content area, or the group box it belongs to.
QWidget* containerOf(const qx::ControlRow& row, QWidget* content)
{
    // An empty parent name puts the control directly on the content area.
    if (row.parent[0] == '\0') {
        return content;
    }
    // The group box is found by name among the widgets built so far, so a box's row has to come
    // before the rows of the controls inside it.
    return qx::controlNamed<QWidget>(content, row.parent);
}

// The controls the table marks Custom.
QWidget* buildCustom(const qx::ControlRow& row, QWidget* container, QWidget* content)
{
    // Row names are Latin-1 C strings.
    const QString name = QString::fromLatin1(row.name);
    QWidget* widget = nullptr;
    if (name == QLatin1String("ResultList")) {
        auto* list = new MultiColumnCopyBox(container);
        list->setFont(qx::fontNamed(QString::fromLatin1(row.fontName), row.textSize));
        widget = list;
    } else if (name == QLatin1String("BarberPole1")) {
        auto* bar = new QProgressBar(container);
        bar->setRange(0, 0);  // no maximum: a moving barber pole
        bar->setTextVisible(false);
        // Hidden until a run shows its busy state.
        bar->hide();
        widget = bar;
    } else {
        // Every other Custom row becomes up-down arrows.
        widget = new UpDownArrows(container);  // LittleArrows1 .. 6
    }
    // The object name is what the accessors below look the control up by.
    widget->setObjectName(name);
    if (row.helpTag[0] != '\0') {
        widget->setToolTip(QString::fromUtf8(row.helpTag));
    }
    // Table coordinates are relative to the content area, but a control inside a group box is
    // positioned in the box's coordinates. For example, a row at (100, 50) in a box placed at (80,
    // 40) lands at (20, 10) inside the box.
    const QPoint topLeft = container == content ? QPoint(row.left, row.top)
                                                : container->mapFrom(content, QPoint(row.left, row.top));
    widget->setGeometry(QRect(topLeft, QSize(row.width, row.height)));
    return widget;
}

// Room kept between a caption's text and the value beside it.
constexpr int kGapBeforeValue = 2;

// Gives `caption` the size at which its text ends a gap before the widest
// text `value` shows (centred in its place); a caption that already does
// keeps its size.
void fitBeforeValue(QLabel* caption, const QLabel* value, const QString& widestValue)
{
    // Left edge of the widest value text when centred in the value label. For example, a label at
    // x = 200 that is 40 wide, showing text 20 wide, gives 200 + (40 - 20) / 2 = 210.
    const int valueLeft = value->x() + (value->width() - qx::textWidth(value->font(), widestValue)) / 2;
    // Continuing the example, a caption at x = 150 gets at most 210 - 150 - 2 = 58 pixels, and
    // never more than captionRoom allows.
    const int room = std::min(qx::captionRoom(caption), valueLeft - caption->x() - kGapBeforeValue);
    qx::fitCaption(caption, caption->text(), room);
}

}  // namespace

// Compares every field; the coordinates go through sameNumber, so two snapshots with NaN positions
// count as equal.
bool SkedMakerWin::StationSnapshot::operator==(const StationSnapshot& other) const
{
    return valid == other.valid && callsign == other.callsign && sameNumber(latitude, other.latitude)
           && sameNumber(longitude, other.longitude) && locator == other.locator && info == other.info;
}

// ---- accessor -----------------------------------------------------------------

SkedMakerWin* SkedMakerWin::instance()
{
    // Null on the first call and after a close, so each window runs Event_Open exactly once, here.
    if (openSkedMaker.isNull()) {
        openSkedMaker = new SkedMakerWin;
        openSkedMaker->Event_Open();
    }
    return openSkedMaker.data();
}

// Used by callers that must not bring a window into being.
SkedMakerWin* SkedMakerWin::openInstance()
{
    return openSkedMaker.data();
}

void SkedMakerWin::showWindow()
{
    // During a pending close, instance() would return the window that is on its way out, so the
    // request is only recorded here.
    if (!openSkedMaker.isNull() && openSkedMaker->closeAfterRun_) {
        // Asked for while the window's close waits for a run (a Reset made
        // during it): a fresh window opens once that close is done.
        openSkedMaker->showAfterClose_ = true;
        return;
    }
    SkedMakerWin* window = instance();
    window->show();
    window->raise();
    window->activateWindow();
    // Passing true refills station A even when its snapshot matches, so the home station the
    // opener just set always shows.
    qx::guarded([window] { window->refreshStations(true); });
}

SkedMakerWin::SkedMakerWin()
{
    // closeEvent turns this off while a run is in progress.
    setAttribute(Qt::WA_DeleteOnClose);
    // Layout creates content_, which CreateControls builds into, so Layout has to run first.
    Layout();
    CreateControls();
    AddMenuHandlers();
}

// ---- building -----------------------------------------------------------------

void SkedMakerWin::Layout()
{
    // The window's height below adds the menu bar's height to the layout height, so the content
    // area itself gets kLayoutSize.
    Menu::instance().installOn(this);
    setWindowTitle(QStringLiteral("Sked Maker"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowMaximizeButtonHint);
    content_ = new QWidget(this);
    content_->setObjectName(QStringLiteral("content"));
    setCentralWidget(content_);
    // Event_Open clamps stored sizes to these same limits.
    content_->setMinimumSize(kMinimumSize);
    content_->setMaximumSize(kMaximumSize);
    resize(kLayoutSize.width(), kLayoutSize.height() + qx::menuBarHeight(this));
    // Lets eventFilter re-place the controls each time the content area is resized.
    content_->installEventFilter(this);
}

void SkedMakerWin::CreateControls()
{
    // Rows are built in table order.
    for (const qx::ControlRow& row : kControls) {
        QWidget* container = containerOf(row, content_);
        if (row.kind == qx::ControlKind::Custom) {
            buildCustom(row, container, content_);
        } else {
            qx::buildControl(row, container, content_);
        }
    }

    // All four elevation sliders share one range and step.
    for (QSlider* slider : {HomeSlider(), HomeSliderMin(), DXSlider(), DXSliderMin()}) {
        slider->setRange(0, kSliderMaximum);
        slider->setSingleStep(1);
        slider->setPageStep(kSliderPageStep);
        slider->setTickPosition(QSlider::NoTicks);
        slider->setTracking(true);  // reports every step while dragged
    }
    // Only the maxima are moved; the minima stay at 0 until Event_Open loads stored values.
    HomeSlider()->setValue(kSliderMaximum);
    DXSlider()->setValue(kSliderMaximum);
    showCallLists();

    // The popup's items come as one newline-separated string, and the first item is selected.
    PopupSelect()->addItems(QString::fromUtf8(kPopupItems).split(QLatin1Char('\n')));
    PopupSelect()->setCurrentIndex(0);

    QLabel* halt = HaltText();
    QPalette palette = halt->palette();
    // The halt text gets its colour here and stays hidden until it is needed.
    palette.setColor(QPalette::WindowText, QColor(kHaltTextRed, kHaltTextGreen, kHaltTextBlue));
    halt->setPalette(palette);
    halt->hide();

    // Without the resource, the button simply gets no icon.
    if (const QImage* icon = Resources::HomeUp()) {
        HomeBevelBtn()->setIcon(QIcon(QPixmap::fromImage(*icon)));
    }
    // Station A's elevation captions stand close to their values.
    const QString widestDegrees = QStringLiteral("90°");
    // "90°" is the widest text a degree label can show, because the sliders stop at 90.
    fitBeforeValue(StaticText17(), HomeMaxEltext(), widestDegrees);
    fitBeforeValue(StaticText18(), HomeMinEltext(), widestDegrees);

    Calculate()->setDefault(true);  // drawn as the default button; Return reaches it through keyPressEvent

    MultiColumnCopyBox* results = ResultList();
    connectResultList();
    // One column per heading; Event_Open fills in the heading texts.
    results->setColumnCount(int(std::size(kResultHeadings)));
    results->setColumnShares(QVector<int>(std::begin(kResultColumnShares), std::end(kResultColumnShares)));

    // Placed once all controls exist; eventFilter repeats this on every resize of the content
    // area.
    qx::placeControls(content_, kControls, kLayoutSize);
    qx::setKeyboardOrder(this, kControls);
    qx::nameControls(this, kControls);
    connectHandlers();
}

void SkedMakerWin::AddMenuHandlers()
{
    // The menu command's result is whatever _FilePrint_Action returns.
    Menu::addCommandHandler(this, QStringLiteral("FilePrint"), [this] { return _FilePrint_Action(); });
    // Runs each time the menu's items are enabled for this window.
    Menu::setEnableMenuItemsHandler(this, [this] { qx::guarded([this] { Event_EnableMenuItems(); }); });
}

bool SkedMakerWin::eventFilter(QObject* watched, QEvent* event)
{
    // Only resizes of the content area re-place controls; every event still goes on to the base
    // class.
    if (watched == content_ && event->type() == QEvent::Resize) {
        qx::guarded([this] { qx::placeControls(content_, kControls, kLayoutSize); });
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---- accessors ----------------------------------------------------------------

QGroupBox* SkedMakerWin::GroupBox2() const { return qx::controlNamed<QGroupBox>(this, "GroupBox2"); }
// Each accessor looks up its control by object name on every call, with nothing cached, so a name
// changed in the table must be changed here too.
QLineEdit* SkedMakerWin::finishYear() const { return qx::controlNamed<QLineEdit>(this, "finishYear"); }
QLineEdit* SkedMakerWin::finishMonth() const { return qx::controlNamed<QLineEdit>(this, "finishMonth"); }
QLineEdit* SkedMakerWin::finishDay() const { return qx::controlNamed<QLineEdit>(this, "finishDay"); }
QLabel* SkedMakerWin::StaticText4() const { return qx::controlNamed<QLabel>(this, "StaticText4"); }
QLabel* SkedMakerWin::StaticText5() const { return qx::controlNamed<QLabel>(this, "StaticText5"); }
QLabel* SkedMakerWin::StaticText6() const { return qx::controlNamed<QLabel>(this, "StaticText6"); }
UpDownArrows* SkedMakerWin::LittleArrows4() const { return qx::controlNamed<UpDownArrows>(this, "LittleArrows4"); }
UpDownArrows* SkedMakerWin::LittleArrows5() const { return qx::controlNamed<UpDownArrows>(this, "LittleArrows5"); }
UpDownArrows* SkedMakerWin::LittleArrows6() const { return qx::controlNamed<UpDownArrows>(this, "LittleArrows6"); }
QGroupBox* SkedMakerWin::GroupBox1() const { return qx::controlNamed<QGroupBox>(this, "GroupBox1"); }
QLineEdit* SkedMakerWin::StartYear() const { return qx::controlNamed<QLineEdit>(this, "StartYear"); }
QLineEdit* SkedMakerWin::StartMonth() const { return qx::controlNamed<QLineEdit>(this, "StartMonth"); }
QLineEdit* SkedMakerWin::StartDay() const { return qx::controlNamed<QLineEdit>(this, "StartDay"); }
QLabel* SkedMakerWin::StaticText1() const { return qx::controlNamed<QLabel>(this, "StaticText1"); }
QLabel* SkedMakerWin::StaticText2() const { return qx::controlNamed<QLabel>(this, "StaticText2"); }
QLabel* SkedMakerWin::StaticText3() const { return qx::controlNamed<QLabel>(this, "StaticText3"); }
UpDownArrows* SkedMakerWin::LittleArrows2() const { return qx::controlNamed<UpDownArrows>(this, "LittleArrows2"); }
UpDownArrows* SkedMakerWin::LittleArrows1() const { return qx::controlNamed<UpDownArrows>(this, "LittleArrows1"); }
UpDownArrows* SkedMakerWin::LittleArrows3() const { return qx::controlNamed<UpDownArrows>(this, "LittleArrows3"); }
QGroupBox* SkedMakerWin::GroupBox4() const { return qx::controlNamed<QGroupBox>(this, "GroupBox4"); }
qx::LongList* SkedMakerWin::HomeCallList() const { return qx::controlNamed<qx::LongList>(this, "HomeCallList"); }
QLineEdit* SkedMakerWin::HomeCallsign() const { return qx::controlNamed<QLineEdit>(this, "HomeCallsign"); }
QLineEdit* SkedMakerWin::HomeLatitude() const { return qx::controlNamed<QLineEdit>(this, "HomeLatitude"); }
QLineEdit* SkedMakerWin::HomeLongitude() const { return qx::controlNamed<QLineEdit>(this, "HomeLongitude"); }
QLineEdit* SkedMakerWin::HomeLocator() const { return qx::controlNamed<QLineEdit>(this, "HomeLocator"); }
QLabel* SkedMakerWin::HomeInfo() const { return qx::controlNamed<QLabel>(this, "HomeInfo"); }
QLabel* SkedMakerWin::StaticText12() const { return qx::controlNamed<QLabel>(this, "StaticText12"); }
QLabel* SkedMakerWin::StaticText13() const { return qx::controlNamed<QLabel>(this, "StaticText13"); }
QLabel* SkedMakerWin::StaticText14() const { return qx::controlNamed<QLabel>(this, "StaticText14"); }
QSlider* SkedMakerWin::HomeSlider() const { return qx::controlNamed<QSlider>(this, "HomeSlider"); }
QLabel* SkedMakerWin::HomeMaxEltext() const { return qx::controlNamed<QLabel>(this, "HomeMaxEltext"); }
QLabel* SkedMakerWin::StaticText17() const { return qx::controlNamed<QLabel>(this, "StaticText17"); }
QSlider* SkedMakerWin::HomeSliderMin() const { return qx::controlNamed<QSlider>(this, "HomeSliderMin"); }
QLabel* SkedMakerWin::HomeMinEltext() const { return qx::controlNamed<QLabel>(this, "HomeMinEltext"); }
QLabel* SkedMakerWin::StaticText18() const { return qx::controlNamed<QLabel>(this, "StaticText18"); }
QGroupBox* SkedMakerWin::GroupBox6() const { return qx::controlNamed<QGroupBox>(this, "GroupBox6"); }
QPushButton* SkedMakerWin::NextBtn() const { return qx::controlNamed<QPushButton>(this, "NextBtn"); }
QPushButton* SkedMakerWin::PrevBtn() const { return qx::controlNamed<QPushButton>(this, "PrevBtn"); }
QGroupBox* SkedMakerWin::GroupBox3() const { return qx::controlNamed<QGroupBox>(this, "GroupBox3"); }
QRadioButton* SkedMakerWin::hourButton() const { return qx::controlNamed<QRadioButton>(this, "hourButton"); }
QRadioButton* SkedMakerWin::halfHourButton() const { return qx::controlNamed<QRadioButton>(this, "halfHourButton"); }
QRadioButton* SkedMakerWin::tenMinuteButton() const { return qx::controlNamed<QRadioButton>(this, "tenMinuteButton"); }
QRadioButton* SkedMakerWin::OneMinuteButton() const { return qx::controlNamed<QRadioButton>(this, "OneMinuteButton"); }
MultiColumnCopyBox* SkedMakerWin::ResultList() const { return qx::controlNamed<MultiColumnCopyBox>(this, "ResultList"); }
QLabel* SkedMakerWin::HaltText() const { return qx::controlNamed<QLabel>(this, "HaltText"); }
QLabel* SkedMakerWin::StaticText7() const { return qx::controlNamed<QLabel>(this, "StaticText7"); }
QLabel* SkedMakerWin::BandText() const { return qx::controlNamed<QLabel>(this, "BandText"); }
QComboBox* SkedMakerWin::PopupSelect() const { return qx::controlNamed<QComboBox>(this, "PopupSelect"); }
QProgressBar* SkedMakerWin::BarberPole1() const { return qx::controlNamed<QProgressBar>(this, "BarberPole1"); }
QGroupBox* SkedMakerWin::GroupBox5() const { return qx::controlNamed<QGroupBox>(this, "GroupBox5"); }
qx::LongList* SkedMakerWin::DXCallList() const { return qx::controlNamed<qx::LongList>(this, "DXCallList"); }
QLineEdit* SkedMakerWin::DxCallsign() const { return qx::controlNamed<QLineEdit>(this, "DxCallsign"); }
QLineEdit* SkedMakerWin::DXLatitude() const { return qx::controlNamed<QLineEdit>(this, "DXLatitude"); }
QLineEdit* SkedMakerWin::DXLongitude() const { return qx::controlNamed<QLineEdit>(this, "DXLongitude"); }
QLineEdit* SkedMakerWin::DXLocator() const { return qx::controlNamed<QLineEdit>(this, "DXLocator"); }
QLabel* SkedMakerWin::DXInfo() const { return qx::controlNamed<QLabel>(this, "DXInfo"); }
QLabel* SkedMakerWin::StaticText8() const { return qx::controlNamed<QLabel>(this, "StaticText8"); }
QLabel* SkedMakerWin::StaticText9() const { return qx::controlNamed<QLabel>(this, "StaticText9"); }
QLabel* SkedMakerWin::StaticText11() const { return qx::controlNamed<QLabel>(this, "StaticText11"); }
QSlider* SkedMakerWin::DXSlider() const { return qx::controlNamed<QSlider>(this, "DXSlider"); }
QLabel* SkedMakerWin::DXMaxEltext() const { return qx::controlNamed<QLabel>(this, "DXMaxEltext"); }
QLabel* SkedMakerWin::StaticText15() const { return qx::controlNamed<QLabel>(this, "StaticText15"); }
QSlider* SkedMakerWin::DXSliderMin() const { return qx::controlNamed<QSlider>(this, "DXSliderMin"); }
QLabel* SkedMakerWin::StaticText16() const { return qx::controlNamed<QLabel>(this, "StaticText16"); }
QLabel* SkedMakerWin::DXMinEltext() const { return qx::controlNamed<QLabel>(this, "DXMinEltext"); }
QPushButton* SkedMakerWin::TodayBevelBtn() const { return qx::controlNamed<QPushButton>(this, "TodayBevelBtn"); }
QPushButton* SkedMakerWin::HomeBevelBtn() const { return qx::controlNamed<QPushButton>(this, "HomeBevelBtn"); }
QPushButton* SkedMakerWin::Calculate() const { return qx::controlNamed<QPushButton>(this, "Calculate"); }
QCheckBox* SkedMakerWin::LibrationCheckbox() const { return qx::controlNamed<QCheckBox>(this, "LibrationCheckbox"); }

// ---- window events --------------------------------------------------------------

void SkedMakerWin::Event_Open()
{
    // Stays true until Event_Close.
    G::gSkedMakerWinOpen = true;
    // Needed for dragEnterEvent and dropEvent to receive text drags.
    setAcceptDrops(true);
    qx::sendFieldDropsToWindow(this);  // a call sign dropped on a field too
    // Unchecked when no value is stored.
    LibrationCheckbox()->setChecked(PrefsModule::GetBooleanValue(kLibCheckKey, kLibCheckDefault, false));

    // Geometry: width and height as stored. A window stored narrower than
    // 630 goes back to the default place; any narrower than the layout grows
    // to it.
    const WindowGeometry::Keys& keys = WindowGeometry::kSkedMaker;
    const QPoint stored = WindowGeometry::storedTopLeft(keys);  // a damaged value stays within Qt's sums
    int top = stored.y();
    int left = stored.x();
    int width = PrefsModule::GetIntegerValue(QString::fromLatin1(keys.widthKey), keys.width, false);
    int height = PrefsModule::GetIntegerValue(QString::fromLatin1(keys.heightKey), keys.height, false);
    // A stored width below kPlaceKeptFromWidth discards the stored position as well, not just the
    // size.
    if (width < kPlaceKeptFromWidth) {
        top = keys.top;
        left = keys.left;
    }
    // Stored sizes are content sizes; for example, a width below the minimum becomes the minimum.
    width = std::clamp(width, kMinimumSize.width(), kMaximumSize.width());
    height = std::clamp(height, kMinimumSize.height(), kMaximumSize.height());
    // The menu bar's height is added back because only the content height was stored.
    setGeometry(left, top, width, height + qx::menuBarHeight(this));

    // Each value shows in its degree label; a minimum above its maximum stays.
    for (const SliderSetting& setting : kSliderSettings) {
        (this->*setting.slider)()->setValue(
            PrefsModule::GetIntegerValue(QString::fromLatin1(setting.key), setting.defaultValue, false));
    }

    // Checks the window's menu item.
    Menu::instance().itemNamed(kWindowMenuItem).setChecked(true);

    MultiColumnCopyBox* results = ResultList();
    for (int column = 0; column < int(std::size(kResultHeadings)); ++column) {
        // Heading texts are Latin-1 strings from the layout table.
        results->setHeading(column, QString::fromLatin1(kResultHeadings[column]));
    }

    // Today's UTC range, as Today sets it (no calculation yet).
    showRange(SkedDates::today(qx::UtcClock::now()));
}

// Both call lists: every call sign of the station list, empty entries left
// out, duplicates kept, sorted; one model over the index for both.
void SkedMakerWin::showCallLists()
{
    // One model, parented to the window, serves both lists and is deleted with the window.
    auto* calls = new StationList::CallListModel(StationList::CallIndex::current(), this);
    HomeCallList()->setModel(calls);
    DXCallList()->setModel(calls);
}

void SkedMakerWin::Event_Activate()
{
    // Activation never forces a refill; a panel is refilled only when its globals changed.
    refreshStations(false);
}

void SkedMakerWin::refreshStations(bool forceStationA)
{
    // Station A is refilled when forced or changed, station B only when changed.
    if (forceStationA || !(snapshotOf(Station::A) == shownA_)) {
        refillStation(Station::A);
    }
    if (!(snapshotOf(Station::B) == shownB_)) {
        refillStation(Station::B);
    }
    // The band label is rewritten from the global at every activation.
    BandText()->setText(QString::number(G::gBand) + QStringLiteral(" MHz"));
    // Re-checks the menu item at every activation.
    Menu::instance().itemNamed(kWindowMenuItem).setChecked(true);
}

void SkedMakerWin::Event_EnableMenuItems()
{
    // Printing stays available for as long as this window handles the menu.
    Menu::instance().itemNamed(QStringLiteral("FilePrint")).setEnabled(true);
}

bool SkedMakerWin::_FilePrint_Action()
{
    PrintResults();
    return false;
}

void SkedMakerWin::Event_Close()
{
    Menu::instance().itemNamed(kWindowMenuItem).setChecked(false);
    if (!closeAfterRun_) {
        storeSettings();  // a close during long work stored them when it was asked for
    }
    G::gSkedMakerWinOpen = false;
}

void SkedMakerWin::storeSettings()
{
    PrefsModule::OneRewrite closingSettings;  // what the close stores reaches the file in one rewrite
    const WindowGeometry::Keys& keys = WindowGeometry::kSkedMaker;
    const QRect frame = geometry();
    // Content size, not frame size, is stored, and never below the minimum; Event_Open adds the
    // menu bar back.
    const int width = std::max(content_->width(), kMinimumSize.width());
    const int height = std::max(content_->height(), kMinimumSize.height());
    // geometry() is the window's client rectangle, the same kind of rectangle that setGeometry in
    // Event_Open takes.
    PrefsModule::SetIntegerValue(QString::fromLatin1(keys.topKey), frame.top(), false);
    PrefsModule::SetIntegerValue(QString::fromLatin1(keys.leftKey), frame.left(), false);
    PrefsModule::SetIntegerValue(QString::fromLatin1(keys.widthKey), width, false);
    PrefsModule::SetIntegerValue(QString::fromLatin1(keys.heightKey), height, false);
    for (const SliderSetting& setting : kSliderSettings) {
        PrefsModule::SetIntegerValue(QString::fromLatin1(setting.key), (this->*setting.slider)()->value(), false);
    }
    // Stored under the key that Event_Open reads.
    PrefsModule::SetBooleanValue(kLibCheckKey, LibrationCheckbox()->isChecked(), false);
}

void SkedMakerWin::Event_DropObject(const QString& dropped)
{
    // White space at the end goes; leading white space stays.
    QString text = dropped;
    // For example, "  K1ABC \n" becomes "  K1ABC".
    while (!text.isEmpty() && text.back().isSpace()) {
        text.chop(1);
    }
    const std::int32_t index = G::FindCallsign(text);
    // An index of 0 means the station list has no such call, so nothing on the window changes.
    if (index == 0) {
        qx::Sound::beep();
        return;
    }
    DxCallsign()->setText(text);
    // FindDXCallsign returns 0 both for a miss and for a match at row 0, so holdsCallsign tells
    // the two apart before the row is selected.
    const std::int32_t row = FindDXCallsign(DxCallsign()->text());
    if (holdsCallsign(DXCallList(), row, DxCallsign()->text())) {
        DXCallList()->setCurrentRow(row);  // runs the list's change handler
    }
    showStationEntry(Station::B, index);
    // The globals take the field texts as they now stand.
    G::gBCallsign = DxCallsign()->text();
    G::gBlocator = DXLocator()->text();
    // Records what station B now holds, the value against which activation's snapshot comparison
    // is made.
    noteStationTaken(Station::B);
    // The fields that code just set count as unedited.
    settleFields();
}

// ---- Qt events ------------------------------------------------------------------

bool SkedMakerWin::event(QEvent* event)
{
    // Once finishClose has begun, activation work is skipped.
    if (event->type() == QEvent::WindowActivate && !closing_) {
        qx::guarded([this] { Event_Activate(); });
    }
    return QMainWindow::event(event);
}

void SkedMakerWin::closeEvent(QCloseEvent* event)
{
    // Always accepted, so the window leaves the screen even during a run.
    event->accept();
    if (calculating_) {
        // Closed during a run (by the user, a quit or a Reset): the window
        // goes from the screen and stores its settings now (so defaults a
        // Reset writes after its closes stay), the run stops at its next
        // step, and Calculate finishes the close after it; the window is not
        // deleted under it.
        if (!closeAfterRun_) {
            // Only the first close request during a run stores settings; later ones change nothing
            // here.
            closeAfterRun_ = true;
            qx::guarded([this] { storeSettings(); });
        }
        // The run's code still uses the window, so deleting it now would pull it out from under
        // that code.
        setAttribute(Qt::WA_DeleteOnClose, false);
        return;
    }
    finishClose();
}

void SkedMakerWin::finishClose()
{
    // Set first, so that activations arriving during Event_Close are ignored.
    closing_ = true;
    if (edits_ != nullptr) {
        edits_->setSuspended(true);  // the focus leaving a closing window applies nothing
    }
    qx::guarded([this] { Event_Close(); });
    // Clears the pointer only if it still points at this window, so a newer window is never
    // dropped.
    if (openSkedMaker == this) {
        openSkedMaker.clear();  // discarded: the next use builds a fresh window
    }
}

void SkedMakerWin::keyPressEvent(QKeyEvent* event)
{
    // Return and Enter press the default button "Calculate".
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // click() does nothing while Calculate is disabled, which the busy indication does during
        // a run.
        qx::guarded([this] { Calculate()->click(); });
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void SkedMakerWin::dragEnterEvent(QDragEnterEvent* event)
{
    // Drags without text are not accepted, so no drop is offered for them.
    if (event->mimeData()->hasText()) {
        event->acceptProposedAction();
    }
}

void SkedMakerWin::dropEvent(QDropEvent* event)
{
    const QString text = event->mimeData()->text();
    // The drop is accepted even when the text turns out not to be a known call, which then only
    // beeps.
    event->acceptProposedAction();
    qx::guarded([this, &text] { Event_DropObject(text); });
}
