/*
 * The Moon Graph window. Its controls are built from the kControls table and found again by name,
 * and any change to month, year or a legend box redraws the month graph through Callit. At most
 * one window is open: instance builds and opens it, openMoonGraph tracks it, closeEvent forgets it
 * and WA_DeleteOnClose deletes it. Callit reads the fields, has MonthGraph sample and draw, and
 * keeps the samples, the request and the picture. Copy, drag and print all use those kept values,
 * so printing redraws the same graph without sampling again. Opening restores the stored size, box
 * states and today's UTC date; closing writes size and box states back.
 */
#include "MoonGraph.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QDrag>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPrinter>

#include <algorithm>
#include <cstdint>

#include "ControlLookup.h"
#include "Dialogs.h"
#include "DragStart.h"
#include "Format.h"
#include "GlobalsModule.h"
#include "Guard.h"
#include "IntegerConversion.h"
#include "Menu.h"
#include "MenuBarHeight.h"
#include "MoonGraphLayout.h"
#include "MoonGraphWidgets.h"
#include "PrefsModule.h"
#include "PrintJob.h"
#include "Resources.h"
#include "Sound.h"
#include "TextColour.h"
#include "UtcClock.h"
#include "WindowGeometry.h"

namespace {

// The open window, if any. QPointer becomes null by itself when the window is deleted, and
// closeEvent clears it as the window closes.
QPointer<MoonGraph> openMoonGraph;

using namespace MoonGraphLayout;

// Checked on open and unchecked on close.
const QString kWindowMenuItem = QStringLiteral("WindowMoonGraph");

// The year arrows hold the year within these.
constexpr int kFirstArrowYear = 1904;
// Only the year arrows clamp to these; a typed year or a month arrow's wrap can go beyond them.
constexpr int kLastArrowYear = 2099;

// The graph stands this far (points) from the printable area's top-left.
constexpr double kPrintOffsetPoints = 10.0;
// Turns the printer's dots per inch into device units per point.
constexpr double kPointsPerInch = 72.0;

// The legend boxes and their stored states, in the order they are read and
// written.
struct StoredBox {
    const char* name;
    bool defaultOn;
};
// Read in Event_Open and written in Event_Close under the same names. The defaults match Request's
// defaults for the same series.
constexpr StoredBox kStoredBoxes[] = {
    {"TSkyBox", true}, {"DGRBox", true}, {"RangeBox", true}, {"DeclinationBox", false}, {"DotsBox", false},
};

// Text to a number through qx::readNumber, then to a whole int32.
int readWhole(const QLineEdit* field)
{
    return qx::toInt32(qx::readNumber(field->text()));
}

}  // namespace

// Builds the window on first use and opens it. Event_Open runs after the constructor, so every
// control it reads already exists.
MoonGraph* MoonGraph::instance()
{
    if (openMoonGraph.isNull()) {
        openMoonGraph = new MoonGraph;
        openMoonGraph->Event_Open();
    }
    return openMoonGraph.data();
}

MoonGraph* MoonGraph::openInstance()
{
    return openMoonGraph.data();
}

// Builds the window if needed, then shows it and brings it to the front.
void MoonGraph::showWindow()
{
    MoonGraph* window = instance();
    window->show();
    window->raise();
    window->activateWindow();
}

// Order matters: Layout creates content_, CreateControls places controls inside it, and menu
// handlers come last.
MoonGraph::MoonGraph()
{
    setAttribute(Qt::WA_DeleteOnClose);
    Layout();
    CreateControls();
    AddMenuHandlers();
}

