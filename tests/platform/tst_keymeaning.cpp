// The keys read from X's own key events mean what Qt's X platform makes of
// the same press: keymaps compiled from the system's layout data (xkb-data,
// the evdev rules and key codes an X server uses), no X needed.
//
// Key codes from xkb-data's keycodes/evdev: <ESC> 9, <AD01> 24 (Q on a US
// keyboard, A on a French one), <AC01> 38 (A; Q on a French one), <AB09> 60
// (the period key; colon on a French one), <KPDL> 91 (the keypad's period),
// <KPEN> 104 (the keypad's Enter). X's state: Shift 1, Lock 2, Control 4,
// Mod1 (Alt) 8, Mod2 (Num Lock) 16, Mod5 (AltGr) 128, the layout group in
// bits 13 and 14. What Qt makes of each press: its key event's key() and
// modifiers() on X (Qt reads the key of the group and level held; with
// Ctrl, a non-Latin key reads as the Latin key of another layout).
#include <QtTest>

#include <xkbcommon/xkbcommon.h>

#include <memory>

#include "EventLoopHelpers.h"
#include "KeyMeaning.h"

namespace {

constexpr quint32 kEsc = 9;
constexpr quint32 kKeyQ = 24;
constexpr quint32 kKeyA = 38;
constexpr quint32 kPeriodKey = 60;
constexpr quint32 kKeypadPeriod = 91;
constexpr quint32 kKeypadEnter = 104;

constexpr quint16 kShift = 1;
constexpr quint16 kLock = 2;
constexpr quint16 kControl = 4;
constexpr quint16 kAlt = 8;
constexpr quint16 kNumLock = 16;
constexpr quint16 kAltGr = 128;
constexpr quint16 kSecondLayout = 1 << 13;

struct KeymapFree {
    void operator()(xkb_keymap* keymap) const { xkb_keymap_unref(keymap); }
};
struct ContextFree {
    void operator()(xkb_context* context) const { xkb_context_unref(context); }
};

}  // namespace

