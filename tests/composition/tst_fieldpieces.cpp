// What a screen reader reads of the one-line fields of the program's
// windows: asked for the character, word, sentence, line or paragraph at,
// before and after every offset from -2 to n + 1, a field answers at once,
// and answers as Qt's own field does where it answers (worked by hand
// below). The fields are read in a child process that the test waits on, so
// that a request that never returns shows as a failure with the request it
// stopped at, not as a suite that hangs.
#include <QtTest>

#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QLineEdit>
#include <QMap>

#include <cstdio>
#include <cstring>
#include <functional>

#include "AppHooks.h"
#include "Preferences.h"
#include "ProgramWindows.h"
#include "SelfInChild.h"
#include "TestEnvironment.h"

namespace {

constexpr char kReadFields[] = "--read-fields";

// A field of a window, found as a screen reader finds it: by its name.
struct FieldCase {
    const char* window;
    std::function<QWidget*()> open;
    const char* field;
};

QList<FieldCase> fieldCases()
{
    using H = AppHooks::Hooks;
    const auto byHook = qxtest::ProgramWindows::byHook;
    return {
        {"Call Finder", byHook(&H::showCallFinder, "CallFinderWin"), "Partial Call"},
        {"Sked Maker", byHook(&H::showSkedMaker, "SkedMakerWin"), "Station B call"},
        {"Sked Maker", byHook(&H::showSkedMaker, "SkedMakerWin"), "Station A Lat"},
        {"Moon Graph", byHook(&H::showMoonGraph, "MoonGraph"), "Year"},
        {"Noise Sources", byHook(&H::showNoiseSources, "RSourceWin"), "RA h"},
        {"Moon Track, large", byHook(&H::showMoonTrackLarge, "RealtimeWin"), "RX Polarisation degrees"},
        {"Preferences", qxtest::ProgramWindows::modal<Preferences>(), "My Call"},
    };
}

// The texts each field is read with: none, two words, a number with a sign
// after it and a space at the end (four characters at most: the Year field
// takes no more).
const QStringList kTexts = {QString(), QStringLiteral("K1 J"), QStringLiteral("26. ")};

const struct {
    const char* name;
    QAccessible::TextBoundaryType type;
} kBoundaries[] = {
    {"character", QAccessible::CharBoundary}, {"word", QAccessible::WordBoundary},
    {"sentence", QAccessible::SentenceBoundary}, {"line", QAccessible::LineBoundary},
    {"paragraph", QAccessible::ParagraphBoundary},
};

using Reading = QString (QAccessibleTextInterface::*)(int, QAccessible::TextBoundaryType, int*, int*) const;
const struct {
    const char* name;
    Reading reading;
} kRequests[] = {
    {"at", &QAccessibleTextInterface::textAtOffset},
    {"before", &QAccessibleTextInterface::textBeforeOffset},
    {"after", &QAccessibleTextInterface::textAfterOffset},
};

// A piece: its offsets; none is -1, -1 (and an empty text).
struct Span {
    int start;
    int end;
};
constexpr Span N{-1, -1};

// Source: worked by hand for each text, offsets -2, -1, 0, ..., n + 1, and
// the same as Qt's own field answers wherever it answers (Qt 6.4, asked one
// request at a time in a process of its own). Characters, words and
// sentences by Unicode's rules: a piece runs from one item boundary to the
// next, the spaces and signs between two words being one piece; at the end
// no character, and the word or sentence that ends there; nothing before
// the first piece or after the last, and nothing in an empty text. A field
// is one row and one paragraph (an empty one: the empty row at 0).
// "K1 J": K 0, 1 1, space 2, J 3; pieces [0,2) [2,3) [3,4), the text ends
// in a word.
// "26. ": 2 0, 6 1, . 2, space 3; pieces [0,2) [2,4), the text ends in no
// word: the end stands in the last piece.
struct Expected {
    int text;  // in kTexts
    const char* boundary;
    const char* request;
    QVector<Span> answers;
};
const QVector<Span> kNoneAtAll4 = {N, N, N, N};
const QVector<Span> kNoneAtAll8 = {N, N, N, N, N, N, N, N};
const QVector<Expected> kExpected = {
    // none: nothing in it by character, word or sentence; the empty row at
    // the start, and nothing before or after it
    {0, "character", "at", kNoneAtAll4},
    {0, "word", "at", kNoneAtAll4},
    {0, "sentence", "at", kNoneAtAll4},
    {0, "line", "at", {N, {0, 0}, {0, 0}, N}},
    {0, "paragraph", "at", {N, {0, 0}, {0, 0}, N}},
    {0, "character", "before", kNoneAtAll4},
    {0, "word", "before", kNoneAtAll4},
    {0, "sentence", "before", kNoneAtAll4},
    {0, "line", "before", kNoneAtAll4},
    {0, "paragraph", "before", kNoneAtAll4},
    {0, "character", "after", kNoneAtAll4},
    {0, "word", "after", kNoneAtAll4},
    {0, "sentence", "after", kNoneAtAll4},
    {0, "line", "after", kNoneAtAll4},
    {0, "paragraph", "after", kNoneAtAll4},
    // "K1 J"       -2   -1      0       1       2       3       4       5
    {1, "character", "at", {N, N, {0, 1}, {1, 2}, {2, 3}, {3, 4}, N, N}},
    {1, "character", "before", {N, {3, 4}, N, {0, 1}, {1, 2}, {2, 3}, {3, 4}, N}},
    {1, "character", "after", {N, N, {1, 2}, {2, 3}, {3, 4}, N, N, N}},
    {1, "word", "at", {N, {3, 4}, {0, 2}, {0, 2}, {2, 3}, {3, 4}, {3, 4}, N}},
    {1, "word", "before", {N, {3, 4}, N, N, {0, 2}, {2, 3}, {3, 4}, N}},
    {1, "word", "after", {N, N, {2, 3}, {2, 3}, {3, 4}, N, N, N}},
    {1, "sentence", "at", {N, {0, 4}, {0, 4}, {0, 4}, {0, 4}, {0, 4}, {0, 4}, N}},
    {1, "sentence", "before", {N, {0, 4}, N, N, N, N, {0, 4}, N}},
    {1, "sentence", "after", kNoneAtAll8},
    {1, "line", "at", {N, {0, 4}, {0, 4}, {0, 4}, {0, 4}, {0, 4}, {0, 4}, N}},
    {1, "line", "before", kNoneAtAll8},
    {1, "line", "after", kNoneAtAll8},
    {1, "paragraph", "at", {N, {0, 4}, {0, 4}, {0, 4}, {0, 4}, {0, 4}, {0, 4}, N}},
    {1, "paragraph", "before", kNoneAtAll8},
    {1, "paragraph", "after", kNoneAtAll8},
    // "26. "       -2   -1      0       1       2       3       4       5
    {2, "character", "at", {N, N, {0, 1}, {1, 2}, {2, 3}, {3, 4}, N, N}},
    {2, "character", "before", {N, {3, 4}, N, {0, 1}, {1, 2}, {2, 3}, {3, 4}, N}},
    {2, "character", "after", {N, N, {1, 2}, {2, 3}, {3, 4}, N, N, N}},
    {2, "word", "at", {N, {2, 4}, {0, 2}, {0, 2}, {2, 4}, {2, 4}, {2, 4}, N}},
    {2, "word", "before", {N, {0, 2}, N, N, {0, 2}, {0, 2}, {0, 2}, N}},
    {2, "word", "after", {N, N, {2, 4}, {2, 4}, N, N, N, N}},
    {2, "sentence", "at", {N, {0, 4}, {0, 4}, {0, 4}, {0, 4}, {0, 4}, {0, 4}, N}},
    {2, "sentence", "before", {N, {0, 4}, N, N, N, N, {0, 4}, N}},
    {2, "sentence", "after", kNoneAtAll8},
    {2, "line", "at", {N, {0, 4}, {0, 4}, {0, 4}, {0, 4}, {0, 4}, {0, 4}, N}},
    {2, "line", "before", kNoneAtAll8},
    {2, "line", "after", kNoneAtAll8},
    {2, "paragraph", "at", {N, {0, 4}, {0, 4}, {0, 4}, {0, 4}, {0, 4}, {0, 4}, N}},
    {2, "paragraph", "before", kNoneAtAll8},
    {2, "paragraph", "after", kNoneAtAll8},
};

// One request as the child tells it: "<field case>|<text>|<boundary>|<request>|<offset>".
QString requestKey(int field, int text, const char* boundary, const char* request, int offset)
{
    return QStringLiteral("%1|%2|%3|%4|%5").arg(field).arg(text).arg(QLatin1String(boundary), QLatin1String(request)).arg(offset);
}

// A request key as a person reads it.
QString described(const QString& key)
{
    const QStringList parts = key.split(QLatin1Char('|'));
    if (parts.size() != 5) {
        return key;
    }
    const FieldCase c = fieldCases().value(parts[0].toInt());
    return QStringLiteral("%1's \"%2\" holding \"%3\" never returned from the %4 %5 %6")
        .arg(QLatin1String(c.window), QLatin1String(c.field), kTexts.value(parts[1].toInt()), parts[2], parts[3], parts[4]);
}

void say(const QString& line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

// The field of a window with that name, as the accessible tree holds it.
QAccessibleInterface* fieldNamed(QAccessibleInterface* node, const QString& name)
{
    if (node == nullptr || !node->isValid()) {
        return nullptr;
    }
    if (node->role() == QAccessible::EditableText && qobject_cast<QLineEdit*>(node->object()) != nullptr
        && node->text(QAccessible::Name) == name) {
        return node;
    }
    for (int i = 0; i < node->childCount(); ++i) {
        if (QAccessibleInterface* found = fieldNamed(node->child(i), name)) {
            return found;
        }
    }
    return nullptr;
}

// The child's part: each field of fieldCases() read with each text, every
// request told before it is asked ("ask <key>") and its answer after
// ("got <key> <start> <end> <text>"); "done" at the end.
int readFields(int argc, char** argv)
{
    qxtest::TestEnvironment environment;
    QApplication app(argc, argv);
    const QList<FieldCase> cases = fieldCases();
    for (int c = 0; c < cases.size(); ++c) {
        qxtest::ProgramWindows windows;
        windows.setUp();
        QWidget* window = cases[c].open();
        QAccessibleInterface* field = window != nullptr
                                          ? fieldNamed(QAccessible::queryAccessibleInterface(window),
                                                       QString::fromLatin1(cases[c].field))
                                          : nullptr;
        QAccessibleTextInterface* text = field != nullptr ? field->textInterface() : nullptr;
        if (text == nullptr) {
            say(QStringLiteral("missing %1").arg(c));
            return 1;
        }
        auto* edit = static_cast<QLineEdit*>(field->object());
        for (int t = 0; t < kTexts.size(); ++t) {
            edit->setText(kTexts[t]);
            if (edit->text() != kTexts[t]) {
                say(QStringLiteral("changed %1 %2 \"%3\"").arg(c).arg(t).arg(edit->text()));
                return 1;
            }
            const int n = int(kTexts[t].size());
            for (const auto& boundary : kBoundaries) {
                for (const auto& request : kRequests) {
                    for (int offset = -2; offset <= n + 1; ++offset) {
                        const QString key = requestKey(c, t, boundary.name, request.name, offset);
                        say(QStringLiteral("ask ") + key);
                        int start = -9;
                        int end = -9;
                        const QString piece = (text->*request.reading)(offset, boundary.type, &start, &end);
                        say(QStringLiteral("got %1 %2 %3 %4").arg(key).arg(start).arg(end).arg(piece));
                    }
                }
            }
        }
        if (auto* dialog = Preferences::openInstance()) {
            dialog->Cancel_Action();
        }
        windows.tearDown();
    }
    say(QStringLiteral("done"));
    return 0;
}

}  // namespace

class FieldPiecesTest : public QObject {
    Q_OBJECT
    qxtest::ChildRun run_;
    QMap<QString, QString> answers_;  // request key -> "start end text"
    QString unanswered_;              // the request asked last and never answered

private slots:
    void initTestCase()
    {
        run_ = qxtest::runSelfInChild({QString::fromLatin1(kReadFields)});
        for (const QByteArray& line : run_.output.split('\n')) {
            const QString said = QString::fromUtf8(line);
            if (said.startsWith(QLatin1String("ask "))) {
                unanswered_ = said.mid(4);
            } else if (said.startsWith(QLatin1String("got "))) {
                const qsizetype space = said.indexOf(QLatin1Char(' '), 4);
                answers_.insert(said.mid(4, space - 4), said.mid(space + 1));
                unanswered_.clear();
            }
        }
    }

