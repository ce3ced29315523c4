/*
 * Builds, opens and runs the large Moon Track window. instance() makes it on demand: the
 * constructor lays out the content area, builds the controls of kControls in three blocks, styles
 * them, sets the keyboard order and connects signals, and then Event_Open restores the stored
 * position and the spreading preference, sets the shared open flags, starts the tick and empties
 * the read-outs. The accessors find each control by its object name. Qt's close, activate, key and
 * drop events are routed through qx::guarded to the Event_ and _Action methods, and closing stores
 * the position and the preference before the window is deleted.
 */
#include "RealtimeWin.h"
#include "RealtimeWinLayout.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

#include "AppHooks.h"
#include "ControlLookup.h"
#include "DroppedCallsign.h"
#include "FieldDrops.h"
#include "GlobalsModule.h"
#include "Guard.h"
#include "Menu.h"
#include "MoonTrackForm.h"
#include "ObjectPosition.h"
#include "PictureCanvas.h"
#include "PrefsModule.h"
#include "SmallRealtimeWin.h"
#include "TextColour.h"
#include "TrackingOutput.h"
#include "WindowControls.h"
#include "WindowGeometry.h"
#include "pathlossbar.h"

using namespace RealtimeWinLayout;

namespace {

// QPointer turns null when its window is destroyed; with WA_DeleteOnClose, closing the window
// clears it, so the next instance() builds a fresh one.
QPointer<RealtimeWin> openWindow;

// The tick interval: 500 ms, two ticks per second.
constexpr int kTickMilliseconds = 500;
// The menu item that Event_Open checks and Event_Close unchecks.
const QString kWindowMoonTrack = QStringLiteral("WindowMoonTrack");
// The preference read at open (default false) and written at close.
const QString kSpreadCheckKey = QStringLiteral("SpreadCheck");

// The names CreateOwnControl builds; a Custom row of any other name does not
// build.
constexpr const char* kOwnControls[] = {"CalcTimer", "Lossometer", "MoonPhase", "Separator1", "DisclosureTriangle1"};
// A compile-time check, by its message, that each Custom row of kControls is a name
// CreateOwnControl handles, so a new Custom row needs a branch there too.
static_assert(qx::rowsOfKindListed(kControls, K::Custom, kOwnControls),
              "CreateOwnControl builds every Custom row of the Moon Track window");

}  // namespace

RealtimeWin* RealtimeWin::instance()
{
    // Only a missing window is built and opened, so Event_Open runs once per window, not once per
    // call; the new window is not shown.
    if (openWindow.isNull()) {
        openWindow = new RealtimeWin;
        openWindow->Event_Open();
    }
    return openWindow.data();
}

RealtimeWin* RealtimeWin::openInstance()
{
    // Never creates a window, unlike instance().
    return openWindow.data();
}

void RealtimeWin::showWindow()
{
    // Activation later reaches event() as WindowActivate, which runs Event_Activate.
    RealtimeWin* window = instance();
    window->show();
    window->raise();
    window->activateWindow();
}

RealtimeWin::RealtimeWin()
{
    // Closing deletes the window, which also clears openWindow.
    setAttribute(Qt::WA_DeleteOnClose);
    // Must come first: CreateControlBlock places every control in content_, which Layout sets.
    Layout();
    CreateControls();
}

void RealtimeWin::Layout()
{
    // Row places in kControls are pixels in this 635 x 425 area.
    content_ = moontrack::layOutMoonTrackForm(this, kContentSize);
}

