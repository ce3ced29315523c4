#pragma once
// The folders the program uses. Tests inject their own roots so that nothing
// touches a user's real folders.

#include <QString>

namespace qx::Folders {

// Where the preference file lives: the generic configuration folder
// (~/.config), created when missing.
QString preferences();
// The folder of the executable.
QString program();
// The resources beside the executable: program() + "/resources".
QString resources();
// The Desktop folder, or the home folder when there is no Desktop folder.
QString desktop();

// Replaces the three roots (an empty text keeps the real one) until
// resetForTesting().
void setRootsForTesting(const QString& preferencesRoot, const QString& programRoot, const QString& desktopRoot);
void resetForTesting();

}  // namespace qx::Folders
