// The program's wiring: registerSubsystems fills the hook of every step,
// opener and modal window that a linked subsystem provides.
#include <QtTest>

#include "AppHooks.h"
#include "Subsystems.h"
#include "TestEnvironment.h"

namespace {

using Filled = bool (*)(const AppHooks::Hooks&);

// The hooks of the subsystems linked into the program today. Windows not
// built yet leave theirs empty, and their menu items disabled.
struct HookCase {
    const char* name;
    Filled filled;
};
const HookCase kHooks[] = {
    {"getcallfile", [](const AppHooks::Hooks& h) { return bool(h.getcallfile); }},
    {"initialiseAstronomy", [](const AppHooks::Hooks& h) { return bool(h.initialiseAstronomy); }},
    {"startIPCSockets", [](const AppHooks::Hooks& h) { return bool(h.startIPCSockets); }},
    {"showCallFinder", [](const AppHooks::Hooks& h) { return bool(h.showCallFinder); }},
    {"showWorldMapLarge", [](const AppHooks::Hooks& h) { return bool(h.showWorldMapLarge); }},
    {"showWorldMapSmall", [](const AppHooks::Hooks& h) { return bool(h.showWorldMapSmall); }},
    {"showMoonTrackCompact", [](const AppHooks::Hooks& h) { return bool(h.showMoonTrackCompact); }},
    {"showMoonGraph", [](const AppHooks::Hooks& h) { return bool(h.showMoonGraph); }},
    {"showNoiseSources", [](const AppHooks::Hooks& h) { return bool(h.showNoiseSources); }},
    {"showPreferencesModal", [](const AppHooks::Hooks& h) { return bool(h.showPreferencesModal); }},
    {"showUpdateWindowModal", [](const AppHooks::Hooks& h) { return bool(h.showUpdateWindowModal); }},
};

}  // namespace

class SubsystemsTest : public QObject {
    Q_OBJECT
private slots:
    void everyLinkedSubsystemFillsItsHooks_data()
    {
        QTest::addColumn<int>("row");
        for (int i = 0; i < int(std::size(kHooks)); ++i) {
            QTest::newRow(kHooks[i].name) << i;
        }
    }
    void everyLinkedSubsystemFillsItsHooks()
    {
        QFETCH(int, row);
        AppHooks::Hooks hooks;
        registerSubsystems(hooks);
        QVERIFY(kHooks[row].filled(hooks));
    }

};

QXTEST_ISOLATED_MAIN(SubsystemsTest)
#include "tst_subsystems.moc"