// The window gets the menu bar's height on top of the layout size, so the content area itself is
// kLayoutSize.
void MoonGraph::Layout()
{
    Menu::instance().installOn(this);
    setWindowTitle(QStringLiteral("Moon Graph"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    content_ = new QWidget(this);
    content_->setObjectName(QStringLiteral("content"));
    setCentralWidget(content_);
    content_->setMinimumSize(kMinimumSize);
    content_->setMaximumSize(kMaximumSize);
    content_->resize(kLayoutSize);
    resize(kLayoutSize.width(), kLayoutSize.height() + qx::menuBarHeight(this));
    // Lets eventFilter see the content area's resizes and relay them to Event_Resized.
    content_->installEventFilter(this);
}

// A row with a parent name is placed in the widget of that name, found among content_'s children
// already built. A parent's row must therefore come before its children's rows. Geometry in the
// table is in content coordinates and is mapped into the container.
void MoonGraph::CreateControls()
{
    for (const qx::ControlRow& row : kControls) {
        QWidget* container = row.parent[0] == '\0'
                                 ? content_
                                 : content_->findChild<QWidget*>(QString::fromLatin1(row.parent));
        const QString name = QString::fromLatin1(row.name);
        QWidget* widget = nullptr;
        switch (row.kind) {
        case qx::ControlKind::Arrows:
            widget = new UpDownArrows(container);
            break;
        case qx::ControlKind::Picture:
            widget = new PictureCanvas(container);
            break;
        case qx::ControlKind::Custom: {
            QColor colour;
            // An oval whose name is not in kOvalColours keeps a default QColor.
            for (const NamedColour& oval : kOvalColours) {
                if (name == QLatin1String(oval.name)) {
                    colour = QColor::fromRgb(oval.rgb);
                }
            }
            widget = new LegendOval(colour, container);
            break;
        }
        default:
            // Built, named and placed by buildControl, so the naming and geometry below are
            // skipped.
            qx::buildControl(row, container, content_);
            continue;
        }
        widget->setObjectName(name);
        widget->setGeometry(QRect(container->mapFrom(content_, QPoint(row.left, row.top)), QSize(row.width, row.height)));
    }
    // The legend's Sun icon, shown only when the resource exists.
    if (const QImage* sun = Resources::Sun()) {
        Canvas1()->setPicture(*sun);  // the legend's Sun
    }
    for (const NamedColour& coloured : kTextColours) {
        qx::setTextColour(qx::controlNamed<QWidget>(this, coloured.name), QColor::fromRgb(coloured.rgb));
    }
    qx::setTextColour(YearField(), Qt::black);
    qx::setTextColour(MonthField(), Qt::black);
    qx::setKeyboardOrder(this, kControls);
    qx::nameControls(this, kControls);

    // Every handler runs inside qx::guarded, as do the arrow and mouse handlers below.
    const auto redraw = [this] { qx::guarded([this] { Callit(); }); };
    connect(DotsBox(), &QCheckBox::toggled, this, redraw);
    connect(MonthArrows(), &UpDownArrows::up, this, [this] { qx::guarded([this] { MonthArrows_Up(); }); });
    connect(MonthArrows(), &UpDownArrows::down, this, [this] { qx::guarded([this] { MonthArrows_Down(); }); });
    connect(YearArrows(), &UpDownArrows::up, this, [this] { qx::guarded([this] { YearArrows_Up(); }); });
    connect(YearArrows(), &UpDownArrows::down, this, [this] { qx::guarded([this] { YearArrows_Down(); }); });
    connect(YearField(), &QLineEdit::textChanged, this, redraw);
    connect(TSkyBox(), &QCheckBox::toggled, this, redraw);
    connect(DGRBox(), &QCheckBox::toggled, this, redraw);
    connect(RangeBox(), &QCheckBox::toggled, this, redraw);
    connect(DeclinationBox(), &QCheckBox::toggled, this, redraw);
    connect(MonthField(), &QLineEdit::textChanged, this, redraw);
    connect(PlotCanvas(), &PictureCanvas::mouseLeft, this, [this] { qx::guarded([this] { PlotCanvas_MouseExit(); }); });
    connect(PlotCanvas(), &PictureCanvas::mouseEntered, this,
            [this] { qx::guarded([this] { PlotCanvas_MouseEnter(); }); });
    // A press anywhere on the graph drags the picture, by the program's one
    // drag-start rule (the drag runs once the pointer has moved off the press).
    qx::DragSource::Handlers drags;
    // Every press on the graph is taken as a drag only.
    drags.takes = [](const QMouseEvent&) { return qx::DragSource::Press::DragOnly; };
    drags.drag = [this](QPoint pressPoint) { PlotCanvas_Drag(pressPoint); };
    qx::DragSource::install(PlotCanvas(), std::move(drags));
}

void MoonGraph::AddMenuHandlers()
{
    Menu::addCommandHandler(this, QStringLiteral("EditCopy"), [this] { return _EditCopy_Action(); });
    Menu::addCommandHandler(this, QStringLiteral("FilePrint"), [this] { return _FilePrint_Action(); });
    Menu::setEnableMenuItemsHandler(this, [this] { Event_EnableMenuItems(); });
}

bool MoonGraph::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == content_ && event->type() == QEvent::Resize) {
        qx::guarded([this] { Event_Resized(); });
    }
    return QMainWindow::eventFilter(watched, event);
}

