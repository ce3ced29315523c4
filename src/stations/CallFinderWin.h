#pragma once
// "Call Finder": finds stations of the station list from a few characters of
// a call sign typed in any order, and on "Check" tells which of them see the
// Moon above the horizon now. One window at most; closing discards it.

#include <QMainWindow>
#include <QString>
#include <QVector>

#include "CallFinderSearch.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace qx {
class LongTextArea;
}

class CallFinderWin : public QMainWindow {
    Q_OBJECT
public:
    // The open Call Finder, or a new one (laid out, controls made, Open run).
    static CallFinderWin* instance();
    // The open Call Finder, or nullptr; never builds one.
    static CallFinderWin* openInstance();
    // Shows the window (a new one when none is open) and brings it to the front.
    static void showWindow();

    QLineEdit* PartialField() const;
    qx::LongTextArea* ResultField() const;
    QLabel* StaticText1() const;
    QPushButton* ClearBtn() const;
    QLabel* FoundNumber() const;
    QPushButton* PushButton2() const;
    qx::LongTextArea* HasMoon() const;
    QLabel* WithMoonNumber() const;
    QLabel* StaticText2() const;
    QLabel* StaticText3() const;

    void PartialField_TextChange();
    void ClearBtn_Action();
    void PushButton2_Action();
    void CheckIfMoon();
    static bool CheckForCall(const QString& partial, const QString& candidate);

    // True while the match list of the last edit is still being filled.
    bool searching() const;
    // True while the Moon check runs (or waits for the search to end).
    bool checking() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CallFinderWin();
    void Layout();
    void CreateControls();
    void Event_Open();
    void Event_Close();
    // The window's size for a content area of that size (the menu bar added).
    QSize windowSizeFor(QSize contentSize) const;
    // The window's work runs in steps from one zero-interval timer, so that
    // a long station list never holds the program: the search of an edit,
    // then the Moon check when "Check" was pressed meanwhile. A new edit,
    // Clear (so Esc and Ctrl+.), the window's close and the quit stop it.
    enum class Work { None, Search, Check };
    void stopWork();
    void workStep();
    // One step of the search: the next stretch of the station list searched
    // and its matches added to the match list; at the end, the count shown
    // and a Moon check asked for meanwhile begun. True while entries remain.
    bool searchStep();
    void startMoonCheck();
    // One step of the Moon check; at the end, its count shown. True while
    // calls remain.
    bool checkStep();

    QWidget* content_ = nullptr;
    QTimer* stepTimer_ = nullptr;
    Work work_ = Work::None;
    bool checkAfterSearch_ = false;
    // The search: the list as it stood at the edit, the partial call, the
    // next entry to test and the matches so far.
    QVector<QString> searchedCalls_;
    QString searchedPartial_;
    qsizetype nextEntry_ = 0;
    int found_ = 0;
    CallFinderSearch::MoonCheck moonCheck_;
};
