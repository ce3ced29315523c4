/*
 * Copies each row of the settings table between the preference store and its global. readStep
 * picks one start-up step's rows and readRow reads each one according to its store type; writeAll
 * walks the write positions and writeRow stores each row's global. Every read goes through a
 * PrefsModule Get, so a missing key stores its default and rewrites the file.
 */
#include "SettingsTable.h"

#include "Format.h"
#include "PrefsModule.h"

namespace Settings {

namespace {

void readRow(const Setting& row)
{
    const QString key = QString::fromLatin1(row.key);
    switch (row.type) {
    case StoreType::Boolean:
        // A Boolean row without a global (only autoupdate) is skipped here, so its step sets no
        // global and stores no default.
        if (row.flagGlobal != nullptr) {
            *row.flagGlobal = PrefsModule::GetBooleanValue(key, row.flagDefault, false);
        }
        break;
    case StoreType::Integer:
        *row.wholeGlobal = PrefsModule::GetIntegerValue(key, row.wholeDefault, false);
        break;
    case StoreType::Double:
        *row.numberGlobal = PrefsModule::GetDoubleValue(key, row.numberDefault, false);
        break;
    case StoreType::String:
        *row.textGlobal = PrefsModule::GetStringValue(key, QString::fromUtf8(row.textDefault), false);
        break;
    // The number is kept as a String record. A missing key stores textDefault, and qx::readNumber
    // turns the stored text back into the Double.
    case StoreType::NumberAsText:
        *row.numberGlobal =
            qx::readNumber(PrefsModule::GetStringValue(key, QString::fromUtf8(row.textDefault), false));
        break;
    }
}

void writeRow(const Setting& row)
{
    const QString key = QString::fromLatin1(row.key);
    switch (row.type) {
    case StoreType::Boolean:
        // There is no null check. writeAll reaches only rows with a write position, and the one
        // row without a global has writtenAt 0.
        PrefsModule::SetBooleanValue(key, *row.flagGlobal, false);
        break;
    case StoreType::Integer:
        PrefsModule::SetIntegerValue(key, *row.wholeGlobal, false);
        break;
    case StoreType::Double:
        PrefsModule::SetDoubleValue(key, *row.numberGlobal, false);
        break;
    case StoreType::String:
        PrefsModule::SetStringValue(key, *row.textGlobal, false);
        break;
    case StoreType::NumberAsText:
        PrefsModule::SetStringValue(key, qx::numberToText(*row.numberGlobal), false);
        break;
    }
}

}  // namespace

void readStep(ReadStep step)
{
    for (const Setting& row : kSettings) {
        if (row.step == step) {
            readRow(row);
        }
    }
}

bool storedFlag(const Setting& row)
{
    return PrefsModule::GetBooleanValue(QString::fromLatin1(row.key), row.flagDefault, false);
}

void writeAll()
{
    // Wraps all 30 writes so the file is rewritten once, when this scope closes, and never holds
    // half the settings.
    PrefsModule::OneRewrite allSettings;
    // The header's static_asserts make each position match exactly one row. For example, position
    // 1 writes Beamwidth, 2 Station and 3 Period.
    for (int position = 1; position <= writtenCount(); ++position) {
        for (const Setting& row : kSettings) {
            if (row.writtenAt == position) {
                writeRow(row);
            }
        }
    }
}

}  // namespace Settings