// Each accessor looks the control up by object name on every call.
QGroupBox* MoonGraph::GroupBox2() const { return qx::controlNamed<QGroupBox>(this, "GroupBox2"); }
QCheckBox* MoonGraph::DotsBox() const { return qx::controlNamed<QCheckBox>(this, "DotsBox"); }
QGroupBox* MoonGraph::GroupBox1() const { return qx::controlNamed<QGroupBox>(this, "GroupBox1"); }
UpDownArrows* MoonGraph::MonthArrows() const { return qx::controlNamed<UpDownArrows>(this, "MonthArrows"); }
UpDownArrows* MoonGraph::YearArrows() const { return qx::controlNamed<UpDownArrows>(this, "YearArrows"); }
QLineEdit* MoonGraph::YearField() const { return qx::controlNamed<QLineEdit>(this, "YearField"); }
QLabel* MoonGraph::StaticText2() const { return qx::controlNamed<QLabel>(this, "StaticText2"); }
QLabel* MoonGraph::StaticText5() const { return qx::controlNamed<QLabel>(this, "StaticText5"); }
QCheckBox* MoonGraph::TSkyBox() const { return qx::controlNamed<QCheckBox>(this, "TSkyBox"); }
QCheckBox* MoonGraph::DGRBox() const { return qx::controlNamed<QCheckBox>(this, "DGRBox"); }
QCheckBox* MoonGraph::RangeBox() const { return qx::controlNamed<QCheckBox>(this, "RangeBox"); }
QCheckBox* MoonGraph::DeclinationBox() const { return qx::controlNamed<QCheckBox>(this, "DeclinationBox"); }
LegendOval* MoonGraph::Oval1() const { return qx::controlNamed<LegendOval>(this, "Oval1"); }
LegendOval* MoonGraph::Oval2() const { return qx::controlNamed<LegendOval>(this, "Oval2"); }
LegendOval* MoonGraph::Oval3() const { return qx::controlNamed<LegendOval>(this, "Oval3"); }
LegendOval* MoonGraph::Oval4() const { return qx::controlNamed<LegendOval>(this, "Oval4"); }
PictureCanvas* MoonGraph::Canvas1() const { return qx::controlNamed<PictureCanvas>(this, "Canvas1"); }
QLabel* MoonGraph::StaticText1() const { return qx::controlNamed<QLabel>(this, "StaticText1"); }
QLabel* MoonGraph::StaticText3() const { return qx::controlNamed<QLabel>(this, "StaticText3"); }
QLineEdit* MoonGraph::MonthField() const { return qx::controlNamed<QLineEdit>(this, "MonthField"); }
PictureCanvas* MoonGraph::PlotCanvas() const { return qx::controlNamed<PictureCanvas>(this, "PlotCanvas"); }
QLabel* MoonGraph::DGRMaxtext() const { return qx::controlNamed<QLabel>(this, "DGRMaxtext"); }
QLabel* MoonGraph::DGRMinText() const { return qx::controlNamed<QLabel>(this, "DGRMinText"); }
QLabel* MoonGraph::TSkyMaxtext() const { return qx::controlNamed<QLabel>(this, "TSkyMaxtext"); }
QLabel* MoonGraph::TSkyMintext() const { return qx::controlNamed<QLabel>(this, "TSkyMintext"); }
QLabel* MoonGraph::DecMaxText() const { return qx::controlNamed<QLabel>(this, "DecMaxText"); }
QLabel* MoonGraph::DecMinText() const { return qx::controlNamed<QLabel>(this, "DecMinText"); }
QLabel* MoonGraph::RangeMaxText() const { return qx::controlNamed<QLabel>(this, "RangeMaxText"); }
QLabel* MoonGraph::RangeMinText() const { return qx::controlNamed<QLabel>(this, "RangeMinText"); }