class KeyMeaningTest : public QObject {
    Q_OBJECT
private slots:
    void keyAsQtReadsIt_data()
    {
        QTest::addColumn<QString>("layouts");
        QTest::addColumn<quint32>("keycode");
        QTest::addColumn<quint16>("state");
        QTest::addColumn<bool>("read");
        QTest::addColumn<QKeyCombination>("keys");
        QTest::addColumn<bool>("cancels");
        const struct {
            const char* name;
            const char* layouts;
            quint32 keycode;
            quint16 state;
            QKeyCombination keys;
            bool cancels;
        } cases[] = {
            {"us: Esc", "us", kEsc, 0, QKeyCombination(Qt::Key_Escape), true},
            {"us: Ctrl+Q", "us", kKeyQ, kControl, QKeyCombination(Qt::ControlModifier, Qt::Key_Q), false},
            {"us: Shift+Q reads as Q with Shift", "us", kKeyQ, kShift, QKeyCombination(Qt::ShiftModifier, Qt::Key_Q),
             false},
            {"us: Alt+Q", "us", kKeyQ, kAlt, QKeyCombination(Qt::AltModifier, Qt::Key_Q), false},
            {"us: Ctrl+.", "us", kPeriodKey, kControl, QKeyCombination(Qt::ControlModifier, Qt::Key_Period), true},
            {"us: Ctrl+Shift+. is Ctrl+Shift+>, no cancel key", "us", kPeriodKey, kControl | kShift,
             QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Greater), false},
            {"us: Caps Lock, Ctrl+Q", "us", kKeyQ, kLock | kControl, QKeyCombination(Qt::ControlModifier, Qt::Key_Q),
             false},
            {"us: Caps Lock, Esc", "us", kEsc, kLock, QKeyCombination(Qt::Key_Escape), true},
            {"us: Num Lock, Ctrl and the keypad's period", "us", kKeypadPeriod, kNumLock | kControl,
             QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Period), true},
            {"us: the keypad's period without Num Lock is its Delete", "us", kKeypadPeriod, kControl,
             QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Delete), false},
            {"us: Num Lock, Esc", "us", kEsc, kNumLock, QKeyCombination(Qt::Key_Escape), true},
            {"us: the keypad's Enter", "us", kKeypadEnter, 0, QKeyCombination(Qt::KeypadModifier, Qt::Key_Enter),
             false},
            {"fr+us, us active: Ctrl+A is no Ctrl+Q", "fr,us", kKeyA, kSecondLayout | kControl,
             QKeyCombination(Qt::ControlModifier, Qt::Key_A), false},
            {"fr+us, fr active: Ctrl on the A key is Ctrl+Q", "fr,us", kKeyA, kControl,
             QKeyCombination(Qt::ControlModifier, Qt::Key_Q), false},
            {"fr+us, fr active: Ctrl on the period key is Ctrl+:", "fr,us", kPeriodKey, kControl,
             QKeyCombination(Qt::ControlModifier, Qt::Key_Colon), false},
            {"us+fr, fr active: Ctrl on the A key is Ctrl+Q", "us,fr", kKeyA, kSecondLayout | kControl,
             QKeyCombination(Qt::ControlModifier, Qt::Key_Q), false},
            {"us+fr, fr active: Ctrl on the Q key is Ctrl+A", "us,fr", kKeyQ, kSecondLayout | kControl,
             QKeyCombination(Qt::ControlModifier, Qt::Key_A), false},
            {"us+fr, fr active: Esc", "us,fr", kEsc, kSecondLayout, QKeyCombination(Qt::Key_Escape), true},
            {"de: Ctrl+AltGr+Q is Ctrl+@", "de", kKeyQ, kControl | kAltGr,
             QKeyCombination(Qt::ControlModifier | Qt::GroupSwitchModifier, Qt::Key_At), false},
            {"de: Ctrl+Q", "de", kKeyQ, kControl, QKeyCombination(Qt::ControlModifier, Qt::Key_Q), false},
            {"de: Num Lock, Ctrl and the keypad's comma", "de", kKeypadPeriod, kNumLock | kControl,
             QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Comma), false},
            {"ru+us, us active: Ctrl+Q", "ru,us", kKeyQ, kSecondLayout | kControl,
             QKeyCombination(Qt::ControlModifier, Qt::Key_Q), false},
            {"ru+us, ru active: Ctrl on the Q key reads as us's Ctrl+Q", "ru,us", kKeyQ, kControl,
             QKeyCombination(Qt::ControlModifier, Qt::Key_Q), false},
            {"ru+us, ru active: the Q key without Ctrl is its Cyrillic letter", "ru,us", kKeyQ, 0,
             QKeyCombination(Qt::Key(0x0419)), false},  // Й, the upper case of й
            {"ru: Ctrl on the Q key, no Latin layout", "ru", kKeyQ, kControl,
             QKeyCombination(Qt::ControlModifier, Qt::Key(0x0419)), false},
            {"ru: Esc", "ru", kEsc, 0, QKeyCombination(Qt::Key_Escape), true},
        };
        for (const auto& c : cases) {
            QTest::newRow(c.name) << QString::fromLatin1(c.layouts) << c.keycode << c.state << true << c.keys
                                  << c.cancels;
        }
        QTest::newRow("us: a key code with no key") << QStringLiteral("us") << quint32(255) << quint16(0) << false
                                                   << QKeyCombination() << false;
    }
    void keyAsQtReadsIt()
    {
        QFETCH(QString, layouts);
        QFETCH(quint32, keycode);
        QFETCH(quint16, state);
        QFETCH(bool, read);
        QFETCH(QKeyCombination, keys);
        QFETCH(bool, cancels);
        const std::unique_ptr<xkb_context, ContextFree> context(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
        QVERIFY(context);
        const QByteArray layoutNames = layouts.toLatin1();
        xkb_rule_names names{};
        names.rules = "evdev";
        names.model = "pc105";
        names.layout = layoutNames.constData();
        const std::unique_ptr<xkb_keymap, KeymapFree> keymap(
            xkb_keymap_new_from_names(context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS));
        if (!keymap) {
            QSKIP("the system's layout data (xkb-data) is missing");
        }
        const std::optional<QKeyCombination> got = qx::keyOfPress(keymap.get(), keycode, state);
        QCOMPARE(got.has_value(), read);
        if (read) {
            QCOMPARE(got->key(), keys.key());
            QCOMPARE(got->keyboardModifiers(), keys.keyboardModifiers());
            QCOMPARE(qx::isCancelKey(*got), cancels);
        }
    }
};

QTEST_GUILESS_MAIN(KeyMeaningTest)
#include "tst_keymeaning.moc"
