#include "CallFinderWin.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <iterator>

#include "CallFinderLayout.h"
#include "CallFinderSearch.h"
#include "ControlLookup.h"
#include "GlobalsModule.h"
#include "Guard.h"
#include "LongTextArea.h"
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

// One step of the search tests this many station-list entries at most, and
// stops sooner once the calls it tested hold this many characters, so that a
// step stays short with long calls too; one step of the Moon check judges
// as many calls, with the same bound on their characters. A step takes a
// few milliseconds: the window, painted between steps, answers at once,
// and the paints add little to the work.
constexpr qsizetype kEntriesPerStep = 16384;
constexpr qsizetype kCharactersPerStep = 256 * 1024;
constexpr qsizetype kCallsPerCheckStep = kEntriesPerStep;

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
        if (auto* area = qobject_cast<qx::LongTextArea*>(widget)) {
            area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        }
    }
    stepTimer_ = new QTimer(this);
    stepTimer_->setObjectName(QStringLiteral("StepTimer"));
    stepTimer_->setInterval(0);
    connect(stepTimer_, &QTimer::timeout, this, [this] { qx::guarded([this] { workStep(); }); });
    PushButton2()->setDefault(true);  // drawn as the default button; Return reaches it through keyPressEvent
    qx::setTextColour(WithMoonNumber(), kMoonLabelColour);
    qx::setTextColour(StaticText2(), kMoonLabelColour);
    qx::setKeyboardOrder(this, kControls);
    qx::nameControls(this, kControls);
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
qx::LongTextArea* CallFinderWin::ResultField() const { return qx::controlNamed<qx::LongTextArea>(this, "ResultField"); }
QLabel* CallFinderWin::StaticText1() const { return qx::controlNamed<QLabel>(this, "StaticText1"); }
QPushButton* CallFinderWin::ClearBtn() const { return qx::controlNamed<QPushButton>(this, "ClearBtn"); }
QLabel* CallFinderWin::FoundNumber() const { return qx::controlNamed<QLabel>(this, "FoundNumber"); }
QPushButton* CallFinderWin::PushButton2() const { return qx::controlNamed<QPushButton>(this, "PushButton2"); }
qx::LongTextArea* CallFinderWin::HasMoon() const { return qx::controlNamed<qx::LongTextArea>(this, "HasMoon"); }
QLabel* CallFinderWin::WithMoonNumber() const { return qx::controlNamed<QLabel>(this, "WithMoonNumber"); }
QLabel* CallFinderWin::StaticText2() const { return qx::controlNamed<QLabel>(this, "StaticText2"); }
QLabel* CallFinderWin::StaticText3() const { return qx::controlNamed<QLabel>(this, "StaticText3"); }

void CallFinderWin::PartialField_TextChange()
{
    stopWork();  // a new edit supersedes the search or check of the last one
    PartialField()->update();
    HasMoon()->setPlainText(CallFinderSearch::kNotChecked);
    WithMoonNumber()->setText(QStringLiteral("0"));
    FoundNumber()->setText(QStringLiteral("0"));
    ResultField()->setPlainText(CallFinderSearch::kNotChecked);
    const QString partial = PartialField()->text();
    if (partial.size() < 2) {
        return;
    }
    ResultField()->setPlainText(QString());
    searchedCalls_ = GlobalsModule::gcallsign;  // shared, not copied
    // Room for the longest match list the station list can give: every call
    // and its separator.
    qsizetype longest = 0;
    for (const QString& call : std::as_const(searchedCalls_)) {
        longest += call.size() + CallFinderSearch::kSeparator.size();
    }
    ResultField()->reserve(longest);
    searchedPartial_ = partial;
    nextEntry_ = 0;
    found_ = 0;
    work_ = Work::Search;
    // A short list is searched at once; a long one goes on in steps.
    if (searchStep()) {
        stepTimer_->start();
    }
}

bool CallFinderWin::searching() const
{
    return work_ == Work::Search;
}

bool CallFinderWin::checking() const
{
    return work_ == Work::Check || checkAfterSearch_;
}

void CallFinderWin::stopWork()
{
    stepTimer_->stop();
    work_ = Work::None;
    checkAfterSearch_ = false;
    searchedCalls_.clear();
    moonCheck_ = CallFinderSearch::MoonCheck();
}

void CallFinderWin::workStep()
{
    // Each step stops the timer itself when its work ends.
    if (work_ == Work::Search) {
        searchStep();
    } else if (work_ == Work::Check) {
        checkStep();
    } else {
        stepTimer_->stop();
    }
}

bool CallFinderWin::searchStep()
{
    qsizetype to = nextEntry_;
    qsizetype characters = 0;
    while (to < searchedCalls_.size() && to - nextEntry_ < kEntriesPerStep && characters < kCharactersPerStep) {
        characters += searchedCalls_.at(to).size();
        ++to;
    }
    const CallFinderSearch::CallList matches =
        CallFinderSearch::matchingCalls(searchedPartial_, searchedCalls_, nextEntry_, to);
    nextEntry_ = to;
    found_ += matches.count;
    if (!matches.text.isEmpty()) {
        ResultField()->appendText(matches.text);  // the view and a selection stay; told once a step
    }
    if (nextEntry_ < searchedCalls_.size()) {
        return true;
    }
    const bool checkNext = checkAfterSearch_;
    stopWork();
    FoundNumber()->setText(QString::number(found_));
    if (checkNext) {
        startMoonCheck();
    }
    return false;
}

bool CallFinderWin::CheckForCall(const QString& partial, const QString& candidate)
{
    return CallFinderSearch::CheckForCall(partial, candidate);
}

void CallFinderWin::ClearBtn_Action()
{
    stopWork();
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
    if (work_ == Work::Search) {
        checkAfterSearch_ = true;  // every match is checked, once the search has found them all
        return;
    }
    stopWork();  // a check pressed again starts afresh
    startMoonCheck();
}

void CallFinderWin::startMoonCheck()
{
    HasMoon()->setPlainText(QString());
    // One instant for every station; the calls as the match list holds them
    // now: nothing typed meanwhile changes them.
    const QString matches = ResultField()->toPlainText();
    HasMoon()->reserve(matches.size());  // those with the Moon up are some of them
    moonCheck_ = CallFinderSearch::MoonCheck(matches, qx::UtcClock::now());
    work_ = Work::Check;
    // A short list is checked at once; a long one goes on in steps.
    if (checkStep()) {
        stepTimer_->start();
    }
}

bool CallFinderWin::checkStep()
{
    const CallFinderSearch::CallList withMoon = moonCheck_.next(kCallsPerCheckStep, kCharactersPerStep);
    if (!withMoon.text.isEmpty()) {
        HasMoon()->appendText(withMoon.text);
    }
    if (!moonCheck_.done()) {
        return true;
    }
    const int count = moonCheck_.count();
    stopWork();
    WithMoonNumber()->setText(QString::number(count));
    return false;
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
        stopWork();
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