// Samples the month again on every call, at the canvas's current size. The title shows the year as
// typed, not the number read from it.
void MoonGraph::Callit()
{
    MonthGraph::Request request;
    request.month = readWhole(MonthField());
    request.year = readWhole(YearField());
    request.bandMHz = GlobalsModule::gBand;
    title_ = MonthGraph::title(request.month, YearField()->text(), request.bandMHz);
    request.title = title_;
    request.canvas = PlotCanvas()->size();
    request.dots = DotsBox()->isChecked();
    request.declination = DeclinationBox()->isChecked();
    request.degradation = DGRBox()->isChecked();
    request.distance = RangeBox()->isChecked();
    request.skyTemperature = TSkyBox()->isChecked();
    request.today = today_;
    request.sun = Resources::Sun();
    // The samples and options stay for printing the same graph.
    samples_ = MonthGraph::sampleMonth(request.month, request.year, request.bandMHz, GlobalsModule::gBeamwidth);
    // Kept so PrintGraph draws the same graph from the same samples and options.
    request_ = request;
    const MonthGraph::Graph graph = MonthGraph::draw(samples_, request_);
    // Stays null when the canvas is empty, which copy, drag and print then treat as no picture.
    graphBuffer_ = graph.picture;
    DecMaxText()->setText(graph.labels.decMax);
    DecMinText()->setText(graph.labels.decMin);
    DGRMaxtext()->setText(graph.labels.dgrMax);
    DGRMinText()->setText(graph.labels.dgrMin);
    RangeMaxText()->setText(graph.labels.rangeMax);
    RangeMinText()->setText(graph.labels.rangeMin);
    TSkyMaxtext()->setText(graph.labels.tskyMax);
    TSkyMintext()->setText(graph.labels.tskyMin);
    PlotCanvas()->setPicture(graphBuffer_);
}

// Refuses text longer than the field's maxLength, returning false and leaving both fields
// unchanged.
bool MoonGraph::setYearText(const QString& text)
{
    QLineEdit* year = YearField();
    if (text.size() > year->maxLength()) {
        return false;  // the field would cut it to another year
    }
    year->setText(text);
    return true;
}

// Widened to 64 bits so adding 1 cannot overflow. Example: month 12 of 2024 writes year 2025
// first, then month 1. Each setText redraws through textChanged, so 12/2025 is briefly drawn
// before 1/2025.
void MoonGraph::MonthArrows_Up()
{
    std::int64_t month = static_cast<std::int64_t>(readWhole(MonthField())) + 1;
    if (month > 12) {
        if (!setYearText(qx::numberToText(qx::readNumber(YearField()->text()) + 1.0))) {
            return;
        }
        month = 1;
    }
    MonthField()->setText(QString::number(month));
    MonthField()->update();
}

void MoonGraph::MonthArrows_Down()
{
    // Month 1 of 2024 becomes month 12 of 2023; the year is written first, as in MonthArrows_Up.
    std::int64_t month = static_cast<std::int64_t>(readWhole(MonthField())) - 1;
    if (month < 1) {
        if (!setYearText(qx::numberToText(qx::readNumber(YearField()->text()) - 1.0))) {
            return;
        }
        month = 12;
    }
    MonthField()->setText(QString::number(month));
    MonthField()->update();
}

void MoonGraph::YearArrows_Up()
{
    // Clamped to 2099, so a year typed past it drops to 2099 on the first press.
    const std::int64_t year = std::min<std::int64_t>(static_cast<std::int64_t>(readWhole(YearField())) + 1, kLastArrowYear);
    YearField()->setText(QString::number(year));
    YearField()->update();
}

void MoonGraph::YearArrows_Down()
{
    // Clamped to 1904, so a typed year below it rises to 1904.
    const std::int64_t year = std::max<std::int64_t>(static_cast<std::int64_t>(readWhole(YearField())) - 1, kFirstArrowYear);
    YearField()->setText(QString::number(year));
    YearField()->update();
}

void MoonGraph::PlotCanvas_MouseEnter()
{
    // The hand cursor is set only when that resource exists.
    if (const QCursor* hand = Resources::hand()) {
        setCursor(*hand);
    }
}

void MoonGraph::PlotCanvas_MouseExit()
{
    setCursor(Qt::ArrowCursor);
}

// A new QMimeData carrying the picture; the QDrag it is given to owns it.
QMimeData* MoonGraph::dragData(const QImage& picture)
{
    auto* data = new QMimeData;
    data->setImageData(picture);
    return data;
}

