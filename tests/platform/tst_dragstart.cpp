// The one drag-start rule: a drag begins on the first move past the drag
// distance from the press, once per press, never after the press is over;
// the drag source keeps a taken press's moves from the widget, and a text
// area's selection drags out while its other presses (a triple click's too)
// still select. The real drag and drop with X input is test_dragdrop's; here
// the drag is counted.
#include <QtTest>

#include <QMouseEvent>

#include <memory>

#include "DragStart.h"
#include "LongTextArea.h"

namespace {

// One paragraph of calls, each followed by two spaces.
const QString kParagraph = QStringLiteral("QN6F  QB6NJF  QN6BM  QN6AXL  QS6HMN  ");

// The text area with its drag source; `firstFilter`, when given, is
// installed on its viewport before the drag source, so that it sees what the
// drag source lets through.
std::unique_ptr<qx::LongTextArea> textArea(const QString& text, QObject* firstFilter = nullptr)
{
    auto area = std::make_unique<qx::LongTextArea>(text);
    if (firstFilter != nullptr) {
        area->viewport()->installEventFilter(firstFilter);
    }
    qx::dragSelectedText(area.get(), area->selectionForDrag());
    area->resize(300, 120);
    return area;
}

// The insertion point's middle at a position.
QPoint placeOf(const qx::LongTextArea& area, int position)
{
    return area.cursorRect(position).center();
}

// Sends a mouse event as the window system delivers it to the widget.
void send(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButtons held,
          Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, modifiers);
    QApplication::sendEvent(widget, &event);
}
void press(QWidget* w, QPoint at, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    send(w, QEvent::MouseButtonPress, at, Qt::LeftButton, m);
}
void moveHeld(QWidget* w, QPoint at) { send(w, QEvent::MouseMove, at, Qt::LeftButton); }
void release(QWidget* w, QPoint at) { send(w, QEvent::MouseButtonRelease, at, Qt::NoButton); }

// A step's point, written "x,y".
QPoint pointOf(const QString& text)
{
    const QStringList xy = text.split(QLatin1Char(','));
    return {xy[0].toInt(), xy[1].toInt()};
}

// A widget that records which mouse events reached it.
class Recorder : public QWidget {
public:
    Recorder() { setMouseTracking(true); }
    QStringList seen;

protected:
    void mousePressEvent(QMouseEvent*) override { seen << QStringLiteral("press"); }
    void mouseMoveEvent(QMouseEvent*) override { seen << QStringLiteral("move"); }
    void mouseReleaseEvent(QMouseEvent*) override { seen << QStringLiteral("release"); }
};

// Notes which steps' mouse events reach a widget: the step's name once, the
// first time one of its events gets there.
class StepRecorder : public QObject {
public:
    QString step;
    QString had;
    void stepOver() { noted_ = false; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
            if (!noted_) {
                had += step;
                noted_ = true;
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    bool noted_ = false;
};

}  // namespace

class DragStartTest : public QObject {
    Q_OBJECT
private slots:
    // Steps: "p x,y" a press, "m x,y" a move, "r" the press's end. The
    // distance is 10: a move must be more than 10 (Manhattan) off the press.
    void rule_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<int>("drags");
        QTest::addColumn<QString>("releases");  // what each end answered: c a click, d after a drag
        struct Case {
            const char* name;
            const char* steps;
            int drags;
            const char* releases;
        };
        const Case cases[] = {
            {"a move of exactly the distance starts nothing", "p 0,0 m 5,5 m -10,0 r", 0, "c"},
            {"the first move past the distance starts the drag", "p 0,0 m 11,0 r", 1, "d"},
            {"one drag per press however far it goes", "p 0,0 m 11,0 m 40,0 m 400,300 r", 1, "d"},
            {"measured from the press point", "p 100,100 m 95,96 m 90,100 m 89,100 r", 1, "d"},
            {"moves after the press is over start nothing (a timer's made-up moves)", "p 0,0 m 20,0 r m 50,0 m 90,0",
             1, "d"},
            {"a move with no press starts nothing", "m 100,100 m 300,0", 0, ""},
            {"each press its own drag", "p 0,0 m 20,0 r p 0,0 m 0,20 r", 2, "dd"},
            {"a new press forgets one never ended", "p 0,0 p 50,50 m 55,55 m 61,50 r", 1, "d"},
        };
        for (const Case& c : cases) {
            QTest::newRow(c.name) << QString::fromLatin1(c.steps) << c.drags << QString::fromLatin1(c.releases);
        }
    }
    void rule()
    {
        QFETCH(QString, steps);
        QFETCH(int, drags);
        QFETCH(QString, releases);
        qx::PressDragRule rule(10);
        int started = 0;
        QString ends;
        const QStringList parts = steps.split(QLatin1Char(' '));
        for (int i = 0; i < parts.size(); ++i) {
            const QString& step = parts[i];
            if (step == QLatin1String("r")) {
                ends += rule.release() ? QLatin1Char('c') : QLatin1Char('d');
                continue;
            }
            const QPoint at = pointOf(parts[++i]);
            if (step == QLatin1String("p")) {
                rule.press(at);
            } else if (rule.move(at)) {
                ++started;
            }
        }
        QCOMPARE(started, drags);
        QCOMPARE(ends, releases);
        QVERIFY(!rule.pressed());
    }

