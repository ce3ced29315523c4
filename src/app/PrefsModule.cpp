/*
 * Keeps the preferences in memory as four typed sections and mirrors them to one file in the
 * preferences folder. SetName must come first: until it runs, getters return their defaults,
 * setters do nothing and the file is neither read nor written. Each set, and each get that misses
 * and stores its default, rewrites the whole file at once through QSaveFile.
 */
#include "PrefsModule.h"

#include "Folders.h"
#include "PrefsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtDebug>

namespace PrefsModule {

namespace {

struct Store {
    bool named = false;
    QString prefsName;
    QString creatorType;  // kept as data; files carry no creator code here
    Sections sections;
    // Limits write warnings to one until a write succeeds again.
    bool writeFailureReported = false;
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
        // Names match case-insensitively, so "WinTop" and "wintop" are one entry; the first match
        // wins.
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
    // An existing entry is updated in place, including its flag; a new one is appended, so the
    // order of first use is kept.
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
    // A missing name is stored with its default and the given flag, so the first read also
    // rewrites the file.
    setValue(section, name, defaultValue, flag);
    return defaultValue;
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
    // Only the first call sets the name and creator; a later call with another name keeps the
    // first one but still rereads the file.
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
    // Clearing first means a missing or unreadable file leaves empty sections, not the previous
    // values.
    s.sections = Sections{};
    QFile file(filePath());
    if (!file.exists()) {
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "Quorvane X could not read its preferences from" << file.fileName() << ":"
                             << file.errorString();
        return;
    }
    s.sections = parseFile(file.readAll());
}

void WriteOut()
{
    Store& s = store();
    if (!s.named) {
        return;
    }
    const QString path = filePath();
    // The folder is created when absent. QSaveFile replaces the file only on commit, so a failed
    // write leaves the old file in place.
    QDir().mkpath(QFileInfo(path).absolutePath());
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
    // A successful write re-arms the warning for the next failure.
    s.writeFailureReported = false;
}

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
    // A fresh Store is unnamed again, so SetName must be called before the module stores anything.
    store() = Store{};
}

}  // namespace PrefsModule
