#pragma once
// "Call Finder": finds stations of the station list from a few characters of
// a call sign typed in any order, and on "Check" tells which of them see the
// Moon above the horizon now. One window at most; closing discards it.

#include <QMainWindow>
#include <QString>
#include <QVector>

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
    // One step of the search: the next stretch of the station list searched
    // and its matches added to the match list; at the end, the count shown.
    // True while entries remain.
    bool searchStep();

    QWidget* content_ = nullptr;
    // The search in steps, so that a long station list never holds the
    // program: the list as it stood at the edit, the partial call, the next
    // entry to test and the matches so far. Each step runs from the timer.
    QTimer* searchTimer_ = nullptr;
    QVector<QString> searchedCalls_;
    QString searchedPartial_;
    qsizetype nextEntry_ = 0;
    int found_ = 0;
};
