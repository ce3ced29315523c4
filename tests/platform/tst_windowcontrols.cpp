// The shared window helpers: edge-lock placement of a control table, the
// plain widgets a row builds, the keyboard order, and the edited-since-focus
// rule of text fields.
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QtTest>

#include "EditedSinceFocus.h"
#include "TestEnvironment.h"
#include "WindowControls.h"

using K = qx::ControlKind;

class WindowControlsTest : public QObject {
    Q_OBJECT
private slots:
    void placeFor_data();
    void placeFor();
    void buildControlGivesNamedPlacedWidget();
    void fitCaption_data();
    void fitCaption();
    void groupSharesOneSize_data();
    void groupSharesOneSize();
    void keyboardOrderFollowsTheTable();
    void tabVisitsEveryRadioButton();
    void editedFieldActsOnLeavingOnly();
    void windowSwitchIsNoLeaving();
    void applyPendingTakesTheFocusedEditedField();
};

// Source: worked by hand. A layout drawn at 200 x 100, content grown to
// 260 x 140 (dw = 60, dh = 40), a control laid out at 10, 20, 50 x 30.
void WindowControlsTest::placeFor_data()
{
    QTest::addColumn<unsigned>("edges");
    QTest::addColumn<QRect>("expected");
    const struct {
        const char* row;
        unsigned edges;
        QRect expected;
    } cases[] = {
        {"no lock stays", qx::kNoEdge, QRect(10, 20, 50, 30)},
        {"left and top stay", qx::kLeftEdge | qx::kTopEdge, QRect(10, 20, 50, 30)},
        {"right only moves", qx::kRightEdge, QRect(70, 20, 50, 30)},
        {"left and right stretch", qx::kLeftEdge | qx::kRightEdge, QRect(10, 20, 110, 30)},
        {"bottom only moves", qx::kBottomEdge, QRect(10, 60, 50, 30)},
        {"top and bottom stretch", qx::kTopEdge | qx::kBottomEdge, QRect(10, 20, 50, 70)},
        {"all four follow the window", qx::kLeftEdge | qx::kTopEdge | qx::kRightEdge | qx::kBottomEdge,
         QRect(10, 20, 110, 70)},
    };
    for (const auto& c : cases) {
        QTest::newRow(c.row) << c.edges << c.expected;
    }
}

void WindowControlsTest::placeFor()
{
    QFETCH(unsigned, edges);
    QFETCH(QRect, expected);
    const qx::ControlRow row = qx::control(K::Label, "L").at(10, 20, 50, 30).locked(edges);
    QCOMPARE(qx::placeFor(row, QSize(200, 100), QSize(260, 140)), expected);
    // At the layout's own size every control stands where it was drawn.
    QCOMPARE(qx::placeFor(row, QSize(200, 100), QSize(200, 100)), QRect(10, 20, 50, 30));
}

// A caption fits its room with the largest size that does (never below 9):
// a label its own width, a check box or radio button its width less the
// style's indicator and the gap after it.
void WindowControlsTest::fitCaption_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("widest");  // empty: the caption itself
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("pixels");
    const struct {
        const char* row;
        K kind;
        const char* caption;
        const char* widest;
        int width;
        int pixels;
    } cases[] = {
        {"check box, the Moon Graph's Declination", K::CheckBox, "Declination", "", 74, 10},
        {"check box with room keeps its size", K::CheckBox, "DGR", "", 70, 10},
        {"radio button", K::RadioButton, "Degrees", "", 60, 12},
        {"label", K::Label, "Days since Perigee", "", 90, 12},
        {"read-out fitted to its widest value", K::Label, "-1.50°", "-89.99°", 48, 12},
        {"no room at all stops at 9", K::CheckBox, "Declination", "", 20, 10},
    };
    for (const auto& c : cases) {
        QTest::newRow(c.row) << int(c.kind) << QString::fromUtf8(c.caption) << QString::fromUtf8(c.widest) << c.width
                             << c.pixels;
    }
}

