/*
 * Holds the preference sections for one named file in memory and mirrors each change to disk.
 * SetName fixes the name and reads the file. A Get that finds no entry stores the default, and a
 * Set updates or appends an entry; both end in WriteOut, which rewrites the whole file through
 * QSaveFile. OneRewrite scopes defer those writes, so many changes cost one rewrite. A file that
 * could not be read is not written until it reads, and a partly read file is copied aside before
 * its first replacement.
 */
#include "PrefsModule.h"

#include "Dialogs.h"
#include "Folders.h"
#include "PrefsFile.h"
#include "RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QtDebug>

#include <sys/stat.h>

namespace PrefsModule {

namespace {

// There is one instance for the whole process, reached through store(). Until SetName sets named,
// getters return their defaults and nothing is stored or written.
struct Store {
    bool named = false;
    QString prefsName;
    QString creatorType;  // kept as data; files carry no creator code here
    Sections sections;
    // Cleared after each successful write, so a run of failures is logged once.
    bool writeFailureReported = false;
    // The file could not be read (not a regular file, too large, unreadable):
    // it is left as it is for the rest of the run.
    bool leaveFileAlone = false;
    // ReadIn never clears this, unlike leaveFileAlone, so the unreadable-file message appears once
    // until resetForTesting.
    bool unreadableReported = false;
    // The file was read only partly: its bytes, kept aside before the first write.
    bool damaged = false;
    QByteArray damagedBytes;
    // Open OneRewrite scopes, and whether a rewrite waits for the last to close.
    int rewriteScopes = 0;
    bool rewriteOwed = false;
    int rewrites = 0;
};

Store& store()
{
    static Store instance;
    return instance;
}

template <class T>
Entry<T>* find(QVector<Entry<T>>& section, const QString& name)
{
    for (auto& entry : section) {
        // Names match ignoring letter case and the first match wins, so setting audio updates an
        // entry read as Audio rather than adding a second one.
        if (entry.name.compare(name, Qt::CaseInsensitive) == 0) {
            return &entry;
        }
    }
    return nullptr;
}

template <class T>
void setValue(QVector<Entry<T>>& section, const QString& name, const T& value, bool flag)
{
    if (!store().named) {
        return;
    }
    if (Entry<T>* entry = find(section, name)) {
        entry->value = value;
        entry->flag = flag;
    } else {
        section.append({name, value, flag});
    }
    WriteOut();
}

template <class T>
T getValue(QVector<Entry<T>>& section, const QString& name, const T& defaultValue, bool flag)
{
    if (!store().named) {
        return defaultValue;
    }
    if (const Entry<T>* entry = find(section, name)) {
        return entry->value;
    }
    // A missing name is added with the default and the file is rewritten, so the file comes to
    // hold every setting that has been asked for.
    setValue(section, name, defaultValue, flag);
    return defaultValue;
}

QString unreadableReason(qx::FileReadStatus status)
{
    switch (status) {
    case qx::FileReadStatus::NotRegular:
        return QStringLiteral("it is not an ordinary file");
    case qx::FileReadStatus::TooLarge:
        return QStringLiteral("it is far too large to hold settings");
    default:
        return QStringLiteral("it cannot be read");
    }
}

// Temporary files of a rewrite that never finished (the program was killed
// during it): the file's name, a dot and six letters or digits. Only regular
// files are removed; a link is left alone.
void removeLeftoverTemporaries(const QString& path)
{
    const QFileInfo file(path);
    const QDir folder = file.absoluteDir();
    // The name is escaped so its dots match only dots. For a file named P, P.ab12CD matches while
    // P.damaged, with seven letters, does not.
    const QRegularExpression leftover(QStringLiteral("^") + QRegularExpression::escape(file.fileName())
                                      + QStringLiteral("\\.[A-Za-z0-9]{6}$"));
    // The wildcard only narrows the listing and the expression decides. Hidden and System keep
    // leftovers with those attributes in the list.
    const QStringList names = folder.entryList({file.fileName() + QStringLiteral(".*")},
                                               QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        if (!leftover.match(name).hasMatch()) {
            continue;
        }
        const QByteArray native = QFile::encodeName(folder.filePath(name));
        struct stat info {};
        // lstat does not follow links, so a link is seen as itself and only a regular file is
        // removed.
        if (::lstat(native.constData(), &info) == 0 && S_ISREG(info.st_mode)) {
            QFile::remove(folder.filePath(name));
        }
    }
}

// Keeps a partly read file beside itself before it is replaced.
bool keepDamagedCopy(const QString& path, const QByteArray& bytes)
{
    QSaveFile copy(path + QStringLiteral(".damaged"));
    // Also written through QSaveFile, so an older .damaged file is replaced only by a complete
    // copy. Any failed step gives false.
    return copy.open(QIODevice::WriteOnly) && copy.write(bytes) == bytes.size() && copy.commit();
}

void reportWriteFailure(const QString& path, const QString& reason)
{
    if (!store().writeFailureReported) {
        qWarning().noquote() << "Quorvane X could not write its preferences to" << path << ":" << reason;
        store().writeFailureReported = true;
    }
}

}  // namespace

void SetName(const QString& name, const QString& creator)
{
    Store& s = store();
    // Only the first SetName takes the name and creator. Later calls keep them and just read the
    // file again.
    if (!s.named) {
        s.prefsName = name;
        s.creatorType = creator;
        s.named = true;
        s.sections = Sections{};
    }
    ReadIn();
}

QString filePath()
{
    if (!store().named) {
        return {};
    }
    return QDir(qx::Folders::preferences()).filePath(store().prefsName);
}

void ReadIn()
{
    Store& s = store();
    if (!s.named) {
        return;
    }
    // Earlier contents are dropped and the leave-alone and damaged states are worked out again, so
    // a later ReadIn lifts leaveFileAlone once the file reads.
    s.sections = Sections{};
    s.leaveFileAlone = false;
    s.damaged = false;
    s.damagedBytes.clear();
    const QString path = filePath();
    removeLeftoverTemporaries(path);
    const qx::FileRead file = qx::readRegularFile(path, kMaxFileBytes);
    switch (file.status) {
    case qx::FileReadStatus::Missing:
        return;
    case qx::FileReadStatus::Read: {
        bool complete = true;
        s.sections = parseFile(file.bytes, &complete);
        // Records read before the cut are used, and the raw bytes are kept for WriteOut to copy
        // aside.
        if (!complete) {
            s.damaged = true;
            s.damagedBytes = file.bytes;
        }
        return;
    }
    case qx::FileReadStatus::NotRegular:
    case qx::FileReadStatus::TooLarge:
    case qx::FileReadStatus::Unreadable:
    case qx::FileReadStatus::Stopped:  // not read in steps
        break;
    }
    // Reached only for the failure statuses. Nothing is written until a later ReadIn reads the
    // file.
    s.leaveFileAlone = true;
    if (!s.unreadableReported) {
        s.unreadableReported = true;
        qx::showMessageBox(QStringLiteral("Quorvane X could not read its preferences file \"%1\": %2. "
                                          "It runs on its default settings and leaves that file as it is.")
                               .arg(path, unreadableReason(file.status)));
    }
}

void WriteOut()
{
    Store& s = store();
    if (!s.named) {
        return;
    }
    // Inside a OneRewrite scope the write is only noted, and the last scope to finish performs it.
    if (s.rewriteScopes > 0) {
        s.rewriteOwed = true;
        return;
    }
    if (s.leaveFileAlone) {
        return;
    }
    const QString path = filePath();
    bool tellDamaged = false;
    if (s.damaged) {
        // What could not be read is kept aside before the file is replaced;
        // should that fail, the file is not replaced at all.
        const bool kept = keepDamagedCopy(path, s.damagedBytes);
        // Cleared whether or not the copy worked, so the copy is tried once. On failure
        // leaveFileAlone stops later writes until ReadIn, and the old file stays.
        s.damaged = false;
        s.damagedBytes.clear();
        if (!kept) {
            s.leaveFileAlone = true;
            reportWriteFailure(path + QStringLiteral(".damaged"), QStringLiteral("the damaged file could not be kept"));
            return;
        }
        tellDamaged = true;
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile writes beside path and replaces the file only on commit, so a failed or killed
    // write leaves the old file whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        reportWriteFailure(path, file.errorString());
        return;
    }
    file.write(serializeFile(s.sections));
    if (!file.commit()) {
        reportWriteFailure(path, file.errorString());
        return;
    }
    ++s.rewrites;
    s.writeFailureReported = false;
    // Told once the file is whole again, so no message waits on a half-done write.
    if (tellDamaged) {
        qx::showMessageBox(QStringLiteral("Some of Quorvane X's settings could not be read and have been reset. "
                                          "The damaged preferences file was kept as \"%1.damaged\".")
                               .arg(s.prefsName));
    }
}

OneRewrite::OneRewrite()
{
    ++store().rewriteScopes;
}

OneRewrite::~OneRewrite()
{
    finish();
}

void OneRewrite::finish()
{
    // An explicit finish followed by the destructor closes the scope only once.
    if (finished_) {
        return;
    }
    finished_ = true;
    Store& s = store();
    // The count never goes below zero, even if resetForTesting emptied it while a scope was still
    // open.
    if (s.rewriteScopes > 0) {
        --s.rewriteScopes;
    }
    // Only the last scope to close writes, and only if some write was asked for in the meantime.
    if (s.rewriteScopes == 0 && s.rewriteOwed) {
        s.rewriteOwed = false;
        WriteOut();
    }
}

int rewriteCount()
{
    return store().rewrites;
}

// Each type has its own section, so a Boolean and an Integer with the same name are separate
// settings.
bool GetBooleanValue(const QString& name, bool defaultValue, bool flag)
{
    return getValue(store().sections.booleans, name, defaultValue, flag);
}

std::int32_t GetIntegerValue(const QString& name, std::int32_t defaultValue, bool flag)
{
    return getValue(store().sections.integers, name, defaultValue, flag);
}

double GetDoubleValue(const QString& name, double defaultValue, bool flag)
{
    return getValue(store().sections.doubles, name, defaultValue, flag);
}

QString GetStringValue(const QString& name, const QString& defaultValue, bool flag)
{
    return getValue(store().sections.strings, name, defaultValue, flag);
}

void SetBooleanValue(const QString& name, bool value, bool flag)
{
    setValue(store().sections.booleans, name, value, flag);
}

void SetIntegerValue(const QString& name, std::int32_t value, bool flag)
{
    setValue(store().sections.integers, name, value, flag);
}

void SetDoubleValue(const QString& name, double value, bool flag)
{
    setValue(store().sections.doubles, name, value, flag);
}

void SetStringValue(const QString& name, const QString& value, bool flag)
{
    setValue(store().sections.strings, name, value, flag);
}

void resetForTesting()
{
    store() = Store{};
}

}  // namespace PrefsModule
