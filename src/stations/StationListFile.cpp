#include "StationListFile.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <string_view>

#include "CallIndex.h"
#include "Dialogs.h"
#include "EventLoopHelpers.h"
#include "Format.h"
#include "Folders.h"
#include "GlobalsModule.h"
#include "Guard.h"
#include "KeyboardReturn.h"
#include "LabelText.h"
#include "Menu.h"
#include "PrefsModule.h"
#include "ProgressWin.h"
#include "QuitKeyInStopBox.h"
#include "QuitKeyPastClose.h"
#include "RegularFile.h"
#include "Sound.h"
#include "StationListParser.h"
#include "StationLookup.h"

namespace StationList {

namespace {

bool loading = false;

// Marks a load as running and keeps the two VIZA3 commands disabled
// meanwhile (the menu update keeps them off too, see loadLines).
class LoadingScope {
public:
    LoadingScope()
    {
        loading = true;
        setCommandsEnabled(false);
    }
    ~LoadingScope()
    {
        loading = false;
        setCommandsEnabled(true);
    }
    LoadingScope(const LoadingScope&) = delete;
    LoadingScope& operator=(const LoadingScope&) = delete;

    static void setCommandsEnabled(bool enabled)
    {
        for (const QString& name : {kEditLocationItem, kResetItem}) {
            if (QAction* item = Menu::instance().item(name)) {
                item->setEnabled(enabled);
            }
        }
    }
};

QString fileInProgramFolder()
{
    return QDir(qx::Folders::program()).filePath(kFileName);
}

// Why a stored location cannot stand for a station list: a text that is not
// an absolute path, or something there that is not a regular file (said
// with what it is). A location naming nothing is usable: the user is asked
// for the folder. A file that grew too large is still the user's list: the
// loader says how large it may be, and the location stays.
std::optional<QString> unusableLocation(const QString& stored)
{
    if (!QDir::isAbsolutePath(stored) || stored.contains(QChar(u'\0'))) {
        return QStringLiteral(
            "The VIZA3.TXT file is not in your chosen folder - I will now look in the Quorvane folder for it.");
    }
    if (const std::optional<QString> refusal = qx::refuseNonRegularInput(stored)) {
        return *refusal + QStringLiteral(" I will now look in the Quorvane folder for it.");
    }
    return std::nullopt;
}

// The nine station arrays of a new list, made entry by entry as the lines
// are read (entry i for line i), and put in place at the end in one step.
// Room for them is taken only when the reading starts: making two million
// entries up front would hold the program before its window shows.
struct StationArrays {
    void reserve(qsizetype size)
    {
        callsign.reserve(size);
        latitude.reserve(size);
        longitude.reserve(size);
        eme.reserve(size);
        info.reserve(size);
        state.reserve(size);
        firstName.reserve(size);
        email.reserve(size);
        update.reserve(size);
    }

    // The next entry: empty text, 0 and false. Runs of them (comment lines)
    // are made together, when the next station comes, the run grows long
    // or the list ends.
    void appendEmpty()
    {
        if (++emptyToMake_ == kEmptyRun) {
            makeEmpty();
        }
    }

    // The empty entries not yet made.
    void makeEmpty()
    {
        if (emptyToMake_ == 0) {
            return;
        }
        resizeAll(callsign.size() + emptyToMake_);
        emptyToMake_ = 0;
    }

    void append(const qx::stations::StationRecord& r)
    {
        makeEmpty();
        ++stations;
        callsign.append(QString::fromStdString(r.callsign));
        latitude.append(r.latitudeDeg);
        longitude.append(r.longitudeDeg);
        eme.append(r.eme);
        info.append(QString::fromStdString(r.info));
        state.append(QString::fromStdString(r.state));
        firstName.append(QString::fromStdString(r.firstName));
        email.append(QString::fromStdString(r.email));
        update.append(QString::fromStdString(r.update));
    }

    // The new list in place of the old one, its index with it; these arrays
    // then hold the old list.
    void install(GlobalsModule::PendingCallsignIndex& index)
    {
        GlobalsModule::gcallsign.swap(callsign);
        GlobalsModule::glatitude.swap(latitude);
        GlobalsModule::glongitude.swap(longitude);
        GlobalsModule::gEMEflag.swap(eme);
        GlobalsModule::gStationInfo.swap(info);
        GlobalsModule::gState.swap(state);
        GlobalsModule::gFirstName.swap(firstName);
        GlobalsModule::gEmail.swap(email);
        GlobalsModule::gUpdate.swap(update);
        GlobalsModule::stationListChanged();
        index.install();
    }

