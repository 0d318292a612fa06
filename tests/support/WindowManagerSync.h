#pragma once

namespace qivra::testing {

// Asks the window manager of the current X display for the frame extents of
// a window of ours it has never seen, and waits, up to `seconds`, for the
// answer. A window manager handles its events in order, so once it answers
// it has handled every event the server gave it before the request: the
// keymap changes of an earlier typist among them. False when no answer came.
bool windowManagerCaughtUp(int seconds = 30);

}  // namespace qivra::testing
