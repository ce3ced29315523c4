#pragma once
// A canvas that shows a picture the window has drawn: it erases its
// background, then draws the picture with its top-left corner at 0, 0, at the
// picture's own size or scaled to a size the window gives. Painting only
// copies the kept picture. It never takes the keyboard focus, and reports the
// mouse entering and leaving, and the release that ends a left press made on
// it. Its own events run inside the guard.

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QWidget>

class PictureCanvas : public QWidget {
    Q_OBJECT
public:
    explicit PictureCanvas(QWidget* parent = nullptr);

    // Shows the picture at the given size; an empty size draws it at its
    // own. An empty picture shows the erased background only.
    void setPicture(const QImage& picture, const QSize& drawnSize = QSize());
    const QImage& picture() const { return picture_; }
    // The size the picture is drawn at.
    QSize drawnSize() const;

signals:
    void mouseEntered();
    void mouseLeft();
    void mouseReleased(QPoint at);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage picture_;
    QSize drawnSize_;
    bool pressed_ = false;  // a left press made here waits for its release
};
