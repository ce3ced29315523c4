/*
 * Connects the update-window hook to showing the window modally.
 */
#include "UpdateHooks.h"

#include "AppHooks.h"
#include "UpdateWindow.h"

void registerUpdateHooks(AppHooks::Hooks& hooks)
{
    hooks.showUpdateWindowModal = [](bool automaticCheck) { updateWindow::showModal(automaticCheck); };
}