    // Steps: "d x,y" a double-click, "t" its time over, "p x,y" a press
    // (what it answered: y it continues the double-click, n it does not).
    // The drag distance is 10; a text area counts a press as its triple
    // click when it is nearer than that (Manhattan) to the double-click.
    void doubleClickRule_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("answers");
        struct Case {
            const char* name;
            const char* steps;
            const char* answers;
        };
        const Case cases[] = {
            {"a press where the double-click was", "d 50,50 p 50,50", "y"},
            {"a press nearer than the drag distance", "d 50,50 p 55,54", "y"},
            {"a press at the drag distance is one of its own", "d 50,50 p 55,55", "n"},
            {"a press after the double-click time", "d 50,50 t p 50,50", "n"},
            {"no double-click before", "p 50,50", "n"},
            {"a double-click is continued once", "d 50,50 p 50,50 p 50,50", "yn"},
            {"a press elsewhere ends the double-click", "d 50,50 p 90,50 p 50,50", "nn"},
            {"each double-click its own", "d 0,0 p 0,0 d 200,0 p 201,0", "yy"},
        };
        for (const Case& c : cases) {
            QTest::newRow(c.name) << QString::fromLatin1(c.steps) << QString::fromLatin1(c.answers);
        }
    }
    void doubleClickRule()
    {
        QFETCH(QString, steps);
        QFETCH(QString, answers);
        qx::PressDragRule rule(10);
        QString answered;
        const QStringList parts = steps.split(QLatin1Char(' '));
        for (int i = 0; i < parts.size(); ++i) {
            const QString& step = parts[i];
            if (step == QLatin1String("t")) {
                rule.doubleClickTimeOver();
                continue;
            }
            const QPoint at = pointOf(parts[++i]);
            if (step == QLatin1String("d")) {
                rule.doubleClick(at);
            } else {
                answered += rule.continuesDoubleClick(at) ? QLatin1Char('y') : QLatin1Char('n');
            }
        }
        QCOMPARE(answered, answers);
    }

    // A taken press: its moves never reach the widget, one drag from the
    // press point, nothing from moves once the drag is over.
    void sourceKeepsTakenPressFromWidget()
    {
        Recorder widget;
        widget.resize(300, 200);
        QList<QPoint> drags;
        int clicks = 0;
        qx::DragSource::Handlers handlers;
        handlers.takes = [](const QMouseEvent& e) {
            return e.position().x() < 100 ? qx::DragSource::Press::DragOnly : qx::DragSource::Press::NotDrag;
        };
        handlers.drag = [&drags](QPoint from) { drags << from; };
        handlers.click = [&clicks](QPoint, const QMouseEvent&) { ++clicks; };
        qx::DragSource::install(&widget, handlers);
        const int far = QApplication::startDragDistance() + 1;

        press(&widget, {20, 20});
        moveHeld(&widget, {20, 21});
        moveHeld(&widget, {20 + far, 20});  // the drag runs here and its drop takes the release
        moveHeld(&widget, {150, 150});      // an auto-scroll timer's move with the button still down
        QCOMPARE(drags, QList<QPoint>({QPoint(20, 20)}));
        QVERIFY(widget.seen.isEmpty());
        send(&widget, QEvent::MouseMove, {160, 150}, Qt::NoButton);  // the button is up: the press is over
        QCOMPARE(widget.seen, QStringList({"move"}));

        // A press the source does not take is the widget's alone.
        widget.seen.clear();
        press(&widget, {200, 20});
        moveHeld(&widget, {250, 90});
        release(&widget, {250, 90});
        QCOMPARE(widget.seen, QStringList({"press", "move", "release"}));
        QCOMPARE(drags.size(), 1);

        // A taken press released where it was is a click.
        widget.seen.clear();
        press(&widget, {30, 30});
        release(&widget, {31, 30});
        QCOMPARE(clicks, 1);
        QVERIFY(widget.seen.isEmpty());
    }

    // A press shared with the widget (a list selecting its row): the widget
    // has the press and a click's release, never the moves.
    void sharedPressSelectsButNeverDragSelects()
    {
        Recorder widget;
        widget.resize(300, 200);
        int drags = 0;
        qx::DragSource::Handlers handlers;
        handlers.takes = [](const QMouseEvent&) { return qx::DragSource::Press::DragAndWidget; };
        handlers.drag = [&drags](QPoint) { ++drags; };
        qx::DragSource::install(&widget, handlers);

        press(&widget, {20, 20});
        release(&widget, {20, 20});
        QCOMPARE(widget.seen, QStringList({"press", "release"}));
        widget.seen.clear();
        press(&widget, {20, 20});
        moveHeld(&widget, {60, 20});
        moveHeld(&widget, {120, 20});  // the drop takes the release
        QCOMPARE(widget.seen, QStringList({"press"}));
        QCOMPARE(drags, 1);
    }

    // The text area: a press on the selection is the drag's (the selection
    // stays while the pointer moves a little); a click there places the
    // insertion point; a press beside it selects as before.
    void textAreaSelection()
    {
        const std::unique_ptr<qx::LongTextArea> area = textArea(kParagraph);
        QWidget* view = area->viewport();
        area->setSelection(6, 12);  // QB6NJF
        area->show();
        QVERIFY(QTest::qWaitForWindowExposed(area.get()));
        const QPoint onWord = (placeOf(*area, 6) + placeOf(*area, 12)) / 2;

        press(view, onWord);
        moveHeld(view, onWord + QPoint(3, 0));  // within the distance: no drag, no selecting
        QCOMPARE(area->selectedText(), QStringLiteral("QB6NJF"));
        release(view, onWord + QPoint(3, 0));
        QVERIFY(area->selectedText().isEmpty());  // the click placed the insertion point
        QVERIFY(area->position() >= 6 && area->position() <= 12);

        // A press beside any selection selects by dragging, as a text area does.
        const QPoint start = placeOf(*area, 0);
        press(view, start);
        moveHeld(view, onWord);
        release(view, onWord);
        QVERIFY(area->selectedText().startsWith(QStringLiteral("QN6F")));
    }

    // Presses on a word of a text area, made as the window system delivers a
    // person's clicks: the selection after each step, and the steps whose
    // events reached the text area itself. Steps: "c" a click, "d" a
    // double-click (press, release, then the second press, the double-click
    // event Qt sends after it, and the release), "p" a
    // press, "m" a move of 3 pixels with the button held (within the drag
    // distance), "r" the release, "w" a wait past the double-click time. A
    // press that continues a double-click is the text area's, which selects
    // the line as its triple click; any later press on the selection is the
    // drag's again, kept from the text area with its moves.
    void textAreaPresses_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("selections");  // after each step, "|" between steps
        QTest::addColumn<QString>("areaHad");     // the steps the text area saw, in order
        struct Case {
            const char* name;
            const char* steps;
            const char* selections;  // %1: what a triple click selects
            const char* areaHad;
        };
        const Case cases[] = {
            {"a click places the insertion point", "c", "", "c"},
            {"a double-click selects the word", "d", "QB6NJF", "d"},
            {"a triple click selects the line", "d p r", "QB6NJF|%1|%1", "dpr"},
            {"a triple click held and moved a little keeps the line", "d p m r", "QB6NJF|%1|%1|%1", "dpmr"},
            {"a press after the double-click time is the drag's", "d w p m r", "QB6NJF|QB6NJF|QB6NJF|QB6NJF|",
             "d"},
            {"the press after a triple click is the drag's", "d p r p m r", "QB6NJF|%1|%1|%1|%1|", "dpr"},
        };
        // The text area holds one paragraph: a triple click selects it all.
        for (const Case& c : cases) {
            QTest::newRow(c.name) << QString::fromLatin1(c.steps)
                                  << QString::fromLatin1(c.selections).arg(kParagraph)
                                  << QString::fromLatin1(c.areaHad);
        }
    }
    void textAreaPresses()
    {
        QFETCH(QString, steps);
        QFETCH(QString, selections);
        QFETCH(QString, areaHad);
        // Installed first, the recorder sees what the drag source lets through.
        StepRecorder recorder;
        const std::unique_ptr<qx::LongTextArea> area = textArea(kParagraph, &recorder);
        QWidget* view = area->viewport();
        area->show();
        QVERIFY(QTest::qWaitForWindowExposed(area.get()));
        const QPoint onWord = placeOf(*area, 8);  // inside QB6NJF
        QStringList seen;
        for (const QString& step : steps.split(QLatin1Char(' '))) {
            recorder.step = step;
            if (step == QLatin1String("c")) {
                press(view, onWord);
                release(view, onWord);
            } else if (step == QLatin1String("d")) {
                press(view, onWord);
                release(view, onWord);
                press(view, onWord);
                send(view, QEvent::MouseButtonDblClick, onWord, Qt::LeftButton);
                release(view, onWord);
            } else if (step == QLatin1String("p")) {
                press(view, onWord);
            } else if (step == QLatin1String("m")) {
                moveHeld(view, onWord + QPoint(3, 0));
            } else if (step == QLatin1String("r")) {
                release(view, onWord);
            } else if (step == QLatin1String("w")) {
                QTest::qWait(QApplication::doubleClickInterval() + 100);
                // The wait may end before a starved process has delivered
                // the timers that end the double-click time (the drag
                // source's and the text area's own): they are due by now,
                // and one pass of the event loop delivers them.
                QCoreApplication::processEvents();
            }
            recorder.stepOver();
            seen << area->selectedText();
        }
        QCOMPARE(seen.join(QLatin1Char('|')), selections);
        QCOMPARE(recorder.had, areaHad);
    }
};

QTEST_MAIN(DragStartTest)
#include "tst_dragstart.moc"
