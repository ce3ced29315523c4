#pragma once
// The slim window titled "Quorvane X" that holds only the menu bar. It shows
// whenever no document window of the program is open (also after a start
// that opens none) and hides while one is, so the program can always be quit
// from File > Quit. A dialog or message box does not hide it. Closing it asks
// the program to quit.

#include <QMainWindow>

class MenuBarWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MenuBarWindow(QWidget* parent = nullptr);

    // Shows or hides the window by whether another window of the program is open.
    void refresh();

signals:
    void quitRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool anotherWindowOpen() const;
    void scheduleRefresh();

    bool m_refreshPending = false;
};
