#pragma once
// The compact "Moon Track" window: UTC, the Moon's azimuth and elevation at
// the home station in large figures, the home echo Doppler and the TX/RX
// state, refreshed by a half-second tick that also feeds the tracking
// output on the shared schedule. Fixed size, one window at most; closing
// discards it. A call sign dropped on it becomes the DX station.

#include <QMainWindow>

#include <functional>

#include "EchoMeter.h"
#include "TickGuard.h"
#include "TrackingSchedule.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QTimer;
class QToolButton;

class SmallRealtimeWin : public QMainWindow {
    Q_OBJECT
public:
    // The open window, or a new one (laid out, controls made, Open run), not yet shown.
    static SmallRealtimeWin* instance();
    // The open window, or nullptr.
    static SmallRealtimeWin* openInstance();
    // Shows the window (a new one when none is open) and brings it to the front.
    static void showWindow();

    // How the disclosure triangle shows the large form; the triangle stays
    // disabled while none is set.
    static void setLargeFormOpener(std::function<void()> opener);

    QGroupBox* GroupBox4() const;
    QLabel* AzResult() const;
    QGroupBox* GroupBox5() const;
    QLabel* ElResult() const;
    QGroupBox* GroupBox9() const;
    QLabel* UTCresult() const;
    QLabel* DopplerHometext() const;
    QTimer* CalcTimer() const;
    QLabel* titletext() const;
    QLabel* Bandtext() const;
    QPushButton* PushButton1() const;
    QLabel* StatusField() const;
    QLabel* Stationtext() const;
    QLabel* Periodtext() const;
    QToolButton* DisclosureTriangle1() const;
    QLabel* StaticText1() const;

    // The half-second tick.
    void CalcTimer_Action();
    // "Preferences": the Preferences dialog, modally.
    void PushButton1_Action();
    // Switches to the large form.
    void DisclosureTriangle1_Action();
    // The TX/RX sequencer on this window's labels.
    void Sequence(int minute, int second);
    // A dropped text: a call sign of the station list becomes the DX station.
    void Event_DropObject(const QString& text);

    // Set just before the window closes to make way for the large form: the
    // Window menu's check mark then stays.
    bool changingsize = false;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    SmallRealtimeWin();
    void Layout();
    void CreateControls();
    void Event_Open();
    void Event_Activate();
    void Event_Close();
    void tick();

    QWidget* content_ = nullptr;
    moontrack::TrackingSchedule schedule_;  // holds justopened
    moontrack::EchoMeter echoMeter_;        // holds the previous range and elevation
    qx::TickGuard tickGuard_;
};
