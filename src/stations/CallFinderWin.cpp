#include "CallFinderWin.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>

#include "CallFinderSearch.h"
#include "ControlLookup.h"
#include "EventLoopHelpers.h"
#include "GlobalsModule.h"
#include "Fonts.h"
#include "Guard.h"
#include "Menu.h"
#include "PrefsModule.h"
#include "TextColour.h"
#include "UtcClock.h"

namespace {

QPointer<CallFinderWin> openCallFinder;

// Content size as laid out, and the limits of the content size.
constexpr QSize kLayoutSize(211, 506);
constexpr QSize kMinimumSize(150, 200);
constexpr QSize kMaximumSize(800, 600);

const QColor kMoonListColour(0, 0, 255);
const QColor kMoonLabelColour(24, 34, 205);

// The window edges a control keeps its distance to when the window resizes.
enum Edge : unsigned { kNone = 0, kLeft = 1, kTop = 2, kRight = 4, kBottom = 8 };

struct ControlPlace {
    const char* name;
    int left;
    int top;
    int width;
    int height;
    unsigned lockedEdges;
};

constexpr ControlPlace kPlaces[] = {
    {"PartialField", 5, 20, 137, 20, kNone},
    {"ResultField", 5, 102, 203, 167, kLeft | kTop | kRight},
    {"StaticText1", 5, 2, 75, 16, kNone},
    {"ClearBtn", 7, 52, 60, 20, kNone},
    {"FoundNumber", 147, 83, 51, 16, kTop | kRight},
    {"PushButton2", 86, 52, 58, 20, kNone},
    {"HasMoon", 5, 295, 203, 190, kLeft | kTop | kRight | kBottom},
    {"WithMoonNumber", 147, 276, 51, 16, kRight},
    {"StaticText2", 5, 275, 75, 17, kNone},
    {"StaticText3", 5, 82, 60, 16, kNone},
};

// Geometry keys and their defaults (the same as the window-defaults reset).
const QString kTopKey = QStringLiteral("Callfindertop");
const QString kLeftKey = QStringLiteral("Callfinderleft");
const QString kHeightKey = QStringLiteral("Callfinderheight");
const QString kWidthKey = QStringLiteral("Callfinderwidth");
constexpr int kDefaultTop = 50;
constexpr int kDefaultLeft = 10;
constexpr int kDefaultHeight = 500;
constexpr int kDefaultWidth = 200;

const QString kWindowMenuItem = QStringLiteral("WindowCallFinder");

QRect placeFor(const ControlPlace& place, QSize content)
{
    const int dw = content.width() - kLayoutSize.width();
    const int dh = content.height() - kLayoutSize.height();
    QRect r(place.left, place.top, place.width, place.height);
    if (place.lockedEdges & kRight) {
        if (place.lockedEdges & kLeft) {
            r.setWidth(place.width + dw);
        } else {
            r.moveLeft(place.left + dw);
        }
    }
    if (place.lockedEdges & kBottom) {
        if (place.lockedEdges & kTop) {
            r.setHeight(place.height + dh);
        } else {
            r.moveTop(place.top + dh);
        }
    }
    return r;
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, int pixelSize, Qt::Alignment align)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(qx::systemFont(pixelSize));
    label->setAlignment(align | Qt::AlignVCenter);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QPlainTextEdit* makeTextArea(QWidget* parent, const char* name)
{
    auto* area = new QPlainTextEdit(parent);
    area->setObjectName(QString::fromLatin1(name));
    area->setFont(qx::systemFont(12));
    area->setReadOnly(true);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    return area;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFont(qx::systemFont(12));
    button->setAutoDefault(false);
    return button;
}

// Puts text at the end of a text area, leaving the insertion point there.
void appendAtEnd(QPlainTextEdit* area, const QString& text)
{
    QTextCursor cursor = area->textCursor();
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
    area->setTextCursor(cursor);
}

}  // namespace

CallFinderWin& CallFinderWin::accessor()
{
    if (openCallFinder.isNull()) {
        openCallFinder = new CallFinderWin;
        openCallFinder->Event_Open();
    }
    return *openCallFinder;
}

CallFinderWin* CallFinderWin::openWindow()
{
    return openCallFinder.data();
}

void CallFinderWin::showWindow()
{
    CallFinderWin& window = accessor();
    window.show();
    window.raise();
    window.activateWindow();
}

CallFinderWin::CallFinderWin()
{
    setAttribute(Qt::WA_DeleteOnClose);
    Layout();
    CreateControls();
}

