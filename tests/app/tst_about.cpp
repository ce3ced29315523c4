// The About window: its frame, its seven controls, the version and title
// texts, and how it closes.
#include <QtTest>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "ClippedTexts.h"
#include "AboutWindow.h"
#include "Folders.h"
#include "QuorvaneVersion.h"
#include "Resources.h"
#include "TestEnvironment.h"

#ifndef QX_SOURCE_DIR
#error "QX_SOURCE_DIR must name the repository root, which holds resources/"
#endif

class AboutWindowTest : public QObject {
    Q_OBJECT
public:
    // tempRoot is the test environment's root; the preferences and desktop folders live under it,
    // while the program folder changes per test.
    explicit AboutWindowTest(QString tempRoot) : tempRoot_(std::move(tempRoot)) {}

private slots:
    void init();
    void cleanup();

    void frame();
    void controls_data();
    void controls();
    void titleColourAndOrder();
    void versionShowsExactlyTheVersionText_data();
    void versionShowsExactlyTheVersionText();
    void textsFitTheirLabels_data();
    void textsFitTheirLabels();
    void canvasesShowTheirPictures();
    void opensWithoutPictures();
    void returnPressesOk();
    void closeButtonClosesLikeOk();
    void oneWindowAtATimeAndFreshAfterClosing();
    void textsReadWhole();

private:
    // Only the program folder varies between tests: the source tree provides the pictures in
    // resources/, while an empty folder provides none.
    void useProgramFolder(const QString& root)
    {
        qx::Folders::setRootsForTesting(tempRoot_ + QStringLiteral("/prefs"), root,
                                        tempRoot_ + QStringLiteral("/desktop"));
    }

    QString tempRoot_;
};

void AboutWindowTest::init()
{
    // Resources are reset so pictures loaded from one program folder do not carry over into a test
    // that uses another.
    Resources::resetForTesting();
    useProgramFolder(QStringLiteral(QX_SOURCE_DIR));
    // An empty injected text means the build's own version, as the first row of
    // versionShowsExactlyTheVersionText shows.
    AboutWindow::setVersionTextForTesting(QString());
}

void AboutWindowTest::cleanup()
{
    // Deleting the open window makes each test's instance() build a fresh one; deleting nullptr
    // when none is open does nothing.
    delete AboutWindow::openInstance();
    Resources::resetForTesting();
    qx::Folders::resetForTesting();
    AboutWindow::setVersionTextForTesting(QString());
}

void AboutWindowTest::frame()
{
    AboutWindow* w = AboutWindow::instance();
    QCOMPARE(w->windowTitle(), QStringLiteral("Quorvane"));
    // With the size, minimum and maximum all equal, the window cannot be resized.
    QCOMPARE(w->size(), QSize(439, 341));
    QCOMPARE(w->minimumSize(), QSize(439, 341));
    QCOMPARE(w->maximumSize(), QSize(439, 341));
    const Qt::WindowFlags flags = w->windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QCOMPARE(w->windowModality(), Qt::ApplicationModal);
    QVERIFY(!w->isVisible());  // built hidden; the caller shows it
}

void AboutWindowTest::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    // The canvases have no text font, so their rows give -1 and take the other branch in
    // controls().
    QTest::addColumn<int>("pixelSize");  // the font size in points, as pixels
    QTest::addColumn<bool>("bold");
    QTest::addColumn<int>("alignment");
    // Worked example: the window's layout.
    const int centre = int(Qt::AlignHCenter);
    const int left = int(Qt::AlignLeft);
    QTest::newRow("Titletext") << "Titletext" << QRect(157, 8, 124, 24) << 18 << true << centre;
    QTest::newRow("PushButton1") << "PushButton1" << QRect(330, 291, 60, 20) << 12 << false << 0;
    QTest::newRow("StaticText3") << "StaticText3" << QRect(103, 50, 233, 25) << 11 << false << centre;
    QTest::newRow("StaticText4") << "StaticText4" << QRect(14, 115, 422, 171) << 11 << false << left;
    QTest::newRow("Versiontext") << "Versiontext" << QRect(148, 31, 142, 20) << 12 << false << centre;
    QTest::newRow("Canvas1") << "Canvas1" << QRect(20, 286, 214, 32) << -1 << false << 0;
    QTest::newRow("Canvas2") << "Canvas2" << QRect(27, 8, 64, 64) << -1 << false << 0;
}

