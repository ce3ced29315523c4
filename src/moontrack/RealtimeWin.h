#pragma once
// The large "Moon Track" window: live Moon data for the home and the DX
// station, refreshed by a half-second tick that also measures the echo
// Doppler and spreading, feeds the tracking output on the shared schedule
// and runs the TX/RX sequencer. Fixed size, one window at most; closing
// discards it. Its disclosure triangle switches to the compact form; a call
// sign dropped on it becomes the DX station.

#include <QMainWindow>

#include <cstdint>

#include "EchoMeter.h"
#include "TickGuard.h"
#include "TrackingSchedule.h"

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;
class QToolButton;
class PictureCanvas;
class pathlossbar;
struct MoonClass;

class RealtimeWin : public QMainWindow {
    Q_OBJECT
public:
    // The open window, or a new one (laid out, controls made, Open run), not yet shown.
    static RealtimeWin* instance();
    // The open window, or nullptr.
    static RealtimeWin* openInstance();
    // Shows the window (a new one when none is open) and brings it to the front.
    static void showWindow();

    // First block.
    QGroupBox* GroupBox11() const;
    QLabel* StaticText19() const;
    QLabel* LHAtopotext() const;
    QLabel* DecTopoText() const;
    QLabel* GHAtopotext() const;
    QLabel* StaticText20() const;
    QLabel* StaticText21() const;
    QGroupBox* GroupBox10() const;
    QLabel* StaticText15() const;
    QLabel* StaticText12() const;
    QLabel* GHAtext() const;
    QLabel* DecText() const;
    QGroupBox* GroupBox6() const;
    QRadioButton* HButton() const;
    QRadioButton* VButton() const;
    QLineEdit* RXPolfield() const;
    QRadioButton* EnterButton() const;
    QGroupBox* GroupBox7() const;
    QLabel* TXPoltext() const;
    QLabel* TX() const;
    QLabel* StaticText17() const;
    QGroupBox* GroupBox5() const;
    QLabel* ElResult() const;
    QGroupBox* GroupBox4() const;
    QLabel* AzResult() const;
    QGroupBox* GroupBox3() const;
    QLabel* StaticText10() const;
    QLabel* StaticText13() const;
    QLabel* StaticText14() const;
    QLabel* DopplerDX() const;
    // Second block.
    QLabel* AzDXtext() const;
    QLabel* ELDXtext() const;
    QLabel* MNRdBtext() const;
    QLabel* TotalPoltext() const;
    QLabel* Bandtext() const;
    QLabel* StaticText9() const;
    QLabel* DXStatinfotext() const;
    QLabel* DxState() const;
    QLabel* DXname() const;
    QGroupBox* GroupBox2() const;
    QLabel* DXLocator() const;
    QLabel* DXCallsign() const;
    QLabel* DXLatText() const;
    QLabel* DXLonText() const;
    QLabel* StaticText8() const;
    QLabel* StaticText11() const;
    QGroupBox* GroupBox1() const;
    QLabel* HomeLocator() const;
    QLabel* Homelattext() const;
    QLabel* HomeLonText() const;
    QLabel* StaticText1() const;
    QLabel* StaticText3() const;
    QGroupBox* GroupBox9() const;
    QLabel* UTCresult() const;
    QGroupBox* GroupBox8() const;
    QLabel* RangeText() const;
    QLabel* dBLosstext() const;
    pathlossbar* Lossometer() const;
    QLabel* StaticText5() const;
    QLabel* StaticText6() const;
    // Third block.
    QLabel* StaticText7() const;
    QLabel* StaticText2() const;
    QLabel* DopplerHometext() const;
    QLabel* Agetext() const;
    QLabel* per() const;
    QLabel* DGRtext() const;
    QLabel* Temp() const;
    QTimer* CalcTimer() const;
    QLabel* Titletext() const;
    QPushButton* PushButton1() const;
    QLabel* DateText() const;
    QFrame* Separator1() const;
    QLabel* StatusField() const;
    QLabel* Stationtext() const;
    QLabel* Periodtext() const;
    QToolButton* DisclosureTriangle1() const;
    QLabel* StaticText4() const;
    PictureCanvas* MoonPhase() const;
    QCheckBox* SpreadingCheckbox() const;
    QLabel* SpreadingText() const;

    // The half-second tick.
    void CalcTimer_Action();
    // "Preferences": the Preferences dialog, modally.
    void PushButton1_Action();
    // Switches to the compact form.
    void DisclosureTriangle1_Action();
    // Ticked: the spreading measurement starts over; cleared: libration off.
    void SpreadingCheckbox_Action();
    // The TX/RX sequencer on this window's labels.
    void Sequence(int minute, int second);
    // A dropped text: a call sign of the station list becomes the DX station.
    void Event_DropObject(const QString& text);

    double oldvalue = 0.0;      // the path loss, to two decimals, the bar last showed
    std::int32_t gPhase = 0;    // the phase picture shown, 1 to 8; 0: none yet
    bool ChangingSize = false;  // closing to make way for the compact form

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    RealtimeWin();
    void Layout();
    void CreateControls();
    void CreateControlBlock(std::size_t from, std::size_t to);
    QWidget* CreateOwnControl(const char* name, QWidget* container);
    // The chosen receive polarisation button is the group's keyboard stop.
    void followPolarisationChoice();
    // A receive polarisation chosen: the stop follows it, and the angle
    // field is open in the Degrees mode alone.
    void polarisationChosen();
    void Event_Open();
    void Event_Activate();
    void Event_Close();
    void tick();
    void showDXDetails();
    void showPhase(const MoonClass& moon, bool newMoon);
    void showPolarisation(const MoonClass& moon);
    void UpdateEchoDoppler(const moontrack::EchoSample& sample, std::int32_t band);
    void UpdateEchoSpreading(const moontrack::EchoSample& sample, std::int32_t band);

    QWidget* content_ = nullptr;
    moontrack::TrackingSchedule schedule_;  // holds justopened
    moontrack::EchoMeter echoMeter_;        // holds the previous range, elevations and librations
    qx::TickGuard tickGuard_;
};
