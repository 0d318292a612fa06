#pragma once

namespace qivra::platform {

// The key events this process is about to post through XTEST. The server
// gives every XTEST client's keys one device, so the event tap tells ours
// from the user's (or another program's) by claiming the note of each.
// Notes expire after two seconds, so a lost one never captures a user's key;
// each new note first drops those past their time (and the oldest beyond a
// few thousand), so a process that posts keys with no tap to claim them (the
// MCP server) holds a few seconds of notes at most. Callable from any thread.
namespace OwnKeyEvents {
void expect(unsigned char keycode, bool press);
// Takes the oldest matching note; false when there is none.
bool claim(unsigned char keycode, bool press);
}  // namespace OwnKeyEvents

}  // namespace qivra::platform