    void readAtEveryOffset_data()
    {
        QTest::addColumn<int>("field");
        const QList<FieldCase> cases = fieldCases();
        for (int c = 0; c < cases.size(); ++c) {
            QTest::addRow("%s, %s", cases[c].window, cases[c].field) << c;
        }
    }
    void readAtEveryOffset()
    {
        QFETCH(int, field);
        QVERIFY2(run_.finished || unanswered_.isEmpty(), qPrintable(QStringLiteral("no answer: ") + described(unanswered_)));
        QVERIFY2(run_.finished, "the child that reads the fields never ended");
        QVERIFY2(!run_.output.contains("missing") && !run_.output.contains("changed"),
                 run_.output.right(200).constData());
        QStringList wrong;
        int asked = 0;
        for (const Expected& e : kExpected) {
            const QString& text = kTexts[e.text];
            for (int k = 0; k < e.answers.size(); ++k) {
                const int offset = k - 2;
                const Span span = e.answers[k];
                const QString expected =
                    QStringLiteral("%1 %2 %3").arg(span.start).arg(span.end).arg(span.start < 0 ? QString() : text.mid(span.start, span.end - span.start));
                const QString key = requestKey(field, e.text, e.boundary, e.request, offset);
                ++asked;
                const auto got = answers_.constFind(key);
                if (got == answers_.cend()) {
                    wrong << QStringLiteral("%1: no answer").arg(key);
                } else if (*got != expected) {
                    wrong << QStringLiteral("\"%1\" %2 %3 %4: %5, expected %6")
                                 .arg(text, QLatin1String(e.request), QLatin1String(e.boundary))
                                 .arg(offset)
                                 .arg(*got, expected);
                }
            }
        }
        QCOMPARE(asked, 2 * 15 * 8 + 15 * 4);  // two texts of 4 characters at 8 offsets, the empty one at 4
        QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("%1 wrong, the first: ").arg(wrong.size())
                                             + wrong.mid(0, 4).join(QStringLiteral("; "))));
    }
};

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], kReadFields) == 0) {
        return readFields(argc, argv);
    }
    qxtest::TestEnvironment environment;
    QApplication app(argc, argv);
    FieldPiecesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_fieldpieces.moc"