    // The last `entries` entries of every array freed, and once none is
    // left, one array's room a call (each holds tens of megabytes of a long
    // list); true once all is freed.
    bool releaseSome(qsizetype entries)
    {
        if (!callsign.isEmpty()) {
            resizeAll(std::max<qsizetype>(callsign.size() - entries, 0));
            return false;
        }
        return !dropOne(callsign, latitude, longitude, eme, info, state, firstName, email, update);
    }

private:
    static constexpr qsizetype kEmptyRun = 4096;
    qsizetype emptyToMake_ = 0;

    // Every array to the size: entries cut from the end, or empty ones (empty
    // text, 0 and false) added.
    void resizeAll(qsizetype size)
    {
        callsign.resize(size);
        latitude.resize(size);
        longitude.resize(size);
        eme.resize(size);
        info.resize(size);
        state.resize(size);
        firstName.resize(size);
        email.resize(size);
        update.resize(size);
    }

    // Frees the room of the first array that still holds some; false when none does.
    template <typename... Arrays>
    static bool dropOne(Arrays&... arrays)
    {
        return ((arrays.capacity() > 0 ? (arrays = {}, true) : false) || ...);
    }

public:
    qsizetype stations = 0;  // the station lines among the entries
    QVector<QString> callsign;
    QVector<double> latitude;
    QVector<double> longitude;
    QVector<bool> eme;
    QVector<QString> info;
    QVector<QString> state;
    QVector<QString> firstName;
    QVector<QString> email;
    QVector<QString> update;
};

// The file is read and its lines counted in steps of this many bytes, the
// events having their turn between them.
constexpr qint64 kReadStepBytes = 4 * 1024 * 1024;

// A load's "Loading Database" window, shown as soon as the file is found
// readable, before any of the long work (reading, counting, making the
// entries); from then on the cancel key (Esc, Ctrl+.) and the quit key are
// watched and the rest of the input is held off. Closed as it goes.
class LoadWindow {
public:
    LoadWindow() : window_(std::make_unique<ProgressWin>())
    {
        // While the window is in front, the menu update keeps the commands off too.
        Menu::setEnableMenuItemsHandler(window_.get(), [] { LoadingScope::setCommandsEnabled(false); });
        // Where the load comes while the user types in another program (the
        // list loaded again after the folder chooser was closed from
        // outside), the window shows without taking the keys.
        qx::showWithoutTakingKeyboard(*window_);
        window_->show();
        window_->repaint();
        cancel_.emplace();  // once the window is up, so that its keys reach the watcher
        pacer_.yieldNow();
    }
    // A quit key X sent the window in its last moments (right after Esc)
    // still quits, once the window has gone.
    ~LoadWindow()
    {
        qx::closeKeepingQuitKey(*window_);
        cancel_.reset();
    }
    LoadWindow(const LoadWindow&) = delete;
    LoadWindow& operator=(const LoadWindow&) = delete;

    ProgressWin& window() { return *window_; }

