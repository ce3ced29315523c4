#pragma once
// The small controls of the Moon Graph window that Qt has no plain widget
// for: a filled legend dot, and a canvas that shows a picture at its
// top-left corner and reports the mouse. The up/down arrows beside a field
// are the platform's UpDownArrows.

#include <QColor>
#include <QImage>
#include <QWidget>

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

// Erases its background, then shows its picture at its own size with the
// top-left corner at 0, 0. Takes no focus.
class PictureCanvas : public QWidget {
    Q_OBJECT
public:
    explicit PictureCanvas(QWidget* parent = nullptr);
    void setPicture(const QImage& picture);
    const QImage& picture() const { return picture_; }

signals:
    void mouseEntered();
    void mouseLeft();
    void mousePressed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QImage picture_;
};
