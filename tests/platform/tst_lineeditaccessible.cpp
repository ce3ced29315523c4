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
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>
#include <functional>

#include "AccessibleEvents.h"
#include "AccessibleInterfaces.h"
#include "LineEditAccessible.h"

namespace {

// Qt's own interface for a field: asked for while ours is not installed, and
// kept by QAccessible for the field from then on.
QAccessibleInterface* qtInterfaceOf(QLineEdit* field)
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
        const QString attributes = text->attributes(offset, &start, &end);
        add("attributes", QStringLiteral("%1: %2 %3 \"%4\"").arg(offset).arg(start).arg(end).arg(attributes));
    }
    return read;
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
};

QTEST_MAIN(LineEditAccessibleTest)
#include "tst_lineeditaccessible.moc"
