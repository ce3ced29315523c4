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
#include <iterator>

#include "CallFinderLayout.h"
#include "CallFinderSearch.h"
#include "ControlLookup.h"
#include "EventLoopHelpers.h"
#include "GlobalsModule.h"
#include "Guard.h"
#include "Menu.h"
#include "MenuBarHeight.h"
#include "PrefsModule.h"
#include "TextColour.h"
#include "UtcClock.h"
#include "WindowControls.h"
#include "WindowGeometry.h"

namespace {

QPointer<CallFinderWin> openCallFinder;

using CallFinderLayout::kControls;
using CallFinderLayout::kLayoutSize;
using CallFinderLayout::kMaximumSize;
using CallFinderLayout::kMinimumSize;

const QColor kMoonListColour(0, 0, 255);
const QColor kMoonLabelColour(24, 34, 205);

const WindowGeometry::Keys& kGeometry = WindowGeometry::kCallFinder;

const QString kWindowMenuItem = QStringLiteral("WindowCallFinder");

// Puts text at the end of a text area, leaving the insertion point there.
void appendAtEnd(QPlainTextEdit* area, const QString& text)
{
    QTextCursor cursor = area->textCursor();
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
    area->setTextCursor(cursor);
}

}  // namespace

CallFinderWin* CallFinderWin::instance()
{
    if (openCallFinder.isNull()) {
        openCallFinder = new CallFinderWin;
        openCallFinder->Event_Open();
    }
    return openCallFinder.data();
}

CallFinderWin* CallFinderWin::openInstance()
{
    return openCallFinder.data();
}

void CallFinderWin::showWindow()
{
    CallFinderWin* window = instance();
    window->show();
    window->raise();
    window->activateWindow();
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
    // The limits hold for the content; the window adds its menu bar.
    content_->setMinimumSize(kMinimumSize);
    content_->setMaximumSize(kMaximumSize);
    setMinimumSize(windowSizeFor(kMinimumSize));
    setMaximumSize(windowSizeFor(kMaximumSize));
    resize(windowSizeFor(kLayoutSize));
    content_->installEventFilter(this);
}

void CallFinderWin::CreateControls()
{
    for (const qx::ControlRow& row : kControls) {
        QWidget* widget = qx::buildControl(row, content_, content_);
        if (auto* area = qobject_cast<QPlainTextEdit*>(widget)) {
            area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            area->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        }
    }
    PushButton2()->setDefault(true);  // drawn as the default button; Return reaches it through keyPressEvent
    qx::setTextColour(WithMoonNumber(), kMoonLabelColour);
    qx::setTextColour(StaticText2(), kMoonLabelColour);
    qx::setKeyboardOrder(this, kControls);
    qx::placeControls(content_, kControls, kLayoutSize);

    connect(PartialField(), &QLineEdit::textChanged, this, [this] { qx::guarded([this] { PartialField_TextChange(); }); });
    connect(ClearBtn(), &QPushButton::clicked, this, [this] { qx::guarded([this] { ClearBtn_Action(); }); });
    connect(PushButton2(), &QPushButton::clicked, this, [this] { qx::guarded([this] { PushButton2_Action(); }); });
}

QSize CallFinderWin::windowSizeFor(QSize contentSize) const
{
    return {contentSize.width(), contentSize.height() + qx::menuBarHeight(this)};
}

bool CallFinderWin::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == content_ && event->type() == QEvent::Resize) {
        qx::guarded([this] { qx::placeControls(content_, kControls, kLayoutSize); });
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
    const QPoint topLeft = WindowGeometry::storedTopLeft(kGeometry);
    const int height = PrefsModule::GetIntegerValue(QLatin1String(kGeometry.heightKey), kGeometry.height, false);
    const int width = PrefsModule::GetIntegerValue(QLatin1String(kGeometry.widthKey), kGeometry.width, false);
    // A stored size outside the limits opens at the nearest size within them.
    const QSize content(std::clamp(width, kMinimumSize.width(), kMaximumSize.width()),
                        std::clamp(height, kMinimumSize.height(), kMaximumSize.height()));
    setGeometry(QRect(topLeft, windowSizeFor(content)));
    qx::setTextColour(HasMoon(), kMoonListColour);
}

void CallFinderWin::Event_Close()
{
    PrefsModule::OneRewrite closingSettings;  // what the close stores reaches the file in one rewrite
    Menu::instance().itemNamed(kWindowMenuItem).setChecked(false);
    const QRect frame = geometry();
    const int width = std::max(content_->width(), kMinimumSize.width());
    const int height = std::max(content_->height(), kMinimumSize.height());
    if (WindowGeometry::storeTopLeft(kGeometry, frame)) {
        PrefsModule::SetIntegerValue(QLatin1String(kGeometry.heightKey), height, false);
        PrefsModule::SetIntegerValue(QLatin1String(kGeometry.widthKey), width, false);
    }
    GlobalsModule::gCallFinderWinOpen = false;
}

void CallFinderWin::closeEvent(QCloseEvent* event)
{
    qx::guarded([this, event] {
        Event_Close();
        event->accept();
        if (openCallFinder == this) {
            openCallFinder.clear();  // discarded: the next use builds a fresh window
        }
    });
}

void CallFinderWin::keyPressEvent(QKeyEvent* event)
{
    // Return and Enter press the default button "Check"; Esc and Ctrl+. the
    // cancel button "Clear".
    qx::guarded([this, event] {
        const int key = event->key();
        const bool commandPeriod = key == Qt::Key_Period && (event->modifiers() & Qt::ControlModifier);
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            PushButton2()->click();
        } else if (key == Qt::Key_Escape || commandPeriod) {
            ClearBtn()->click();
        } else {
            QMainWindow::keyPressEvent(event);
        }
    });
}