void RealtimeWin::CreateControls()
{
    // Blocks run in kControls order, and a row's parent group is looked up by name, so each group
    // row comes before its children (GroupBox11 at row 0, its labels after it).
    CreateControlBlock(0, kSecondBlock);
    CreateControlBlock(kSecondBlock, kThirdBlock);
    CreateControlBlock(kThirdBlock, std::size(kControls));

    // Every label is first made black. styleLabels runs after this, so the colours of kTextColours
    // override the black.
    for (const qx::ControlRow& row : kControls) {
        if (row.kind == K::Label) {
            qx::setTextColour(qx::controlNamed<QWidget>(this, row.name), Qt::black);
        }
    }
    moontrack::styleLabels(this, kItalicLabels, kTextColours);
    moontrack::fitReadouts(this, kWidestReadouts);
    // The receive polarisation is one keyboard stop, its field the next:
    // Tab reaches the chosen radio button, whose arrow keys choose another
    // (Qt's auto-exclusive buttons move the focus and the choice together).
    // Qt hands the stop to the button that gets the focus; a click here
    // leaves the focus where it is, so the stop follows the choice instead.
    for (QRadioButton* radio : {HButton(), VButton(), EnterButton()}) {
        // An exclusive group emits toggled for both the cleared and the chosen button, so
        // polarisationChosen runs twice per change. It reads only the current states, so the
        // second run repeats the first.
        connect(radio, &QRadioButton::toggled, this, [this] { qx::guarded([this] { polarisationChosen(); }); });
    }

    // The default button: Return presses it (keyPressEvent), unless the
    // triangle has the focus.
    QPushButton* preferences = PushButton1();
    // Marked as the default button; keyPressEvent sends Return to it.
    preferences->setDefault(true);
    moontrack::makeKeyboardButtons(preferences, DisclosureTriangle1());
    // The row-declared order comes first; the setTabOrder calls below then override it for the
    // polarisation group and the buttons.
    qx::setKeyboardOrder(this, kControls);
    const QList<QWidget*> polarisation = {HButton(), VButton(), EnterButton(), RXPolfield()};
    // Chains neighbours: i = 1 links H to V, i = 2 links V to Degrees, and i = 3 links Degrees to
    // the angle field.
    for (qsizetype i = 1; i < polarisation.size(); ++i) {
        QWidget::setTabOrder(polarisation[i - 1], polarisation[i]);
    }
    QWidget::setTabOrder(RXPolfield(), PushButton1());
    QWidget::setTabOrder(PushButton1(), DisclosureTriangle1());
    followPolarisationChoice();  // once chained: Qt chains no button that takes no focus
    qx::nameControls(this, kControls);

    // The timer is found by name among the window's children, where CreateOwnControl put it; each
    // timeout runs the tick guarded.
    connect(CalcTimer(), &QTimer::timeout, this, [this] { qx::guarded([this] { CalcTimer_Action(); }); });
    connect(preferences, &QPushButton::clicked, this, [this] { qx::guarded([this] { PushButton1_Action(); }); });
    connect(DisclosureTriangle1(), &QToolButton::clicked, this,
            [this] { qx::guarded([this] { DisclosureTriangle1_Action(); }); });
    // toggled also fires on setChecked: when Event_Open restores a stored true,
    // SpreadingCheckbox_Action runs and restarts the spread measurement.
    connect(SpreadingCheckbox(), &QCheckBox::toggled, this,
            [this] { qx::guarded([this] { SpreadingCheckbox_Action(); }); });
}

void RealtimeWin::followPolarisationChoice()
{
    for (QRadioButton* radio : {HButton(), VButton(), EnterButton()}) {
        // Only the checked button takes Tab focus. With V checked, V gets TabFocus and H and
        // Degrees get NoFocus.
        radio->setFocusPolicy(radio->isChecked() ? Qt::TabFocus : Qt::NoFocus);
    }
}

void RealtimeWin::polarisationChosen()
{
    // Keeps the keyboard stop on the chosen button.
    followPolarisationChoice();
    // The tick opens the angle field in the Degrees mode; a choice opens
    // (or locks) it at once too, so that a Tab right after it finds it.
    RXPolfield()->setEnabled(EnterButton()->isChecked());
}

void RealtimeWin::CreateControlBlock(std::size_t from, std::size_t to)
{
    for (std::size_t i = from; i < to; ++i) {
        const qx::ControlRow& row = kControls[i];
        // A row with an empty parent name sits directly in the content area.
        QWidget* container = content_;
        if (row.parent[0] != '\0') {
            // The parent is found by name in content_, so it must already be built.
            container = qx::controlNamed<QWidget>(content_, row.parent);
        }
        if (row.kind != K::Custom) {
            // Rows of a shared kind get their name, place and tip from the builder, not from the
            // lines below.
            qx::buildControl(row, container, content_);
            continue;
        }
        QWidget* widget = CreateOwnControl(row.name, container);
        // CreateOwnControl returns nullptr only for the timer, which has no geometry or tip.
        if (widget == nullptr) {
            continue;  // the timer
        }
        widget->setObjectName(QString::fromLatin1(row.name));
        // Row places are content-area pixels; mapFrom turns them into the container's coordinates.
        // Example: Lossometer at (16, 54) in GroupBox8, if that group sits at (6, 8), lands at
        // (10, 46).
        widget->setGeometry(QRect(container->mapFrom(content_, QPoint(row.left, row.top)), row.place().size()));
        // An empty help tag leaves the control without a tooltip.
        if (row.helpTag[0] != '\0') {
            widget->setToolTip(QString::fromUtf8(row.helpTag));
        }
    }
}

