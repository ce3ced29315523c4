// What a screen reader hears in every window of the program: each window is
// opened through the program's own openers and its accessible tree walked
// (QAccessible, as AT-SPI reads it). Every field, list, text box, check box,
// radio button, popup and button has a name, no two alike in one window (and
// a radio button reads as one), and
// the fields that once read alike or not at all read as their labels say.
// The update window is read as it opens, checking.
// (A popup menu reads its present choice on Linux, as Qt names it there.)
#include <QtTest>

#include <QAccessible>
#include <QHostAddress>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTcpServer>

#include <functional>

#include "AboutWindow.h"
#include "AccessibleEvents.h"
#include "AppHooks.h"
#include "GlobalsModule.h"
#include "Preferences.h"
#include "ProgramWindows.h"
#include "TestEnvironment.h"
#include "UpdateWindow.h"

namespace G = GlobalsModule;

namespace {

// A window as the program opens it, and names a reader must hear in it (the
// controls that once had none, or the same as a neighbour).
struct WindowCase {
    const char* name;
    std::function<QWidget*()> open;
    QStringList expectedNames;
};

// The update window as it opens, its check asked of a server on 127.0.0.1
// that takes the request and never answers: the window stays as it is
// while it is read, and nothing goes out to the network.
std::function<QWidget*()> updateWindowChecking()
{
    return []() -> QWidget* {
        static QPointer<QTcpServer> silent;
        if (silent == nullptr) {
            silent = new QTcpServer(QCoreApplication::instance());
            if (!silent->listen(QHostAddress::LocalHost)) {
                return nullptr;
            }
        }
        qputenv("QUORVANE_UPDATE_URL",
                QStringLiteral("http://127.0.0.1:%1/update.xml").arg(silent->serverPort()).toUtf8());
        updateWindow* window = updateWindow::instance();
        window->open();
        return window;
    };
}

QList<WindowCase> windowCases()
{
    using H = AppHooks::Hooks;
    const auto byHook = qxtest::ProgramWindows::byHook;
    return {
        {"Moon Track, large", byHook(&H::showMoonTrackLarge, "RealtimeWin"),
         {"RX Polarisation degrees", "Less Detail", "Preferences", "Spreading"}},
        {"Moon Track, compact", byHook(&H::showMoonTrackCompact, "SmallRealtimeWin"), {"More Detail", "Preferences"}},
        {"Noise Sources", byHook(&H::showNoiseSources, "RSourceWin"), {"RA h", "Dec °", "Moon"}},
        {"World Map, large", byHook(&H::showWorldMapLarge, "WorldBig"), {}},
        {"World Map, small", byHook(&H::showWorldMapSmall, "World"), {}},
        {"Call Finder", byHook(&H::showCallFinder, "CallFinderWin"), {"Partial Call", "Stations", "Moon now"}},
        {"Moon Graph", byHook(&H::showMoonGraph, "MoonGraph"), {"Year", "Month"}},
        {"Sked Maker", byHook(&H::showSkedMaker, "SkedMakerWin"),
         {"Start Year", "Start Month", "Start Day", "Finish Year", "Finish Month", "Finish Day",
          "Station A call list", "Station A call", "Station A Lat", "Station A Lon", "Station A Loc",
          "Station B call list", "Station B call", "Station B Lat", "Station B Lon", "Station B Loc", "Results",
          "Station A Max EL", "Station B Max EL"}},
        {"Preferences", qxtest::ProgramWindows::modal<Preferences>(),
         {"DX Location call", "DX Location call list", "DX Location Latitude", "DX Location Longitude",
          "DX Location Locator", "My Location Latitude", "My Location Longitude", "My Location Locator", "My Call",
          "Other MHz", "Antena Beamwidth", "Find", "OK", "Cancel"}},
        {"About", qxtest::ProgramWindows::modal<AboutWindow>(), {"OK"}},
        {"Update", updateWindowChecking(), {"Cancel"}},
    };
}

// The roles of what a user fills in, chooses or presses.
bool isControl(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::EditableText:
    case QAccessible::List:
    case QAccessible::Table:
    case QAccessible::Tree:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::PushButton:
    case QAccessible::ButtonMenu:
    case QAccessible::Slider:
        return true;
    default:
        return false;
    }
}

struct Heard {
    QString name;
    QString control;  // object name and role, for the failure message
    bool roleAsItIs;  // a radio button reads as one, not as a check box
};

void collect(QAccessibleInterface* node, QList<Heard>& heard)
{
    if (node == nullptr || !node->isValid()) {
        return;
    }
    if (isControl(node->role())) {
        const QObject* object = node->object();
        heard.append({node->text(QAccessible::Name),
                      QStringLiteral("%1 (role %2)")
                          .arg(object != nullptr ? object->objectName() : QStringLiteral("?"))
                          .arg(int(node->role()), 0, 16),
                      qobject_cast<const QRadioButton*>(object) == nullptr || node->role() == QAccessible::RadioButton});
        if (node->role() != QAccessible::EditableText) {
            return;  // a list's rows or a popup's own parts are no controls of the window
        }
    }
    for (int i = 0; i < node->childCount(); ++i) {
        collect(node->child(i), heard);
    }
}

