#pragma once
// The About window: the program's name and version, the Moon picture, the
// maker's logo, the rights notice and the credits; OK closes it. Shown
// modally by the About command. It reads nothing of the program's state but
// the version text.

#include "ControlLookup.h"
#include "Guard.h"

#include <QDialog>
#include <QString>

#include <QLabel>
#include <QPushButton>

class AboutWindow : public QDialog {
    Q_OBJECT

public:
    // The open About window, or a new one: built hidden, with its Open
    // handler run.
    static AboutWindow* instance();
    // The open window, or nullptr; never builds one.
    static AboutWindow* openInstance();
    // Gets the window and shows it modally; returns once it has closed.
    static void showModal();

    // The version text the window shows: the program's short version text,
    // unless a test has put another in its place (an empty text restores it).
    static QString versionText();
    static void setVersionTextForTesting(const QString& text);

    ~AboutWindow() override;

    // Controls, by name.
    QWidget* Canvas1() const { return control<QWidget>("Canvas1"); }
    QLabel* Titletext() const { return control<QLabel>("Titletext"); }
    QPushButton* PushButton1() const { return control<QPushButton>("PushButton1"); }
    QLabel* StaticText3() const { return control<QLabel>("StaticText3"); }
    QLabel* StaticText4() const { return control<QLabel>("StaticText4"); }
    QLabel* Versiontext() const { return control<QLabel>("Versiontext"); }
    QWidget* Canvas2() const { return control<QWidget>("Canvas2"); }

    // The OK button's Action: closes the window.
    void PushButton1_Action();

private:
    AboutWindow();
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
