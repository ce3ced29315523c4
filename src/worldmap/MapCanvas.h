#pragma once
// The World Maps' canvas: paints what its window hands it, tells the window
// of a click (press, then release) and of the mouse entering and leaving.
// Its own events run inside the guard.

#include <QWidget>

#include <functional>

class QPainter;

class MapCanvas : public QWidget {
public:
    explicit MapCanvas(QWidget* parent);

    std::function<void(QPainter&)> onPaint;
    std::function<void()> onMouseUp;
    std::function<void()> onMouseEnter;
    std::function<void()> onMouseExit;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool pressed_ = false;
};
