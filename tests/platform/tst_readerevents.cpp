// What a screen reader is told as a window is built, shown and used: Qt's
// own events, kept back where they speak of a control no one sees yet or of
// the insertion point of a field the keys have left. Each case drives real
// widgets (built, shown, keys typed) and lists, per control, the events a
// reader is told.
#include <QtTest>

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWidget>

#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <memory>
#include <vector>

#include "AccessibleInterfaces.h"
#include "ReaderEvents.h"

namespace {

// Every event Qt sends, with whether the reader is told of it.
struct Sent {
    QPointer<QObject> object;
    QAccessible::Event type;
    bool told;
};

std::vector<Sent>& sent()
{
    static std::vector<Sent> list;
    return list;
}

void record(QAccessibleEvent* event)
{
    sent().push_back({event->object(), event->type(), qx::readerNeedsEvent(*event)});
}

QString nameOf(QAccessible::Event type)
{
    switch (type) {
    case QAccessible::NameChanged:
        return QStringLiteral("name");
    case QAccessible::ValueChanged:
        return QStringLiteral("value");
    case QAccessible::TextInserted:
        return QStringLiteral("insert");
    case QAccessible::TextRemoved:
        return QStringLiteral("remove");
    case QAccessible::TextUpdated:
        return QStringLiteral("update");
    case QAccessible::TextCaretMoved:
        return QStringLiteral("caret");
    case QAccessible::TextSelectionChanged:
        return QStringLiteral("selection");
    case QAccessible::StateChanged:
        return QStringLiteral("state");
    case QAccessible::Focus:
        return QStringLiteral("focus");
    case QAccessible::ObjectShow:
        return QStringLiteral("show");
    case QAccessible::ObjectHide:
        return QStringLiteral("hide");
    default:
        return QString();  // not asked about here
    }
}

// The window of the cases: a label, two fields, a spin box and a button,
// and a label on a panel that stays hidden (a page not shown).
struct Window {
    QWidget window;
    QLabel* label = new QLabel;
    QLineEdit* first = new QLineEdit;
    QLineEdit* second = new QLineEdit;
    QSpinBox* copies = new QSpinBox;
    QPushButton* button = new QPushButton;
    QRadioButton* east = new QRadioButton;
    QWidget* page = new QWidget;
    QLabel* onPage = new QLabel(page);

    Window()
    {
        auto* layout = new QVBoxLayout(&window);
        for (QWidget* control : {static_cast<QWidget*>(label), static_cast<QWidget*>(first),
                                 static_cast<QWidget*>(second), static_cast<QWidget*>(copies),
                                 static_cast<QWidget*>(button), static_cast<QWidget*>(east), page}) {
            layout->addWidget(control);
        }
        label->setObjectName(QStringLiteral("label"));
        first->setObjectName(QStringLiteral("first"));
        second->setObjectName(QStringLiteral("second"));
        copies->setObjectName(QStringLiteral("copies"));
        copies->findChild<QLineEdit*>()->setObjectName(QStringLiteral("copiesField"));
        button->setObjectName(QStringLiteral("button"));
        east->setObjectName(QStringLiteral("east"));
        onPage->setObjectName(QStringLiteral("onPage"));
        page->hide();
    }
    // Filled as a window's open handler fills it, before it shows.
    void fill()
    {
        label->setText(QStringLiteral("Latitude"));
        first->setText(QStringLiteral("52.52083"));
        second->setText(QStringLiteral("-13.375"));
        copies->setValue(1);
        button->setText(QStringLiteral("Find"));
        east->setChecked(true);
        onPage->setText(QStringLiteral("East"));
    }
    bool show()
    {
        window.show();
        QApplication::setActiveWindow(&window);
        return QTest::qWaitForWindowActive(&window);
    }
};

enum class Case { BuiltHidden, ShownRenamed, ShownChecked, HiddenPageRenamed, TabBetweenFields, Typing, SpinBoxTyping, ProgramSetsOther };

}  // namespace

Q_DECLARE_METATYPE(Case)

class ReaderEventsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void toldOfEachControl_data();
    void toldOfEachControl();
};

void ReaderEventsTest::initTestCase()
{
    qx::installAccessibleInterfaces();
    // Qt sends events only while a reader listens: switched on as one does.
    QPlatformIntegration* integration = QGuiApplicationPrivate::platformIntegration();
    QVERIFY(integration != nullptr && integration->accessibility() != nullptr);
    integration->accessibility()->setActive(true);
    QVERIFY(QAccessible::isActive());
    QAccessible::installUpdateHandler(record);
}