// The controls the shared builder has no kind for.
QWidget* RealtimeWin::CreateOwnControl(const char* name, QWidget* container)
{
    // A QByteArray compared with each literal in turn; the names match kOwnControls.
    const QByteArray which(name);
    if (which == "CalcTimer") {
        // Parented to the window so that CalcTimer() finds it by the name set below; it is not
        // started here, since Event_Open starts it.
        auto* timer = new QTimer(this);
        timer->setObjectName(QStringLiteral("CalcTimer"));
        timer->setInterval(kTickMilliseconds);
        timer->setSingleShot(false);
        return nullptr;
    }
    if (which == "Lossometer") {
        // Own widgets are parented to their container; the caller gives them name, place and tip.
        return new pathlossbar(container);
    }
    if (which == "MoonPhase") {
        return new PictureCanvas(container);
    }
    if (which == "Separator1") {
        auto* line = new QFrame(container);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        return line;
    }
    if (which == "DisclosureTriangle1") {
        auto* triangle = new QToolButton(container);
        // Points down while the large form is showing.
        triangle->setArrowType(Qt::DownArrow);  // disclosed
        triangle->setAutoRaise(true);
        return triangle;
    }
    throw qx::NilObjectException("no own control " + which.toStdString());  // kOwnControls lists one more
}

