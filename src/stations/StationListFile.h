#pragma once
// Locating and loading the station list VIZA3.TXT into the station arrays
// of GlobalsModule: at start-up, and by Edit > Viza3 File Location... and
// Help > Reset Viza3....
//
// Where the list lies is kept under "viza3loc": empty means VIZA3.TXT in the
// program's folder, otherwise the absolute path of a VIZA3.TXT the user
// chose. A load reads the file into new arrays under the "Loading Database"
// window and puts them in place at the end, so nothing ever sees a
// half-loaded list; the two menu commands are disabled while it runs. The
// call lists' sorted index (CallIndex) is made under the window too. Short
// of memory for the list, the load stops with a message and the old list
// in place; an empty file loads
// as a list without stations, and says so. The
// window shows before the entries are made, and the program answers while
// they are: Esc stops the load with the list in place as it was, and the
// quit key quits after it. A stopped load of a list the user has just
// chosen (a folder, or the reset) puts the stored location back as well.

#include <QString>

#include <cstdint>

namespace StationList {

inline const QString kLocationKey = QStringLiteral("viza3loc");
inline const QString kFileName = QStringLiteral("VIZA3.TXT");
// The menu items of the two commands.
inline const QString kEditLocationItem = QStringLiteral("EditViza3Location");
inline const QString kResetItem = QStringLiteral("HelpResetViza3");
// A larger file is not a station list: an unusable location.
constexpr std::int64_t kMaxFileBytes = 64 * 1024 * 1024;
// Every line costs an entry in each of the nine arrays, even an empty one:
// a file of more lines (64 MiB of bare line ends would take gigabytes) is
// not loaded, and the message says so with both counts.
constexpr long long kMaxLines = 2000000;

// Locates VIZA3.TXT (stored location, folder choice or the program's folder)
// and loads it. Failures are reported in message boxes; it always returns.
void getcallfile();
// getcallfile at start-up: a load stopped by the cancel key, or a file that
// is there but cannot be loaded, is followed by a message that no station
// list is loaded and how to load one (a missing file's own message says so).
// A quit during the load ends it with no more messages; the quit key at
// the note quits at once.
void getcallfileAtStartUp();

// Asks for the folder holding VIZA3.TXT; on success stores the file's path
// under "viza3loc" and returns it, otherwise returns the empty text.
QString ChooseViza3File();

// Loads the file (empty text: no file) into the station arrays.
void loadcall3(const QString& file);

// The two menu commands; both answer true (handled).
bool EditViza3Location_Action();
bool HelpResetViza3_Action();

// True while a load runs.
bool isLoading();

}  // namespace StationList
