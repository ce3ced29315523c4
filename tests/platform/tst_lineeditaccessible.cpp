// A one-line field as a screen reader meets it through our interface: its
// name, description, value, state, relations, actions, text, characters'
// boxes, selection and insertion point, what a reader's edits do to it and
// what the reader hears of them and of the user's typing: all as Qt's own
// interface gives them for a plain field in the same state. (The pieces of
// its text at an offset, which Qt's answers at the end by never returning,
// are tested against answers worked by hand in tst_fieldpieces.)
#include <QtTest>

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QAccessibleTextInterface>
#include <QAccessibleValueInterface>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

#include "AccessibleEvents.h"
#include "AccessibleInterfaces.h"
#include "LineEditAccessible.h"
#include "SpinBoxAccessible.h"

namespace {

// Qt's own interface for a field: asked for while ours is not installed, and
// kept by QAccessible for the field from then on.
QAccessibleInterface* qtInterfaceOf(QObject* field)
{
    QAccessible::removeFactory(qx::accessibleInterfaceFor);
    QAccessibleInterface* own = QAccessible::queryAccessibleInterface(field);
    qx::installAccessibleInterfaces();
    return own;
}

quint64 bitsOf(QAccessible::State state)
{
    static_assert(sizeof(state) == sizeof(quint64));
    quint64 bits = 0;
    std::memcpy(&bits, &state, sizeof bits);
    return bits;
}

// Each relation as "<relation> <object name>".
QStringList relationsOf(QAccessibleInterface* node)
{
    QStringList told;
    for (const auto& [other, relation] : node->relations()) {
        told << QStringLiteral("%1 %2").arg(int(relation)).arg(other != nullptr && other->object() != nullptr ? other->object()->objectName() : QStringLiteral("?"));
    }
    return told;
}

// What a reader reads of a field: every answer that does not change it.
QStringList readingOf(QAccessibleInterface* node, const QWidget* window)
{
    QStringList read;
    const auto add = [&read](const char* what, const QString& value) {
        read << QStringLiteral("%1: %2").arg(QLatin1String(what), value);
    };
    add("role", QString::number(int(node->role())));
    add("state", QString::number(bitsOf(node->state()), 16));
    add("name", node->text(QAccessible::Name));
    add("description", node->text(QAccessible::Description));
    add("value", node->text(QAccessible::Value));
    add("help", node->text(QAccessible::Help));
    add("accelerator", node->text(QAccessible::Accelerator));
    add("children", QString::number(node->childCount()));
    add("parent", node->parent() != nullptr && node->parent()->object() == window ? QStringLiteral("the window")
                                                                                   : QStringLiteral("another"));
    add("relations", relationsOf(node).join(QLatin1Char(',')));
    add("actions", node->actionInterface() != nullptr ? node->actionInterface()->actionNames().join(QLatin1Char(','))
                                                       : QStringLiteral("none"));
    add("editable", node->editableTextInterface() != nullptr ? QStringLiteral("yes") : QStringLiteral("no"));
    QAccessibleTextInterface* text = node->textInterface();
    if (text == nullptr) {
        add("text", QStringLiteral("none"));
        return read;
    }
    const int n = text->characterCount();
    add("characters", QString::number(n));
    add("text", text->text(0, n));
    add("text backwards", text->text(2, 1));
    add("cursor", QString::number(text->cursorPosition()));
    add("selections", QString::number(text->selectionCount()));
    int start = -9;
    int end = -9;
    text->selection(0, &start, &end);
    add("selection 0", QStringLiteral("%1 %2").arg(start).arg(end));
    text->selection(1, &start, &end);
    add("selection 1", QStringLiteral("%1 %2").arg(start).arg(end));
    // Boxes on the screen, compared in the field's own coordinates.
    const QPoint origin = static_cast<QWidget*>(node->object())->mapToGlobal(QPoint(0, 0));
    for (int offset = -1; offset <= n + 1; ++offset) {
        const QRect box = text->characterRect(offset);
        const QRect inField = box.isNull() ? box : box.translated(-origin);
        add("character box", QStringLiteral("%1: %2 %3 %4 %5")
                                 .arg(offset)
                                 .arg(inField.x())
                                 .arg(inField.y())
                                 .arg(inField.width())
                                 .arg(inField.height()));
        if (!box.isEmpty()) {
            add("offset at its middle", QString::number(text->offsetAtPoint(box.center())));
        }
    }
    // (The attribute runs differ from Qt's on purpose: attributesOverTheWholeText.)
    return read;
}

// What a reader reads of a spin box besides its text: its value as numbers.
QStringList valuesOf(QAccessibleInterface* node)
{
    QAccessibleValueInterface* value = node->valueInterface();
    if (value == nullptr) {
        return {QStringLiteral("no value interface")};
    }
    const auto told = [](const QVariant& v) {
        return QStringLiteral("%1 %2").arg(QLatin1String(v.typeName()), v.toString());
    };
    return {QStringLiteral("current: ") + told(value->currentValue()),
            QStringLiteral("minimum: ") + told(value->minimumValue()),
            QStringLiteral("maximum: ") + told(value->maximumValue()),
            QStringLiteral("step: ") + told(value->minimumStepSize())};
}

// A window with the plain field and ours, alike.
struct Fields {
    QWidget window;
    QLineEdit* plain = new QLineEdit(&window);
    QLineEdit* ours = new QLineEdit(&window);
    QAccessibleInterface* plainNode = nullptr;
    QAccessibleInterface* ourNode = nullptr;