// Accessors, one per control, in creation order.
QGroupBox* RealtimeWin::GroupBox11() const { return qx::controlNamed<QGroupBox>(this, "GroupBox11"); }
// Each accessor calls qx::controlNamed with its row's name, so renaming a row in kControls means
// renaming it here too.
QLabel* RealtimeWin::StaticText19() const { return qx::controlNamed<QLabel>(this, "StaticText19"); }
QLabel* RealtimeWin::LHAtopotext() const { return qx::controlNamed<QLabel>(this, "LHAtopotext"); }
QLabel* RealtimeWin::DecTopoText() const { return qx::controlNamed<QLabel>(this, "DecTopoText"); }
QLabel* RealtimeWin::GHAtopotext() const { return qx::controlNamed<QLabel>(this, "GHAtopotext"); }
QLabel* RealtimeWin::StaticText20() const { return qx::controlNamed<QLabel>(this, "StaticText20"); }
QLabel* RealtimeWin::StaticText21() const { return qx::controlNamed<QLabel>(this, "StaticText21"); }
QGroupBox* RealtimeWin::GroupBox10() const { return qx::controlNamed<QGroupBox>(this, "GroupBox10"); }
QLabel* RealtimeWin::StaticText15() const { return qx::controlNamed<QLabel>(this, "StaticText15"); }
QLabel* RealtimeWin::StaticText12() const { return qx::controlNamed<QLabel>(this, "StaticText12"); }
QLabel* RealtimeWin::GHAtext() const { return qx::controlNamed<QLabel>(this, "GHAtext"); }
QLabel* RealtimeWin::DecText() const { return qx::controlNamed<QLabel>(this, "DecText"); }
QGroupBox* RealtimeWin::GroupBox6() const { return qx::controlNamed<QGroupBox>(this, "GroupBox6"); }
QRadioButton* RealtimeWin::HButton() const { return qx::controlNamed<QRadioButton>(this, "HButton"); }
QRadioButton* RealtimeWin::VButton() const { return qx::controlNamed<QRadioButton>(this, "VButton"); }
QLineEdit* RealtimeWin::RXPolfield() const { return qx::controlNamed<QLineEdit>(this, "RXPolfield"); }
QRadioButton* RealtimeWin::EnterButton() const { return qx::controlNamed<QRadioButton>(this, "EnterButton"); }
QGroupBox* RealtimeWin::GroupBox7() const { return qx::controlNamed<QGroupBox>(this, "GroupBox7"); }
QLabel* RealtimeWin::TXPoltext() const { return qx::controlNamed<QLabel>(this, "TXPoltext"); }
QLabel* RealtimeWin::TX() const { return qx::controlNamed<QLabel>(this, "TX"); }
QLabel* RealtimeWin::StaticText17() const { return qx::controlNamed<QLabel>(this, "StaticText17"); }
QGroupBox* RealtimeWin::GroupBox5() const { return qx::controlNamed<QGroupBox>(this, "GroupBox5"); }
QLabel* RealtimeWin::ElResult() const { return qx::controlNamed<QLabel>(this, "ElResult"); }
QGroupBox* RealtimeWin::GroupBox4() const { return qx::controlNamed<QGroupBox>(this, "GroupBox4"); }
QLabel* RealtimeWin::AzResult() const { return qx::controlNamed<QLabel>(this, "AzResult"); }
QGroupBox* RealtimeWin::GroupBox3() const { return qx::controlNamed<QGroupBox>(this, "GroupBox3"); }
QLabel* RealtimeWin::StaticText10() const { return qx::controlNamed<QLabel>(this, "StaticText10"); }
QLabel* RealtimeWin::StaticText13() const { return qx::controlNamed<QLabel>(this, "StaticText13"); }
QLabel* RealtimeWin::StaticText14() const { return qx::controlNamed<QLabel>(this, "StaticText14"); }
QLabel* RealtimeWin::DopplerDX() const { return qx::controlNamed<QLabel>(this, "DopplerDX"); }
QLabel* RealtimeWin::AzDXtext() const { return qx::controlNamed<QLabel>(this, "AzDXtext"); }
QLabel* RealtimeWin::ELDXtext() const { return qx::controlNamed<QLabel>(this, "ELDXtext"); }
QLabel* RealtimeWin::MNRdBtext() const { return qx::controlNamed<QLabel>(this, "MNRdBtext"); }
QLabel* RealtimeWin::TotalPoltext() const { return qx::controlNamed<QLabel>(this, "TotalPoltext"); }
QLabel* RealtimeWin::Bandtext() const { return qx::controlNamed<QLabel>(this, "Bandtext"); }
QLabel* RealtimeWin::StaticText9() const { return qx::controlNamed<QLabel>(this, "StaticText9"); }
QLabel* RealtimeWin::DXStatinfotext() const { return qx::controlNamed<QLabel>(this, "DXStatinfotext"); }
QLabel* RealtimeWin::DxState() const { return qx::controlNamed<QLabel>(this, "DxState"); }
QLabel* RealtimeWin::DXname() const { return qx::controlNamed<QLabel>(this, "DXname"); }
QGroupBox* RealtimeWin::GroupBox2() const { return qx::controlNamed<QGroupBox>(this, "GroupBox2"); }
QLabel* RealtimeWin::DXLocator() const { return qx::controlNamed<QLabel>(this, "DXLocator"); }
QLabel* RealtimeWin::DXCallsign() const { return qx::controlNamed<QLabel>(this, "DXCallsign"); }
QLabel* RealtimeWin::DXLatText() const { return qx::controlNamed<QLabel>(this, "DXLatText"); }
QLabel* RealtimeWin::DXLonText() const { return qx::controlNamed<QLabel>(this, "DXLonText"); }
QLabel* RealtimeWin::StaticText8() const { return qx::controlNamed<QLabel>(this, "StaticText8"); }
QLabel* RealtimeWin::StaticText11() const { return qx::controlNamed<QLabel>(this, "StaticText11"); }
QGroupBox* RealtimeWin::GroupBox1() const { return qx::controlNamed<QGroupBox>(this, "GroupBox1"); }
QLabel* RealtimeWin::HomeLocator() const { return qx::controlNamed<QLabel>(this, "HomeLocator"); }
QLabel* RealtimeWin::Homelattext() const { return qx::controlNamed<QLabel>(this, "Homelattext"); }
QLabel* RealtimeWin::HomeLonText() const { return qx::controlNamed<QLabel>(this, "HomeLonText"); }
QLabel* RealtimeWin::StaticText1() const { return qx::controlNamed<QLabel>(this, "StaticText1"); }
QLabel* RealtimeWin::StaticText3() const { return qx::controlNamed<QLabel>(this, "StaticText3"); }
QGroupBox* RealtimeWin::GroupBox9() const { return qx::controlNamed<QGroupBox>(this, "GroupBox9"); }
QLabel* RealtimeWin::UTCresult() const { return qx::controlNamed<QLabel>(this, "UTCresult"); }
QGroupBox* RealtimeWin::GroupBox8() const { return qx::controlNamed<QGroupBox>(this, "GroupBox8"); }
QLabel* RealtimeWin::RangeText() const { return qx::controlNamed<QLabel>(this, "RangeText"); }
QLabel* RealtimeWin::dBLosstext() const { return qx::controlNamed<QLabel>(this, "dBLosstext"); }
pathlossbar* RealtimeWin::Lossometer() const { return qx::controlNamed<pathlossbar>(this, "Lossometer"); }
QLabel* RealtimeWin::StaticText5() const { return qx::controlNamed<QLabel>(this, "StaticText5"); }
QLabel* RealtimeWin::StaticText6() const { return qx::controlNamed<QLabel>(this, "StaticText6"); }
QLabel* RealtimeWin::StaticText7() const { return qx::controlNamed<QLabel>(this, "StaticText7"); }
QLabel* RealtimeWin::StaticText2() const { return qx::controlNamed<QLabel>(this, "StaticText2"); }
QLabel* RealtimeWin::DopplerHometext() const { return qx::controlNamed<QLabel>(this, "DopplerHometext"); }
QLabel* RealtimeWin::Agetext() const { return qx::controlNamed<QLabel>(this, "Agetext"); }
QLabel* RealtimeWin::per() const { return qx::controlNamed<QLabel>(this, "per"); }
QLabel* RealtimeWin::DGRtext() const { return qx::controlNamed<QLabel>(this, "DGRtext"); }
QLabel* RealtimeWin::Temp() const { return qx::controlNamed<QLabel>(this, "Temp"); }
// A QObject child of the window, not a widget in content_; its name comes from CreateOwnControl.
QTimer* RealtimeWin::CalcTimer() const { return qx::controlNamed<QTimer>(this, "CalcTimer"); }
QLabel* RealtimeWin::Titletext() const { return qx::controlNamed<QLabel>(this, "Titletext"); }
QPushButton* RealtimeWin::PushButton1() const { return qx::controlNamed<QPushButton>(this, "PushButton1"); }
QLabel* RealtimeWin::DateText() const { return qx::controlNamed<QLabel>(this, "DateText"); }
QFrame* RealtimeWin::Separator1() const { return qx::controlNamed<QFrame>(this, "Separator1"); }
QLabel* RealtimeWin::StatusField() const { return qx::controlNamed<QLabel>(this, "StatusField"); }
QLabel* RealtimeWin::Stationtext() const { return qx::controlNamed<QLabel>(this, "Stationtext"); }
QLabel* RealtimeWin::Periodtext() const { return qx::controlNamed<QLabel>(this, "Periodtext"); }
QToolButton* RealtimeWin::DisclosureTriangle1() const
{
    return qx::controlNamed<QToolButton>(this, "DisclosureTriangle1");
}
QLabel* RealtimeWin::StaticText4() const { return qx::controlNamed<QLabel>(this, "StaticText4"); }
PictureCanvas* RealtimeWin::MoonPhase() const { return qx::controlNamed<PictureCanvas>(this, "MoonPhase"); }
QCheckBox* RealtimeWin::SpreadingCheckbox() const { return qx::controlNamed<QCheckBox>(this, "SpreadingCheckbox"); }
QLabel* RealtimeWin::SpreadingText() const { return qx::controlNamed<QLabel>(this, "SpreadingText"); }