void WindowControlsTest::fitCaption()
{
    QFETCH(int, kind);
    QFETCH(QString, caption);
    QFETCH(QString, widest);
    QFETCH(int, width);
    QFETCH(int, pixels);
    QWidget content;
    const QByteArray text = caption.toUtf8();
    const qx::ControlRow row = qx::control(K(kind), "C", text.constData()).at(0, 0, width, 20).size(pixels);
    QWidget* control = qx::buildControl(row, &content, &content);
    qx::fitCaption(control, widest);
    const QString shown = widest.isEmpty() ? caption : widest;
    int indicator = 0;  // the room a button's indicator takes, from the style's measures
    if (K(kind) == K::CheckBox) {
        indicator = control->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, control)
                    + control->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, control);
    } else if (K(kind) == K::RadioButton) {
        indicator = control->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, control)
                    + control->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, control);
    }
    const auto needs = [&](int size) {
        QFont font = control->font();
        font.setPixelSize(size);
        return indicator + QFontMetrics(font).horizontalAdvance(shown);
    };
    const int size = control->font().pixelSize();
    QVERIFY(size <= pixels);
    if (size > 9) {
        QVERIFY2(needs(size) <= width, qPrintable(QStringLiteral("%1 px in %2").arg(needs(size)).arg(width)));
    } else {
        QCOMPARE(size, 9);
    }
    if (size < pixels) {
        QVERIFY(needs(size + 1) > width);  // the largest size that fits
    }
}

// The captions of one group read at one size, the one its widest caption
// fits at; a caption laid out at another size, or outside the group, keeps
// its own. Rooms here are the captions' own widths at 12 and 10 pixels.
void WindowControlsTest::groupSharesOneSize_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("grouping");  // "box", "named" or "radios"
    QTest::addColumn<int>("expected");      // the group's size, 0: below 12, the wide caption's own fit
    QTest::newRow("check boxes in a group box") << int(K::CheckBox) << QStringLiteral("box") << 0;
    QTest::newRow("labels of a named size group") << int(K::Label) << QStringLiteral("named") << 0;
    QTest::newRow("radio buttons of one parent") << int(K::RadioButton) << QStringLiteral("radios") << 0;
    QTest::newRow("labels in no group keep their own") << int(K::Label) << QStringLiteral("none") << 12;
}

void WindowControlsTest::groupSharesOneSize()
{
    QFETCH(int, kind);
    QFETCH(QString, grouping);
    QFETCH(int, expected);
    QWidget content;
    content.resize(400, 200);
    auto* box = new QGroupBox(&content);
    box->setGeometry(0, 0, 400, 200);
    QWidget* container = grouping == QLatin1String("box") ? box : &content;
    const char* group = grouping == QLatin1String("named") ? "Extremes" : "";
    const auto row = [&](const char* name, const char* text, int width, int size) {
        return qx::control(K(kind), name, text).at(10, 10, width, 20).size(size).sharesSizeWith(group);
    };
    // "Short" fits 160 px at 12; "A much longer caption" fits 160 px, not 90.
    QWidget* shortOne = qx::buildControl(row("Short", "Short", 120, 12), container, &content);
    QWidget* wide = qx::buildControl(row("Wide", "A much longer caption", 160, 12), container, &content);
    QWidget* note = qx::buildControl(row("Note", "note", 120, 10), container, &content);
    QCOMPARE(shortOne->font().pixelSize(), 12);
    wide->resize(90, 20);
    qx::fitCaption(wide);
    const int wideOwn = wide->font().pixelSize();
    QVERIFY(wideOwn < 12);
    QVERIFY(wideOwn >= 9);
    QCOMPARE(shortOne->font().pixelSize(), expected == 0 ? wideOwn : expected);
    QCOMPARE(note->font().pixelSize(), 10);
    // Given room again, the widest caption takes the group back to 12.
    wide->resize(300, 20);
    qx::fitCaption(wide);
    QCOMPARE(wide->font().pixelSize(), 12);
    QCOMPARE(shortOne->font().pixelSize(), 12);
}

