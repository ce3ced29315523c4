#pragma once
// "Sked Maker": the two stations of a schedule (call lists, call sign,
// latitude, longitude, locator, elevation limits), the date range with its
// arrows, the time step, the Day/Weekend, Today and Home buttons, and the
// result list the sked calculation fills. One window at most; closing
// discards it, the next use builds a new one.
//
// Files: SkedMakerWin.cpp builds the window and handles its own events
// (open, activate, close, drop, keys); SkedMakerEvents.cpp holds the
// controls' handlers; SkedMakerCalculate.cpp is where the sked calculation
// and the printout plug in; SkedMakerLayout.h is the control table.

#include <QDate>
#include <QMainWindow>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

#include "CallListModel.h"
#include "LongList.h"
#include "EventLoopHelpers.h"
#include "RunPacer.h"
#include "SkedDates.h"

class MultiColumnCopyBox;
class QCheckBox;
class QDrag;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSlider;
class QTimer;
class UpDownArrows;

namespace qx {
class EditedSinceFocus;
class LongList;
}

namespace skedcalc {
struct SkedHeader;
}

class SkedMakerWin : public QMainWindow {
    Q_OBJECT
public:
    // The open Sked Maker, or a new one (laid out, controls made, Open run).
    static SkedMakerWin* instance();
    // The open Sked Maker, or nullptr; never builds one.
    static SkedMakerWin* openInstance();
    // Shows the window (building it when none is open), raises and activates
    // it. Station A's panel is refilled from its globals, which the opener
    // has just set to the home station.
    static void showWindow();

    // Controls, by name.
    QGroupBox* GroupBox2() const;
    QLineEdit* finishYear() const;
    QLineEdit* finishMonth() const;
    QLineEdit* finishDay() const;
    QLabel* StaticText4() const;
    QLabel* StaticText5() const;
    QLabel* StaticText6() const;
    UpDownArrows* LittleArrows4() const;
    UpDownArrows* LittleArrows5() const;
    UpDownArrows* LittleArrows6() const;
    QGroupBox* GroupBox1() const;
    QLineEdit* StartYear() const;
    QLineEdit* StartMonth() const;
    QLineEdit* StartDay() const;
    QLabel* StaticText1() const;
    QLabel* StaticText2() const;
    QLabel* StaticText3() const;
    UpDownArrows* LittleArrows2() const;
    UpDownArrows* LittleArrows1() const;
    UpDownArrows* LittleArrows3() const;
    QGroupBox* GroupBox4() const;
    qx::LongList* HomeCallList() const;
    QLineEdit* HomeCallsign() const;
    QLineEdit* HomeLatitude() const;
    QLineEdit* HomeLongitude() const;
    QLineEdit* HomeLocator() const;
    QLabel* HomeInfo() const;
    QLabel* StaticText12() const;
    QLabel* StaticText13() const;
    QLabel* StaticText14() const;
    QSlider* HomeSlider() const;
    QLabel* HomeMaxEltext() const;
    QLabel* StaticText17() const;
    QSlider* HomeSliderMin() const;
    QLabel* HomeMinEltext() const;
    QLabel* StaticText18() const;
    QGroupBox* GroupBox6() const;
    QPushButton* NextBtn() const;
    QPushButton* PrevBtn() const;
    QGroupBox* GroupBox3() const;
    QRadioButton* hourButton() const;
    QRadioButton* halfHourButton() const;
    QRadioButton* tenMinuteButton() const;
    QRadioButton* OneMinuteButton() const;
    MultiColumnCopyBox* ResultList() const;
    QLabel* HaltText() const;
    QLabel* StaticText7() const;
    QLabel* BandText() const;
    QComboBox* PopupSelect() const;
    QProgressBar* BarberPole1() const;
    QGroupBox* GroupBox5() const;
    qx::LongList* DXCallList() const;
    QLineEdit* DxCallsign() const;
    QLineEdit* DXLatitude() const;
    QLineEdit* DXLongitude() const;
    QLineEdit* DXLocator() const;
    QLabel* DXInfo() const;
    QLabel* StaticText8() const;
    QLabel* StaticText9() const;
    QLabel* StaticText11() const;
    QSlider* DXSlider() const;
    QLabel* DXMaxEltext() const;
    QLabel* StaticText15() const;
    QSlider* DXSliderMin() const;
    QLabel* StaticText16() const;
    QLabel* DXMinEltext() const;
    QPushButton* TodayBevelBtn() const;
    QPushButton* HomeBevelBtn() const;
    QPushButton* Calculate() const;
    QCheckBox* LibrationCheckbox() const;

    // Date range and action buttons (SkedMakerEvents.cpp).
    void LittleArrows1_Up();
    void LittleArrows1_Down();
    void LittleArrows2_Up();
    void LittleArrows2_Down();
    void LittleArrows3_Up();
    void LittleArrows3_Down();
    void LittleArrows4_Up();
    void LittleArrows4_Down();
    void LittleArrows5_Up();
    void LittleArrows5_Down();
    void LittleArrows6_Up();
    void LittleArrows6_Down();
    void NextBtn_Action();
    void PrevBtn_Action();
    void TodayBevelBtn_Action();
    void HomeBevelBtn_Action();
    void Calculate_Action();

    // Station panels (SkedMakerEvents.cpp).
    void HomeCallList_Change();
    void HomeCallsign_LostFocus();
    void HomeLatitude_TextChange();
    void HomeLongitude_TextChange();
    void HomeLocator_LostFocus();
    void HomeSlider_ValueChanged();
    void HomeSliderMin_ValueChanged();
    void DXCallList_Change();
    void DxCallsign_LostFocus();
    void DXLatitude_TextChange();
    void DXLongitude_TextChange();
    void DXLocator_LostFocus();
    void DXSlider_ValueChanged();
    void DXSliderMin_ValueChanged();