void RealtimeWin::Event_Open()
{
    // Only the stored top-left is restored; the window keeps its fixed size.
    setGeometry(QRect(WindowGeometry::storedTopLeft(WindowGeometry::kRealtime), size()));
    // Checking it emits toggled through the connection CreateControls made; an unchanged false
    // emits nothing.
    SpreadingCheckbox()->setChecked(PrefsModule::GetBooleanValue(kSpreadCheckKey, false, false));
    setAcceptDrops(true);
    qx::sendFieldDropsToWindow(this);  // a call sign dropped on a field too
    // Shared flags that other modules read to know this form is open.
    GlobalsModule::gRealTimeWinOpen = true;
    GlobalsModule::gBigMoonTrackWin = true;
    // Started once the controls exist and the preference is set, so the first tick sees them.
    CalcTimer()->start();
    schedule_.oweImmediateLine();
    Menu::instance().itemNamed(kWindowMoonTrack).setChecked(true);
    // These labels carry placeholder texts from the layout ("Range", "LHA"), which are cleared so
    // none shows before the first tick fills them.
    for (const char* name : kEmptiedAtOpen) {
        qx::controlNamed<QLabel>(this, name)->setText(QString());
    }
}

void RealtimeWin::Event_Activate()
{
    // The DX details are refreshed each time the window becomes active.
    showDXDetails();
    // QTimer::start on a running timer restarts its countdown, so only a stopped timer is started.
    if (!CalcTimer()->isActive()) {
        CalcTimer()->start();
    }
}