void AboutWindowTest::controls()
{
    QFETCH(QString, name);
    QFETCH(QRect, place);
    QFETCH(int, pixelSize);
    QFETCH(bool, bold);
    QFETCH(int, alignment);
    AboutWindow* w = AboutWindow::instance();
    auto* control = w->findChild<QWidget*>(name);
    QVERIFY(control != nullptr);
    QCOMPARE(control->geometry(), place);
    QVERIFY(control->isEnabled());
    // A positive size marks a text control, whose font is checked; the canvases' -1 leads instead
    // to a check that they take no keyboard focus.
    if (pixelSize > 0) {
        QCOMPARE(control->font().pixelSize(), pixelSize);
        QCOMPARE(control->font().bold(), bold);
    } else {
        QCOMPARE(control->focusPolicy(), Qt::NoFocus);
    }
    if (auto* label = qobject_cast<QLabel*>(control)) {
        // Only the horizontal bits are compared, so any vertical alignment is ignored; the push
        // button's row gives 0 but is not a QLabel and skips this block.
        QCOMPARE(int(label->alignment() & Qt::AlignHorizontal_Mask), alignment);
        QCOMPARE(label->textInteractionFlags(), Qt::NoTextInteraction);
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QVERIFY(label->autoFillBackground());
    }
}

void AboutWindowTest::titleColourAndOrder()
{
    AboutWindow* w = AboutWindow::instance();
    QCOMPARE(w->Titletext()->text(), QStringLiteral("Quorvane X"));
    QCOMPARE(w->Titletext()->palette().color(QPalette::WindowText), QColor(102, 102, 255));
    QCOMPARE(w->StaticText3()->palette().color(QPalette::WindowText), QColor(Qt::black));
    QVERIFY(!w->StaticText3()->wordWrap());
    QVERIFY(w->StaticText4()->wordWrap());
    QVERIFY(!w->StaticText3()->text().isEmpty());
    QVERIFY(!w->StaticText4()->text().isEmpty());
    QCOMPARE(w->PushButton1()->text(), QStringLiteral("OK"));
    QVERIFY(w->PushButton1()->isDefault());
    // Creation order: the logo, title, button, rights, credits, version, Moon.
    QStringList order;
    // children() lists objects in creation order, so this checks the order the controls were made
    // in; children that are not widgets are skipped.
    for (QObject* child : w->children())
        if (auto* widget = qobject_cast<QWidget*>(child)) order << widget->objectName();
    QCOMPARE(order, (QStringList{"Canvas1", "Titletext", "PushButton1", "StaticText3", "StaticText4",
                                 "Versiontext", "Canvas2"}));
}

void AboutWindowTest::versionShowsExactlyTheVersionText_data()
{
    QTest::addColumn<QString>("injected");
    QTest::addColumn<QString>("shown");
    // An empty injection falls back to the build's version text, so both rows expect exactly the
    // text that was chosen.
    QTest::newRow("the program's version") << QString() << QString::fromLatin1(qx::build::kVersionText);
    QTest::newRow("another version") << QStringLiteral("2.7.1b3") << QStringLiteral("2.7.1b3");
}

void AboutWindowTest::versionShowsExactlyTheVersionText()
{
    QFETCH(QString, injected);
    QFETCH(QString, shown);
    AboutWindow::setVersionTextForTesting(injected);
    QCOMPARE(AboutWindow::instance()->Versiontext()->text(), shown);
}

void AboutWindowTest::textsFitTheirLabels_data()
{
    QTest::addColumn<QString>("name");
    for (const char* name : {"Titletext", "StaticText3", "StaticText4", "Versiontext"}) QTest::newRow(name) << name;
}

void AboutWindowTest::textsFitTheirLabels()
{
    // Every text shows whole in its label, in the label's own font: a longer
    // notice or credits text would be cut off at the label's edge.
    QFETCH(QString, name);
    AboutWindow* w = AboutWindow::instance();
    auto* label = w->findChild<QLabel*>(name);
    QVERIFY(label != nullptr);
    QVERIFY(!label->text().isEmpty());
    // boundingRect lays the text out inside the label's contents rectangle with the label's
    // alignment and wrapping; any part outside fails the test, and the message gives both sizes.
    const QRect room = label->contentsRect();
    const int flags = int(label->alignment()) | (label->wordWrap() ? int(Qt::TextWordWrap) : 0);
    const QRect needed = label->fontMetrics().boundingRect(room, flags, label->text());
    QVERIFY2(room.contains(needed),
             qPrintable(QStringLiteral("needs %1 x %2, has %3 x %4")
                            .arg(needed.width()).arg(needed.height()).arg(room.width()).arg(room.height())));
}

