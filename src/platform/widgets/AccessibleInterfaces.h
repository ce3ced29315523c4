#pragma once
// The accessible interfaces of ours that screen readers meet in place of
// Qt's: LongTextAreaAccessible for every LongTextArea, LineEditAccessible
// for every QLineEdit (a field of a window, of a dialog, a combo box's),
// SpinBoxAccessible for every spin box (its field served through it),
// LongListAccessible for every LongList (the call lists), and Qt's own
// interface behind a TableAccessibleGuard for every table view (the Sked
// Maker's result list).
// The program installs them as it starts, before any window; a test that
// reads the program's boxes installs them the same way.

#include <QString>

class QAccessibleInterface;
class QObject;

namespace qx {

// Makes QAccessible build our interfaces, ahead of Qt's own. Installing
// again changes nothing.
void installAccessibleInterfaces();

// The factory installAccessibleInterfaces installs: our interface for an
// object of that class, or none.
QAccessibleInterface* accessibleInterfaceFor(const QString& className, QObject* object);

}  // namespace qx
