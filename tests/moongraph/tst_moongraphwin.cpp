// The Moon Graph window driven as a user drives it: opening and closing
// with the stored geometry and boxes, its texts and size limits, the menu
// commands Copy and Print (to a real PDF file), the drag data and the
// cursors. (The month and year fields are tst_moongraphfields.cpp.)
#include <QtTest>

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPrinter>
#include <QStyle>
#include <QTemporaryDir>

#include "AppHooks.h"
#include "ClippedTexts.h"
#include "Dialogs.h"
#include "Folders.h"
#include "OwnTimers.h"
#include "GlobalsModule.h"
#include "Menu.h"
#include "MoonGraphDriver.h"
#include "MoonGraph.h"
#include "MoonGraphHooks.h"
#include "MoonGraphLayout.h"
#include "MoonGraphWidgets.h"
#include "PdfReadBack.h"
#include "PlainUserRights.h"
#include "SmallFileSystem.h"
#include "Sound.h"
#include "PrefsModule.h"
#include "Resources.h"
#include "TestEnvironment.h"
#include "UtcClock.h"

namespace G = GlobalsModule;
using namespace moongraphtest;

namespace {

int storedInt(const char* key)
{
    return PrefsModule::GetIntegerValue(QString::fromLatin1(key), -12345, false);
}

// Where a failing print goes.
enum class Place { MissingFolder, ReadOnlyFolder, FullDisk };

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool storedBool(const char* key, bool fallback)
{
    return PrefsModule::GetBooleanValue(QString::fromLatin1(key), fallback, false);
}

}  // namespace

class MoonGraphWinTest : public QObject, protected Fixture {
    Q_OBJECT
private:
    // File > Print, the print dialog answering with a PDF file at path.
    static void printTo(MoonGraph* w, const QString& path, qx::DialogTestDouble& dialogs)
    {
        dialogs.queuePrintAnswer(path);
        Menu::instance().doCommand("FilePrint", w);
    }

private slots:
    void init() { setUpFixture(); }
    void cleanup() { tearDownFixture(); }

    // First opening with nothing stored: default place and size, today's
    // month, the default boxes, and the store then holds the nine keys.
    void firstOpening()
    {
        MoonGraph* w = MoonGraph::instance();
        QVERIFY(!w->isVisible());  // built hidden
        QCOMPARE(QString::fromLatin1(w->metaObject()->className()), QStringLiteral("MoonGraph"));
        QVERIFY(G::gMoonGraphOpen);
        QVERIFY(Menu::instance().itemNamed("WindowMoonGraph").isChecked());
        MoonGraph::showWindow();
        QCOMPARE(w->windowTitle(), QStringLiteral("Moon Graph"));
        QCOMPARE(w->geometry().topLeft(), QPoint(10, 50));
        QCOMPARE(content(w)->size(), QSize(630, 300));
        QCOMPARE(w->MonthField()->text(), QStringLiteral("3"));
        QCOMPARE(w->YearField()->text(), QStringLiteral("2025"));
        QCOMPARE(w->theTitle(), QStringLiteral("March 2025 144MHz"));
        QVERIFY(w->TSkyBox()->isChecked());
        QVERIFY(w->DGRBox()->isChecked());
        QVERIFY(w->RangeBox()->isChecked());
        QVERIFY(!w->DeclinationBox()->isChecked());
        QVERIFY(!w->DotsBox()->isChecked());
        QCOMPARE(w->Graphbuffer().size(), QSize(412, 240));
        QCOMPARE(w->RangeMaxText()->text(), QStringLiteral("405737km"));
        QCOMPARE(w->DecMaxText()->text(), QString());
        QCOMPARE(storedInt("MoonGraphtop"), 50);
        QCOMPARE(storedInt("MoonGraphleft"), 10);
        QCOMPARE(storedInt("MoonGraphwidth"), 630);
        QCOMPARE(storedInt("MoonGraphheight"), 300);
        QCOMPARE(storedBool("TSkyBox", false), true);
        QCOMPARE(storedBool("DGRBox", false), true);
        QCOMPARE(storedBool("RangeBox", false), true);
        QCOMPARE(storedBool("DeclinationBox", true), false);
        QCOMPARE(storedBool("DotsBox", true), false);
        w->close();
        QVERIFY(!G::gMoonGraphOpen);
        QVERIFY(!Menu::instance().itemNamed("WindowMoonGraph").isChecked());
    }

