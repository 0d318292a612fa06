#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <mutex>

namespace qivra::platform {

// The key events this process is about to post through XTEST. The server
// gives every XTEST client's keys one device, so an event tap tells ours
// from the user's (or another program's) by claiming the note of each: the
// program's main makes one record and hands it to every X11 tap and key
// synthesizer it makes (through the factories). Notes expire after two
// seconds, so a lost one never captures a user's key; each new note first
// drops those past their time (and the oldest beyond a few thousand), so a
// process that posts keys with no tap to claim them (the MCP server) holds a
// few seconds of notes at most. Callable from any thread.
class OwnKeyEvents {
public:
    void expect(unsigned char keycode, bool press);
    // Takes the oldest matching note; false when there is none.
    bool claim(unsigned char keycode, bool press);

private:
    using Clock = std::chrono::steady_clock;
    struct Note {
        unsigned char keycode;
        bool press;
        Clock::time_point expires;
    };
    // Drops the notes past their time; with the lock held.
    void prune(Clock::time_point now);

    std::mutex mutex_;
    std::deque<Note> notes_;
};

}  // namespace qivra::platform