    Fields()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(plain);
        layout->addWidget(ours);
        plain->setObjectName(QStringLiteral("plain"));
        ours->setObjectName(QStringLiteral("ours"));
        plainNode = qtInterfaceOf(plain);
        ourNode = QAccessible::queryAccessibleInterface(ours);
    }
    void forBoth(const std::function<void(QLineEdit*)>& change)
    {
        change(plain);
        change(ours);
    }
};

// A field's state before it is read: "name", "placeholder", "password",
// "no echo", "read-only", "selection", "long" (more than it shows, the end in
// view), "right to left".
void prepare(QLineEdit* field, const QString& setup)
{
    field->setText(QStringLiteral("QA1B K1JT"));
    if (setup == QLatin1String("name")) {
        field->setAccessibleName(QStringLiteral("Partial Call"));
        field->setAccessibleDescription(QStringLiteral("a call or part of one"));
    } else if (setup == QLatin1String("placeholder")) {
        field->clear();
        field->setPlaceholderText(QStringLiteral("call"));
    } else if (setup == QLatin1String("password")) {
        field->setEchoMode(QLineEdit::Password);
    } else if (setup == QLatin1String("no echo")) {
        field->setEchoMode(QLineEdit::NoEcho);
    } else if (setup == QLatin1String("read-only")) {
        field->setReadOnly(true);
        field->setSelection(2, 3);
    } else if (setup == QLatin1String("selection")) {
        field->setSelection(7, -4);  // from 7 back to 3: the insertion point at 3
    } else if (setup == QLatin1String("long")) {
        field->setText(QStringLiteral("QA1B ").repeated(30));
    } else if (setup == QLatin1String("right to left")) {
        field->setText(QStringLiteral("שלום QA1B"));
    } else if (setup == QLatin1String("disabled")) {
        field->setEnabled(false);
    }
}

QString toldOf(const QObject* object)
{
    QStringList told;
    for (const auto& event : qxtest::AccessibleEvents::textEventsOf(object)) {
        const char* kind = event.type == QAccessible::TextCaretMoved         ? "caret moved"
                           : event.type == QAccessible::TextSelectionChanged ? "selection"
                           : event.type == QAccessible::TextInserted         ? "inserted"
                           : event.type == QAccessible::TextRemoved          ? "removed"
                                                                             : "updated";
        told << QStringLiteral("%1 at %2, selection %3 to %4, removed \"%5\", inserted \"%6\"")
                    .arg(QLatin1String(kind))
                    .arg(event.position)
                    .arg(event.selectionStart)
                    .arg(event.selectionEnd)
                    .arg(event.removed, event.inserted);
    }
    return told.join(QStringLiteral("; "));
}

// Where a reader reads a text: a plain field, or a spin box (its text set
// in its own field, as typing leaves it).
enum class Reader { Field, SpinBox };

struct ReadText {
    std::unique_ptr<QWidget> widget;
    QAccessibleInterface* node = nullptr;
};