// No drag without a picture. The hot spot at the press point keeps the dragged image under the
// pointer where it was grabbed, and exec waits until the drop ends.
void MoonGraph::PlotCanvas_Drag(QPoint pressPoint)
{
    if (graphBuffer_.isNull()) {
        return;
    }
    auto* drag = new QDrag(this);
    drag->setMimeData(dragData(graphBuffer_));
    drag->setPixmap(QPixmap::fromImage(graphBuffer_));
    drag->setHotSpot(pressPoint);
    if (const QCursor* grab = Resources::Grab()) {
        const QPixmap cursorPicture = grab->pixmap();
        if (!cursorPicture.isNull()) {
            drag->setDragCursor(cursorPicture, Qt::CopyAction);
            drag->setDragCursor(cursorPicture, Qt::MoveAction);
        }
    }
    drag->exec(Qt::CopyAction);
}

// A null picture shows a message instead of clearing the clipboard.
void MoonGraph::copyPicture(const QImage& picture)
{
    if (picture.isNull()) {
        qx::showMessageBox(QStringLiteral("No picture is available!"));
        return;
    }
    QApplication::clipboard()->setImage(picture);
}

bool MoonGraph::_EditCopy_Action()
{
    copyPicture(graphBuffer_);
    return false;
}

bool MoonGraph::_FilePrint_Action()
{
    PrintGraph();
    return false;
}

// Never scales up, and the max keeps a page smaller than the offset at 0. Example: a 700 x 500
// picture on 560 x 730 points has room 550 x 720. The scale is min(1, 0.786, 1.44) = 0.786,
// placing 550 x 393 at (10, 10).
QRectF MoonGraph::printPlace(QSize picture, QSizeF printableSizePoints)
{
    const double roomWidth = printableSizePoints.width() - kPrintOffsetPoints;
    const double roomHeight = printableSizePoints.height() - kPrintOffsetPoints;
    double scale = 1.0;
    if (picture.width() > 0 && picture.height() > 0) {
        scale = std::min({1.0, roomWidth / picture.width(), roomHeight / picture.height()});
        scale = std::max(scale, 0.0);
    }
    return QRectF(kPrintOffsetPoints, kPrintOffsetPoints, picture.width() * scale, picture.height() * scale);
}

void MoonGraph::PrintGraph()
{
    // A null printer means the user cancelled the dialog.
    std::unique_ptr<QPrinter> printer = qx::choosePrinter(GlobalsModule::gPrinterSettings);
    if (!printer) {
        qx::showMessageBox(QStringLiteral("Print aborted by user"));
        return;
    }
    qx::PrintJob job(*printer);
    QPainter painter;
    if (!job.begin(painter)) {
        qx::Sound::beep();
        qx::showMessageBox(job.notStartedReason());
        return;
    }
    if (!graphBuffer_.isNull()) {
        // The graph with its scale labels above and below it, placed as the
        // window shows them, in the window's pixels.
        const QRect graphArea = PlotCanvas()->geometry();
        // The picture, joined with every scale label's box in the canvas's own coordinates. Labels
        // above the canvas give the joined box a negative top.
        QRect printed(QPoint(0, 0), graphBuffer_.size());
        for (QLabel* label : scaleLabels()) {
            printed |= label->geometry().translated(-graphArea.topLeft());
        }
        const QRectF place = printPlace(printed.size(), printer->pageLayout().paintRectPoints().size());
        // Drawn anew at the printer's resolution: lines and text, not a picture.
        const double devicePerPoint = printer->resolution() / kPointsPerInch;
        // place is in points; the factor turns points into device units. At 600 dots per inch one
        // point is 8.33 units.
        const double scale = place.width() / printed.width() * devicePerPoint;
        painter.translate(place.topLeft() * devicePerPoint);
        painter.scale(scale, scale);
        // Moves the joined box's top-left, which may lie above the graph, to the page position.
        painter.translate(-printed.topLeft());
        painter.save();
        // Clips the graph to its own area while drawing it; restore lifts the clip before the
        // labels are drawn outside it.
        painter.setClipRect(QRect(QPoint(0, 0), graphBuffer_.size()));
        MonthGraph::draw(samples_, request_, &painter);
        painter.restore();
        for (QLabel* label : scaleLabels()) {
            painter.setPen(qx::textColour(label));
            painter.setFont(label->font());
            painter.drawText(label->geometry().translated(-graphArea.topLeft()), int(label->alignment()),
                             label->text());
        }
    }
    // A failure to finish the job beeps and shows its reason.
    if (const std::optional<QString> failure = job.finish(painter)) {
        qx::Sound::beep();
        qx::showMessageBox(*failure);
    }
}