void ReaderEventsTest::cleanupTestCase()
{
    QAccessible::installUpdateHandler(nullptr);
}

void ReaderEventsTest::toldOfEachControl_data()
{
    QTest::addColumn<Case>("what");
    // Per control (object name), the events told, in order, after the
    // case's last step began; controls not named were told nothing.
    QTest::addColumn<QStringList>("told");
    // Events sent for a control that must not be told.
    QTest::addColumn<QStringList>("keptBack");

    QTest::newRow("a window filled before it shows tells nothing of its controls")
        << Case::BuiltHidden << QStringList{} << QStringList{"label name", "first insert", "second insert", "button name", "east state"};
    QTest::newRow("a radio button checked while it shows is told")
        << Case::ShownChecked << QStringList{"east state"} << QStringList{};
    QTest::newRow("a label renamed while it shows is told")
        << Case::ShownRenamed << QStringList{"label name"} << QStringList{};
    QTest::newRow("a label on a page not shown is not told")
        << Case::HiddenPageRenamed << QStringList{} << QStringList{"onPage name"};
    // Qt's field takes back its selection as it loses the keys: Orca says
    // "Text unselected." of it before the next control.
    QTest::newRow("Tab from a field: the field left tells no selection")
        << Case::TabBetweenFields << QStringList{"second selection", "second focus"}
        << QStringList{"first selection"};
    QTest::newRow("typing into the field with the keys is told whole")
        << Case::Typing << QStringList{"first insert", "first caret"} << QStringList{};
    QTest::newRow("typing into a spin box is told whole")
        << Case::SpinBoxTyping << QStringList{"copies remove", "copies insert", "copiesField selection", "copies caret"}
        << QStringList{};
    QTest::newRow("the program sets a field the keys are not in: its text told, not its caret")
        << Case::ProgramSetsOther << QStringList{"second update"} << QStringList{"second caret"};
}

void ReaderEventsTest::toldOfEachControl()
{
    QFETCH(Case, what);
    QFETCH(QStringList, told);
    QFETCH(QStringList, keptBack);

    sent().clear();
    auto w = std::make_unique<Window>();
    if (what == Case::BuiltHidden) {
        w->fill();
    } else {
        w->fill();
        QVERIFY(w->show());
        w->first->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), w->first);
        if (what == Case::SpinBoxTyping) {
            w->copies->setFocus(Qt::TabFocusReason);
        }
        sent().clear();
        switch (what) {
        case Case::BuiltHidden:
            break;
        case Case::ShownRenamed:
            w->label->setText(QStringLiteral("Longitude"));
            break;
        case Case::ShownChecked:
            w->east->setChecked(false);
            break;
        case Case::HiddenPageRenamed:
            w->onPage->setText(QStringLiteral("West"));
            break;
        case Case::TabBetweenFields:
            w->first->selectAll();  // as Tab into it selects it
            sent().clear();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), w->second);
            break;
        case Case::Typing:
            QTest::keyClick(w->first, Qt::Key_5);
            break;
        case Case::SpinBoxTyping:
            QCOMPARE(QApplication::focusWidget(), w->copies);
            QTest::keyClick(w->copies, Qt::Key_3);
            break;
        case Case::ProgramSetsOther:
            w->second->setText(QStringLiteral("-13.04167"));
            break;
        }
    }

    QStringList toldSeen;
    QStringList keptSeen;
    for (const Sent& event : sent()) {
        const QString type = nameOf(event.type);
        if (type.isEmpty() || event.object == nullptr || type == QLatin1String("show")) {
            continue;  // showing the window is told as Qt tells it; not asked about here
        }
        (event.told ? toldSeen : keptSeen) << event.object->objectName() + QLatin1Char(' ') + type;
    }
    toldSeen.removeDuplicates();
    QCOMPARE(toldSeen, told);
    for (const QString& event : keptBack) {
        QVERIFY2(keptSeen.contains(event), qPrintable(QStringLiteral("%1 was not sent at all; sent and kept back: %2")
                                                          .arg(event, keptSeen.join(QStringLiteral(", ")))));
    }
}

QTEST_MAIN(ReaderEventsTest)
#include "tst_readerevents.moc"