    void geometryKept_data()
    {
        QTest::addColumn<int>("top");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QSize>("reopened");
        // A window reopens exactly as it was closed; one closed with its top
        // at 0 leaves the stored geometry alone.
        QTest::newRow("800 x 400 at top 60") << 60 << QSize(800, 400) << true << QSize(800, 400);
        QTest::newRow("630 x 300 at top 60") << 60 << QSize(630, 300) << true << QSize(630, 300);
        QTest::newRow("top 0: not stored") << 0 << QSize(800, 400) << false << QSize(630, 300);
    }
    void geometryKept()
    {
        QFETCH(int, top);
        QFETCH(QSize, size);
        QFETCH(bool, stored);
        QFETCH(QSize, reopened);
        MoonGraph* w = openGraph();
        resizeContent(w, size);
        w->setGeometry(30, top, w->width(), w->height());
        QCOMPARE(w->geometry().top(), top);
        w->DeclinationBox()->setChecked(true);
        w->TSkyBox()->setChecked(false);
        w->close();
        QCOMPARE(storedInt("MoonGraphtop"), stored ? top : 50);
        QCOMPARE(storedInt("MoonGraphwidth"), stored ? size.width() : 630);
        QCOMPARE(storedInt("MoonGraphheight"), stored ? size.height() : 300);
        QCOMPARE(storedBool("DeclinationBox", false), true);
        QCOMPARE(storedBool("TSkyBox", true), false);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        w = openGraph();
        QCOMPARE(content(w)->size(), reopened);
        QCOMPARE(w->Graphbuffer().size(), reopened - QSize(630 - 412, 300 - 240));
        QVERIFY(w->DeclinationBox()->isChecked());
        QVERIFY(!w->TSkyBox()->isChecked());
        QCOMPARE(w->TSkyMaxtext()->text(), QStringLiteral("3°K"));
        QCOMPARE(w->DecMaxText()->text(), QStringLiteral("28.69°"));
    }

