// How windows write station and user texts into labels: cut at their end
// to the letters that fit, the whole text kept behind, and set only when
// the whole text changes.
#include <QApplication>
#include <QLabel>
#include <QtTest>

#include <memory>

#include "Fonts.h"
#include "LabelText.h"
#include "TestEnvironment.h"

class LabelTextTest : public QObject {
    Q_OBJECT
private slots:
    void elided_data();
    void elided();
    void wholeTextFollowsWhatTheLabelShows();
    void setOnlyWhenTheWholeTextChanges();
};

namespace {

// A state label of the large Moon Track: fixed pitch at 12 px, 49 px wide.
std::unique_ptr<QLabel> stateLabel()
{
    auto label = std::make_unique<QLabel>();
    label->setFont(qx::fontNamed(QStringLiteral("Monaco"), 12));
    label->setGeometry(0, 0, 49, 18);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

}  // namespace

// Source: worked by hand. The fixed-pitch face's letters are 0.6 em, 7.2 px
// at 12 px, and "…" is one of them: 49 px hold six (43.2 px), not seven
// (50.4 px). A letter may be several code units: a base and its combining
// ring.
void LabelTextTest::elided_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    const struct {
        const char* name;
        QString text;
        QString shown;
    } cases[] = {
        {"fits", QStringLiteral("Kent"), QStringLiteral("Kent")},
        {"fills the place", QStringLiteral("Sikkim"), QStringLiteral("Sikkim")},
        {"one letter too many", QStringLiteral("Sikkims"), QStringLiteral("Sikki…")},
        {"three words", QStringLiteral("Queen Maud Land"), QStringLiteral("Queen…")},
        {"letters of two bytes", QStringLiteral("Ålesund"), QStringLiteral("Ålesu…")},
        {"a ring that combines with the letter before it", QStringLiteral("AAAAA\u030Aland"),
         QStringLiteral("AAAAA\u030A…")},
        {"a ring on the sixth letter", QStringLiteral("AAAAAA\u030Aland"), QStringLiteral("AAAAA…")},
        {"empty", QString(), QString()},
    };
    for (const auto& c : cases) {
        QTest::newRow(c.name) << c.text << c.shown;
    }
}

void LabelTextTest::elided()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    const auto label = stateLabel();
    qx::setElidedText(label.get(), text);
    QCOMPARE(label->text(), shown);
    QCOMPARE(qx::wholeText(label.get()), text);
}

// A label given a text by another path (emptied at Open, set by hand) is
// its own whole text again.
void LabelTextTest::wholeTextFollowsWhatTheLabelShows()
{
    const auto label = stateLabel();
    qx::setElidedText(label.get(), QStringLiteral("Queen Maud Land"));
    QCOMPARE(qx::wholeText(label.get()), QStringLiteral("Queen Maud Land"));
    label->clear();
    QCOMPARE(qx::wholeText(label.get()), QString());
    label->setText(QStringLiteral("Queen Maud"));
    QCOMPARE(qx::wholeText(label.get()), QStringLiteral("Queen Maud"));
    qx::setElidedText(label.get(), QStringLiteral("Queen Maud Land"));
    qx::setElidedText(label.get(), QStringLiteral("Kent"));
    QCOMPARE(qx::wholeText(label.get()), QStringLiteral("Kent"));
}

// The tick's rule: a label is written only when its whole text differs,
// letter case ignored, also when what it shows is cut.
void LabelTextTest::setOnlyWhenTheWholeTextChanges()
{
    const auto label = stateLabel();
    QVERIFY(qx::showElidedText(label.get(), QStringLiteral("Queen Maud Land")));
    QVERIFY(!qx::showElidedText(label.get(), QStringLiteral("Queen Maud Land")));
    QVERIFY(!qx::showElidedText(label.get(), QStringLiteral("QUEEN MAUD LAND")));
    QCOMPARE(label->text(), QStringLiteral("Queen…"));
    QVERIFY(qx::showElidedText(label.get(), QStringLiteral("Queen Maud Lane")));
    QVERIFY(!qx::showText(label.get(), QStringLiteral("queen maud lane")));
    QVERIFY(qx::showText(label.get(), QStringLiteral("Kent")));
    QVERIFY(!qx::showElidedText(label.get(), QStringLiteral("KENT")));
}

QXTEST_ISOLATED_MAIN(LabelTextTest)
#include "tst_labeltext.moc"