ReadText readTextIn(Reader reader, const QString& text)
{
    ReadText read;
    if (reader == Reader::Field) {
        auto* field = new QLineEdit;
        field->setText(text);
        read.widget.reset(field);
    } else {
        auto* box = new QDoubleSpinBox;
        box->findChild<QLineEdit*>()->setText(text);
        read.widget.reset(box);
    }
    read.node = QAccessible::queryAccessibleInterface(read.widget.get());
    return read;
}

// A piece as the tables write it: "s-e", or "N" for none (-1, -1).
QString spanOf(int start, int end)
{
    return start == -1 && end == -1 ? QStringLiteral("N") : QStringLiteral("%1-%2").arg(start).arg(end);
}

// Source: Qt 6.4's own interface for a plain QLineEdit (Debian 12), asked
// for every piece at the offsets -2 .. n + 1 one request at a time, each in
// a process of its own stopped after a second. A cell marked "!" is where
// Qt's never returned (a word or sentence at the end, a word at offset 0 of
// "-13.375") or answered the malformed -1, 0 (a piece before the first):
// there the value is worked by hand from the rule (at the end, the word or
// sentence that ends there; before the first, none; at 0 of "-13.375", the
// sign). The offset -2 is the insertion point for Qt's, outside the text
// for ours: N.
// Words by Unicode's rules: "52.52083", "13.375", "1,296.5" and "don't" are
// one word each; the spaces and signs between two words are one piece.
struct QtPieces {
    const char* text;
    const char* boundary;
    const char* request;
    const char* spans;
};
const QtPieces kQtPieces[] = {
    {"52.52083", "character", "at", "N N 0-1 1-2 2-3 3-4 4-5 5-6 6-7 7-8 N N"},
    {"52.52083", "character", "before", "N 7-8 N 0-1 1-2 2-3 3-4 4-5 5-6 6-7 7-8 N"},
    {"52.52083", "character", "after", "N N 1-2 2-3 3-4 4-5 5-6 6-7 7-8 N N N"},
    {"52.52083", "word", "at", "N 0-8! 0-8 0-8 0-8 0-8 0-8 0-8 0-8 0-8 0-8! N"},
    {"52.52083", "word", "before", "N 0-8 N N! N! N! N! N! N! N! 0-8 N"},
    {"52.52083", "word", "after", "N N N N N N N N N N N N"},
    {"52.52083", "sentence", "at", "N 0-8! 0-8 0-8 0-8 0-8 0-8 0-8 0-8 0-8 0-8! N"},
    {"52.52083", "sentence", "before", "N 0-8 N N! N! N! N! N! N! N! 0-8 N"},
    {"52.52083", "sentence", "after", "N N N N N N N N N N N N"},
    {"-13.375", "character", "at", "N N 0-1 1-2 2-3 3-4 4-5 5-6 6-7 N N"},
    {"-13.375", "character", "before", "N 6-7 N 0-1 1-2 2-3 3-4 4-5 5-6 6-7 N"},
    {"-13.375", "character", "after", "N N 1-2 2-3 3-4 4-5 5-6 6-7 N N N"},
    {"-13.375", "word", "at", "N 1-7! 0-1! 1-7 1-7 1-7 1-7 1-7 1-7 1-7! N"},
    {"-13.375", "word", "before", "N 1-7 N 0-1 0-1 0-1 0-1 0-1 0-1 1-7 N"},
    {"-13.375", "word", "after", "N N 1-7 N N N N N N N N"},
    {"-13.375", "sentence", "at", "N 0-7! 0-7 0-7 0-7 0-7 0-7 0-7 0-7 0-7! N"},
    {"-13.375", "sentence", "before", "N 0-7 N N! N! N! N! N! N! 0-7 N"},
    {"-13.375", "sentence", "after", "N N N N N N N N N N N"},
    {"1,296.5 don't", "character", "at", "N N 0-1 1-2 2-3 3-4 4-5 5-6 6-7 7-8 8-9 9-10 10-11 11-12 12-13 N N"},
    {"1,296.5 don't", "character", "before", "N 12-13 N 0-1 1-2 2-3 3-4 4-5 5-6 6-7 7-8 8-9 9-10 10-11 11-12 12-13 N"},
    {"1,296.5 don't", "character", "after", "N N 1-2 2-3 3-4 4-5 5-6 6-7 7-8 8-9 9-10 10-11 11-12 12-13 N N N"},
    {"1,296.5 don't", "word", "at", "N 8-13! 0-7 0-7 0-7 0-7 0-7 0-7 0-7 7-8 8-13 8-13 8-13 8-13 8-13 8-13! N"},
    {"1,296.5 don't", "word", "before", "N 8-13 N N! N! N! N! N! N! 0-7 7-8 7-8 7-8 7-8 7-8 8-13 N"},
    {"1,296.5 don't", "word", "after", "N N 7-8 7-8 7-8 7-8 7-8 7-8 7-8 8-13 N N N N N N N"},
    {"1,296.5 don't", "sentence", "at", "N 0-13! 0-13 0-13 0-13 0-13 0-13 0-13 0-13 0-13 0-13 0-13 0-13 0-13 0-13 0-13! N"},
    {"1,296.5 don't", "sentence", "before", "N 0-13 N N! N! N! N! N! N! N! N! N! N! N! N! 0-13 N"},
    {"1,296.5 don't", "sentence", "after", "N N N N N N N N N N N N N N N N N"},
    {"Hi. Yo there.  OK", "character", "at", "N N 0-1 1-2 2-3 3-4 4-5 5-6 6-7 7-8 8-9 9-10 10-11 11-12 12-13 13-14 14-15 15-16 16-17 N N"},
    {"Hi. Yo there.  OK", "character", "before", "N 16-17 N 0-1 1-2 2-3 3-4 4-5 5-6 6-7 7-8 8-9 9-10 10-11 11-12 12-13 13-14 14-15 15-16 16-17 N"},
    {"Hi. Yo there.  OK", "character", "after", "N N 1-2 2-3 3-4 4-5 5-6 6-7 7-8 8-9 9-10 10-11 11-12 12-13 13-14 14-15 15-16 16-17 N N N"},
    {"Hi. Yo there.  OK", "word", "at", "N 15-17! 0-2 0-2 2-4 2-4 4-6 4-6 6-7 7-12 7-12 7-12 7-12 7-12 12-15 12-15 12-15 15-17 15-17 15-17! N"},
    {"Hi. Yo there.  OK", "word", "before", "N 15-17 N N! 0-2 0-2 2-4 2-4 4-6 6-7 6-7 6-7 6-7 6-7 7-12 7-12 7-12 12-15 12-15 15-17 N"},
    {"Hi. Yo there.  OK", "word", "after", "N N 2-4 2-4 4-6 4-6 6-7 6-7 7-12 12-15 12-15 12-15 12-15 12-15 15-17 15-17 15-17 N N N N"},
    {"Hi. Yo there.  OK", "sentence", "at", "N 15-17! 0-4 0-4 0-4 0-4 4-15 4-15 4-15 4-15 4-15 4-15 4-15 4-15 4-15 4-15 4-15 15-17 15-17 15-17! N"},
    {"Hi. Yo there.  OK", "sentence", "before", "N 15-17 N N! N! N! 0-4 0-4 0-4 0-4 0-4 0-4 0-4 0-4 0-4 0-4 0-4 4-15 4-15 15-17 N"},
    {"Hi. Yo there.  OK", "sentence", "after", "N N 4-15 4-15 4-15 4-15 15-17 15-17 15-17 15-17 15-17 15-17 15-17 15-17 15-17 15-17 15-17 N N N N"},
};

