// The clipped-texts check finds what a user would see cut: a station text
// cut at both ends or through a letter, a cut that leaves room unused, and
// a text under what a control drawn above it paints.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QtTest>

#include "ClippedTexts.h"
#include "Fonts.h"
#include "TestEnvironment.h"

class ClippedTextsTest : public QObject {
    Q_OBJECT
private slots:
    void cutText_data();
    void cutText();
    void textUnderANeighbour_data();
    void textUnderANeighbour();
};

// Source: worked by hand for a fixed-pitch label 49 px wide at 12 px, whose
// letters ("…" too) are 7.2 px: six fit. "found" says whether the check
// names the label.
void ClippedTextsTest::cutText_data()
{
    QTest::addColumn<QString>("whole");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("found");
    const struct {
        const char* name;
        QString whole;
        QString shown;
        bool found;
    } cases[] = {
        {"whole", QStringLiteral("Kent"), QStringLiteral("Kent"), false},
        {"cut at its end", QStringLiteral("Queen Maud Land"), QStringLiteral("Queen…"), false},
        {"cut at both ends", QStringLiteral("Queen Maud Land"), QStringLiteral("Queen Maud Land"), true},
        {"cut through a letter", QStringLiteral("AAAA\u030A\u030Aland"), QStringLiteral("AAAA\u030A…"), true},
        {"cut shorter than its room", QStringLiteral("Queen Maud Land"), QStringLiteral("Que…"), true},
        {"cut though it fits", QStringLiteral("Sikkim"), QStringLiteral("Sikk…"), true},
        {"not its start", QStringLiteral("Queen Maud Land"), QStringLiteral("Land…"), true},
        {"no mark of the cut", QStringLiteral("Queen Maud Land"), QStringLiteral("Queen "), true},
    };
    for (const auto& c : cases) {
        QTest::newRow(c.name) << c.whole << c.shown << c.found;
    }
}

void ClippedTextsTest::cutText()
{
    QFETCH(QString, whole);
    QFETCH(QString, shown);
    QFETCH(bool, found);
    QLabel label(shown);
    label.setFont(qx::fontNamed(QStringLiteral("Monaco"), 12));
    label.setGeometry(0, 0, 49, 18);
    label.setAlignment(Qt::AlignCenter);
    const QString said = qxtest::cutText(&label, whole);
    QVERIFY2(said.isEmpty() != found, qPrintable(said));
}

// A label's text under a button drawn above it is hidden; under the rows a
// slider's groove and handle leave free it is not.
void ClippedTextsTest::textUnderANeighbour_data()
{
    QTest::addColumn<bool>("button");
    QTest::addColumn<int>("top");  // of the neighbour, over the label's text at 20..36
    QTest::addColumn<bool>("found");
    QTest::newRow("a button over the text") << true << 14 << true;
    QTest::newRow("a button beside the text") << true << 40 << false;
    QTest::newRow("a slider's free lower rows over the text") << false << 9 << false;
    QTest::newRow("a slider's handle over the text") << false << 22 << true;
}

void ClippedTextsTest::textUnderANeighbour()
{
    QFETCH(bool, button);
    QFETCH(int, top);
    QFETCH(bool, found);
    QWidget window;
    window.resize(300, 80);
    auto* label = new QLabel(QStringLiteral("Station A Info"), &window);
    label->setFont(qx::systemFont(12));
    label->setGeometry(10, 20, 200, 16);
    QWidget* above = button ? static_cast<QWidget*>(new QPushButton(QStringLiteral("OK"), &window))
                            : static_cast<QWidget*>(new QSlider(Qt::Horizontal, &window));
    above->setGeometry(10, top, 100, 16);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QStringList said = qxtest::clippedTexts(&window);
    QVERIFY2(said.isEmpty() != found, qPrintable(said.join(QLatin1Char('\n'))));
}

QXTEST_ISOLATED_MAIN(ClippedTextsTest)
#include "tst_clippedtexts.moc"
