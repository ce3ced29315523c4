#pragma once
// "Noise Source Track": follows one radio noise source, the Sun, the Moon or
// a custom sky position for the home station. Twice a second it shows the
// source's azimuth and elevation, marks it on the radio-sky map and sends
// the tracking line on the tracking schedule; once a second it redraws the
// map. While it is open it owns the tracking output: the Window menu's
// Noise Sources item is checked and the Moon Track windows stay silent.
//
// The custom position is taken when the user accepts it (Return, or leaving
// an edited field) and only when it is a number within range; a click on the
// map sets and accepts both fields. One window at most; closing discards it.

#include <QImage>
#include <QMainWindow>
#include <QString>

#include <optional>

#include "NoiseSourceTable.h"
#include "SourceReading.h"
#include "TickGuard.h"
#include "TrackingSchedule.h"

class PictureCanvas;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTimer;

namespace qx {
class EditedSinceFocus;
}

class RSourceWin : public QMainWindow {
    Q_OBJECT
public:
    // The open window, or a new one (laid out, controls made, Open run).
    static RSourceWin* instance();
    // The open window, or nullptr; never builds one.
    static RSourceWin* openInstance();
    // Shows the window (a new one when none is open) and brings it to the front.
    static void showWindow();

    QGroupBox* GroupBox1() const;
    QRadioButton* CassButton() const;
    QRadioButton* CygButton() const;
    QRadioButton* ColdNButton() const;
    QRadioButton* ColdSButton() const;
    QRadioButton* TauButton() const;
    QRadioButton* SagButton() const;
    QRadioButton* SunButton() const;
    QRadioButton* CustomButton() const;
    QLineEdit* RAField() const;
    QLineEdit* DECField() const;
    QRadioButton* MoonButton() const;
    QTimer* CalcTimer() const;
    QLabel* sourcetext() const;
    QLabel* HomeLocator() const;
    PictureCanvas* RadioSkyCanvas() const;
    QTimer* MapUpdateTimer() const;
    QLabel* UTCresult() const;
    QLabel* AzResult() const;
    QLabel* ElResult() const;
    QLabel* beamtext() const;

    // Timer handlers (tests call them directly).
    void CalcTimer_Action();
    void MapUpdateTimer_Action();

    // Canvas handlers, x and y relative to the canvas.
    void RadioSkyCanvas_MouseEnter();
    void RadioSkyCanvas_MouseExit();
    void RadioSkyCanvas_MouseUp(int x, int y);

    // One full redraw of the map into SkyBuffer, then onto the canvas.
    void RadioSkyMapDraw();

    // The map picture as it stands (tests look at its pixels).
    const QImage& SkyBuffer() const { return SkyBuffer_; }
    // The custom position the tick uses, and its texts as accepted.
    noisesources::CustomPosition acceptedCustomPosition() const { return custom_; }
    QString acceptedRAText() const { return acceptedRAText_; }
    QString acceptedDecText() const { return acceptedDecText_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    RSourceWin();
    void Layout();
    void CreateControls();
    void Event_Open();
    void Event_Close();
    void Event_Activate();

    void acceptRAField();
    void acceptDECField();
    void acceptField(QLineEdit* field, std::optional<double> (*accepted)(const QString&), double& value,
                     QString& acceptedText);
    void startTimers();
    // Gives the source title the size at which every source name fits.
    void fitSourceTitle();
    void tick();  // one tick of CalcTimer, inside its guard
    void nameSource(const noisesources::NoiseSource& source);
    void showReading(const noisesources::SourceReading& reading);
    void sendTrackingLines(const QDateTime& utc, const QString& time, const QString& azimuth,
                           const QString& elevation);
    const noisesources::NoiseSource& chosenSource() const;

    QWidget* content_ = nullptr;
    qx::EditedSinceFocus* edits_ = nullptr;
    QImage SkyBuffer_;
    moontrack::TrackingSchedule schedule_;  // owes the line at once after opening
    qx::TickGuard tickGuard_;
    int prevH = 0;
    int prevV = 0;
    noisesources::CustomPosition custom_;
    QString acceptedRAText_ = QStringLiteral("0");
    QString acceptedDecText_ = QStringLiteral("0");
};
