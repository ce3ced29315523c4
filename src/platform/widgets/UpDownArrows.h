#pragma once
// The up/down arrows beside a date or number field, which Qt has no plain
// widget for.

#include <QWidget>

// Two stacked arrows; a press on the upper half raises up(), on the lower
// half down(). Never takes the keyboard focus.
class UpDownArrows : public QWidget {
    Q_OBJECT
public:
    explicit UpDownArrows(QWidget* parent = nullptr);

signals:
    void up();
    void down();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};
