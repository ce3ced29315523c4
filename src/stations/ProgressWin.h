#pragma once
// "Loading Database": the progress of a station-list load. A movable modal
// window without buttons; each load makes its own and closes it at the end.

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
