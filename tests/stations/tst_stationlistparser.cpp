// Reading VIZA3.TXT: line ends, skipped lines, the eight fields, encodings
// and malformed input.
#include <QtTest>

#include <random>
#include <string>

#include "WholeStationList.h"
#include "StationListParser.h"

using qxtest::parseStationList;
using qx::stations::StationListParser;
using qx::stations::StationRecord;
using qxtest::StationTable;

namespace {

// The locator centres below are exact in Double (worked example: FN42 is
// 42.5 North, 71 West).
constexpr double kExactDeg = 0.0;

QStringList callsigns(const StationTable& table)
{
    QStringList out;
    for (const StationRecord& r : table) {
        out << QString::fromStdString(r.callsign);
    }
    return out;
}

}  // namespace

class StationListParserTest : public QObject {
    Q_OBJECT
private slots:
    // Where each line lands: the call signs at indices 0 .. upper bound.
    void layout_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("upperBound");
        QTest::addColumn<QStringList>("calls");
        // Source: worked examples of the station list (three CR LF lines,
        // mixed line ends, a comment at line 3, ZZZZZZ lines); the last
        // line without a line end is read like the others.
        const struct {
            const char* name;
            const char* file;
            int upperBound;
            QStringList calls;
        } cases[] = {
            {"three lines ending CR LF", "QA1A\r\nQB2B\r\nQC3C\r\n", 4, {"", "QA1A", "QB2B", "QC3C", ""}},
            {"three lines, no final line end", "QA1A\r\nQB2B\r\nQC3C", 4, {"", "QA1A", "QB2B", "QC3C", ""}},
            {"mixed CR, LF and CR LF", "QA1A\rQB2B\nQC3C\r\nQD4D\n", 5, {"", "QA1A", "QB2B", "QC3C", "QD4D", ""}},
            {"LF CR is two line ends", "QA1A\n\rQB2B\n", 4, {"", "QA1A", "", "QB2B", ""}},
            {"comment at line 3", "QA1A\nQB2B\n// note\nQD4D\n", 5, {"", "QA1A", "QB2B", "", "QD4D", ""}},
            {"ZZZZZZ and zzzzzz skipped", "ZZZZZZ,JO01\nzzzzzzQ\nQC3C\n", 4, {"", "", "", "QC3C", ""}},
            {"leading blank defeats the skips", " //QA\n ZZZZZZ\n", 3, {"", " //QA", " ZZZZZZ", ""}},
            {"five Z is a station", "ZZZZZ,JO01\n", 2, {"", "ZZZZZ", ""}},
            {"empty lines are stations", "\n\nQC3C\n", 4, {"", "", "", "QC3C", ""}},
            {"empty file", "", 1, {"", ""}},
            {"one line, no line end", "QA1A", 2, {"", "QA1A", ""}},
        };
        for (const auto& c : cases) {
            QTest::newRow(c.name) << QByteArray(c.file) << c.upperBound << c.calls;
        }
    }
    void layout()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, upperBound);
        QFETCH(QStringList, calls);
        StationListParser parser(std::string_view(file.constData(), std::size_t(file.size())));
        QCOMPARE(parser.upperBound(), upperBound);
        const StationTable table = parseStationList(std::string_view(file.constData(), std::size_t(file.size())));
        QCOMPARE(int(table.size()), upperBound + 1);
        QCOMPARE(callsigns(table), calls);
    }

    // One station line, field by field.
    void fields_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("callsign");
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        QTest::addColumn<bool>("eme");
        QTest::addColumn<QStringList>("rest");  // state, name, e-mail, info, update
        // Source: worked examples of the station list (the QX1AB line and
        // its variants); FN42 centre 42.5 N, 71 W (worked example).
        const QStringList full{"MA", "Ann", "qx1ab@example.org", "4x 9el", "2026-03"};
        const QStringList none{"", "", "", "", ""};
        const struct {
            const char* name;
            const char* line;
            const char* callsign;
            double latitude;
            double longitude;
            bool eme;
            QStringList rest;
        } cases[] = {
            {"all fields", "QX1AB  ,FN42,EME,MA,Ann,qx1ab@example.org,4x 9el,2026-03", "QX1AB", 42.5, 71.0, true, full},
            {"blank before EME", "QX1AB,FN42, EME,MA,Ann,qx1ab@example.org,4x 9el,2026-03", "QX1AB", 42.5, 71.0, false, full},
            {"EME in small letters", "QX1AB,FN42,eme", "QX1AB", 42.5, 71.0, true, none},
            {"empty locator", "QX1AB,,EME,MA,Ann,qx1ab@example.org,4x 9el,2026-03", "QX1AB", 0.0, 0.0, true, full},
            {"blank locator", "QX1AB,   ,EME", "QX1AB", 0.0, 0.0, true, none},
            {"three-character locator", "QX1AB,FN4", "QX1AB", 0.0, 0.0, false, none},
            {"pole as locator", "QX1AB,N POLE", "QX1AB", 0.0, 0.0, false, none},
            {"locator with trailing tab", "QX1AB\t,fn42\t,EME", "QX1AB", 42.5, 71.0, true, none},
            {"leading blanks of the call kept", "  QX1AB", "  QX1AB", 0.0, 0.0, false, none},
            {"only a call sign", "QX1AB", "QX1AB", 0.0, 0.0, false, none},
            {"fields after the eighth ignored", "QX1AB,FN42,EME,MA,Ann,qx1ab@example.org,4x 9el,2026-03,x,y", "QX1AB", 42.5, 71.0, true, full},
            {"state and update kept as they are", "Q,,, MA ,,,, 2026 ", "Q", 0.0, 0.0, false, {" MA ", "", "", "", " 2026 "}},
            {"trailing comma", "QX1AB,FN42,", "QX1AB", 42.5, 71.0, false, none},
        };
        for (const auto& c : cases) {
            QTest::newRow(c.name) << QByteArray(c.line) << QString::fromUtf8(c.callsign) << c.latitude
                                  << c.longitude << c.eme << c.rest;
        }
    }
    void fields()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, callsign);
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        QFETCH(bool, eme);
        QFETCH(QStringList, rest);
        StationRecord r;
        QVERIFY(qx::stations::parseStationLine(line.toStdString(), r));
        QCOMPARE(QString::fromStdString(r.callsign), callsign);
        QCOMPARE(std::abs(r.latitudeDeg - latitude), kExactDeg);
        QCOMPARE(std::abs(r.longitudeDeg - longitude), kExactDeg);
        QCOMPARE(r.eme, eme);
        const QStringList got{QString::fromStdString(r.state), QString::fromStdString(r.firstName),
                              QString::fromStdString(r.email), QString::fromStdString(r.info),
                              QString::fromStdString(r.update)};
        QCOMPARE(got, rest);
    }

    // A field is kept up to 255 bytes of UTF-8, cut at a character's edge;
    // the line's other fields are read as ever. Lengths worked by hand: a
    // Latin-1 e acute is two bytes of UTF-8, so 127 of them fill 254 bytes
    // and the 128th would pass 255.
    void longFieldsCut_data()
    {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<QByteArray>("kept");
        const QByteArray q255(255, 'Q');
        const QByteArray q254(254, 'Q');
        QByteArray acutes127;
        for (int i = 0; i < 127; ++i) {
            acutes127 += "\xc3\xa9";
        }
        QTest::newRow("255 bytes kept whole") << q255 << q255;
        QTest::newRow("256 bytes lose the last") << q255 + "R" << q255;
        QTest::newRow("a million letters") << QByteArray(1000000, 'Q') << q255;
        QTest::newRow("two-byte letter across the edge") << q254 + "\xc3\xa9" << q254;
        QTest::newRow("two-byte letter ending at the edge") << QByteArray(253, 'Q') + "\xc3\xa9" + "Q"
                                                            << QByteArray(253, 'Q') + "\xc3\xa9";
        QTest::newRow("Latin-1 line, cut after conversion") << QByteArray(300, '\xe9') << acutes127;
    }
    void longFieldsCut()
    {
        QFETCH(QByteArray, field);
        QFETCH(QByteArray, kept);
        // The long text in every field but the locator (it stands for 0, 0 as
        // any locator of a bad length does) and the EME mark.
        const QByteArray line = field + ",FN42,EME," + field + ',' + field + ',' + field + ',' + field + ',' + field;
        StationRecord r;
        QVERIFY(qx::stations::parseStationLine(line.toStdString(), r));
        for (const std::string* text : {&r.callsign, &r.state, &r.firstName, &r.email, &r.info, &r.update}) {
            QCOMPARE(QByteArray::fromStdString(*text), kept);
        }
        QCOMPARE(r.latitudeDeg, 42.5);
        QVERIFY(r.eme);
    }

    // Each line is UTF-8 when it is well-formed UTF-8, else Latin-1.
    void encodingPerLine()
    {
        const QByteArray file = "QA1A,JO01,,,Jos\xe9\n"           // Latin-1 e acute
                                "QB2B,JO01,,,J\xc3\xbcrgen\n"      // UTF-8 u umlaut
                                "QC3C,JO01,,,\xe2\x82\n"           // cut UTF-8: Latin-1
                                "QD4D,JO01,,,\xed\xa0\x80\n";      // a surrogate: Latin-1
        const StationTable t = parseStationList(std::string_view(file.constData(), std::size_t(file.size())));
        QCOMPARE(QString::fromStdString(t[1].firstName), QString::fromUtf8("Jos\xc3\xa9"));
        QCOMPARE(QString::fromStdString(t[2].firstName), QString::fromUtf8("J\xc3\xbcrgen"));
        QCOMPARE(QString::fromStdString(t[3].firstName), QString::fromLatin1("\xe2\x82"));
        QCOMPARE(QString::fromStdString(t[4].firstName), QString::fromLatin1("\xed\xa0\x80"));
    }

    // Stepping reports which lines were stations, in order.
    void stepwiseReportsStationLines()
    {
        const std::string file = "QA1A\n//c\nQC3C\nZZZZZZ\n\nQF6F";
        StationListParser parser(file);
        QCOMPARE(parser.upperBound(), 7);
        QCOMPARE(parser.lineCount(), 6LL);
        QList<int> stored;
        QStringList calls;
        int steps = 0;
        StationRecord record;
        while (!parser.atEnd()) {
            if (parser.parseNext(record)) {
                stored << parser.lineNumber();
                calls << QString::fromStdString(record.callsign);
            }
            ++steps;
        }
        QCOMPARE(steps, 6);
        QCOMPARE(stored, (QList<int>{1, 3, 5, 6}));
        QCOMPARE(calls, (QStringList{"QA1A", "QC3C", "", "QF6F"}));
        QVERIFY(!parser.parseNext(record));
    }

    void manyLinesGrowTheTable()
    {
        std::string file;
        for (int i = 1; i <= 2500; ++i) {
            file += "QX" + std::to_string(i) + ",JO01\r\n";
        }
        const StationTable t = parseStationList(file);
        QCOMPARE(int(t.size()), 2502);  // upper bound 2501
        QCOMPARE(QString::fromStdString(t[2500].callsign), QStringLiteral("QX2500"));
        QVERIFY(t[2501].callsign.empty());
    }

    // The list shipped with the program: fictional Q-prefix stations on
    // every continent, some EME, and the odd lines of a hand-kept list.
    void shippedListLoads()
    {
        QFile file(QStringLiteral(QX_SHIPPED_VIZA3));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const StationTable t = parseStationList(std::string_view(bytes.constData(), std::size_t(bytes.size())));
        int stations = 0;
        int eme = 0;
        double southmost = 0.0;
        double northmost = 0.0;
        for (const StationRecord& r : t) {
            if (r.callsign.empty()) {
                continue;
            }
            QVERIFY2(r.callsign[0] == 'Q', r.callsign.c_str());
            QVERIFY(std::abs(r.latitudeDeg) < 90.0 && std::abs(r.longitudeDeg) <= 180.0);
            ++stations;
            eme += r.eme ? 1 : 0;
            southmost = std::min(southmost, r.latitudeDeg);
            northmost = std::max(northmost, r.latitudeDeg);
        }
        QVERIFY(stations >= 300);
        QVERIFY(eme >= 50);
        QVERIFY(southmost < -66.0);  // Antarctica
        QVERIFY(northmost > 60.0);
        QCOMPARE(QString::fromStdString(t[t.size() - 2].callsign), QStringLiteral("QX1AB"));
    }

    // Garbage of every kind loads what it can: 100,000 random lines with
    // control characters, NULs, stray commas, bad locators and line ends.
    void malformedInputNeverFails()
    {
        std::mt19937 random(20261212);
        std::uniform_int_distribution<int> byte(0, 255);
        std::uniform_int_distribution<int> length(0, 40);
        std::string file;
        int lineEnds = 0;
        for (int line = 0; line < 100000; ++line) {
            const int n = length(random);
            for (int i = 0; i < n; ++i) {
                char c = static_cast<char>(byte(random));
                if (c == '\r' || c == '\n') {
                    c = ',';
                }
                file.push_back(c);
            }
            file += (line % 3 == 0) ? "\r\n" : "\n";
            ++lineEnds;
        }
        file += std::string(1 << 20, 'Q');  // a 1 MiB last line without a line end
        const StationTable t = parseStationList(file);
        QCOMPARE(int(t.size()), lineEnds + 3);
        QCOMPARE(t[std::size_t(lineEnds) + 1].callsign, std::string(255, 'Q'));  // cut to the field bound
    }
};

QTEST_APPLESS_MAIN(StationListParserTest)
#include "tst_stationlistparser.moc"