void WindowControlsTest::buildControlGivesNamedPlacedWidget()
{
    QWidget content;
    constexpr qx::ControlRow rows[] = {
        qx::control(K::Label, "Info", "No <b>Info</b>").at(5, 6, 110, 16).size(10).aligned(qx::TextAlign::Right)
            .tip("Help\ntext"),
        qx::control(K::TextField, "Locator").at(5, 30, 80, 22).size(12).limit(6),
        qx::control(K::BevelButton, "Up").at(90, 30, 20, 20),
        qx::control(K::TabPanel, "Tabs").at(0, 60, 100, 40),
    };
    auto* label = qobject_cast<QLabel*>(qx::buildControl(rows[0], &content, &content));
    QVERIFY(label != nullptr);
    QCOMPARE(label->objectName(), QStringLiteral("Info"));
    QCOMPARE(label->geometry(), QRect(5, 6, 110, 16));
    QCOMPARE(label->font().pixelSize(), 10);
    // A caption too wide for its place at the row's size is fitted to it.
    constexpr qx::ControlRow narrow = qx::control(K::Label, "Narrow", "No <b>Info</b>").at(5, 6, 66, 16).size(10);
    auto* fitted = qobject_cast<QLabel*>(qx::buildControl(narrow, &content, &content));
    QVERIFY(fitted->font().pixelSize() < 10);
    QVERIFY(fitted->fontMetrics().horizontalAdvance(fitted->text()) <= fitted->contentsRect().width());
    // Fitted later to the value it shows, it starts again from the row's
    // size: a read-out laid out with a long placeholder keeps its size for
    // a short value.
    constexpr qx::ControlRow readout = qx::control(K::Label, "per", "Perigee").at(11, 80, 26, 16).size(12);
    auto* days = qobject_cast<QLabel*>(qx::buildControl(readout, &content, &content));
    QVERIFY(days->font().pixelSize() < 12);
    qx::fitCaption(days, QStringLiteral("29"));
    QCOMPARE(days->font().pixelSize(), 12);
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QVERIFY(label->alignment() & Qt::AlignRight);
    QCOMPARE(label->toolTip(), QStringLiteral("Help\ntext"));
    auto* field = qobject_cast<QLineEdit*>(qx::buildControl(rows[1], &content, &content));
    QVERIFY(field != nullptr);
    QCOMPARE(field->maxLength(), 6);
    QWidget* bevel = qx::buildControl(rows[2], &content, &content);
    QCOMPARE(bevel->focusPolicy(), Qt::NoFocus);
    QCOMPARE(qx::buildControl(rows[3], &content, &content), nullptr);
}

void WindowControlsTest::keyboardOrderFollowsTheTable()
{
    QWidget window;
    constexpr qx::ControlRow rows[] = {
        qx::control(K::TextField, "C").at(0, 0, 10, 10).tabOrder(2),
        qx::control(K::TextField, "A").at(0, 20, 10, 10).tabOrder(0),
        qx::control(K::BevelButton, "NoStop").at(0, 40, 10, 10).tabOrder(1),
        qx::control(K::TextField, "B").at(0, 60, 10, 10).tabOrder(1),
    };
    for (const auto& row : rows) {
        qx::buildControl(row, &window, &window);
    }
    qx::setKeyboardOrder(&window, rows);
    // The next widget that takes the focus, as Tab finds it.
    const auto nextStop = [](QWidget* w) {
        do {
            w = w->nextInFocusChain();
        } while (w->focusPolicy() == Qt::NoFocus);
        return w->objectName();
    };
    auto* a = window.findChild<QWidget*>("A");
    QCOMPARE(nextStop(a), QStringLiteral("B"));
    QCOMPARE(nextStop(window.findChild<QWidget*>("B")), QStringLiteral("C"));
}