QList<QLabel*> MoonGraph::scaleLabels() const
{
    return {DGRMaxtext(), DecMaxText(), RangeMaxText(), TSkyMaxtext(),
            DGRMinText(), DecMinText(), RangeMinText(), TSkyMintext()};
}

// Both items stay enabled; copyPicture reports a missing picture itself.
void MoonGraph::Event_EnableMenuItems()
{
    Menu::instance().itemNamed(QStringLiteral("EditCopy")).setEnabled(true);
    Menu::instance().itemNamed(QStringLiteral("FilePrint")).setEnabled(true);
}

// Controls are placed for the new size first, so Callit draws for the canvas's new size.
void MoonGraph::Event_Resized()
{
    qx::placeControls(content_, kControls, kLayoutSize);
    Callit();
}

void MoonGraph::Event_Open()
{
    Menu::instance().itemNamed(kWindowMenuItem).setChecked(true);
    GlobalsModule::gMoonGraphOpen = true;

    const WindowGeometry::Keys& keys = WindowGeometry::kMoonGraph;
    const QPoint topLeft = WindowGeometry::storedTopLeft(keys);
    const int storedWidth = PrefsModule::GetIntegerValue(QString::fromLatin1(keys.widthKey), keys.width, false);
    const int storedHeight = PrefsModule::GetIntegerValue(QString::fromLatin1(keys.heightKey), keys.height, false);
    // The stored size is clamped to the window's minimum and maximum.
    const int width = std::clamp(storedWidth, kMinimumSize.width(), kMaximumSize.width());
    const int height = std::clamp(storedHeight, kMinimumSize.height(), kMaximumSize.height());

    for (const StoredBox& box : kStoredBoxes) {
        qx::controlNamed<QCheckBox>(this, box.name)
            ->setChecked(PrefsModule::GetBooleanValue(QString::fromLatin1(box.name), box.defaultOn, false));
    }

    // Today's date is taken in UTC, matching the samples' UTC hours; draw marks this day in
    // today's colour.
    const QDate date = qx::UtcClock::now().date();
    today_ = {date.year(), date.month(), date.day()};

    // The content area takes its size now, so the graph is drawn for it
    // before the window is first shown.
    setGeometry(topLeft.x(), topLeft.y(), width, height + qx::menuBarHeight(this));
    content_->resize(width, height);
    qx::placeControls(content_, kControls, kLayoutSize);

    // setText redraws only when the text changes, so the Callit below draws even when neither
    // field changed.
    MonthField()->setText(QString::number(today_.month));
    YearField()->setText(QString::number(today_.year));
    Callit();
}

void MoonGraph::Event_Close()
{
    // Scoped to the whole close, so the settings below reach the file in one rewrite.
    PrefsModule::OneRewrite closingSettings;  // what the close stores reaches the file in one rewrite
    Menu::instance().itemNamed(kWindowMenuItem).setChecked(false);
    GlobalsModule::gMoonGraphOpen = false;

    // The geometry of the window as it stands when neither minimised nor
    // maximised.
    const bool restored = (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) == 0;
    const QRect frame = restored ? geometry() : normalGeometry();
    const int width = std::max(frame.width(), kMinimumSize.width());
    // Only the content height is stored, without the menu bar, and never below the minimum.
    const int height = std::max(frame.height() - qx::menuBarHeight(this), kMinimumSize.height());
    const WindowGeometry::Keys& keys = WindowGeometry::kMoonGraph;
    // Width and height are stored only when storeTopLeft stored the position.
    if (WindowGeometry::storeTopLeft(keys, frame)) {
        PrefsModule::SetIntegerValue(QString::fromLatin1(keys.widthKey), width, false);
        PrefsModule::SetIntegerValue(QString::fromLatin1(keys.heightKey), height, false);
    }
    for (const StoredBox& box : kStoredBoxes) {
        PrefsModule::SetBooleanValue(QString::fromLatin1(box.name),
                                     qx::controlNamed<QCheckBox>(this, box.name)->isChecked(), false);
    }
}

// The settings are stored before the window goes. Clearing openMoonGraph makes the next instance()
// build a fresh window, while WA_DeleteOnClose deletes this one.
void MoonGraph::closeEvent(QCloseEvent* event)
{
    qx::guarded([this] { Event_Close(); });
    event->accept();
    if (openMoonGraph == this) {
        openMoonGraph.clear();  // discarded: the next use builds a fresh window
    }
}
