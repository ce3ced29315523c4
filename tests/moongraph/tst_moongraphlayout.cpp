// The Moon Graph window's controls as laid out: every control at its place,
// following its edge locks when the window is enlarged, and every check box
// caption whole beside its indicator. (The rest of the window is
// tst_moongraphwin.cpp.)
#include <QtTest>

#include <QCheckBox>
#include <QStyle>

#include "MoonGraphDriver.h"
#include "MoonGraphLayout.h"
#include "TestEnvironment.h"

using namespace moongraphtest;

class MoonGraphLayoutTest : public QObject, protected Fixture {
    Q_OBJECT
private:
    // Every control's place in one window, as opened and once enlarged by
    // 100 x 50: a row of the layout table only reads its own.
    QHash<QByteArray, QRect> openingPlaces_;
    QHash<QByteArray, QRect> enlargedPlaces_;

private slots:
    void initTestCase()
    {
        setUpFixture();
        MoonGraph* w = openGraph();
        for (const qx::ControlRow& row : MoonGraphLayout::kControls) {
            openingPlaces_.insert(row.name, placeOf(w, row.name));
        }
        resizeContent(w, QSize(730, 350));
        QCOMPARE(content(w)->size(), QSize(730, 350));
        for (const qx::ControlRow& row : MoonGraphLayout::kControls) {
            enlargedPlaces_.insert(row.name, placeOf(w, row.name));
        }
        tearDownFixture();
    }
    void init() { setUpFixture(); }
    void cleanup() { tearDownFixture(); }

    void layout_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QRect>("place");
        for (const qx::ControlRow& row : MoonGraphLayout::kControls) {
            QTest::newRow(row.name) << QByteArray(row.name) << row.place();
        }
    }
    // Every control at its laid-out place; enlarged by 100 x 50 each follows
    // its edge locks.
    void layout()
    {
        QFETCH(QByteArray, name);
        QFETCH(QRect, place);
        QCOMPARE(openingPlaces_.value(name), place);
        for (const qx::ControlRow& row : MoonGraphLayout::kControls) {
            if (name == row.name) {
                QCOMPARE(enlargedPlaces_.value(name), qx::placeFor(row, QSize(630, 300), QSize(730, 350)));
            }
        }
    }

    // Every check box caption reads whole beside the style's indicator.
    void checkBoxCaptionsWhole_data()
    {
        QTest::addColumn<QByteArray>("name");
        for (const qx::ControlRow& row : MoonGraphLayout::kControls) {
            if (row.kind == qx::ControlKind::CheckBox) {
                QTest::newRow(row.name) << QByteArray(row.name);
            }
        }
    }
    void checkBoxCaptionsWhole()
    {
        QFETCH(QByteArray, name);
        MoonGraph* w = openGraph();
        auto* box = w->findChild<QCheckBox*>(QString::fromLatin1(name));
        QVERIFY(box != nullptr);
        const int indicator = box->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box)
                              + box->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, box);
        const int caption = QFontMetrics(box->font()).horizontalAdvance(box->text());
        QVERIFY2(indicator + caption <= box->width(),
                 qPrintable(QStringLiteral("%1 + %2 px in %3 px").arg(indicator).arg(caption).arg(box->width())));
        QVERIFY(box->font().pixelSize() >= 8);
    }
};

QXTEST_ISOLATED_MAIN(MoonGraphLayoutTest)
#include "tst_moongraphlayout.moc"