void CallFinderWin::Layout()
{
    Menu::instance().installOn(this);
    setWindowTitle(QStringLiteral("Call Finder"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::WindowMinimizeButtonHint);
    content_ = new QWidget(this);
    content_->setObjectName(QStringLiteral("content"));
    setCentralWidget(content_);
    content_->setMinimumSize(kMinimumSize);
    content_->setMaximumSize(kMaximumSize);
    resize(kLayoutSize.width(), kLayoutSize.height() + menuBarHeight());
    content_->installEventFilter(this);
}

void CallFinderWin::CreateControls()
{
    QWidget* c = content_;

    auto* partial = new QLineEdit(c);
    partial->setObjectName(QStringLiteral("PartialField"));
    partial->setFont(qx::systemFont(12));

    makeTextArea(c, "ResultField");
    makeLabel(c, "StaticText1", QStringLiteral("Partial Call"), 12, Qt::AlignLeft);
    QPushButton* clear = makeButton(c, "ClearBtn", QStringLiteral("Clear"));
    makeLabel(c, "FoundNumber", QStringLiteral("0"), 10, Qt::AlignRight);
    QPushButton* check = makeButton(c, "PushButton2", QStringLiteral("Check"));
    check->setDefault(true);  // drawn as the default button; Return reaches it through keyPressEvent
    makeTextArea(c, "HasMoon");
    QLabel* withMoon = makeLabel(c, "WithMoonNumber", QStringLiteral("0"), 10, Qt::AlignRight);
    qx::setTextColour(withMoon, kMoonLabelColour);
    QLabel* moonNow = makeLabel(c, "StaticText2", QStringLiteral("Moon now"), 12, Qt::AlignLeft);
    qx::setTextColour(moonNow, kMoonLabelColour);
    makeLabel(c, "StaticText3", QStringLiteral("Stations"), 12, Qt::AlignLeft);

    placeControls();

    connect(partial, &QLineEdit::textChanged, this, [this] { qx::guarded([this] { PartialField_TextChange(); }); });
    connect(clear, &QPushButton::clicked, this, [this] { qx::guarded([this] { ClearBtn_Action(); }); });
    connect(check, &QPushButton::clicked, this, [this] { qx::guarded([this] { PushButton2_Action(); }); });
}

int CallFinderWin::menuBarHeight() const
{
    return menuBar() != nullptr ? menuBar()->sizeHint().height() : 0;
}

void CallFinderWin::placeControls()
{
    const QSize size = content_->size();
    for (const ControlPlace& place : kPlaces) {
        if (auto* widget = content_->findChild<QWidget*>(QString::fromLatin1(place.name))) {
            widget->setGeometry(placeFor(place, size));
        }
    }
}

bool CallFinderWin::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == content_ && event->type() == QEvent::Resize) {
        placeControls();
    }
    return QMainWindow::eventFilter(watched, event);
}

QLineEdit* CallFinderWin::PartialField() const { return qx::controlNamed<QLineEdit>(this, "PartialField"); }
QPlainTextEdit* CallFinderWin::ResultField() const { return qx::controlNamed<QPlainTextEdit>(this, "ResultField"); }
QLabel* CallFinderWin::StaticText1() const { return qx::controlNamed<QLabel>(this, "StaticText1"); }
QPushButton* CallFinderWin::ClearBtn() const { return qx::controlNamed<QPushButton>(this, "ClearBtn"); }
QLabel* CallFinderWin::FoundNumber() const { return qx::controlNamed<QLabel>(this, "FoundNumber"); }
QPushButton* CallFinderWin::PushButton2() const { return qx::controlNamed<QPushButton>(this, "PushButton2"); }
QPlainTextEdit* CallFinderWin::HasMoon() const { return qx::controlNamed<QPlainTextEdit>(this, "HasMoon"); }
QLabel* CallFinderWin::WithMoonNumber() const { return qx::controlNamed<QLabel>(this, "WithMoonNumber"); }
QLabel* CallFinderWin::StaticText2() const { return qx::controlNamed<QLabel>(this, "StaticText2"); }
QLabel* CallFinderWin::StaticText3() const { return qx::controlNamed<QLabel>(this, "StaticText3"); }