namespace {
// Three radio buttons of one group (the second on), a field and a disabled
// field; Tab moves through them as the window's focusNextPrevChild says.
constexpr qx::ControlRow kStops[] = {
    qx::control(K::RadioButton, "R1", "1").at(0, 0, 40, 20).tabOrder(0),
    qx::control(K::RadioButton, "R2", "2").at(0, 20, 40, 20).tabOrder(1).checked(),
    qx::control(K::RadioButton, "R3", "3").at(0, 40, 40, 20).tabOrder(2),
    qx::control(K::TextField, "F").at(0, 60, 40, 20).tabOrder(3),
    qx::control(K::TextField, "Off").at(0, 80, 40, 20).tabOrder(4),
};
class StopsWindow : public QWidget {
public:
    StopsWindow()
    {
        for (const auto& row : kStops) {
            qx::buildControl(row, this, this);
        }
        findChild<QWidget*>("Off")->setEnabled(false);
        qx::setKeyboardOrder(this, kStops);
    }

protected:
    bool focusNextPrevChild(bool next) override
    {
        return qx::focusNextStop(this, qx::keyboardStops(this, kStops, std::size(kStops)), next);
    }
};
}  // namespace

void WindowControlsTest::tabVisitsEveryRadioButton()
{
    StopsWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.findChild<QWidget*>("R2")->setFocus(Qt::OtherFocusReason);  // the one on
    QStringList seen;
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        seen << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(seen, (QStringList{"R3", "F", "R1", "R2"}));
    seen.clear();
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        seen << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(seen, (QStringList{"R1", "F", "R3", "R2"}));
}

namespace {
struct TwoFields {
    QWidget window;
    QLineEdit* first = new QLineEdit(&window);
    QLineEdit* second = new QLineEdit(&window);
    qx::EditedSinceFocus* edits = new qx::EditedSinceFocus(&window);
    int leaves = 0;
    TwoFields()
    {
        first->setObjectName("first");
        second->move(0, 40);
        edits->watch(first, [this] { ++leaves; });
        window.show();
        window.activateWindow();
        first->setFocus(Qt::TabFocusReason);
    }
};
}  // namespace

void WindowControlsTest::editedFieldActsOnLeavingOnly()
{
    TwoFields f;
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    f.first->setFocus(Qt::TabFocusReason);
    f.second->setFocus(Qt::TabFocusReason);  // leaving unedited: nothing
    QCOMPARE(f.leaves, 0);
    f.first->setFocus(Qt::TabFocusReason);
    f.first->setText(QStringLiteral("from code"));  // no edit
    f.second->setFocus(Qt::TabFocusReason);
    QCOMPARE(f.leaves, 0);
    f.first->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(f.first, QStringLiteral("JO"));
    QVERIFY(f.edits->isEdited(f.first));
    QCOMPARE(f.edits->textAtFocus(f.first), QStringLiteral("from code"));
    f.second->setFocus(Qt::TabFocusReason);
    QCOMPARE(f.leaves, 1);
    QVERIFY(!f.edits->isEdited(f.first));
}

void WindowControlsTest::windowSwitchIsNoLeaving()
{
    TwoFields f;
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    f.first->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(f.first, QStringLiteral("FN"));
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(f.first, &out);
    QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);
    QApplication::sendEvent(f.first, &popup);
    QCOMPARE(f.leaves, 0);
    QFocusEvent back(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(f.first, &back);
    QVERIFY(f.edits->isEdited(f.first));  // coming back is no new visit
    f.second->setFocus(Qt::TabFocusReason);
    QCOMPARE(f.leaves, 1);
}

void WindowControlsTest::applyPendingTakesTheFocusedEditedField()
{
    TwoFields f;
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    f.first->setFocus(Qt::TabFocusReason);
    QVERIFY(!f.edits->applyPending());
    QTest::keyClicks(f.first, QStringLiteral("IO"));
    QVERIFY(f.edits->applyPending());
    QCOMPARE(f.leaves, 1);
    f.second->setFocus(Qt::TabFocusReason);  // already applied: leaving does nothing more
    QCOMPARE(f.leaves, 1);
}

QXTEST_ISOLATED_MAIN(WindowControlsTest)
#include "tst_windowcontrols.moc"
