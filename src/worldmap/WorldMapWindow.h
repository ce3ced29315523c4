#pragma once
// What the two "World Map - Moon Footprint" windows share: the map canvas,
// the five-second timer, the click that switches the station dots, the
// finger cursor over the map, and CalcPlot, which renders the footprint map
// for the present moment and keeps it for painting. The large map (WorldBig)
// and the normal one (World) are the two subclasses.

#include <QImage>
#include <QMainWindow>

#include "FootprintMap.h"

class PictureCanvas;
class QTimer;

class WorldMapWindow : public QMainWindow {
    Q_OBJECT
public:
    PictureCanvas* Canvas1() const;
    QTimer* Timer1() const;

    // Also draw a dot for every listed station: False in a new window,
    // switched by each click on the map, never saved.
    bool plotall() const { return plotall_; }
    // The last rendered map.
    const QImage& picture() const { return picture_; }

    // Renders the map for the present moment, keeps it and repaints.
    void CalcPlot();

    void Timer1_Action();
    void Canvas1_MouseUp();
    void Canvas1_MouseEnter();
    void Canvas1_MouseExit();

protected:
    WorldMapWindow(const FootprintMap::MapStyle& style, const QImage* (*baseMap)());

    void Layout(Qt::WindowFlags extraFlags);
    void CreateControls();
    void Event_Activate();

    // The size the picture is drawn at in the canvas.
    virtual QSize drawnSize() const = 0;
    virtual void Event_Close() = 0;

    // Position from "Worldtop" and "Worldleft" (stored with their defaults
    // when missing), the content area given `contentSize`.
    void restoreGeometry(QSize contentSize);
    // "Worldtop" and "Worldleft" written when the top is 1 or more.
    void storePosition();
    // The Window-menu check: on while either map is open.
    static void setWindowMenuCheck(bool on);

    // The window's size for a map area of contentSize: the menu bar added.
    QSize windowSizeFor(QSize contentSize) const;
    QWidget* content() const { return content_; }

    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    FootprintMap::MapStyle style_;
    const QImage* (*baseMap_)();
    QWidget* content_ = nullptr;
    bool plotall_ = false;
    QImage picture_;
};
