#pragma once
// The "Update" window: asks the update feed which version is current, offers a
// newer (or different) version for download to the Desktop or the web page,
// shows the download's progress and offers to open its folder when done.
// Opened by Help > Check for updates (manual mode) and at start-up when
// "autoupdate" is on (automatic mode: a current version closes the window
// without a message).
//
// The feed address and the web page address are constants of the program;
// the environment variables QUORVANE_UPDATE_URL and QUORVANE_WEBSITE_URL
// override them (tests point them at a local server: only then may they be
// plain http:// on the loopback interface).

#include "ControlLookup.h"
#include "Guard.h"
#include "UpdateHttpClient.h"

#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QString>
#include <QUrl>

#include <optional>

class updateWindow : public QDialog
{
    Q_OBJECT

public:
    // The running program's version as the check compares it.
    struct RunningVersion
    {
        int major = 0;
        int minor = 0;
        int fix = 0;
        QString text;  // the short version text
    };

    // The open update window, or a new one: built hidden; its Open handler
    // has started the feed request.
    static updateWindow* instance();
    static updateWindow* openInstance();
    // Gets the window, sets its mode and shows it modally.
    static void showModal(bool automaticCheck);

    // The build's version, unless a test has put another in its place.
    static RunningVersion runningVersion();
    static void setRunningVersionForTesting(std::optional<RunningVersion> version);

    static QUrl updateAddress();
    static QUrl webPageAddress();
    // Whether an override of the addresses is in force.
    static bool addressesOverridden();

    // True when the check was started at start-up.
    bool automaticCheck = false;

    ~updateWindow() override;

    // Controls, by name.
    QLabel* StaticText1() const { return control<QLabel>("StaticText1"); }
    QProgressBar* ProgressBar1() const { return control<QProgressBar>("ProgressBar1"); }
    UpdateHttpClient* hp() const { return control<UpdateHttpClient>("hp"); }
    QPushButton* PushButton1() const { return control<QPushButton>("PushButton1"); }

    // Events of hp and of the Cancel button.
    void hp_PageReceived(const QUrl& url, int httpStatus, const QByteArray& content);
    void hp_Error(int code);
    void hp_ReceiveProgress(qint64 bytesReceived, qint64 totalBytes);
    void hp_DownloadComplete(const QUrl& url, int httpStatus, const QString& file);
    void PushButton1_Action();

    // Shows the offer and acts on the answer.
    void askUpgrade(const QString& version, const QString& description, const QString& address, bool isFree);
    // Starts the download of the address into the Desktop folder.
    void download(const QString& address);

    // The feed version equals the running one, part by part (a missing part reads as 0).
    static bool isCurrentVersion(const QString& feedVersion, const RunningVersion& running);

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    updateWindow();
    void Layout();
    void CreateControls();
    void Event_Open();

    // The control of that name; one that is not there raises
    // qx::NilObjectException.
    template <class T>
    T* control(const char* name) const
    {
        return qx::controlNamed<T>(this, name);
    }
};
