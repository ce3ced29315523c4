#pragma once
// "Loading Database": the progress of a station-list load. A movable modal
// window without buttons; each load makes its own and closes it at the end.
// Its line of text names the call sign last stored, ended with "…" where it
// is wider than the line (qx::setElidedText).

#include <QWidget>

class QLabel;
class QProgressBar;

class ProgressWin : public QWidget {
    Q_OBJECT
public:
    ProgressWin();

    QProgressBar* ProgressBar1() const;
    QWidget* Canvas1() const;
    QLabel* infotext() const;

private:
    void Layout();
    void CreateControls();
};
