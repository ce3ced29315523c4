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
#include <QPointer>
#include <QRadioButton>
#include <QTcpServer>

#include <functional>

#include "AboutWindow.h"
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
};

QXTEST_ISOLATED_MAIN(AccessibleNamesTest)
#include "tst_accessiblenames.moc"
