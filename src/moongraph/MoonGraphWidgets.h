#pragma once
// The small control of the Moon Graph window that Qt has no plain widget
// for: a filled legend dot. The canvases and the up/down arrows beside a
// field are the platform's PictureCanvas and UpDownArrows.

#include <QColor>
#include <QWidget>

#include "PictureCanvas.h"
#include "UpDownArrows.h"

// A filled oval with a one-pixel border in its fill colour.
class LegendOval : public QWidget {
    Q_OBJECT
public:
    LegendOval(const QColor& colour, QWidget* parent = nullptr);
    QColor colour() const { return colour_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor colour_;
};