// The node of a window's control with that name, as a reader finds it.
QAccessibleInterface* controlNamed(QAccessibleInterface* node, const QString& name)
{
    if (node == nullptr || !node->isValid()) {
        return nullptr;
    }
    if (isControl(node->role()) && node->text(QAccessible::Name) == name) {
        return node;
    }
    for (int i = 0; i < node->childCount(); ++i) {
        if (QAccessibleInterface* found = controlNamed(node->child(i), name)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

class AccessibleNamesTest : public QObject {
    Q_OBJECT
    qxtest::ProgramWindows windows_;

private slots:
    void init()
    {
        windows_.setUp();
        G::gHomeLocator = QStringLiteral("IO91WM");
    }
    void cleanup()
    {
        if (Preferences* dialog = Preferences::openInstance()) {
            dialog->Cancel_Action();  // ended as its Cancel ends it
        }
        delete updateWindow::openInstance();
        qunsetenv("QUORVANE_UPDATE_URL");
        windows_.tearDown();
    }

    void everyControlHasItsOwnName_data()
    {
        QTest::addColumn<int>("window");
        const QList<WindowCase> cases = windowCases();
        for (int i = 0; i < cases.size(); ++i) {
            QTest::newRow(cases[i].name) << i;
        }
    }
    void everyControlHasItsOwnName()
    {
        QFETCH(int, window);
        const WindowCase c = windowCases().at(window);
        QWidget* shown = c.open();
        QVERIFY(shown != nullptr);
        QList<Heard> heard;
        collect(QAccessible::queryAccessibleInterface(shown), heard);
        QVERIFY(!heard.isEmpty() || c.expectedNames.isEmpty());
        QStringList names;
        for (const Heard& h : heard) {
            QVERIFY2(!h.name.trimmed().isEmpty(), qPrintable(h.control + QStringLiteral(" has no name")));
            QVERIFY2(h.roleAsItIs, qPrintable(h.control + QStringLiteral(" is a radio button read as another kind")));
            for (const QString& earlier : names) {
                QVERIFY2(earlier.compare(h.name, Qt::CaseInsensitive) != 0,
                         qPrintable(h.control + QStringLiteral(" reads \"") + h.name
                                    + QStringLiteral("\" like another control of the window")));
            }
            names << h.name;
        }
        for (const QString& expected : c.expectedNames) {
            QVERIFY2(names.contains(expected),
                     qPrintable(QStringLiteral("no control reads \"%1\"; heard: %2").arg(expected, names.join(" | "))));
        }
    }

    // A field whose Return acts on its window tells a reader what it
    // controls: the window (the relation Qt's own interface gives a field
    // for what listens to it).
    void fieldsTellWhatTheyControl_data()
    {
        QTest::addColumn<QString>("field");
        for (const char* field : {"RA h", "Dec °"}) {
            QTest::newRow(field) << QString::fromUtf8(field);
        }
    }
    void fieldsTellWhatTheyControl()
    {
        QFETCH(QString, field);
        using H = AppHooks::Hooks;
        QWidget* window = qxtest::ProgramWindows::byHook(&H::showNoiseSources, "RSourceWin")();
        QVERIFY(window != nullptr);
        QAccessibleInterface* node = controlNamed(QAccessible::queryAccessibleInterface(window), field);
        QVERIFY(node != nullptr);
        QStringList told;
        bool controlsTheWindow = false;
        for (const auto& [other, relation] : node->relations()) {
            const QObject* object = other != nullptr ? other->object() : nullptr;
            told << QStringLiteral("%1 %2").arg(int(relation)).arg(object != nullptr ? QLatin1String(object->metaObject()->className()) : QLatin1String("?"));
            controlsTheWindow = controlsTheWindow || (relation == QAccessible::Controlled && object == window);
        }
        QVERIFY2(controlsTheWindow, qPrintable(QStringLiteral("relations: ") + told.join(QStringLiteral(", "))));
    }

    // Tab from field to field through Preferences, as a reader hears it:
    // each field the focus reaches is told as the focus, and tells no move
    // of its insertion point before that (a reader takes a focus that
    // follows one as nothing new, and says nothing of the field). Every
    // field is told alike, "My Call" and the empty "Other MHz" among them,
    // the first time the focus reaches them and after.
    void fieldsToldFocusFirstOnTab()
    {
        qxtest::AccessibleEvents reader;
        QVERIFY(reader.active());
        auto* dialog = static_cast<Preferences*>(qxtest::ProgramWindows::modal<Preferences>()());
        QVERIFY(dialog != nullptr);
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        QStringList reached;
        for (int tab = 0; tab < 60; ++tab) {
            QWidget* from = QApplication::focusWidget();
            QVERIFY(from != nullptr);
            qxtest::AccessibleEvents::clear();
            QTest::keyClick(from, Qt::Key_Tab);
            QWidget* to = QApplication::focusWidget();
            QVERIFY(to != nullptr);
            if (qobject_cast<QLineEdit*>(to) == nullptr) {
                continue;
            }
            const QString name = QAccessible::queryAccessibleInterface(to)->text(QAccessible::Name);
            reached << name;
            bool focusTold = false;
            for (const auto& move : qxtest::AccessibleEvents::moves()) {
                if (move.object == to && move.type == QAccessible::Focus) {
                    focusTold = true;
                } else if (move.object == to) {
                    // Qt's own field selects its text as Tab brings the
                    // focus, before the focus is told: as "My Call" does.
                    QVERIFY2(focusTold || move.type == QAccessible::TextSelectionChanged,
                             qPrintable(QStringLiteral("\"%1\" told a caret move before its focus").arg(name)));
                }
            }
            QVERIFY2(focusTold, qPrintable(QStringLiteral("\"%1\" took the focus untold").arg(name)));
        }
        for (const char* field : {"My Call", "Other MHz"}) {
            QVERIFY2(reached.contains(QLatin1String(field)), qPrintable(reached.join(QStringLiteral(" | "))));
        }
    }
};

QXTEST_ISOLATED_MAIN(AccessibleNamesTest)
#include "tst_accessiblenames.moc"
