// The Preferences dialog as a screen reader hears it on the offscreen
// platform (the events Qt sends readers, kept by AccessibleEvents): a tab
// switched by key is named from any control of the dialog.
#include "PreferencesDriver.h"

#include <QAccessible>
#include <QTabBar>

#include "AccessibleEvents.h"
#include "AccessibleInterfaces.h"
#include "Application.h"
#include "TestEnvironment.h"

using namespace prefstest;

class PreferencesReadersTest : public QObject, private PreferencesDriver {
    Q_OBJECT

private slots:
    void init() { setUp(); }
    void cleanup() { tearDown(); }
    void pageSwitchHeard_data();
    void pageSwitchHeard();
};

void PreferencesReadersTest::pageSwitchHeard_data()
{
    QTest::addColumn<QString>("focus");  // the control with the focus
    QTest::addColumn<int>("tab");        // the tab showing
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    // What a reader is told, in order: each focus event as "<role> <name>"
    // (the page tab's name is its caption; a field's name its label's).
    QTest::addColumn<QStringList>("heard");
    // The page a reader meets among the ancestors of the control with the
    // focus after the key (named by its tab's caption), or none.
    QTest::addColumn<QString>("pageAround");
    const int ctrl = Qt::ControlModifier;
    const int ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    const QString tab = QString::number(int(QAccessible::PageTab)) + QLatin1Char(' ');
    const QString radio = QString::number(int(QAccessible::RadioButton)) + QLatin1Char(' ');
    const QString box = QString::number(int(QAccessible::CheckBox)) + QLatin1Char(' ');
    // From a control outside the pages the focus stays: the page's tab.
    QTest::newRow("Ctrl+Tab from the DX call field")
        << "DXCallsign" << 0 << int(Qt::Key_Tab) << ctrl << QStringList{tab + "Tracking"} << QString();
    QTest::newRow("Ctrl+PageDown from My Call")
        << "MyCallsign" << 2 << int(Qt::Key_PageDown) << ctrl << QStringList{tab + "Defaults"} << QString();
    QTest::newRow("Ctrl+Shift+Tab from OK")
        << "OK" << 0 << int(Qt::Key_Backtab) << ctrlShift << QStringList{tab + "Defaults"} << QString();
    QTest::newRow("Ctrl+PageUp from the home latitude")
        << "HomeLatitude" << 1 << int(Qt::Key_PageUp) << ctrl << QStringList{tab + "Band"} << QString();
    // From a control on the page left the focus moves to the first stop of
    // the page shown, inside that page.
    QTest::newRow("Ctrl+Tab from a page") << "Trackfilecheckbox" << 1 << int(Qt::Key_Tab) << ctrl
                                          << QStringList{radio + "East"} << QStringLiteral("Sequence");
    QTest::newRow("Ctrl+PageDown round into Band") << "autoupdatecheckbox" << 3 << int(Qt::Key_PageDown) << ctrl
                                                     << QStringList{radio + "144"} << QStringLiteral("Band");
    QTest::newRow("Ctrl+PageUp into Defaults from the Other field")
        << "OtherField" << 0 << int(Qt::Key_PageUp) << ctrl << QStringList{box + "Big Map"}
        << QStringLiteral("Defaults");
    // On the row of tabs Qt names the tab itself, once.
    QTest::newRow("Ctrl+Tab on the tab row")
        << "TabBar" << 0 << int(Qt::Key_Tab) << ctrl << QStringList{tab + "Tracking"} << QString();
    QTest::newRow("Right on the tab row")
        << "TabBar" << 2 << int(Qt::Key_Right) << 0 << QStringList{tab + "Defaults"} << QString();
}

void PreferencesReadersTest::pageSwitchHeard()
{
    QFETCH(QString, focus);
    QFETCH(int, tab);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QStringList, heard);
    QFETCH(QString, pageAround);
    qx::installAccessibleInterfaces();
    qxtest::AccessibleEvents reader;
    Preferences* dialog = openDialog();
    dialog->TabPanel1()->setCurrentIndex(tab);
    auto* start = dialog->findChild<QWidget*>(focus);
    QVERIFY(start != nullptr);
    start->setFocus(Qt::TabFocusReason);
    qxtest::AccessibleEvents::clear();
    QTest::keyClick(start, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QStringList told;
    for (const qxtest::AccessibleEvents::Told& event : qxtest::AccessibleEvents::toldOfType(QAccessible::Focus)) {
        told << QStringLiteral("%1 %2").arg(int(event.role)).arg(event.name);
    }
    QCOMPARE(told, heard);
    // The names of the focus's ancestors up to the window, as a reader
    // walks up from it: the page among them.
    QStringList ancestors;
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(QApplication::focusWidget());
    for (node = node != nullptr ? node->parent() : nullptr; node != nullptr && node->object() != dialog;
         node = node->parent()) {
        ancestors << node->text(QAccessible::Name);
    }
    if (pageAround.isEmpty()) {
        for (const char* caption : {"Band", "Tracking", "Sequence", "Defaults"}) {
            QVERIFY2(!ancestors.contains(QLatin1String(caption)), qPrintable(ancestors.join(u',')));
        }
    } else {
        QVERIFY2(ancestors.contains(pageAround), qPrintable(ancestors.join(u',')));
    }
}

int main(int argc, char* argv[])
{
    qxtest::TestEnvironment environment;
    qx::QuorvaneApplication application(argc, argv);
    PreferencesReadersTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_preferencesreaders.moc"