QAccessible::TextBoundaryType boundaryNamed(const QString& name)
{
    return name == QLatin1String("character") ? QAccessible::CharBoundary
           : name == QLatin1String("word")    ? QAccessible::WordBoundary
                                              : QAccessible::SentenceBoundary;
}

}  // namespace

class LineEditAccessibleTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { qx::installAccessibleInterfaces(); }

    void ourInterfaceForEveryField()
    {
        QLineEdit field;
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(&field);
        QVERIFY(dynamic_cast<qx::LineEditAccessible*>(node) != nullptr);
        // A field of a class of its own too.
        class OwnField : public QLineEdit {};
        OwnField own;
        QVERIFY(dynamic_cast<qx::LineEditAccessible*>(QAccessible::queryAccessibleInterface(&own)) != nullptr);
    }

    // What a reader reads of a field in each state.
    void readAsAPlainField_data()
    {
        QTest::addColumn<QString>("setup");
        const char* const setups[] = {"text",   "name",     "placeholder", "password",      "no echo",
                                      "read-only", "selection", "long",     "right to left", "disabled"};
        for (const char* setup : setups) {
            QTest::newRow(setup) << QString::fromLatin1(setup);
        }
    }
    void readAsAPlainField()
    {
        QFETCH(QString, setup);
        Fields fields;
        QVERIFY(dynamic_cast<qx::LineEditAccessible*>(fields.ourNode) != nullptr);
        QVERIFY(dynamic_cast<qx::LineEditAccessible*>(fields.plainNode) == nullptr);
        // Something listens to both, as a window's handlers do: the field
        // controls it.
        auto* listener = new QLabel(&fields.window);
        listener->setObjectName(QStringLiteral("listener"));
        fields.forBoth([&](QLineEdit* field) {
            connect(field, &QLineEdit::textChanged, listener, &QLabel::setText);
            prepare(field, setup);
        });
        fields.window.resize(120, 80);
        fields.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fields.window));
        if (setup == QLatin1String("long")) {
            // Scrolled to its end: the first character shown is not the first.
            QVERIFY(fields.ours->cursorPositionAt(QPoint(4, fields.ours->height() / 2)) > 0);
        }
        fields.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&fields.window));
        // Each read with the focus, as a reader reads the field the user is in.
        fields.plain->setFocus();
        QVERIFY(fields.plain->hasFocus() || setup == QLatin1String("disabled"));
        const QStringList expected = readingOf(fields.plainNode, &fields.window);
        fields.ours->setFocus();
        QVERIFY(fields.ours->hasFocus() || setup == QLatin1String("disabled"));
        const QStringList got = readingOf(fields.ourNode, &fields.window);
        for (int i = 0; i < std::min(got.size(), expected.size()); ++i) {
            QCOMPARE(got[i], expected[i]);
        }
        QCOMPARE(got.size(), expected.size());
    }

    // A reader's edits and moves, and a user's typing: the field ends as the
    // plain one does, and the reader hears what it hears of the plain one.
    void editedAsAPlainField_data()
    {
        QTest::addColumn<QString>("change");
        const char* const changes[] = {
            "value set",         "value the validator refuses", "text inserted",      "text deleted",
            "text replaced",     "selection set",               "selection added",    "selection removed",
            "insertion point set", "scrolled to a piece",       "typed, Home, Shift+End", "Ctrl+A, Backspace",
        };
        for (const char* change : changes) {
            QTest::newRow(change) << QString::fromLatin1(change);
        }
    }
    void editedAsAPlainField()
    {
        QFETCH(QString, change);
        qxtest::AccessibleEvents reader;
        QVERIFY(reader.active());
        Fields fields;
        fields.forBoth([](QLineEdit* field) {
            field->setValidator(new QIntValidator(0, 9999999, field));
            field->setText(QStringLiteral("12345"));
            field->setCursorPosition(1);
        });
        fields.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fields.window));
        const auto edit = [&change](QAccessibleInterface* node) {
            QLineEdit* field = static_cast<QLineEdit*>(node->object());
            QAccessibleTextInterface* text = node->textInterface();
            QAccessibleEditableTextInterface* editable = node->editableTextInterface();
            if (change == QLatin1String("value set")) {
                node->setText(QAccessible::Value, QStringLiteral("678"));
            } else if (change == QLatin1String("value the validator refuses")) {
                node->setText(QAccessible::Value, QStringLiteral("QA1B"));
            } else if (change == QLatin1String("text inserted")) {
                editable->insertText(2, QStringLiteral("99"));
            } else if (change == QLatin1String("text deleted")) {
                editable->deleteText(1, 3);
            } else if (change == QLatin1String("text replaced")) {
                editable->replaceText(1, 4, QStringLiteral("0"));
            } else if (change == QLatin1String("selection set")) {
                text->setSelection(0, 1, 4);
            } else if (change == QLatin1String("selection added")) {
                text->addSelection(3, 5);
            } else if (change == QLatin1String("selection removed")) {
                text->setSelection(0, 1, 4);
                text->removeSelection(0);
            } else if (change == QLatin1String("insertion point set")) {
                text->setCursorPosition(4);
            } else if (change == QLatin1String("scrolled to a piece")) {
                text->scrollToSubstring(1, 3);
            } else {
                field->activateWindow();
                field->setFocus();
                if (change == QLatin1String("typed, Home, Shift+End")) {
                    QTest::keyClicks(field, QStringLiteral("67"));
                    QTest::keyClick(field, Qt::Key_Home);
                    QTest::keyClick(field, Qt::Key_End, Qt::ShiftModifier);
                } else {
                    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
                    QTest::keyClick(field, Qt::Key_Backspace);
                }
            }
            return QStringLiteral("text \"%1\", insertion point %2, selection from %3 \"%4\"")
                .arg(field->text())
                .arg(field->cursorPosition())
                .arg(field->selectionStart())
                .arg(field->selectedText());
        };
        qxtest::AccessibleEvents::clear();
        const QString plainEnd = edit(fields.plainNode);
        const QString plainTold = toldOf(fields.plain);
        qxtest::AccessibleEvents::clear();
        const QString ourEnd = edit(fields.ourNode);
        const QString ourTold = toldOf(fields.ours);
        QCOMPARE(ourEnd, plainEnd);
        QCOMPARE(ourTold, plainTold);
        // The reader hears of every change but the refused one.
        QCOMPARE(plainTold.isEmpty(), change == QLatin1String("value the validator refuses"));
    }

    // A field's text has no attributes: one run over the whole text at every
    // offset a reader may ask, the end and past it included, so that a
    // reader that builds the line from the runs reads it whole.
    void attributesOverTheWholeText_data()
    {
        QTest::addColumn<int>("reader");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("offset");
        const struct {
            const char* name;
            Reader reader;
        } readers[] = {{"field", Reader::Field}, {"spin box", Reader::SpinBox}};
        for (const auto& r : readers) {
            for (const QString& text : {QStringLiteral("QN6F"), QStringLiteral("1"), QString()}) {
                const int n = int(text.size());
                QList<int> offsets = {0, n / 2, n, -1, n + 1};
                offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
                for (const int offset : offsets) {
                    QTest::addRow("%s, \"%s\" at %d", r.name, qPrintable(text), offset)
                        << int(r.reader) << text << offset;
                }
            }
        }
    }
    void attributesOverTheWholeText()
    {
        QFETCH(int, reader);
        QFETCH(QString, text);
        QFETCH(int, offset);
        const ReadText read = readTextIn(Reader(reader), text);
        QAccessibleTextInterface* pieces = read.node->textInterface();
        QVERIFY(pieces != nullptr);
        int start = -9;
        int end = -9;
        QCOMPARE(pieces->attributes(offset, &start, &end), QString());
        QCOMPARE(spanOf(start, end), spanOf(0, int(text.size())));
    }

    // Characters, words and sentences as Qt's own field cuts them, read in a
    // field and in a spin box; where Qt's never returns, ours answers.
    void piecesAsQtCutsThem_data()
    {
        QTest::addColumn<int>("reader");
        QTest::addColumn<int>("row");
        for (int row = 0; row < int(std::size(kQtPieces)); ++row) {
            const QtPieces& p = kQtPieces[row];
            QTest::addRow("field, \"%s\", %s %s", p.text, p.boundary, p.request) << int(Reader::Field) << row;
            QTest::addRow("spin box, \"%s\", %s %s", p.text, p.boundary, p.request) << int(Reader::SpinBox) << row;
        }
    }
    void piecesAsQtCutsThem()
    {
        QFETCH(int, reader);
        QFETCH(int, row);
        const QtPieces& p = kQtPieces[row];
        const QString text = QString::fromUtf8(p.text);
        const ReadText read = readTextIn(Reader(reader), text);
        // Ours, or the reading below may never end.
        QVERIFY(dynamic_cast<qx::LineEditAccessible*>(read.node) != nullptr
                || dynamic_cast<qx::SpinBoxAccessible*>(read.node) != nullptr);
        QAccessibleTextInterface* pieces = read.node->textInterface();
        QVERIFY(pieces != nullptr);
        QCOMPARE(pieces->characterCount(), int(text.size()));
        const QAccessible::TextBoundaryType type = boundaryNamed(QString::fromLatin1(p.boundary));
        const QString request = QString::fromLatin1(p.request);
        QStringList got;
        for (int offset = -2; offset <= int(text.size()) + 1; ++offset) {
            int start = -9;
            int end = -9;
            const QString piece = request == QLatin1String("at")       ? pieces->textAtOffset(offset, type, &start, &end)
                                  : request == QLatin1String("before") ? pieces->textBeforeOffset(offset, type, &start, &end)
                                                                       : pieces->textAfterOffset(offset, type, &start, &end);
            QCOMPARE(piece, start < 0 ? QString() : text.mid(start, end - start));
            got << spanOf(start, end);
        }
        QCOMPARE(got.join(QLatin1Char(' ')), QString::fromLatin1(p.spans).remove(QLatin1Char('!')));
    }

    // A spin box reads as Qt's own interface reads it, but for its text's
    // pieces and runs (read above).
    void spinBoxReadAsQtReadsIt_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char* kind : {"whole numbers", "decimals", "date and time"}) {
            QTest::newRow(kind) << QString::fromLatin1(kind);
        }
    }
    void spinBoxReadAsQtReadsIt()
    {
        QFETCH(QString, kind);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* label = new QLabel(QStringLiteral("Copies:"), &window);
        label->setObjectName(QStringLiteral("listener"));
        layout->addWidget(label);
        QAbstractSpinBox* boxes[2] = {};
        QAccessibleInterface* plainNode = nullptr;
        for (QAbstractSpinBox*& box : boxes) {
            if (plainNode == nullptr) {
                // Qt's own for the first box from its start: a box may be
                // asked for its interface as it is built.
                QAccessible::removeFactory(qx::accessibleInterfaceFor);
            }
            if (kind == QLatin1String("whole numbers")) {
                box = new QSpinBox(&window);
            } else if (kind == QLatin1String("decimals")) {
                box = new QDoubleSpinBox(&window);
            } else {
                box = new QDateTimeEdit(&window);
            }
            if (plainNode == nullptr) {
                plainNode = QAccessible::queryAccessibleInterface(box);
                qx::installAccessibleInterfaces();
            }
            if (auto* numbers = qobject_cast<QSpinBox*>(box)) {
                numbers->setRange(1, 999);
                numbers->setValue(3);
                numbers->setSuffix(QStringLiteral(" copies"));
                connect(numbers, &QSpinBox::valueChanged, label, [label](int) { label->update(); });
            } else if (auto* decimals = qobject_cast<QDoubleSpinBox*>(box)) {
                decimals->setRange(-90.0, 90.0);
                decimals->setDecimals(3);
                decimals->setSingleStep(0.5);
                decimals->setValue(-13.375);
                decimals->setPrefix(QStringLiteral("Dec "));
                connect(decimals, &QDoubleSpinBox::valueChanged, label, [label](double) { label->update(); });
            } else if (auto* date = qobject_cast<QDateTimeEdit*>(box)) {
                date->setDateTime(QDateTime(QDate(2026, 12, 14), QTime(18, 5)));
            }
            layout->addWidget(box);
        }
        boxes[0]->setObjectName(QStringLiteral("plain"));
        boxes[1]->setObjectName(QStringLiteral("ours"));
        label->setBuddy(boxes[1]);
        QAccessibleInterface* ourNode = QAccessible::queryAccessibleInterface(boxes[1]);
        QVERIFY(dynamic_cast<qx::SpinBoxAccessible*>(ourNode) != nullptr);
        QVERIFY(dynamic_cast<qx::SpinBoxAccessible*>(plainNode) == nullptr);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The same name for both: the label names the one it is the buddy of.
        label->setBuddy(boxes[0]);
        boxes[0]->setFocus();
        const QStringList expected = readingOf(plainNode, &window) + valuesOf(plainNode);
        label->setBuddy(boxes[1]);
        boxes[1]->setFocus();
        const QStringList got = readingOf(ourNode, &window) + valuesOf(ourNode);
        for (int i = 0; i < std::min(got.size(), expected.size()); ++i) {
            QCOMPARE(got[i], expected[i]);
        }
        QCOMPARE(got.size(), expected.size());
        // A value set by a reader, as Qt's sets it.
        if (QAccessibleValueInterface* value = ourNode->valueInterface(); value != nullptr && kind != QLatin1String("date and time")) {
            plainNode->valueInterface()->setCurrentValue(7);
            value->setCurrentValue(7);
            QCOMPARE(boxes[1]->text(), boxes[0]->text());
        }
    }

    // Every widget whose text Qt's line-edit code serves is read through
    // our interfaces, installed once as the factory: spin boxes of every
    // kind, an editable combo box's field, and the fields and boxes of Qt's
    // own file, print, page set-up and input dialogs; a word is read at the
    // start and the end of each (Qt's own never returns at one or the other).
    void everyTextThroughOurs_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char* kind : {"spin box", "decimal spin box", "date and time", "time", "editable combo box",
                                 "file dialog", "print dialog", "page set-up dialog", "input dialog"}) {
            QTest::newRow(kind) << QString::fromLatin1(kind);
        }
    }
    void everyTextThroughOurs()
    {
        QFETCH(QString, kind);
        QPrinter printer;
        std::unique_ptr<QWidget> widget;
        if (kind == QLatin1String("spin box")) {
            widget = std::make_unique<QSpinBox>();
        } else if (kind == QLatin1String("decimal spin box")) {
            widget = std::make_unique<QDoubleSpinBox>();
        } else if (kind == QLatin1String("date and time")) {
            widget = std::make_unique<QDateTimeEdit>();
        } else if (kind == QLatin1String("time")) {
            widget = std::make_unique<QTimeEdit>();
        } else if (kind == QLatin1String("editable combo box")) {
            auto* combo = new QComboBox;
            combo->setEditable(true);
            combo->addItem(QStringLiteral("-13.375"));
            widget.reset(combo);
        } else if (kind == QLatin1String("file dialog")) {
            auto* dialog = new QFileDialog(nullptr, QStringLiteral("Save"), QDir::tempPath());
            dialog->setOption(QFileDialog::DontUseNativeDialog);
            widget.reset(dialog);
        } else if (kind == QLatin1String("print dialog")) {
            widget = std::make_unique<QPrintDialog>(&printer);
        } else if (kind == QLatin1String("page set-up dialog")) {
            widget = std::make_unique<QPageSetupDialog>(&printer);
        } else {
            auto* dialog = new QInputDialog;
            dialog->setInputMode(QInputDialog::DoubleInput);
            widget.reset(dialog);
        }
        QList<QWidget*> widgets = widget->findChildren<QWidget*>();
        widgets.prepend(widget.get());
        int read = 0;
        for (QWidget* each : widgets) {
            const bool spinBox = qobject_cast<QAbstractSpinBox*>(each) != nullptr;
            auto* field = qobject_cast<QLineEdit*>(each);
            if (!spinBox && (field == nullptr || qobject_cast<QAbstractSpinBox*>(field->parent()) != nullptr)) {
                continue;
            }
            QAccessibleInterface* node = QAccessible::queryAccessibleInterface(each);
            const QString where = QStringLiteral("%1 \"%2\"").arg(QLatin1String(each->metaObject()->className()), each->objectName());
            QVERIFY2(spinBox ? dynamic_cast<qx::SpinBoxAccessible*>(node) != nullptr
                             : dynamic_cast<qx::LineEditAccessible*>(node) != nullptr,
                     qPrintable(where + QStringLiteral(" is read through Qt's own interface")));
            QAccessibleTextInterface* text = node->textInterface();
            QVERIFY2(text != nullptr, qPrintable(where));
            // Its own text, and a number with a sign before it.
            for (const QString& value : {QString(), QStringLiteral("-13.375")}) {
                if (!value.isEmpty()) {
                    node->editableTextInterface()->replaceText(0, text->characterCount(), value);
                }
                const int n = text->characterCount();
                int start = -9;
                int end = -9;
                text->textAtOffset(0, QAccessible::WordBoundary, &start, &end);
                QVERIFY2(n == 0 || (start == 0 && end > 0),
                         qPrintable(where + QStringLiteral(" at 0: ") + spanOf(start, end)));
                text->textAtOffset(-1, QAccessible::WordBoundary, &start, &end);
                QVERIFY2(n == 0 || (start < n && end == n),
                         qPrintable(where + QStringLiteral(" at the end: ") + spanOf(start, end)));
            }
            ++read;
        }
        QVERIFY(read > 0);
    }
};

QTEST_MAIN(LineEditAccessibleTest)
#include "tst_lineeditaccessible.moc"
