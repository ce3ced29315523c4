#pragma once
// "Moon Graph": one month of the Moon's declination, path degradation,
// distance and sky temperature, one sample a day, with the legend and the
// month and year selectors. The graph picture is copied (Edit > Copy),
// dragged out of the window and printed (File > Print). One window at most;
// closing discards it.

#include <QImage>
#include <QList>
#include <QMainWindow>
#include <QString>

#include "MonthGraph.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMimeData;
class LegendOval;
class PictureCanvas;
class UpDownArrows;

class MoonGraph : public QMainWindow {
    Q_OBJECT
public:
    // The open Moon Graph, or a new one (laid out, controls made, Open run),
    // still hidden.
    static MoonGraph* instance();
    // The open Moon Graph, or nullptr.
    static MoonGraph* openInstance();
    // Shows the window (a new one when none is open) and brings it to the front.
    static void showWindow();

    // What a drag of the graph carries: the picture.
    static QMimeData* dragData(const QImage& picture);

    // Puts the picture on the clipboard; with no picture, says so.
    static void copyPicture(const QImage& picture);

    // Where the printed graph (with its scale labels) stands on the page,
    // in points from the top-left corner of the printable area: at 10, 10,
    // one pixel per point, scaled down (aspect kept) only when larger than
    // the rest of that area.
    static QRectF printPlace(QSize picture, QSizeF printableSizePoints);

    QGroupBox* GroupBox2() const;
    QCheckBox* DotsBox() const;
    QGroupBox* GroupBox1() const;
    UpDownArrows* MonthArrows() const;
    UpDownArrows* YearArrows() const;
    QLineEdit* YearField() const;
    QLabel* StaticText2() const;
    QLabel* StaticText5() const;
    QCheckBox* TSkyBox() const;
    QCheckBox* DGRBox() const;
    QCheckBox* RangeBox() const;
    QCheckBox* DeclinationBox() const;
    LegendOval* Oval1() const;
    LegendOval* Oval2() const;
    LegendOval* Oval3() const;
    LegendOval* Oval4() const;
    PictureCanvas* Canvas1() const;
    QLabel* StaticText1() const;
    QLabel* StaticText3() const;
    QLineEdit* MonthField() const;
    PictureCanvas* PlotCanvas() const;
    QLabel* DGRMaxtext() const;
    QLabel* DGRMinText() const;
    QLabel* TSkyMaxtext() const;
    QLabel* TSkyMintext() const;
    QLabel* DecMaxText() const;
    QLabel* DecMinText() const;
    QLabel* RangeMaxText() const;
    QLabel* RangeMinText() const;

    void MonthArrows_Up();
    void MonthArrows_Down();
    void YearArrows_Up();
    void YearArrows_Down();
    void PlotCanvas_MouseEnter();
    void PlotCanvas_MouseExit();
    // Drags the graph picture out, held at the press point.
    void PlotCanvas_Drag(QPoint pressPoint);
    bool _EditCopy_Action();
    bool _FilePrint_Action();
    void Event_EnableMenuItems();

    // Reads the month and year fields, sets the title and draws the graph.
    void Callit();
    void PrintGraph();

    // The last graph picture (null before the first) and its title.
    const QImage& Graphbuffer() const { return graphBuffer_; }
    const QString& theTitle() const { return title_; }
    MonthGraph::Today today() const { return today_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MoonGraph();
    void Layout();
    void CreateControls();
    void AddMenuHandlers();
    void Event_Open();
    void Event_Close();
    void Event_Resized();
    // Sets the year field when the text fits it; false when it does not.
    bool setYearText(const QString& text);
    // The eight labels of the curves' extremes, above and below the graph.
    QList<QLabel*> scaleLabels() const;

    QWidget* content_ = nullptr;
    QImage graphBuffer_;
    MonthGraph::DaySamples samples_;
    MonthGraph::Request request_;
    QString title_;
    MonthGraph::Today today_;
};
