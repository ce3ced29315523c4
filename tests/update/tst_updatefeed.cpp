// The update feed read by text search, and the names of downloaded files.
#include "UpdateFeed.h"

#include <QtTest>

#include <string>

using namespace qx::update;

// Each test slot pairs with a _data slot that fills a table of rows, and QtTest runs the slot once
// per row. No application object is needed, because every case calls plain functions on strings.
class TestUpdateFeed : public QObject
{
    Q_OBJECT

private slots:
    void returnValue_data();
    void returnValue();
    void readFeed_data();
    void readFeed();
    void fileNames_data();
    void fileNames();
    void numberedFileName_data();
    void numberedFileName();
};

void TestUpdateFeed::returnValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");

    // Plain const char* fields let the table be constexpr; they become QStrings only when a row is
    // added.
    struct Case
    {
        const char* row;
        const char* text;
        const char* name;
        const char* expected;
    };
    // Expected values follow the feed's reading rule: first start tag, next
    // end tag after it, no trimming, no entity decoding, letter case ignored.
    static constexpr Case cases[] = {
        {"plain value", "<a><CurrentVersion>2.1.3</CurrentVersion></a>", "CurrentVersion", "2.1.3"},
        {"blanks kept", "<Free> Yes </Free>", "Free", " Yes "},
        {"entities not decoded", "<Description>Maps &amp; graphs</Description>", "Description",
         "Maps &amp; graphs"},
        {"first of two", "<Free>Yes</Free><Free>No</Free>", "Free", "Yes"},
        {"tag case ignored", "<free>Yes</FREE>", "Free", "Yes"},
        {"empty value", "<Free></Free>", "Free", ""},
        {"start tag missing", "Yes</Free>", "Free", ""},
        {"end tag missing", "<Free>Yes", "Free", ""},
        {"end tag only before start", "</Free><Free>Yes", "Free", ""},
        {"tag with attribute not found", "<Free x=\"1\">Yes</Free>", "Free", ""},
        {"empty text", "", "Free", ""},
    };
    // The values go in the same order as the addColumn calls above, because QFETCH reads columns
    // by name and type, and a mismatch fails the row.
    for (const Case& c : cases)
        QTest::newRow(c.row) << QString::fromUtf8(c.text) << QString::fromUtf8(c.name)
                             << QString::fromUtf8(c.expected);
}

// The text crosses to std::string and back through UTF-8 on both sides, so non-ASCII input
// round-trips. Example: "<Free> Yes </Free>" with name "Free" must give " Yes ", blanks included.
void TestUpdateFeed::returnValue()
{
    QFETCH(QString, text);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(qx::update::returnValue(text.toStdString(), name.toStdString())),
             expected);
}

// The rows check the cheap feed test and the full reading separately, so a page can fail
// looksLikeFeed and still be read field by field.
void TestUpdateFeed::readFeed_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isFeed");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("isFree");
    QTest::addColumn<QString>("downloadUrl");

    struct Case
    {
        const char* row;
        const char* text;
        bool isFeed;
        const char* version;
        const char* description;
        bool isFree;
        const char* downloadUrl;
    };
    // The rows expect looksLikeFeed to look only for the word standalone in any letter case:
    // "STANDALONE" alone counts as a feed, while the HTML error page does not. isFree is expected
    // true for "Yes" and "yes", and false for "No" or a missing Free element.
    static constexpr Case cases[] = {
        {"full feed",
         "<?xml version=\"1.0\" standalone=\"yes\"?><Update><CurrentVersion>2.2.0</CurrentVersion>"
         "<Description>New maps</Description><Free>Yes</Free>"
         "<DownloadURLOSX>https://example.org/d/update.zip</DownloadURLOSX></Update>",
         true, "2.2.0", "New maps", true, "https://example.org/d/update.zip"},
        {"free in small letters", "standalone <Free>yes</Free>", true, "", "", true, ""},
        {"not free", "standalone <Free>No</Free>", true, "", "", false, ""},
        {"missing elements", "<?xml standalone='no'?><Update></Update>", true, "", "", false, ""},
        {"standalone in capitals", "STANDALONE", true, "", "", false, ""},
        {"error page", "<html><body>404 Not Found</body></html>", false, "", "", false, ""},
    };
    for (const Case& c : cases)
        QTest::newRow(c.row) << QString::fromUtf8(c.text) << c.isFeed << QString::fromUtf8(c.version)
                             << QString::fromUtf8(c.description) << c.isFree
                             << QString::fromUtf8(c.downloadUrl);
}