    // At its opening size, on a 31-day month (March 2025, today's), every
    // text reads whole, the scale labels of the lowest band (the largest sky
    // temperatures) too, and the day numbers of the graph stand apart.
    void textsReadWhole_data()
    {
        QTest::addColumn<int>("band");
        QTest::newRow("144 MHz") << 144;
        QTest::newRow("50 MHz: five-digit sky temperatures") << 50;
    }
    void textsReadWhole()
    {
        QFETCH(int, band);
        G::gBand = band;
        MoonGraph* w = openGraph();
        QVERIFY(w != nullptr);
        QCOMPARE(content(w)->size(), QSize(630, 300));
        QCOMPARE(w->theTitle(), QStringLiteral("March 2025 %1MHz").arg(band));
        const QStringList clipped = qxtest::clippedTexts(w);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1Char('\n'))));
        const std::vector<MonthGraph::DayLabel> days = MonthGraph::dayLabels(31, w->Graphbuffer().size());
        QCOMPARE(int(days.size()), 31);
        for (std::size_t i = 0; i + 1 < days.size(); ++i) {
            QVERIFY(days[i].box.right() + MonthGraph::kDayNumberGap < days[i + 1].box.left());
        }
    }

    // The examples of an enlargement by 100 x 50, the limits of the size,
    // the field lengths and the focus of the arrows.
    void resizeAndLimits()
    {
        MoonGraph* w = openGraph();
        resizeContent(w, QSize(730, 350));
        QCOMPARE(placeOf(w, "PlotCanvas"), QRect(49, 24, 512, 290));
        QCOMPARE(w->Graphbuffer().size(), QSize(512, 290));
        QCOMPARE(placeOf(w, "GroupBox1").topLeft(), QPoint(590, 14));
        QCOMPARE(placeOf(w, "TSkyMaxtext").topLeft(), QPoint(505, 4));
        QCOMPARE(placeOf(w, "DGRMinText").topLeft(), QPoint(49, 317));
        QCOMPARE(placeOf(w, "RangeMinText").topLeft(), QPoint(430, 317));
        QCOMPARE(placeOf(w, "DGRMaxtext").topLeft(), QPoint(53, 4));
        resizeContent(w, QSize(100, 100));
        QCOMPARE(content(w)->size(), QSize(630, 300));
        resizeContent(w, QSize(7000, 4000));
        QCOMPARE(content(w)->size(), QSize(6300, 3000));
        QCOMPARE(w->Graphbuffer().size(), QSize(6300 - 218, 3000 - 60));
        QCOMPARE(w->YearField()->maxLength(), 4);
        QCOMPARE(w->MonthField()->maxLength(), 2);
        QCOMPARE(w->MonthArrows()->focusPolicy(), Qt::NoFocus);
        QCOMPARE(w->YearArrows()->focusPolicy(), Qt::NoFocus);
        QCOMPARE(w->PlotCanvas()->focusPolicy(), Qt::NoFocus);
    }

    // Colours of the legend and the labels.
    void legendColours()
    {
        MoonGraph* w = openGraph();
        QCOMPARE(w->Oval2()->colour(), QColor(0xED, 0x18, 0x1E));
        QCOMPARE(w->Oval1()->colour(), QColor(0xFF, 0x00, 0xFF));
        QCOMPARE(w->Oval3()->colour(), QColor(0x33, 0x36, 0xFF));
        QCOMPARE(w->Oval4()->colour(), QColor(0x00, 0x80, 0x00));
        QCOMPARE(w->TSkyMaxtext()->palette().color(QPalette::WindowText), QColor(0xFF, 0x00, 0x00));
        QCOMPARE(w->DecMinText()->palette().color(QPalette::WindowText), QColor(0x00, 0x80, 0x00));
        QCOMPARE(w->StaticText3()->palette().color(QPalette::WindowText), QColor(0x33, 0x36, 0xFF));
        QVERIFY(w->StaticText3()->font().bold());
        QVERIFY(!w->Canvas1()->picture().isNull());  // the Sun
    }

    // Today is taken when the window opens: a window kept open past
    // midnight keeps its red day, a new one moves it.
    void todayFixedAtOpening()
    {
        MoonGraph* w = openGraph();
        QCOMPARE(w->today().day, 15);
        qx::UtcClock::setForTesting([] { return kToday.addDays(1); });
        w->MonthArrows_Up();
        w->MonthArrows_Down();
        QCOMPARE(w->today().day, 15);
        closeGraph();
        w = openGraph();
        QCOMPARE(w->today().day, 16);
    }

    // A box clicked redraws at once; above 1000 MHz no sky temperature.
    void boxesRedraw()
    {
        G::gBand = 1296;
        MoonGraph* w = openGraph();
        QCOMPARE(w->TSkyMaxtext()->text(), QStringLiteral("3°K"));
        QCOMPARE(w->TSkyMintext()->text(), QStringLiteral("3°K"));
        QCOMPARE(w->theTitle(), QStringLiteral("March 2025 1296MHz"));
        QTest::mouseClick(w->DeclinationBox(), Qt::LeftButton, {}, QPoint(5, w->DeclinationBox()->height() / 2));
        QVERIFY(w->DeclinationBox()->isChecked());
        QCOMPARE(w->DecMinText()->text(), QStringLiteral("-28.69°"));
        w->RangeBox()->setChecked(false);
        QCOMPARE(w->RangeMaxText()->text(), QString());
    }

    // Copy and Print are enabled whenever the window is in front; Copy puts
    // the graph on the clipboard; with no picture it says so.
    void copy()
    {
        MoonGraph* w = openGraph();
        Menu::instance().updateMenuItems(w);
        QVERIFY(Menu::instance().itemNamed("EditCopy").isEnabled());
        QVERIFY(Menu::instance().itemNamed("FilePrint").isEnabled());
        QApplication::clipboard()->clear();
        QVERIFY(Menu::instance().doCommand("EditCopy", w) == false);
        QCOMPARE(QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), w->Graphbuffer());

        qx::DialogTestDouble dialogs;
        QApplication::clipboard()->setText("kept");
        MoonGraph::copyPicture(QImage());
        QCOMPARE(dialogs.messages(), QStringList{"No picture is available!"});
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("kept"));
    }

    // A drag carries the graph picture; the pointer over the graph is the
    // hand, outside the arrow.
    void dragAndCursors()
    {
        MoonGraph* w = openGraph();
        std::unique_ptr<QMimeData> data(MoonGraph::dragData(w->Graphbuffer()));
        QVERIFY(data->hasImage());
        QCOMPARE(qvariant_cast<QImage>(data->imageData()), w->Graphbuffer());
        w->PlotCanvas_MouseEnter();
        QCOMPARE(w->cursor().shape(), Qt::BitmapCursor);
        QCOMPARE(w->cursor().hotSpot(), Resources::hand()->hotSpot());
        w->PlotCanvas_MouseExit();
        QCOMPARE(w->cursor().shape(), Qt::ArrowCursor);
    }

    void printPlace_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSizeF>("printable");
        QTest::addColumn<QRectF>("place");
        // Points: one pixel each, at 10, 10; scaled down, aspect kept, only
        // when larger than the printable area less 10.
        QTest::newRow("fits: own size") << QSize(412, 240) << QSizeF(555, 802) << QRectF(10, 10, 412, 240);
        QTest::newRow("exactly fits") << QSize(545, 200) << QSizeF(555, 802) << QRectF(10, 10, 545, 200);
        QTest::newRow("too wide: halved") << QSize(1090, 400) << QSizeF(555, 802) << QRectF(10, 10, 545, 200);
        QTest::newRow("too high: a quarter") << QSize(400, 3168) << QSizeF(555, 802) << QRectF(10, 10, 100, 792);
    }
    void printPlace()
    {
        QFETCH(QSize, picture);
        QFETCH(QSizeF, printable);
        QFETCH(QRectF, place);
        const QRectF got = MoonGraph::printPlace(picture, printable);
        QCOMPARE(got.topLeft(), place.topLeft());
        QVERIFY(qAbs(got.width() - place.width()) < 1e-9);
        QVERIFY(qAbs(got.height() - place.height()) < 1e-9);
    }

    void print_data()
    {
        QTest::addColumn<QPageLayout::Orientation>("orientation");
        QTest::addColumn<QSize>("canvas");
        QTest::addColumn<double>("scale");
        // A4 with 20-point margins: 555 x 802 points printable upright,
        // 802 x 555 turned. The default 412 x 240 graph prints at its size;
        // a 1900 x 1000 one is scaled to the 792 points left of the width.
        QTest::newRow("A4 upright, default graph") << QPageLayout::Portrait << QSize(412, 240) << 1.0;
        QTest::newRow("A4 turned, large graph") << QPageLayout::Landscape << QSize(1900, 1000) << 792.0 / 1900.0;
    }
    // File > Print through the print dialog: one page of a real PDF file,
    // the graph's frame where it belongs.
    void print()
    {
        QFETCH(QPageLayout::Orientation, orientation);
        QFETCH(QSize, canvas);
        QFETCH(double, scale);
        G::gPrinterSettings =
            QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF(20, 20, 20, 20), QPageLayout::Point);
        MoonGraph* w = openGraph();
        resizeContent(w, canvas + QSize(218, 60));
        QCOMPARE(w->Graphbuffer().size(), canvas);
        const QString pdf = root_->filePath("graph.pdf");
        qx::DialogTestDouble dialogs;
        printTo(w, pdf, dialogs);
        QCOMPARE(dialogs.messages(), QStringList());
        QCOMPARE(dialogs.printRequests().size(), 1);
        QVERIFY(dialogs.printRequests().constFirst().pageLayout.has_value());
        QCOMPARE(dialogs.printRequests().constFirst().pageLayout->orientation(), orientation);
        const qxtest::PdfInfo info = qxtest::readPdfInfo(pdf);
        QVERIFY(info.read);
        QCOMPARE(info.pages, 1);
        // At 144 dpi two pixels are one point. The printout starts at 30,
        // 30 points (margin and offset) with the scale labels, which stand
        // 20 pixels above the graph as in the window; the graph's black
        // frame lies below them over the scaled size.
        const QImage page = qxtest::renderPdfPage(pdf, 1, 144);
        QVERIFY(!page.isNull());
        QRect ink;
        for (int y = 0; y < page.height(); ++y) {
            for (int x = 0; x < page.width(); ++x) {
                const QRgb p = page.pixel(x, y);
                if (qMax(qRed(p), qMax(qGreen(p), qBlue(p))) < 100) {
                    ink |= QRect(x, y, 1, 1);
                }
            }
        }
        constexpr double kPixelsPerPoint = 2.0;
        constexpr int kPixelTolerance = 2;
        constexpr double kLabelsAbove = 20.0;
        const QRectF expected(30 * kPixelsPerPoint, (30 + kLabelsAbove * scale) * kPixelsPerPoint,
                              canvas.width() * scale * kPixelsPerPoint, canvas.height() * scale * kPixelsPerPoint);
        QVERIFY2(qAbs(ink.left() - expected.left()) <= kPixelTolerance, qPrintable(QString::number(ink.left())));
        QVERIFY2(qAbs(ink.top() - expected.top()) <= kPixelTolerance, qPrintable(QString::number(ink.top())));
        QVERIFY2(qAbs(ink.right() + 1 - expected.right()) <= kPixelTolerance,
                 qPrintable(QString::number(ink.right())));
        QVERIFY2(qAbs(ink.bottom() + 1 - expected.bottom()) <= kPixelTolerance,
                 qPrintable(QString::number(ink.bottom())));
    }

    // The printout is drawn for the printer, not copied from the screen:
    // its lines and text are the PDF's own (no picture of the graph in it,
    // only the Sun icons), and the eight scale labels print in their
    // colours above and below the graph.
    void printIsSharp()
    {
        MoonGraph* w = openGraph();
        w->DeclinationBox()->setChecked(true);  // all four curves and their labels
        const QString pdf = root_->filePath("sharp.pdf");
        qx::DialogTestDouble dialogs;
        printTo(w, pdf, dialogs);
        QCOMPARE(dialogs.messages(), QStringList());
        const QString text = qxtest::readPdfText(pdf);
        QVERIFY(text.contains(w->theTitle()));
        const QLabel* labels[] = {w->DGRMaxtext(), w->DecMaxText(), w->RangeMaxText(), w->TSkyMaxtext(),
                                  w->DGRMinText(), w->DecMinText(), w->RangeMinText(), w->TSkyMintext()};
        for (const QLabel* label : labels) {
            QVERIFY(!label->text().isEmpty());
            QVERIFY2(text.contains(label->text()), qPrintable(label->objectName() + ": " + label->text()));
        }
        bool read = false;
        const QList<QSize> pictures = qxtest::pdfImageSizes(pdf, &read);
        QVERIFY(read);
        for (const QSize& picture : pictures) {
            QVERIFY2(picture.width() <= 20 && picture.height() <= 20,
                     qPrintable(QStringLiteral("%1 x %2").arg(picture.width()).arg(picture.height())));
        }
        // Degradation labels in magenta: above the graph's top (30 + 20
        // points) and below its bottom (30 + 20 + 240 points).
        const QImage page = qxtest::renderPdfPage(pdf, 1, 144);
        QVERIFY(!page.isNull());
        int above = 0;
        int below = 0;
        for (int y = 0; y < page.height(); ++y) {
            for (int x = 0; x < page.width(); ++x) {
                const QRgb p = page.pixel(x, y);
                if (qRed(p) > 200 && qGreen(p) < 120 && qBlue(p) > 200) {
                    above += y < 50 * 2 ? 1 : 0;
                    below += y > 290 * 2 ? 1 : 0;
                }
            }
        }
        QVERIFY(above > 0);
        QVERIFY(below > 0);
    }

    void printCancelled()
    {
        MoonGraph* w = openGraph();
        qx::DialogTestDouble dialogs;
        dialogs.queuePrintCancel();
        Menu::instance().doCommand("FilePrint", w);
        QCOMPARE(dialogs.messages(), QStringList{"Print aborted by user"});
        QCOMPARE(dialogs.printRequests().size(), 1);
        QVERIFY(!dialogs.printRequests().constFirst().pageLayout.has_value());
    }

    // A print that cannot start, or that the disk cannot hold, says so with
    // a beep, naming the cause; an old file stays whole and no cut-off file
    // or temporary is left. Sources: the system's texts for each cause.
    void printFailures_data()
    {
        QTest::addColumn<int>("place");
        QTest::addColumn<QString>("message");  // %1: the PDF file
        QTest::newRow("no folder to write into")
            << int(Place::MissingFolder)
            << QStringLiteral("The printout \"%1\" could not be written: No such file or directory.");
        QTest::newRow("a new file in a folder made read-only after the dialog")
            << int(Place::ReadOnlyFolder) << QStringLiteral("The printout \"%1\" could not be written: Permission denied.");
        QTest::newRow("a full disk") << int(Place::FullDisk)
                                     << QStringLiteral("The printout \"%1\" could not be written: No space left on device.");
    }
    void printFailures()
    {
        QFETCH(int, place);
        QFETCH(QString, message);
        MoonGraph* w = openGraph();
        QTemporaryDir folder;
        qxtest::SmallFileSystem disk(16 * 1024);
        QString pdf = folder.filePath("no/such/folder/graph.pdf");
        const QByteArray old = "the graph printed last month\n";
        std::unique_ptr<qxtest::ReadOnlyFolder> readOnly;
        if (Place(place) == Place::FullDisk) {
            if (!disk.mounted()) {
                QSKIP("no small file system can be mounted here (needs root)");
            }
            pdf = disk.filePath(QStringLiteral("graph.pdf"));
            QVERIFY(writeBytes(pdf, old));
            disk.fill(QStringLiteral("filler"), 4 * 1024);
        } else if (Place(place) == Place::ReadOnlyFolder) {
            pdf = folder.filePath("graph.pdf");  // an old file there would be written in place
            readOnly = std::make_unique<qxtest::ReadOnlyFolder>(folder.path());
            if (!readOnly->binds()) {
                QSKIP("a read-only folder does not bind this process");
            }
        }
        const QStringList entriesBefore = QFileInfo(pdf).dir().entryList(QDir::Files | QDir::Hidden);
        qx::Sound::setSilentForTesting(true);
        qx::Sound::resetCounters();
        qx::DialogTestDouble dialogs;
        dialogs.queuePrintAnswer(pdf);
        Menu::instance().doCommand("FilePrint", w);
        readOnly.reset();
        QCOMPARE(dialogs.messages(), QStringList{message.arg(pdf)});
        QCOMPARE(qx::Sound::beepCount(), 1);
        QCOMPARE(QFileInfo(pdf).dir().entryList(QDir::Files | QDir::Hidden), entriesBefore);
        if (Place(place) != Place::FullDisk) {
            QVERIFY(!QFileInfo::exists(pdf));
        } else {
            QFile kept(pdf);
            QVERIFY(kept.open(QIODevice::ReadOnly));
            QCOMPARE(kept.readAll(), old);
        }
    }

    // Window > Moon Graph through the hook: built once, brought to the front.
    void openedThroughTheHook()
    {
        AppHooks::Hooks hooks;
        registerMoonGraphHooks(hooks);
        QVERIFY(static_cast<bool>(hooks.showMoonGraph));
        hooks.showMoonGraph();
        MoonGraph* first = MoonGraph::openInstance();
        QVERIFY(first != nullptr);
        QVERIFY(first->isVisible());
        hooks.showMoonGraph();
        QCOMPARE(MoonGraph::openInstance(), first);
    }

    // Without the resources the window works: no Sun in the legend, none
    // on the graph.
    void withoutTheSunPicture()
    {
        Resources::resetForTesting();
        qx::Folders::setRootsForTesting(root_->path(), root_->path(), root_->path());
        MoonGraph* w = openGraph();
        QVERIFY(w->Canvas1()->picture().isNull());
        QCOMPARE(w->Graphbuffer().size(), QSize(412, 240));
        w->PlotCanvas_MouseEnter();  // no hand cursor: the pointer stays
    }
};

QXTEST_ISOLATED_MAIN(MoonGraphWinTest)
#include "tst_moongraphwin.moc"