void RealtimeWin::Event_Close()
{
    PrefsModule::OneRewrite closingSettings;  // what the close stores reaches the file in one rewrite
    // DisclosureTriangle1_Action sets ChangingSize before closing, so switching to the compact
    // form leaves the menu item checked.
    if (!ChangingSize) {
        Menu::instance().itemNamed(kWindowMoonTrack).setChecked(false);
    }
    CalcTimer()->stop();
    ObjectPosition::SendClosingNotice();
    // Stores the position that Event_Open restores next time.
    WindowGeometry::storeTopLeft(WindowGeometry::kRealtime, geometry());
    PrefsModule::SetBooleanValue(kSpreadCheckKey, SpreadingCheckbox()->isChecked(), false);
    // gBigMoonTrackWin is left as it is here.
    GlobalsModule::gRealTimeWinOpen = false;
}

void RealtimeWin::PushButton1_Action()
{
    // The hook may be unset; in that case the button does nothing.
    if (AppHooks::hooks().showPreferencesModal) {
        AppHooks::hooks().showPreferencesModal(true);
    }
}

void RealtimeWin::DisclosureTriangle1_Action()
{
    // The compact form is shown before this window closes.
    SmallRealtimeWin::showWindow();
    // Set before close(), because close() runs closeEvent and Event_Close at once, and they read
    // this flag.
    ChangingSize = true;
    close();
}

void RealtimeWin::SpreadingCheckbox_Action()
{
    if (SpreadingCheckbox()->isChecked()) {
        // Ticked: the echo meter starts the spread measurement over.
        echoMeter_.restartSpread();
    } else {
        // Cleared: only the libration calculation flag is turned off.
        ObjectPosition::gLibCalc = false;
    }
}

void RealtimeWin::Event_DropObject(const QString& text)
{
    // Handled entirely by moontrack::takeDroppedCallsign.
    moontrack::takeDroppedCallsign(text);
}

void RealtimeWin::closeEvent(QCloseEvent* event)
{
    // Runs guarded, and the event is accepted whatever happens, so a close is never refused;
    // WA_DeleteOnClose then deletes the window.
    qx::guarded([this] { Event_Close(); });
    event->accept();
}

bool RealtimeWin::event(QEvent* event)
{
    // Activation is only observed; the base class still handles the event.
    if (event->type() == QEvent::WindowActivate) {
        qx::guarded([this] { Event_Activate(); });
    }
    return QMainWindow::event(event);
}

void RealtimeWin::keyPressEvent(QKeyEvent* event)
{
    // Any key other than Return keeps its usual handling.
    if (!moontrack::isReturnKey(event)) {
        QMainWindow::keyPressEvent(event);
        return;
    }
    // click() emits clicked, so Return runs the same guarded slot as a mouse press.
    qx::guarded([this] { moontrack::buttonForReturn(PushButton1(), DisclosureTriangle1())->click(); });
}

void RealtimeWin::dragEnterEvent(QDragEnterEvent* event)
{
    // moontrack::acceptTextDrag decides whether the drag is accepted.
    moontrack::acceptTextDrag(event);
}

void RealtimeWin::dropEvent(QDropEvent* event)
{
    qx::guarded([this, event] {
        const std::optional<QString> text = moontrack::droppedText(event);
        // A drop with no text is ignored.
        if (text.has_value()) {
            Event_DropObject(*text);
        }
    });
}
