// The Sked Maker window's controls as laid out: each control's parent,
// place, tip, text size, boldness, text and focus, control by control. (The
// rest of the window is tst_skedmakerwin.cpp.)
#include <QtTest>

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>

#include "ClippedTexts.h"
#include "SkedMakerDriver.h"
#include "SkedMakerLayout.h"
#include "TestEnvironment.h"

using namespace skedtest;

class SkedMakerLayoutTest : public QObject, protected Fixture {
    Q_OBJECT
private:
    // One window, opened at the layout size, for every row: a row only
    // reads its control.
    SkedMakerWin* window_ = nullptr;

private slots:
    void initTestCase()
    {
        setUpFixture();
        window_ = openWindow();
        QVERIFY(window_ != nullptr);
        window_->resize(skedmaker::kLayoutSize.width(),
                        skedmaker::kLayoutSize.height() + window_->menuBar()->height());
        QTRY_COMPARE(window_->centralWidget()->size(), skedmaker::kLayoutSize);
    }
    void cleanupTestCase()
    {
        tearDownFixture();
    }

    void layout_data()
    {
        QTest::addColumn<int>("row");
        int index = 0;
        for (const qx::ControlRow& row : skedmaker::kControls) {
            QTest::newRow(row.name) << index++;
        }
    }
    void layout()
    {
        QFETCH(int, row);
        const qx::ControlRow& r = skedmaker::kControls[row];
        QVERIFY(window_ == SkedMakerWin::openInstance());
        QWidget* content = window_->centralWidget();
        QCOMPARE(content->size(), skedmaker::kLayoutSize);
        auto* widget = content->findChild<QWidget*>(QString::fromLatin1(r.name));
        QVERIFY(widget != nullptr);
        const QString parent = QString::fromLatin1(r.parent);
        QCOMPARE(widget->parentWidget()->objectName(), parent.isEmpty() ? QStringLiteral("content") : parent);
        QCOMPARE(QRect(widget->mapTo(content, QPoint(0, 0)), widget->size()), r.place());
        QCOMPARE(widget->toolTip(), QString::fromUtf8(r.helpTag));
        if (r.textSize > 0 && r.kind != qx::ControlKind::Custom) {
            // The table's size, or a smaller one where the caption would not
            // fit; Station A's elevation captions end before their values.
            const QLatin1String name(r.name);
            if (name == QLatin1String("StaticText17") || name == QLatin1String("StaticText18")) {
                QVERIFY(widget->font().pixelSize() <= r.textSize);
            } else {
                QVERIFY(qxtest::keepsOrFitsSize(widget, QString::fromUtf8(r.text), r.textSize));
            }
        }
        QCOMPARE(widget->font().bold(), r.isBold);
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            // The band and info labels show the global state once the window is active.
            const QLatin1String name(r.name);
            if (name != QLatin1String("BandText") && name != QLatin1String("HomeInfo")
                && name != QLatin1String("DXInfo")) {
                QCOMPARE(label->text(), QString::fromUtf8(r.text));
            }
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            QCOMPARE(button->text(), QString::fromUtf8(r.text));
        } else if (auto* box = qobject_cast<QGroupBox*>(widget)) {
            QCOMPARE(box->title(), QString::fromUtf8(r.text));
        }
        const bool takesFocus = widget->focusPolicy() != Qt::NoFocus;
        QCOMPARE(takesFocus, r.order >= 0);
    }
};

QXTEST_ISOLATED_MAIN(SkedMakerLayoutTest)
#include "tst_skedmakerlayout.moc"