    // Window events (SkedMakerWin.cpp).
    void Event_Open();
    void Event_Activate();
    void Event_EnableMenuItems();
    void Event_Close();
    // A text dropped on the window: a call sign of the station list becomes
    // station B; anything else beeps.
    void Event_DropObject(const QString& text);
    bool _FilePrint_Action();

    // The sked calculation and its printout (SkedMakerCalculate.cpp).
    void MoonDataCalculate();
    void PrintResults();
    // The result list's contextual menu ("Export Spread", "Export All") and
    // its row drag (SkedMakerCalculate.cpp).
    bool ResultList_ContextualMenuAction(const QString& itemText);
    bool ResultList_DragRow(QDrag& drag);
    // What the list's texts say they describe: the header kept with the
    // rows of the last run; with no rows kept, the controls as they stand.
    skedcalc::SkedHeader resultHeader() const;

    // Row of the call list holding the call sign; 0 when none does (and
    // when row 0 does).
    std::int32_t FindHomeCallsign(const QString& callsign) const;
    std::int32_t FindDXCallsign(const QString& callsign) const;

    // True while Calculate runs a calculation.
    bool isCalculating() const { return calculating_; }

    // Tests: runs inside Calculate while both switches are set, just before
    // the calculation (nothing when empty).
    static void setCalculationObserverForTesting(std::function<void()> observer);

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What a station panel showed or took last from its five globals; the
    // panel is refilled at activation only when they differ from it.
    struct StationSnapshot {
        bool valid = false;
        QString callsign;
        double latitude = 0.0;
        double longitude = 0.0;
        QString locator;
        QString info;
        bool operator==(const StationSnapshot& other) const;
    };
    enum class Station { A, B };

    SkedMakerWin();
    void Layout();
    void CreateControls();
    void AddMenuHandlers();
    void connectHandlers();

    // Activation's refill of one panel from its globals.
    void refillStation(Station station);
    void refreshStations(bool forceStationA);
    StationSnapshot snapshotOf(Station station) const;
    void noteStationTaken(Station station);
    // The date fields.
    void stepDateField(QLineEdit* field, bool up, SkedDates::ArrowLimits limits);
    void stepRange(SkedDates::Direction direction);
    void showRange(const SkedDates::Range& range);
    // The sked's results (SkedMakerCalculate.cpp).
    void connectResultList();
    skedcalc::SkedHeader headerFromControls() const;
    void exportResults(bool spread);
    void showRunning(bool running);
    // The end of a close: Close's work, the accessor let go.
    void finishClose();
    // The place, size, sliders and libration switch, in one rewrite.
    void storeSettings();
    // Long work (a run, an export, a copy, a print) holds the window while it
    // lasts: no other long work starts (isCalculating()), and a close asked
    // for meanwhile happens after it, however it ends; a quit asked for
    // meanwhile stops it and goes on after it (and after that close).
    class LongWork {
    public:
        explicit LongWork(SkedMakerWin* window);
        ~LongWork();
        LongWork(const LongWork&) = delete;
        LongWork& operator=(const LongWork&) = delete;

    private:
        qx::LongWorkScope scope_;  // ends after the destructor's close
        SkedMakerWin* window_;
    };
    // The busy indication ("Press Esc to Abort", the barber pole, Calculate
    // off) for as long as it lives.
    class BusyIndication {
    public:
        explicit BusyIndication(SkedMakerWin* window);
        ~BusyIndication();
        BusyIndication(const BusyIndication&) = delete;
        BusyIndication& operator=(const BusyIndication&) = delete;

    private:
        SkedMakerWin* window_;
    };
    // Runs work as long work, paced (skedcalc::runPaced), with the busy
    // indication once it has lasted a yield period; then report (what the
    // work's end says), still as long work. False (nothing run) while other
    // long work lasts.
    bool runLongWork(const std::function<void(const skedcalc::StopCheck&)>& work,
                     const std::function<void()>& report = {});
    // Both call lists over the call index of the station list in place as
    // the window opens (kept while it is open).
    void showCallLists();
    // Station panel handlers shared by A and B.
    struct Panel {
        qx::LongList* list;
        QLineEdit* callsign;
        QLineEdit* latitude;
        QLineEdit* longitude;
        QLineEdit* locator;
        QLabel* info;
        QString* gCallsign;
        double* gLatitude;
        double* gLongitude;
        QString* gLocator;
        QString* gInfo;
        const char* locatorOnlyCallsign;  // the call a typed locator puts in the call field
    };
    Panel panel(Station station) const;
    // True when that row of the list holds the call sign (letter case ignored).
    static bool holdsCallsign(const qx::LongList* list, int row, const QString& callsign);
    // The station list's entry `index` (0: none) as the panel's position,
    // locator and info, and in the station's globals.
    void showStationEntry(Station station, std::int32_t index);
    void callListChanged(Station station);
    void callsignLeft(Station station);
    void positionChanged(Station station);
    void locatorLeft(Station station);
    // After a handler has set the call and locator fields from code: they
    // count as unedited with their new texts.
    void settleFields();

    QWidget* content_ = nullptr;
    qx::EditedSinceFocus* edits_ = nullptr;
    StationSnapshot shownA_;
    StationSnapshot shownB_;
    bool calculating_ = false;
    bool closing_ = false;
    // A close came during a run: the run stops and the window closes after it.
    bool closeAfterRun_ = false;
    // The window was asked for again meanwhile: a fresh one opens after the close.
    bool showAfterClose_ = false;
};