    // Gives the events their turn once the yield period has passed (at once
    // when `now`); true once the load should stop: the cancel key was
    // pressed, or a quit asked the long work to stop.
    bool stopAsked(bool now = false)
    {
        if (now) {
            pacer_.yieldNow();
        } else {
            pacer_();
        }
        return cancel_->cancelled();
    }

private:
    std::unique_ptr<ProgressWin> window_;
    std::optional<qx::CancelKeyWatcher> cancel_;
    qx::YieldPacer pacer_;
};

// Reads the lines into new arrays under the window, a step at a time: false
// when the load was stopped (nothing then changes).
bool loadLines(qx::stations::StationListParser& parser, LoadWindow& progress, StationArrays& arrays)
{
    const int pieces = parser.upperBound();
    const int linesPerUpdate = pieces / 10;
    QProgressBar* bar = progress.window().ProgressBar1();
    QLabel* info = progress.window().infotext();
    bar->setMaximum(pieces);
    if (progress.stopAsked(true)) {  // the count shown
        return false;
    }
    arrays.reserve(qsizetype(pieces) + 1);
    arrays.appendEmpty();  // entry 0
    // The events have their turn at each step of the progress shown and
    // each yield period between: a turn a line would make a two-million-line
    // list take many times as long.
    int stored = 0;
    qx::stations::StationRecord record;
    while (!parser.atEnd()) {
        bool progressed = false;
        if (parser.parseNext(record)) {
            arrays.append(record);
            ++stored;
            if (stored == linesPerUpdate) {
                qx::setElidedText(info, arrays.callsign.constLast());
                info->repaint();
                bar->setValue(bar->value() + linesPerUpdate);
                stored = 0;
                progressed = true;
            }
        } else {
            arrays.appendEmpty();  // a comment or "ZZZZZZ" line
        }
        if (progress.stopAsked(progressed)) {
            return false;
        }
    }
    arrays.appendEmpty();  // entry N
    arrays.makeEmpty();
    return true;
}

// Entries indexed, or freed, between two looks at the clock.
constexpr qsizetype kEntriesAStep = 4096;

const QString kCountMask = QStringLiteral("###,###,###,###");

QString tooManyLinesText(long long lines)
{
    return QStringLiteral("The station list VIZA3.TXT has %1 lines, more than Quorvane X reads: it reads at most %2.")
        .arg(qx::formatNumber(double(lines), kCountMask), qx::formatNumber(double(kMaxLines), kCountMask));
}

QString tooLargeText(qint64 bytes)
{
    return QStringLiteral(
               "The station list VIZA3.TXT has %1 bytes, more than Quorvane X reads: it reads at most %2 bytes (64 MiB).")
        .arg(qx::formatNumber(double(bytes), kCountMask), qx::formatNumber(double(kMaxFileBytes), kCountMask));
}

const QString kInvalidPathname = QStringLiteral("Invalid pathname!");

const QString kNotEnoughMemory =
    QStringLiteral("The station list VIZA3.TXT was not loaded: there is not enough memory for this list.");

const QString kNoStations = QStringLiteral("The station list VIZA3.TXT is empty: it holds no stations.");

// How a load ended.
enum class LoadOutcome {
    Loaded,    // the new list is in place
    Stopped,   // by the cancel key or a quit: the list in place stays
    NotThere,  // no file, or none at the place given: the messages said so
    Failed,    // the file is there but could not be loaded (or memory ran short): the message says why
    Busy,      // another load runs: this one never started
};

// Said at start-up when no list was put in place though one may be there.
const QString kNoStationList = QStringLiteral(
    "No station list is loaded. To load one, choose the folder that holds VIZA3.TXT with Edit > Viza3 File "
    "Location...");

LoadOutcome load(const QString& file)
{
    if (loading) {
        return LoadOutcome::Busy;  // a load never starts inside another
    }
    LoadingScope scope;
    // A quit asked during the load stops it and happens once its window has gone.
    const qx::LongWorkScope longWork;
    std::optional<LoadWindow> progress;
    try {
        if (file.isEmpty()) {
            throw qx::NilObjectException("no station list file");
        }
        // Opened without blocking and checked as opened: a FIFO, a device or
        // a file swapped in after the location was looked at is never read.
        // The window shows once the file is found readable, before its first
        // byte is read.
        const qx::FileRead input = qx::readRegularFile(file, kMaxFileBytes, kReadStepBytes, [&progress] {
            if (!progress) {
                progress.emplace();
            }
            return !progress->stopAsked();
        });
        if (input.status == qx::FileReadStatus::Stopped) {
            return LoadOutcome::Stopped;
        }
        if (input.status != qx::FileReadStatus::Read) {
            progress.reset();  // a file that changed as it was read; the others show no window
        }
        if (input.status == qx::FileReadStatus::Missing) {
            qx::showMessageBox(QStringLiteral("The File VIZA3.TXT doesn't exist!"));
            return LoadOutcome::NotThere;
        }
        if (input.status == qx::FileReadStatus::TooLarge) {
            qx::showMessageBox(tooLargeText(input.size));
            return LoadOutcome::Failed;
        }
        if (input.status != qx::FileReadStatus::Read) {
            // As a missing object would, with why it cannot be read.
            qx::showMessageBox(kInvalidPathname + QLatin1Char(' ') + qx::readFailureText(file, input));
            return LoadOutcome::Failed;
        }
        if (!progress) {
            progress.emplace();
        }
        const std::string_view bytes(input.bytes.constData(), std::size_t(input.bytes.size()));
        qx::stations::LineCounter counter(bytes);
        while (!counter.countSome(std::size_t(kReadStepBytes))) {
            if (progress->stopAsked()) {
                return LoadOutcome::Stopped;
            }
        }
        if (counter.lineCount() > kMaxLines) {
            progress.reset();
            qx::showMessageBox(tooManyLinesText(counter.lineCount()));
            return LoadOutcome::Failed;
        }
        qx::stations::StationListParser parser(bytes, counter.lineCount());
        StationArrays arrays;
        if (!loadLines(parser, *progress, arrays)) {
            return LoadOutcome::Stopped;
        }
        // The lookups' index of the new list, built under the window too;
        // a stop here still leaves the old list and its index as they were.
        // The events have a turn before the first step and after it, then
        // as the yield period passes.
        GlobalsModule::PendingCallsignIndex index(arrays.callsign);
        if (progress->stopAsked(true)) {
            return LoadOutcome::Stopped;
        }
        for (bool firstStep = true; !index.addSome(kEntriesAStep); firstStep = false) {
            if (progress->stopAsked(firstStep)) {
                return LoadOutcome::Stopped;
            }
        }
        // The call lists' index of the new list, as the lookups' index.
        StationList::PendingCallIndex calls(arrays.callsign);
        while (!calls.step()) {
            if (progress->stopAsked()) {
                return LoadOutcome::Stopped;
            }
        }
        arrays.install(index);
        StationList::CallIndex::install(calls.take());
        // The old list's entries are freed under the window as well: the
        // new list is in place, so neither key stops this.
        while (!arrays.releaseSome(kEntriesAStep)) {
            progress->stopAsked();
        }
        progress.reset();
        if (bytes.empty()) {
            qx::showMessageBox(kNoStations);
        }
        return LoadOutcome::Loaded;
    } catch (const qx::NilObjectException&) {
        progress.reset();
        qx::showMessageBox(kInvalidPathname);
        return file.isEmpty() ? LoadOutcome::NotThere : LoadOutcome::Failed;
    } catch (const std::bad_alloc&) {
        // Whatever the new list held is freed by now; the old list is in place.
        progress.reset();
        qx::showMessageBox(kNotEnoughMemory);
        return LoadOutcome::Failed;
    }
}

QString storedLocation()
{
    return PrefsModule::GetStringValue(kLocationKey, QString(), false);
}

// The stored location as it was before a choice (a folder chosen, or the
// location reset) is put back when the load of the list chosen is stopped:
// the list in place stays, and so does the place the next start loads it
// from. A quit that stops the load goes on only once it is back, so that
// the settings the quit writes hold it.
LoadOutcome loadChosen(const QString& before, const std::function<LoadOutcome()>& loadIt)
{
    const qx::LongWorkScope quitOnceLocationBack;
    const LoadOutcome outcome = loadIt();
    if (outcome == LoadOutcome::Stopped && storedLocation() != before) {
        PrefsModule::SetStringValue(kLocationKey, before, false);
    }
    return outcome;
}

// getcallfile, with how its load ended.
LoadOutcome locateAndLoad()
{
    const QString stored = storedLocation();
    if (stored.isEmpty()) {
        return load(fileInProgramFolder());
    }
    if (const std::optional<QString> unusable = unusableLocation(stored)) {
        qx::Sound::beep();
        qx::showMessageBox(*unusable);
        const LoadOutcome outcome = load(fileInProgramFolder());
        PrefsModule::SetStringValue(kLocationKey, QString(), false);
        return outcome;
    }
    if (QFileInfo::exists(stored)) {
        return load(stored);
    }
    const QString chosen = ChooseViza3File();
    return loadChosen(stored, [&chosen] { return load(chosen); });
}

}  // namespace

bool isLoading()
{
    return loading;
}

void loadcall3(const QString& file)
{
    load(file);
}

QString ChooseViza3File()
{
    const QString folder = qx::chooseFolder(QStringLiteral("Quorvane"), QStringLiteral("Select folder with viza3.txt file"),
                                            QStringLiteral("Select"));
    if (folder.isEmpty()) {
        qx::showMessageBox(QStringLiteral("Folder selection cancelled"));
        return QString();
    }
    const QFileInfo file(QDir(folder).filePath(kFileName));
    if (!file.exists()) {
        qx::showMessageBox(QStringLiteral("File VIZA3.TXT doesn't exist in this folder!"));
        return QString();
    }
    const QString path = file.absoluteFilePath();
    PrefsModule::SetStringValue(kLocationKey, path, false);
    return path;
}

void getcallfile()
{
    locateAndLoad();
}

void getcallfileAtStartUp()
{
    // The note waits with a quit, which ends start-up with no box.
    const qx::LongWorkScope quitAfterNote;
    const LoadOutcome outcome = locateAndLoad();
    if ((outcome == LoadOutcome::Stopped || outcome == LoadOutcome::Failed) && !qx::longWorkStopAsked()) {
        // The quit key quits from the note as from the load's window: the
        // note closes unanswered and start-up ends.
        const QuitKeyInStopBox quitKey([] {
            if (auto* note = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                note->reject();
            }
        });
        qx::showMessageBox(kNoStationList);
    }
}

bool EditViza3Location_Action()
{
    if (loading) {
        return true;
    }
    const QString before = storedLocation();
    ChooseViza3File();
    loadChosen(before, locateAndLoad);
    return true;
}

bool HelpResetViza3_Action()
{
    if (loading) {
        return true;
    }
    qx::MessageDialogSpec dialog;
    dialog.title = QStringLiteral("Reset VIZA3.TXT file location");
    dialog.message = QStringLiteral("Would you like to reset the location of VIZA3.TXT to its default?")
                     + QStringLiteral(" - Located in the Quorvane folder.");
    dialog.actionCaption = QStringLiteral("Yes");
    dialog.cancelCaption = QStringLiteral("No");
    dialog.cancelVisible = true;
    if (qx::showMessageDialog(dialog) == qx::DialogButton::Action) {
        const QString before = storedLocation();
        PrefsModule::SetStringValue(kLocationKey, QString(), false);
        loadChosen(before, locateAndLoad);
    }
    return true;
}

}  // namespace StationList
