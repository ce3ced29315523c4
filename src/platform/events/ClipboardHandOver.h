#pragma once
// What the program has copied outlives it where a clipboard manager runs.

namespace qx {

// Hands what the program has copied (the clipboard, and the selection when
// it owns that too) to the clipboard manager, as the application object's
// teardown would, for an end of the process that skips that teardown. The
// clipboard is gone afterwards: the process is to end right after. Only X
// needs this; elsewhere nothing is done.
void handClipboardToManager();

}  // namespace qx
