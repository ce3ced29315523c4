#pragma once
// The preference store: named settings of four types (plus Single and Color
// records carried through from the file), held in memory and mirrored in the
// file "Quorvane X Preferences" in the preferences folder. The byte layout is
// in PrefsFile.h.
//
// Start-up names the store once with SetName, which loads the file. Before
// that every Get returns its default and every Set does nothing. A Get of a
// missing name stores the default (and so rewrites the file); every Set
// rewrites the whole file, written to a temporary file and renamed over the
// old one. A rewrite that fails leaves memory holding the new value and is
// reported once in the debug log; the store keeps working. While a OneRewrite
// is open, the rewrites wait and the whole file is written once when the last
// one closes: settings saved together never reach the file half-way.
//
// Loading removes the temporary files a killed rewrite left behind. Only a
// regular file of at most kMaxFileBytes is read, opened without blocking;
// anything else at the path is reported once and left as it is: the store
// runs on defaults and never writes over it. A file that cannot be read to
// its end is copied beside itself as "<name>.damaged" before the first
// rewrite replaces it, and the user is told once. Names compare
// ignoring letter case. The flag argument is the entry's flag; the program
// always passes false.

#include <QString>
#include <QtGlobal>

#include <cstdint>

namespace PrefsModule {

constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;

// Holds the file's rewrites back until it closes (or finish() runs); then
// one rewrite writes everything changed meanwhile. Scopes nest.
class OneRewrite {
public:
    OneRewrite();
    ~OneRewrite();
    OneRewrite(const OneRewrite&) = delete;
    OneRewrite& operator=(const OneRewrite&) = delete;
    void finish();

private:
    bool finished_ = false;
};

// How many times the file has been rewritten since the program started.
int rewriteCount();

void SetName(const QString& name, const QString& creator);

bool GetBooleanValue(const QString& name, bool defaultValue, bool flag);
std::int32_t GetIntegerValue(const QString& name, std::int32_t defaultValue, bool flag);
double GetDoubleValue(const QString& name, double defaultValue, bool flag);
QString GetStringValue(const QString& name, const QString& defaultValue, bool flag);

void SetBooleanValue(const QString& name, bool value, bool flag);
void SetIntegerValue(const QString& name, std::int32_t value, bool flag);
void SetDoubleValue(const QString& name, double value, bool flag);
void SetStringValue(const QString& name, const QString& value, bool flag);

// Replaces every section by the file's content (called by SetName).
void ReadIn();
// Rewrites the whole file from every section (called by the Set operations).
void WriteOut();

// The file's full path; empty until the store is named.
QString filePath();

// Forgets the name and every entry, as at program start.
void resetForTesting();

}  // namespace PrefsModule
