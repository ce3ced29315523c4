#include "StationListFile.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>

#include <memory>
#include <optional>
#include <string_view>

#include "Dialogs.h"
#include "EventLoopHelpers.h"
#include "Format.h"
#include "Folders.h"
#include "GlobalsModule.h"
#include "Guard.h"
#include "LabelText.h"
#include "Menu.h"
#include "PrefsModule.h"
#include "ProgressWin.h"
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

// The nine station arrays of a new list, filled line by line and put in
// place at the end in one step.
struct StationArrays {
    explicit StationArrays(qsizetype size)
        : callsign(size), latitude(size, 0.0), longitude(size, 0.0), eme(size, false), info(size), state(size),
          firstName(size), email(size), update(size)
    {
    }

    void store(qsizetype i, const qx::stations::StationRecord& r)
    {
        callsign[i] = QString::fromStdString(r.callsign);
        latitude[i] = r.latitudeDeg;
        longitude[i] = r.longitudeDeg;
        eme[i] = r.eme;
        info[i] = QString::fromStdString(r.info);
        state[i] = QString::fromStdString(r.state);
        firstName[i] = QString::fromStdString(r.firstName);
        email[i] = QString::fromStdString(r.email);
        update[i] = QString::fromStdString(r.update);
    }

    void install()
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
        GlobalsModule::indexCallsigns();  // the lookups' index, with the list it stands for
    }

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

// Reads the lines under the progress window; the arrays change only at the end.
void loadLines(qx::stations::StationListParser& parser)
{
    const int pieces = parser.upperBound();
    const int linesPerUpdate = pieces / 10;
    StationArrays arrays(qsizetype(pieces) + 1);

    auto window = std::make_unique<ProgressWin>();
    // While the window is in front, the menu update keeps the commands off too.
    Menu::setEnableMenuItemsHandler(window.get(), [] { LoadingScope::setCommandsEnabled(false); });
    QProgressBar* bar = window->ProgressBar1();
    QLabel* info = window->infotext();
    bar->setMaximum(pieces);
    window->show();
    window->repaint();

    // The events have their turn before the first line, at each step of
    // the progress shown, and each yield period between: a turn a line
    // would make a two-million-line list take many times as long.
    qx::YieldPacer pacer;
    pacer.yieldNow();
    int stored = 0;
    qx::stations::StationRecord record;
    while (!parser.atEnd()) {
        bool progressed = false;
        if (parser.parseNext(record)) {
            arrays.store(parser.lineNumber(), record);
            ++stored;
            if (stored == linesPerUpdate) {
                qx::setElidedText(info, arrays.callsign[parser.lineNumber()]);
                info->repaint();
                bar->setValue(bar->value() + linesPerUpdate);
                stored = 0;
                progressed = true;
            }
        }
        if (progressed) {
            pacer.yieldNow();
        } else {
            pacer();
        }
    }
    window->close();
    window.reset();
    arrays.install();
}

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

}  // namespace

bool isLoading()
{
    return loading;
}

void loadcall3(const QString& file)
{
    if (loading) {
        return;  // a load never starts inside another
    }
    LoadingScope scope;
    try {
        if (file.isEmpty()) {
            throw qx::NilObjectException("no station list file");
        }
        // Opened without blocking and checked as opened: a FIFO, a device or
        // a file swapped in after the location was looked at is never read.
        const qx::FileRead input = qx::readRegularFile(file, kMaxFileBytes);
        if (input.status == qx::FileReadStatus::Missing) {
            qx::showMessageBox(QStringLiteral("The File VIZA3.TXT doesn't exist!"));
            return;
        }
        if (input.status == qx::FileReadStatus::TooLarge) {
            qx::showMessageBox(tooLargeText(input.size));
            return;
        }
        if (input.status != qx::FileReadStatus::Read) {
            // As a missing object would, with why it cannot be read.
            qx::showMessageBox(kInvalidPathname + QLatin1Char(' ') + qx::readFailureText(file, input));
            return;
        }
        const QByteArray& bytes = input.bytes;
        qx::stations::StationListParser parser(std::string_view(bytes.constData(), std::size_t(bytes.size())));
        if (parser.lineCount() > kMaxLines) {
            qx::showMessageBox(tooManyLinesText(parser.lineCount()));
            return;
        }
        loadLines(parser);
    } catch (const qx::NilObjectException&) {
        qx::showMessageBox(kInvalidPathname);
    }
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
    const QString stored = PrefsModule::GetStringValue(kLocationKey, QString(), false);
    if (stored.isEmpty()) {
        loadcall3(fileInProgramFolder());
        return;
    }
    if (const std::optional<QString> unusable = unusableLocation(stored)) {
        qx::Sound::beep();
        qx::showMessageBox(*unusable);
        loadcall3(fileInProgramFolder());
        PrefsModule::SetStringValue(kLocationKey, QString(), false);
        return;
    }
    if (QFileInfo::exists(stored)) {
        loadcall3(stored);
    } else {
        loadcall3(ChooseViza3File());
    }
}

bool EditViza3Location_Action()
{
    if (loading) {
        return true;
    }
    ChooseViza3File();
    getcallfile();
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
        PrefsModule::SetStringValue(kLocationKey, QString(), false);
        getcallfile();
    }
    return true;
}

}  // namespace StationList
