// The height a window's menu bar takes: its size hint until the window lays
// it out, its real height after, and 0 without a bar.
#include <QtTest>

#include <QMainWindow>
#include <QMenuBar>

#include "MenuBarHeight.h"

class MenuBarHeightTest : public QObject {
    Q_OBJECT
private slots:
    void noBar();
    void hintBeforeLayoutRealHeightAfter();
};

void MenuBarHeightTest::noBar()
{
    QMainWindow window;
    QCOMPARE(qx::menuBarHeight(&window), 0);
    QVERIFY(window.menuWidget() == nullptr);  // asking made no bar
}

void MenuBarHeightTest::hintBeforeLayoutRealHeightAfter()
{
    // A bar the window lays out taller than it asks for (here by a minimum
    // height, as a style or a larger font may do) counts at its real height.
    QMainWindow window;
    QMenuBar* bar = window.menuBar();
    bar->addMenu(QStringLiteral("File"));
    bar->addMenu(QStringLiteral("Edit"));
    window.setCentralWidget(new QWidget(&window));
    const int hint = bar->sizeHint().height();
    QCOMPARE(qx::menuBarHeight(&window), hint);

    bar->setMinimumHeight(hint + 7);
    window.resize(300, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(bar->testAttribute(Qt::WA_Resized));
    QCOMPARE(qx::menuBarHeight(&window), bar->height());
    QVERIFY2(bar->height() > hint, qPrintable(QStringLiteral("%1 <= %2").arg(bar->height()).arg(hint)));
}

QTEST_MAIN(MenuBarHeightTest)
#include "tst_menubarheight.moc"
