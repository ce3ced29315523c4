#pragma once
// The read-outs of both Moon Track forms with their widest values: a row
// table a form's test lists, and the check that a value reads whole.

#include <QtTest>

#include <QGroupBox>
#include <QLabel>

#include <map>

#include "ClippedTexts.h"
#include "OwnTimers.h"

#include <cstddef>

namespace readoutfit {

struct WidestReadout {
    const char* name;
    const char* text;
    const char* source;  // why this value is the widest
};

template <std::size_t N>
bool isReadout(const WidestReadout (&rows)[N], const char* name)
{
    for (const WidestReadout& r : rows) {
        if (QByteArray(r.name) == name) {
            return true;
        }
    }
    return false;
}

// The _data() rows: the label's name and its widest text.
template <std::size_t N>
void addRows(const WidestReadout (&rows)[N])
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    for (const WidestReadout& r : rows) {
        QTest::newRow(r.name) << QString::fromLatin1(r.name) << QString::fromUtf8(r.text);
    }
}

// The fetched row's text fits its label's contents width, at 8 pixels or more.
inline void verifyFits(QWidget* window)
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    auto* label = window->findChild<QLabel*>(name);
    QVERIFY(label != nullptr);
    const int advance = QFontMetrics(label->font()).horizontalAdvance(text);
    const int room = label->contentsRect().width();
    QVERIFY2(advance <= room, qPrintable(QStringLiteral("%1 px in %2 px").arg(advance).arg(room)));
    QVERIFY(label->font().pixelSize() >= 8);
}

// Every read-out at its widest value: the whole window reads whole, and the
// read-outs of one group box share one size.
template <std::size_t N>
void verifyWholeWindow(QWidget* window, const WidestReadout (&rows)[N])
{
    qxtest::holdOwnTimers(window);  // the values set here stay while they are checked
    std::map<QWidget*, QStringList> sizes;  // per group box: "name size"
    std::map<QWidget*, int> first;
    for (const WidestReadout& r : rows) {
        auto* label = window->findChild<QLabel*>(QString::fromLatin1(r.name));
        QVERIFY(label != nullptr);
        label->setText(QString::fromUtf8(r.text));
        if (qobject_cast<QGroupBox*>(label->parentWidget()) != nullptr) {
            const int size = label->font().pixelSize();
            sizes[label->parentWidget()] << QStringLiteral("%1 %2").arg(QLatin1String(r.name)).arg(size);
            if (first.count(label->parentWidget()) == 0) {
                first[label->parentWidget()] = size;
            }
            QVERIFY2(size == first[label->parentWidget()],
                     qPrintable(label->parentWidget()->objectName() + QStringLiteral(": ")
                                + sizes[label->parentWidget()].join(QStringLiteral(", "))));
        }
    }
    const QStringList clipped = qxtest::clippedTexts(window);
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1Char('\n'))));
}

}  // namespace readoutfit
