#pragma once
// The Preferences dialog: the home station and the operator's call sign, the
// DX station (chosen from the station list, found by call sign, or typed in
// as a position or a locator) and the options on four tabs. Modal, 600 x 350,
// fixed, without a close box; it ends only through OK or Cancel.
//
// The dialog edits the global state. A choice in the call list and Find write
// the DX station at once; OK checks every entry first and then writes the
// rest and the settings file; Cancel puts the DX station back as it was when
// the dialog opened.

#include "PreferencesLogic.h"
#include "TabPanel.h"

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QPixmap>
#include <QPointer>
#include <QString>

#include "CallListModel.h"
#include "ControlLookup.h"
#include "LongList.h"

class QKeyEvent;
class QPainter;

namespace qx {
struct ControlRow;
class EditedSinceFocus;
}

class Preferences : public QDialog {
    Q_OBJECT

public:
    // The open dialog, or a new one: built hidden, with its Open handler run.
    static Preferences* instance();
    // The open dialog, or nullptr; never builds one.
    static Preferences* openInstance();
    // Gets the dialog and shows it modally; returns once it has closed.
    // disableCancel: the first run, which only an accepted OK ends.
    static void showModal(bool disableCancel = false);

    ~Preferences() override;

    // Controls, by name.
    QGroupBox* GroupBox3() const { return control<QGroupBox>("GroupBox3"); }
    QLineEdit* DXCallsign() const { return control<QLineEdit>("DXCallsign"); }
    qx::LongList* CallList() const { return control<qx::LongList>("CallList"); }
    QLineEdit* DXLatitude() const { return control<QLineEdit>("DXLatitude"); }
    QLineEdit* DXLongitude() const { return control<QLineEdit>("DXLongitude"); }
    QLineEdit* DXLocator() const { return control<QLineEdit>("DXLocator"); }
    QLabel* StaticText4() const { return control<QLabel>("StaticText4"); }
    QLabel* StaticText5() const { return control<QLabel>("StaticText5"); }
    QLabel* StaticText6() const { return control<QLabel>("StaticText6"); }
    QLabel* Info() const { return control<QLabel>("Info"); }
    QPushButton* PushButton1() const { return control<QPushButton>("PushButton1"); }
    QLabel* StaticText12() const { return control<QLabel>("StaticText12"); }
    QLabel* StaticText13() const { return control<QLabel>("StaticText13"); }
    QGroupBox* GroupBox1() const { return control<QGroupBox>("GroupBox1"); }
    QLineEdit* HomeLatitude() const { return control<QLineEdit>("HomeLatitude"); }
    QLineEdit* HomeLongitude() const { return control<QLineEdit>("HomeLongitude"); }
    QLineEdit* HomeLocator() const { return control<QLineEdit>("HomeLocator"); }
    QLabel* StaticText1() const { return control<QLabel>("StaticText1"); }
    QLabel* StaticText2() const { return control<QLabel>("StaticText2"); }
    QLabel* StaticText3() const { return control<QLabel>("StaticText3"); }
    QLabel* StaticText10() const { return control<QLabel>("StaticText10"); }
    QLabel* StaticText11() const { return control<QLabel>("StaticText11"); }
    QLabel* MyCallLabel() const { return control<QLabel>("MyCallLabel"); }
    QLineEdit* MyCallsign() const { return control<QLineEdit>("MyCallsign"); }
    QPushButton* OK() const { return control<QPushButton>("OK"); }
    QPushButton* Cancel() const { return control<QPushButton>("Cancel"); }
    QWidget* Canvas1() const { return control<QWidget>("Canvas1"); }
    qx::preferences::TabPanel* TabPanel1() const { return control<qx::preferences::TabPanel>("TabPanel1"); }
    QRadioButton* Button144() const { return control<QRadioButton>("Button144"); }
    QRadioButton* Button432() const { return control<QRadioButton>("Button432"); }
    QRadioButton* Button1296() const { return control<QRadioButton>("Button1296"); }
    QRadioButton* Button2320() const { return control<QRadioButton>("Button2320"); }
    QRadioButton* Button3456() const { return control<QRadioButton>("Button3456"); }
    QRadioButton* Button5760() const { return control<QRadioButton>("Button5760"); }
    QRadioButton* Button10368() const { return control<QRadioButton>("Button10368"); }
    QRadioButton* Button24G() const { return control<QRadioButton>("Button24G"); }
    QRadioButton* Button15sec() const { return control<QRadioButton>("Button15sec"); }
    QRadioButton* Button1min() const { return control<QRadioButton>("Button1min"); }
    QRadioButton* Button2min() const { return control<QRadioButton>("Button2min"); }
    QRadioButton* Button5min() const { return control<QRadioButton>("Button5min"); }
    QRadioButton* Button30sec() const { return control<QRadioButton>("Button30sec"); }
    QRadioButton* Button5sec() const { return control<QRadioButton>("Button5sec"); }
    QRadioButton* ButtonOff() const { return control<QRadioButton>("ButtonOff"); }
    QCheckBox* BigMapBtn() const { return control<QCheckBox>("BigMapBtn"); }
    QRadioButton* EastBtn() const { return control<QRadioButton>("EastBtn"); }
    QRadioButton* WestBtn() const { return control<QRadioButton>("WestBtn"); }
    QRadioButton* Period1Btn() const { return control<QRadioButton>("Period1Btn"); }
    QRadioButton* Period2Btn() const { return control<QRadioButton>("Period2Btn"); }
    QRadioButton* Period25Btn() const { return control<QRadioButton>("Period25Btn"); }
    QGroupBox* GroupBox4() const { return control<QGroupBox>("GroupBox4"); }
    QGroupBox* GroupBox2() const { return control<QGroupBox>("GroupBox2"); }
    QCheckBox* AudioCheckBox() const { return control<QCheckBox>("AudioCheckBox"); }
    QRadioButton* Button222() const { return control<QRadioButton>("Button222"); }
    QRadioButton* Button50() const { return control<QRadioButton>("Button50"); }
    QLineEdit* beamwidthfield() const { return control<QLineEdit>("beamwidthfield"); }
    QLabel* StaticText7() const { return control<QLabel>("StaticText7"); }
    QGroupBox* GroupBox5() const { return control<QGroupBox>("GroupBox5"); }
    QCheckBox* MoonTrackCheckBox() const { return control<QCheckBox>("MoonTrackCheckBox"); }
    QCheckBox* CallFinderCheckBox() const { return control<QCheckBox>("CallFinderCheckBox"); }
    QCheckBox* NoiseSourceCheckBox() const { return control<QCheckBox>("NoiseSourceCheckBox"); }
    QCheckBox* WorldMapCheckBox() const { return control<QCheckBox>("WorldMapCheckBox"); }
    QCheckBox* MoonGraphCheckBox() const { return control<QCheckBox>("MoonGraphCheckBox"); }
    QCheckBox* SkedMakerCheckBox() const { return control<QCheckBox>("SkedMakerCheckBox"); }
    QRadioButton* Button47G() const { return control<QRadioButton>("Button47G"); }
    QRadioButton* ButtonOther() const { return control<QRadioButton>("ButtonOther"); }
    QLineEdit* OtherField() const { return control<QLineEdit>("OtherField"); }
    QLabel* StaticText8() const { return control<QLabel>("StaticText8"); }
    QCheckBox* autoupdatecheckbox() const { return control<QCheckBox>("autoupdatecheckbox"); }
    QCheckBox* Trackfilecheckbox() const { return control<QCheckBox>("Trackfilecheckbox"); }
    QCheckBox* TXTrackCheckbox() const { return control<QCheckBox>("TXTrackCheckbox"); }
    QWidget* Canvas2() const { return control<QWidget>("Canvas2"); }