void AboutWindowTest::canvasesShowTheirPictures()
{
    AboutWindow* w = AboutWindow::instance();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // The Moon's centre shows in the Moon canvas; the logo's ink in the logo canvas.
    const QImage moon = w->Canvas2()->grab().toImage();
    // Pixel (32, 32) is the centre of both the 64 x 64 Moon picture and the 64 x 64 canvas.
    const QRgb centre = Resources::moon_64()->pixel(32, 32);
    QCOMPARE(moon.pixel(32, 32), centre);
    const QImage logo = w->Canvas1()->grab().toImage();
    const QImage* picture = Resources::Quillmarsh();
    int same = 0;
    int ink = 0;
    for (int y = 0; y < picture->height(); ++y) {
        for (int x = 0; x < picture->width(); ++x) {
            // Only fully opaque logo pixels are compared, because partly transparent ones blend
            // with the background; the 0xFFFFFF mask drops alpha from both sides.
            if (qAlpha(picture->pixel(x, y)) != 255) continue;
            ++ink;
            same += (logo.pixel(x, y) & 0xFFFFFF) == (picture->pixel(x, y) & 0xFFFFFF) ? 1 : 0;
        }
    }
    // Requiring some ink stops an empty or wholly transparent picture from passing with zero
    // comparisons.
    QVERIFY(ink > 0);
    QCOMPARE(same, ink);
}

void AboutWindowTest::opensWithoutPictures()
{
    QTemporaryDir empty;
    // With no pictures in the program folder, the window must still build, show and fill in its
    // version text.
    useProgramFolder(empty.path());
    AboutWindow* w = AboutWindow::instance();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QCOMPARE(w->Versiontext()->text(), QString::fromLatin1(qx::build::kVersionText));
}

void AboutWindowTest::returnPressesOk()
{
    bool closedByReturn = false;
    // showModal blocks until the window closes, so the key press is queued to run inside its event
    // loop; the fallback close() ends that loop even when Return fails.
    QTimer::singleShot(0, this, [&] {
        AboutWindow* w = AboutWindow::openInstance();
        QVERIFY(w != nullptr && w->isVisible());
        QTest::keyClick(w, Qt::Key_Return);
        closedByReturn = !w->isVisible();
        if (!closedByReturn) w->close();
    });
    AboutWindow::showModal();  // returns once the window has closed
    QVERIFY(closedByReturn);
}

void AboutWindowTest::closeButtonClosesLikeOk()
{
    // QPointer becomes null once the window is deleted; QTRY_VERIFY keeps polling, so a deletion
    // that happens later in the event loop still passes.
    QPointer<AboutWindow> w = AboutWindow::instance();
    w->show();
    QVERIFY(w->close());
    QVERIFY(!w->isVisible());
    QTRY_VERIFY(w.isNull());  // discarded, as after OK
}

void AboutWindowTest::oneWindowAtATimeAndFreshAfterClosing()
{
    AboutWindow::setVersionTextForTesting(QStringLiteral("1.0"));
    QPointer<AboutWindow> first = AboutWindow::instance();
    // A second instance() call while a window is open returns that same window.
    QCOMPARE(AboutWindow::instance(), first.data());
    first->show();
    first->PushButton1()->click();
    QVERIFY(!first->isVisible());
    QTRY_VERIFY(first.isNull());
    QCOMPARE(AboutWindow::openInstance(), nullptr);
    // The version text changes only after the first window is gone, so reading 1.1 proves that the
    // second window was built anew rather than reused.
    AboutWindow::setVersionTextForTesting(QStringLiteral("1.1"));
    AboutWindow* second = AboutWindow::instance();
    QCOMPARE(second->Versiontext()->text(), QStringLiteral("1.1"));
}

// At its size every text of the window reads whole.
void AboutWindowTest::textsReadWhole()
{
    AboutWindow* w = AboutWindow::instance();
    // The names of any clipped texts are joined into the failure message.
    const QStringList clipped = qxtest::clippedTexts(w);
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1Char('\n'))));
}

int main(int argc, char** argv)
{
    // The environment is created before QApplication and outlives it; its root is handed to the
    // test for the temporary folders.
    qxtest::TestEnvironment environment;
    QApplication app(argc, argv);
    AboutWindowTest test(environment.root());
    return QTest::qExec(&test, argc, argv);
}

#include "tst_about.moc"
