#pragma once
// The Moon Track window's phase canvas: erases its background, then shows
// its backdrop picture at the top-left corner. Takes no focus, no clicks.

#include <QImage>
#include <QPainter>
#include <QWidget>

class PhaseCanvas : public QWidget {
public:
    explicit PhaseCanvas(QWidget* parent = nullptr) : QWidget(parent)
    {
        setAutoFillBackground(true);
        setFocusPolicy(Qt::NoFocus);
    }
    // An empty picture shows nothing.
    void setBackdrop(const QImage& picture)
    {
        backdrop_ = picture;
        update();
    }
    const QImage& backdrop() const { return backdrop_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!backdrop_.isNull()) {
            QPainter(this).drawImage(0, 0, backdrop_);
        }
    }

private:
    QImage backdrop_;
};