void CallFinderWin::PartialField_TextChange()
{
    PartialField()->update();
    HasMoon()->setPlainText(CallFinderSearch::kNotChecked);
    WithMoonNumber()->setText(QStringLiteral("0"));
    FoundNumber()->setText(QStringLiteral("0"));
    ResultField()->setPlainText(CallFinderSearch::kNotChecked);
    const QString partial = PartialField()->text();
    if (partial.size() < 2) {
        return;
    }
    // The whole list in one go: the same text as adding each call at the end.
    const CallFinderSearch::CallList matches = CallFinderSearch::matchingCalls(partial, GlobalsModule::gcallsign);
    QPlainTextEdit* result = ResultField();
    result->setPlainText(matches.text);
    result->moveCursor(QTextCursor::End);
    FoundNumber()->setText(QString::number(matches.count));
}

bool CallFinderWin::CheckForCall(const QString& partial, const QString& candidate)
{
    return CallFinderSearch::CheckForCall(partial, candidate);
}

void CallFinderWin::ClearBtn_Action()
{
    PartialField()->setText(QString());
    HasMoon()->setPlainText(QString());
    ResultField()->setPlainText(QString());
    WithMoonNumber()->setText(QStringLiteral("0"));
    FoundNumber()->setText(QStringLiteral("0"));
}

void CallFinderWin::PushButton2_Action()
{
    CheckIfMoon();
}

void CallFinderWin::CheckIfMoon()
{
    const QDateTime utc = qx::UtcClock::now();  // one instant for every station
    QPlainTextEdit* moonList = HasMoon();
    moonList->setPlainText(QString());
    // The calls are taken once, here: nothing typed meanwhile changes them.
    const QStringList calls = CallFinderSearch::callsOfList(ResultField()->toPlainText());
    const QPointer<CallFinderWin> self(this);
    const CallFinderSearch::CallList withMoon = CallFinderSearch::callsWithMoonUp(
        calls, utc, [&self, moonList](const QString& call, bool moonUp) {
            if (moonUp) {
                appendAtEnd(moonList, call + CallFinderSearch::kSeparator);
            }
            qx::yieldToFramework();
            return !self.isNull();
        });
    if (!self.isNull()) {
        WithMoonNumber()->setText(QString::number(withMoon.count));
    }
}

void CallFinderWin::Event_Open()
{
    GlobalsModule::gCallFinderWinOpen = true;
    Menu::instance().itemNamed(kWindowMenuItem).setChecked(true);
    const int top = PrefsModule::GetIntegerValue(kTopKey, kDefaultTop, false);
    const int left = PrefsModule::GetIntegerValue(kLeftKey, kDefaultLeft, false);
    const int height = std::max(PrefsModule::GetIntegerValue(kHeightKey, kDefaultHeight, false), kMinimumSize.height());
    const int width = std::max(PrefsModule::GetIntegerValue(kWidthKey, kDefaultWidth, false), kMinimumSize.width());
    setGeometry(left, top, width, height + menuBarHeight());
    qx::setTextColour(HasMoon(), kMoonListColour);
}

void CallFinderWin::Event_Close()
{
    Menu::instance().itemNamed(kWindowMenuItem).setChecked(false);
    const QRect frame = geometry();
    const int width = std::max(content_->width(), kMinimumSize.width());
    const int height = std::max(content_->height(), kMinimumSize.height());
    if (frame.top() > 0) {
        PrefsModule::SetIntegerValue(kTopKey, frame.top(), false);
        PrefsModule::SetIntegerValue(kLeftKey, frame.left(), false);
        PrefsModule::SetIntegerValue(kHeightKey, height, false);
        PrefsModule::SetIntegerValue(kWidthKey, width, false);
    }
    GlobalsModule::gCallFinderWinOpen = false;
}

void CallFinderWin::closeEvent(QCloseEvent* event)
{
    qx::guarded([this] { Event_Close(); });
    event->accept();
    if (openCallFinder == this) {
        openCallFinder.clear();  // discarded: the next use builds a fresh window
    }
}

void CallFinderWin::keyPressEvent(QKeyEvent* event)
{
    // Return and Enter press the default button "Check"; Esc and Ctrl+. the
    // cancel button "Clear".
    const int key = event->key();
    const bool commandPeriod = key == Qt::Key_Period && (event->modifiers() & Qt::ControlModifier);
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        qx::guarded([this] { PushButton2()->click(); });
        return;
    }
    if (key == Qt::Key_Escape || commandPeriod) {
        qx::guarded([this] { ClearBtn()->click(); });
        return;
    }
    QMainWindow::keyPressEvent(event);
}