    // Any control by name, as its class; raises NilObjectException when the
    // dialog has no such control.
    template <class T>
    T* control(const char* name) const
    {
        return qx::controlNamed<T>(this, name);
    }

    // Handlers.
    void CallList_Change();
    void DXLatitude_TextChange();
    void DXLongitude_TextChange();
    void DXLocator_LostFocus();
    void PushButton1_Action();
    void HomeLatitude_TextChange();
    void HomeLongitude_TextChange();
    void HomeLocator_LostFocus();
    void OK_Action();
    void Cancel_Action();
    void Canvas1_Paint(QPainter& painter);
    void OtherField_GotFocus();
    void Event_Open();
    void Event_Close();

    // Esc and the window manager's close end nothing: only OK and Cancel do.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    explicit Preferences(QWidget* parent = nullptr);

    void Layout();
    void CreateControls();
    QWidget* createControl(const qx::ControlRow& row);
    // Every radio button, check box, text field, list and button of the
    // dialog in keyboard order: depth first through the window, its group
    // boxes, the row of tabs and the four tabs, each container in its own
    // order.
    QList<QWidget*> keyboardStops() const;
    void setTabOrder();

    void loadDxStation(int index);
    void setLocatorText(QLineEdit* field, const QString& text);
    // Applies an edited locator field; false when its text could not be read.
    bool applyLocator(QLineEdit* field);
    bool applyEditedLocators();
    // The maker's logo and the Moon picture; null while they cannot be read.
    static QPixmap logoPicture();
    static QPixmap moonPicture();
    void checkRadio(const char* name);
    bool isOn(const char* name) const;
    void finish(int result);

    qx::EditedSinceFocus* edits_ = nullptr;  // the two locator fields
    qx::preferences::DxStation dxAtOpen_;
    // A DX locator typed by hand: OK forgets the previous station's details.
    bool forgetDxDetails_ = false;
    bool closing_ = false;

    static QPointer<Preferences> instance_;
};