void TestUpdateFeed::readFeed()
{
    QFETCH(QString, text);
    QFETCH(bool, isFeed);
    QFETCH(QString, version);
    QFETCH(QString, description);
    QFETCH(bool, isFree);
    QFETCH(QString, downloadUrl);

    // One conversion feeds both calls. readFeed is checked on every row, including the error page,
    // where every field must come back empty and isFree false.
    const std::string bytes = text.toStdString();
    QCOMPARE(looksLikeFeed(bytes), isFeed);
    const FeedEntry entry = qx::update::readFeed(bytes);
    QCOMPARE(QString::fromStdString(entry.currentVersion), version);
    QCOMPARE(QString::fromStdString(entry.description), description);
    QCOMPARE(entry.isFree(), isFree);
    QCOMPARE(QString::fromStdString(entry.downloadUrl), downloadUrl);
}

// getFilename and sanitisedFileName are checked on the same address so their differences show side
// by side.
void TestUpdateFeed::fileNames_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("lastPart");
    QTest::addColumn<QString>("safeName");

    struct Case
    {
        const char* row;
        const char* address;
        const char* lastPart;
        const char* safeName;
    };
    // The last "/"-separated part (worked example: /update.zip names update.zip),
    // then what may be written to the Desktop.
    static constexpr Case cases[] = {
        {"zip file", "https://example.org/files/update.zip", "update.zip", "update.zip"},
        {"no slash", "update.zip", "update.zip", "update.zip"},
        {"query and fragment cut", "https://example.org/get/Q.zip?token=a/b#part", "b#part", "Q.zip"},
        {"percent-encoded blank", "https://example.org/Quorvane%20X.zip", "Quorvane%20X.zip",
         "Quorvane X.zip"},
        {"encoded slash", "https://example.org/a%2F..%2Fb.zip", "a%2F..%2Fb.zip", "a_.._b.zip"},
        {"encoded backslash", "https://example.org/..%5C..%5Cx", "..%5C..%5Cx", "_.._x"},
        {"leading dots", "https://example.org/...profile", "...profile", "profile"},
        {"dot dot", "https://example.org/d/..", "..", "download"},
        {"ends in slash", "https://example.org/d/", "", "download"},
        {"control character", "https://example.org/a%0Ab.zip", "a%0Ab.zip", "a_b.zip"},
        {"nul byte", "https://example.org/a%00b", "a%00b", "a_b"},
    };
    for (const Case& c : cases)
        QTest::newRow(c.row) << QString::fromUtf8(c.address) << QString::fromUtf8(c.lastPart)
                             << QString::fromUtf8(c.safeName);

    // Bounded to kMaxFileNameBytes bytes, never cutting a UTF-8 character in two.
    const QString longName = QString(200, QLatin1Char('a')) + QStringLiteral(".zip");
    // The name is 200 'a's plus ".zip", 204 bytes, and the expected result is only the first
    // kMaxFileNameBytes 'a's, so the extension is lost to the bound.
    QTest::newRow("long name bounded") << QStringLiteral("https://example.org/") + longName << longName
                                       << QString(int(kMaxFileNameBytes), QLatin1Char('a'));
    // The name is kMaxFileNameBytes−1 'b's followed by é, which takes two bytes in UTF-8. The
    // bound therefore falls between é's two bytes, and the row expects é dropped whole rather than
    // half kept.
    const QString wide = QString(int(kMaxFileNameBytes) - 1, QLatin1Char('b')) + QStringLiteral("\u00e9.zip");
    QTest::newRow("cut before a two-byte character")
        << QStringLiteral("https://example.org/") + wide << wide
        << QString(int(kMaxFileNameBytes) - 1, QLatin1Char('b'));
}

void TestUpdateFeed::fileNames()
{
    QFETCH(QString, address);
    QFETCH(QString, lastPart);
    QFETCH(QString, safeName);
    // Both results come from the same full address; only the second is meant to be a usable file
    // name.
    QCOMPARE(QString::fromStdString(getFilename(address.toStdString())), lastPart);
    QCOMPARE(QString::fromStdString(sanitisedFileName(address.toStdString())), safeName);
}

// The number goes before the last dot only: "a.tar.gz" with 2 gives "a.tar (2).gz", and a name
// with no dot gets the number appended.
void TestUpdateFeed::numberedFileName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("expected");
    QTest::newRow("with extension") << "update.zip" << 1 << "update (1).zip";
    QTest::newRow("last extension") << "a.tar.gz" << 2 << "a.tar (2).gz";
    QTest::newRow("no extension") << "update" << 3 << "update (3)";
}

void TestUpdateFeed::numberedFileName()
{
    QFETCH(QString, name);
    QFETCH(int, n);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(qx::update::numberedFileName(name.toStdString(), n)), expected);
}

// Builds a main that runs the tests without creating an application object.
QTEST_APPLESS_MAIN(TestUpdateFeed)
#include "tst_updatefeed.moc"
