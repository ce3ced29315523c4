#pragma once
// A bar 12 pixels high from the control's left edge, as long as the whole
// number it is given, green up to 33 pixels, yellow from 34 to 67, red from
// 68, inside a black outline of the same rectangle. It computes nothing:
// the caller picks the scale (the Moon Track window: 45 pixels a dB of path
// loss). A length of 0 or less draws nothing; a bar longer than the control
// is cut at its edge, right border included.

#include <QColor>
#include <QWidget>

#include <cstdint>

// The fill colour of a bar of that many pixels: green while at most 33.75,
// yellow while at most 67.5, red above.
QColor pathLossBarColour(std::int32_t pixels);

class pathlossbar : public QWidget {
    Q_OBJECT
public:
    explicit pathlossbar(QWidget* parent = nullptr);

    // Takes the bar length as it comes and repaints the whole control.
    void update(std::int32_t value);
    using QWidget::update;

    std::int32_t thevalue = 0;  // the bar length in pixels

protected:
    void paintEvent(QPaintEvent* event) override;
};
